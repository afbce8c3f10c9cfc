/*
 * Makes tokens, hashes them and checks their shape. Tokens and digests go through the same hex
 * writer, so a SHA-256 digest also has 64 digits and passes the shape check. A failed random read
 * or hash throws StoreError.
 */
#include "app/sledge-services/token.h"

#include "app/sledge-services/store.h"

#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>

namespace services {
namespace {

constexpr size_t kTokenBytes = 32;

std::string Hex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // High half first: the byte 167 splits into 10 and 7 and is written "a7".
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 15];
    }
    return out;
}

}  // namespace

std::string NewToken() {
    std::array<unsigned char, kTokenBytes> bytes{};
    size_t filled = 0;
    while (filled < bytes.size()) {
        // getrandom may return fewer bytes than asked: after 20, the next call asks for the
        // remaining 12.
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw StoreError("no randomness from the system");
        filled += static_cast<size_t>(got);
    }
    return Hex(bytes.data(), bytes.size());
}

std::string HashToken(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw StoreError("hashing failed");
    return Hex(digest, size);
}

bool LooksLikeToken(std::string_view text) {
    if (text.size() != kTokenBytes * 2) return false;
    // Capital digits are refused, since Hex writes lower case only.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace services
