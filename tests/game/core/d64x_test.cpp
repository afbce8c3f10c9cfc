/*
 * Checks the text scrambling from the bottom up: Base64 alone, the process key, XOR with a
 * repeating key, and the round trips that build on them. Encode and Decode are paired without a
 * key argument, Encrypt and Decrypt with a key from the caller.
 */
#include "game/core/d64x.h"

#include <gtest/gtest.h>

using game::core::D64X;

TEST(Base64, MatchesTheRfc4648Vectors) {
    // One byte left over ends in "==", two end in "=", and three need no padding. The last case
    // gives its length, since the literal holds a zero byte.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\x00", 3), "//4A"}};
    for (const auto& [bytes, encoded] : vectors) {
        EXPECT_EQ(D64X::Base64Encode(bytes), encoded);
        EXPECT_EQ(D64X::Base64Decode(encoded), bytes) << encoded;
    }
}

TEST(Base64, RejectsWhatIsNotBase64) {
    // Covers wrong lengths, misplaced padding, white space and the URL alphabet. The answer is
    // nullopt, not the part that could be read.
    for (const char* bad :
         {"Zg=", "Zg", "Z===", "Zm9v\n", "Zm 9", "Zm-_", "=Zm9", "Zg==Zg==", "****"})
        EXPECT_EQ(D64X::Base64Decode(bad), std::nullopt) << bad;
}

TEST(D64X, TheProcessKeyIsAVersion4Uuid) {
    const auto& key = D64X::Key();
    // A version 4 UUID has 4 in the high half of byte 6 and the bits 10, which is 2, at the top of
    // byte 8.
    EXPECT_EQ(key[6] >> 4, 4);
    EXPECT_EQ(key[8] >> 6, 2);
    EXPECT_EQ(&key, &D64X::Key());  // made once
}

TEST(D64X, ScramblingIsReversibleForAnyTextAndKey) {
    const std::string texts[] = {"", "gifts=0;gems=30;",
                                 "lang=Русский;name=Ñandú 雪橇 🛷;",
                                 std::string("\0\x01\x7f\x80\xff", 5), std::string(1000, 'x')};
    const std::string keys[] = {"sN0wDr1ft!42", "k", "ключ-🔑", std::string(40, '\x80')};
    for (const auto& text : texts) {
        EXPECT_EQ(D64X::Decode(D64X::Encode(text)), text);
        for (const auto& key : keys) {
            const std::string persisted = D64X::Encrypt(text, key);
            EXPECT_EQ(persisted.find_first_of("\n\r"), std::string::npos);
            EXPECT_EQ(D64X::Decrypt(persisted, key), text) << key;
        }
    }
}

TEST(D64X, EncodeXorsWithTheRepeatingKeyInPlace) {
    std::string bytes = "abcd";
    std::string& same = D64X::Encode(bytes, std::string_view("\x01\x02", 2));
    EXPECT_EQ(&same, &bytes);
    EXPECT_EQ(bytes, "``bf");  // a^1, b^2, c^1, d^2
    // XOR with the same key undoes itself: 0x61 ^ 0x01 is 0x60, and 0x60 ^ 0x01 is 0x61 again.
    D64X::Encode(bytes, std::string_view("\x01\x02", 2));
    EXPECT_EQ(bytes, "abcd");
    EXPECT_EQ(D64X::Encode(bytes, ""), "abcd");  // nothing to repeat: unchanged, no crash
}

TEST(D64X, InMemoryFormIsNotThePlainText) {
    const std::string plain = "gifts=123456;";
    EXPECT_EQ(D64X::Encode(plain).find("123456"), std::string::npos);
    // If Encode were Base64 and nothing more, this would give the plain text back.
    EXPECT_NE(D64X::Decode(D64X::Base64Encode(plain)), plain);
}
