#pragma once
// D64X, the record scrambler. In memory every section is XORed with a per-process key (the bytes
// of a random version-4 UUID, never stored) and held as Base64; the persisted record is XORed
// with the save key instead. XOR with a repeating key is its own inverse.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game::core {

class D64X {
  public:
    // Made once per process, before the first scrambling.
    static const std::array<uint8_t, 16>& Key();

    // XORs bytes[i] with key[i mod size] in place and returns bytes. An empty key leaves the
    // bytes as they are (there is nothing to repeat).
    static std::string& Encode(std::string& bytes, std::string_view key);

    // In-memory scrambling with Key. Decode only ever sees what Encode made in this process.
    static std::string Encode(std::string_view text);
    static std::string Decode(std::string_view text);

    // The persisted form: Base64 of the text XORed with key. Decrypt answers nothing when the
    // text is not Base64.
    static std::string Encrypt(std::string_view text, std::string_view key);
    static std::optional<std::string> Decrypt(std::string_view text, std::string_view key);

    // RFC 4648 standard alphabet with '=' padding and no line breaks.
    static std::string Base64Encode(std::string_view bytes);
    static std::optional<std::string> Base64Decode(std::string_view text);
};

}  // namespace game::core
