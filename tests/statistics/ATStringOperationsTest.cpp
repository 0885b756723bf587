#include "statistics/ATStringOperations.h"

#include <gtest/gtest.h>

#include "core/DesUtils.h"
#include "platform/foundation/Base64.h"

namespace {

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes hex(std::string_view text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// The published DES example (FIPS 81, ECB): key 0123456789ABCDEF, "Now is the time for all ".
const Bytes kPublishedKey = hex("0123456789ABCDEF");
const std::string kPublishedPlain = "Now is the time for all ";
const Bytes kPublishedCipher = hex("3FA40E8A984D48156A271787AB8883F9893D51EC4B563B53");

TEST(ATStringOperations, Base64AndUrlSafeTexts) {
    EXPECT_EQ(ATStringOperations::base64ForData(bytes("abc")), "YWJj");
    EXPECT_EQ(ATStringOperations::base64ForData(bytes("ab")), "YWI=");
    EXPECT_EQ(ATStringOperations::base64ForData({}), "");

    // Bytes whose Base64 has "+", "/" and "==".
    const Bytes data = {0xFB, 0xEF, 0xFF, 0xFE, 0x3F, 0xFF, 0x01};
    const std::string base64 = ATStringOperations::base64ForData(data);
    ASSERT_EQ(base64, "++///j//AQ==");
    const std::string safe = ATStringOperations::UrlSafeStr("\"" + base64 + "\"");
    EXPECT_EQ(safe, "--___j__AQ");
    EXPECT_EQ(ATStringOperations::safeUrlBase64Decode(safe), data);
    EXPECT_EQ(ATStringOperations::safeUrlBase64Decode("\"--___j__AQ\""), data);
    EXPECT_EQ(ATStringOperations::safeUrlBase64Decode("abcde"), std::nullopt);  // cannot be Base64
    EXPECT_EQ(ATStringOperations::safeUrlBase64Decode("ab!d"), std::nullopt);
}

TEST(ATStringOperations, HmacSha256InBase64) {
    // RFC 4231 test case 2.
    EXPECT_EQ(
        ATStringOperations::hmacSHA256StrAndBase64WithKey("what do ya want for nothing?", "Jefe"),
        foundation::base64Encode(hex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843")));
}

TEST(ATStringOperations, DesEncryptMatchesThePublishedVectorAndAddsAWholePaddingBlock) {
    const std::string key(kPublishedKey.begin(), kPublishedKey.end());
    const auto enciphered = ATStringOperations::DESEncrypt(bytes(kPublishedPlain), key);
    ASSERT_TRUE(enciphered);
    ASSERT_EQ(enciphered->size(), kPublishedCipher.size() + 8);
    EXPECT_EQ(Bytes(enciphered->begin(), enciphered->begin() + 24), kPublishedCipher);
    EXPECT_EQ(ATStringOperations::DESDecrypt(*enciphered, key), bytes(kPublishedPlain));
    EXPECT_EQ(ATStringOperations::desStringAndBase64WithKey(kPublishedPlain, key),
              foundation::base64Encode(*enciphered));

    // 8 bytes in, 16 out; and back.
    const auto eight = ATStringOperations::DESEncrypt(bytes("12345678"), "k");
    ASSERT_TRUE(eight);
    EXPECT_EQ(eight->size(), 16u);
    EXPECT_EQ(ATStringOperations::DESDecrypt(*eight, "k"), bytes("12345678"));
}

TEST(ATStringOperations, DesEncryptKeyIsTheZeroFilledBuffer) {
    struct Case {
        std::string key;
        Bytes keyBytes;
    };
    const Case cases[] = {
        {"", Bytes(8, 0)},
        {"abc", {'a', 'b', 'c', 0, 0, 0, 0, 0}},
        {"abcdefgh", bytes("abcdefgh")},
        {"abcdefghIGNORED-AND-LONGER-THAN-THIRTY-TWO-BYTES", bytes("abcdefgh")},
    };
    const Bytes plain = bytes("payload of some length");
    for (const auto& c : cases) {
        EXPECT_EQ(ATStringOperations::zeroFilledKeyBytes(c.key), c.keyBytes) << c.key;
        DesUtils::Key key{};
        std::copy(c.keyBytes.begin(), c.keyBytes.end(), key.begin());
        EXPECT_EQ(ATStringOperations::DESEncrypt(plain, c.key),
                  DesUtils::cryptECB(plain, key, DesUtils::Operation::Encrypt, DesUtils::Padding::PKCS7))
            << c.key;
    }
    // Decrypting with another key fails the padding check or gives other bytes, never the plaintext.
    const auto enciphered = ATStringOperations::DESEncrypt(plain, "abc");
    ASSERT_TRUE(enciphered);
    EXPECT_NE(ATStringOperations::DESDecrypt(*enciphered, "abd"), std::optional<Bytes>(plain));
    EXPECT_EQ(ATStringOperations::DESDecrypt(Bytes(7, 1), "abc"), std::nullopt);  // not whole blocks
}

TEST(ATStringOperations, DecryptUseDesKeyHandling) {
    struct Case {
        std::string key;
        bool base64;
        std::optional<Bytes> keyBytes;
    };
    const Case cases[] = {
        {"abcdef", false, bytes("abcdef00")},  // 6 characters: padded with "00"
        {"abcdefgh", false, bytes("abcdefgh")},
        {"abcdefghi", false, bytes("abcdefghi000")},
        {"abcd", false, bytes("abcd")},  // fewer than 8 bytes: refused below
        {"ASNFZ4mrze8=", true, kPublishedKey},
        {"ASNFZ4mrze8", true, hex("0123456789ABCDEF34")},  // padded to "ASNFZ4mrze80"
        {"!!!!", true, std::nullopt},                      // not Base64
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ATStringOperations::decryptUseDESKeyBytes(c.key, c.base64), c.keyBytes) << c.key;
    }
}

TEST(ATStringOperations, DecryptUseDesKeepsPaddingAndRefusesShortKeys) {
    // The published vector through the Base64 key form: whole blocks, so no padding to keep.
    EXPECT_EQ(ATStringOperations::decryptUseDES(kPublishedCipher, "ASNFZ4mrze8=", true), kPublishedPlain);

    // A PKCS#7-padded body comes back with its padding bytes for the caller to strip.
    const auto padded = DesUtils::cryptECB(bytes("hello"), *DesUtils::keyFromFirstBytes("abcdef00"),
                                           DesUtils::Operation::Encrypt, DesUtils::Padding::PKCS7);
    ASSERT_TRUE(padded);
    EXPECT_EQ(ATStringOperations::decryptUseDES(*padded, "abcdef", false), std::string("hello\x03\x03\x03"));

    // Keys yielding fewer than 8 bytes: a 4-character text, or a short text with the Base64 flag.
    EXPECT_EQ(ATStringOperations::decryptUseDES(*padded, "abcd", false), std::nullopt);
    EXPECT_EQ(ATStringOperations::decryptUseDES(*padded, "abcdef", true), std::nullopt);
    // Input that is not whole blocks, and output that is not UTF-8.
    EXPECT_EQ(ATStringOperations::decryptUseDES(Bytes(5, 0), "abcdefgh", false), std::nullopt);
    const auto binary = DesUtils::cryptECB(Bytes{0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA, 0xF9, 0xF8},
                                           *DesUtils::keyFromFirstBytes("abcdefgh"),
                                           DesUtils::Operation::Encrypt, DesUtils::Padding::None);
    ASSERT_TRUE(binary);
    EXPECT_EQ(ATStringOperations::decryptUseDES(*binary, "abcdefgh", false), std::nullopt);
}

}  // namespace
