/*
 * Turns text into the Base64 of its XOR with a repeating key, and back. The one-argument Encode
 * and Decode hand the process key to Encrypt and Decrypt, which take any key; both pairs meet in
 * the in-place Encode, whose second pass undoes the first. Base64Decode is the only step that can
 * refuse its input, and Decrypt passes that refusal on as an empty optional.
 */
#include "game/core/d64x.h"

#include <random>

namespace game::core {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

std::array<uint8_t, 16> NewUuidV4() {
    std::random_device device;
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        uint32_t word = device();
        // Each 32-bit draw fills four bytes, lowest first, so four draws make the 16.
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return bytes;
}

std::string_view KeyView() {
    const auto& key = D64X::Key();
    return {reinterpret_cast<const char*>(key.data()), key.size()};
}

}  // namespace

const std::array<uint8_t, 16>& D64X::Key() {
    // Built on the first call and kept for the life of the process; a different key would turn the
    // sections already encoded into garbage.
    static const std::array<uint8_t, 16> key = NewUuidV4();
    return key;
}

std::string& D64X::Encode(std::string& bytes, std::string_view key) {
    if (key.empty()) return bytes;
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] ^= key[i % key.size()];
    return bytes;
}

std::string D64X::Encode(std::string_view text) {
    return Encrypt(text, KeyView());
}

std::string D64X::Decode(std::string_view text) {
    return Decrypt(text, KeyView()).value_or(std::string());
}

std::string D64X::Encrypt(std::string_view text, std::string_view key) {
    std::string bytes(text);
    return Base64Encode(Encode(bytes, key));
}

std::optional<std::string> D64X::Decrypt(std::string_view text, std::string_view key) {
    auto bytes = Base64Decode(text);
    if (bytes) Encode(*bytes, key);
    return bytes;
}

std::string D64X::Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        uint32_t n =
            (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        out += kAlphabet[(n >> 6) & 63];
        out += kAlphabet[n & 63];
    }
    if (size_t rest = bytes.size() - i; rest > 0) {
        uint32_t n = uint8_t(bytes[i]) << 16;
        if (rest == 2) n |= uint8_t(bytes[i + 1]) << 8;
        out += kAlphabet[n >> 18];
        out += kAlphabet[(n >> 12) & 63];
        // One leftover byte fills two digits, two fill three: "M" gives n = 0x4D0000, digits 19
        // and 16, so "TQ==".
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> D64X::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=')
        ++padding;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    uint32_t n = 0;
    const size_t digits = text.size() - padding;
    for (size_t i = 0; i < digits; ++i) {
        int v = Sextet(text[i]);
        // An '=' ahead of the counted padding has no sextet either, so it is refused like any
        // foreign character.
        if (v < 0) return std::nullopt;
        n = (n << 6) | uint32_t(v);
        if (i % 4 == 3) {
            out += char(n >> 16);
            out += char(n >> 8);
            out += char(n);
            n = 0;
        }
    }
    if (padding == 2) {
        // Two digits carry 12 bits, the low 4 of them filler; three digits carry 18, the low 2
        // filler.
        out += char(n >> 4);
    } else if (padding == 1) {
        out += char(n >> 10);
        out += char(n >> 2);
    }
    return out;
}

}  // namespace game::core
