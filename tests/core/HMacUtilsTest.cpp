/*
 * Checks HMAC results for six algorithms against published vectors, both through the call that
 * returns lower-case hex text and through the one that returns raw bytes. The helpers build keys
 * and data byte by byte and turn the expected hex back into bytes, so one table serves both forms.
 * The other tests pin the algorithm numbers with their digest lengths, the missing result for
 * unknown numbers, and the SHA-256 shortcut that takes text.
 */
#include "core/HMacUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Takes two digits at a time, so "9294" gives 0x92 and 0x94. The i + 1 bound drops a last digit
// that has no partner.
Bytes fromHex(std::string_view hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// Copies each char as one byte with no text conversion, so values such as 0xaa survive. The view
// carries its length, so a zero byte would not end the data.
Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Returns a std::string because hmacEncrypt takes its key as text, even where the key bytes are
// not printable.
std::string repeated(std::size_t count, unsigned char byte) {
    return std::string(count, static_cast<char>(byte));
}

// Both ends are included: counting(1, 25) gives the 25 bytes 0x01 to 0x19. The counter is wider
// than a byte, so the loop also ends when the upper bound is 255, where an unsigned char would
// wrap to 0 and go on.
std::string counting(unsigned char from, unsigned char to) {
    std::string out;
    for (unsigned int byte = from; byte <= to; ++byte) {
        out.push_back(static_cast<char>(byte));
    }
    return out;
}

// mac is a view that owns nothing, so it has to point at text that outlives the table, as the
// string literals below do. key and data are partly built at run time and therefore own their
// bytes.
struct Vector {
    int alg;
    std::string key, data;
    std::string_view mac;
};

// RFC 2202 (HMAC-MD5 and HMAC-SHA-1) and RFC 4231 (HMAC-SHA-224/256/384/512, its tests 1, 2, 3, 4, 6, 7).
std::vector<Vector> publishedVectors() {
    // At 4 bytes this key is shorter than each digest here; HMAC fills such a key with zeros up to
    // the block size.
    const std::string jefe = "Jefe";
    const std::string whatDoYaWant = "what do ya want for nothing?";
    // Goes with keys longer than the hash block, which HMAC first replaces by their digest: 80
    // bytes against the 64-byte block of MD5 and SHA-1, 131 against the 128-byte block of SHA-384
    // and SHA-512.
    const std::string largerKey = "Test Using Larger Than Block-Size Key - Hash Key First";
    // At 73 bytes the data, too, is longer than a 64-byte block.
    const std::string largerKeyAndData =
        "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data";
    // The pieces join into one line of 152 bytes, more than the 128-byte block of SHA-512. The
    // spaces at the breaks count, since one byte more or less changes the MAC.
    const std::string rfc4231Test7 =
        "This is a test using a larger than block-size key and a larger than block-size data. The key needs "
        "to "
        "be hashed before being used by the HMAC algorithm.";
    // The expected MACs are whole digests, also in the rows whose data speaks of truncation. The
    // SHA-512 values are split into adjacent literals that join into 128 digits. A new row needs
    // lower-case hex of full length, because one of the comparisons is on the text itself.
    return {
        {HMacUtils::MD5, repeated(16, 0x0b), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {HMacUtils::MD5, jefe, whatDoYaWant, "750c783e6ab0b503eaa86e310a5db738"},
        {HMacUtils::MD5, repeated(16, 0xaa), repeated(50, 0xdd), "56be34521d144c88dbb8c733f0e8b3f6"},
        {HMacUtils::MD5, counting(1, 25), repeated(50, 0xcd), "697eaf0aca3a3aea3a75164746ffaa79"},
        {HMacUtils::MD5, repeated(16, 0x0c), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {HMacUtils::MD5, repeated(80, 0xaa), largerKey, "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {HMacUtils::MD5, repeated(80, 0xaa), largerKeyAndData, "6f630fad67cda0ee1fb1f562db3aa53e"},

        {HMacUtils::SHA1, repeated(20, 0x0b), "Hi There", "b617318655057264e28bc0b6fb378c8ef146be00"},
        {HMacUtils::SHA1, jefe, whatDoYaWant, "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
        {HMacUtils::SHA1, repeated(20, 0xaa), repeated(50, 0xdd), "125d7342b9ac11cd91a39af48aa17b4f63f175d3"},
        {HMacUtils::SHA1, counting(1, 25), repeated(50, 0xcd), "4c9007f4026250c6bc8414f9bf50c86c2d7235da"},
        {HMacUtils::SHA1, repeated(20, 0x0c), "Test With Truncation",
         "4c1a03424b55e07fe7f27be1d58bb9324a9a5a04"},
        {HMacUtils::SHA1, repeated(80, 0xaa), largerKey, "aa4ae5e15272d00e95705637ce8a3b55ed402112"},
        {HMacUtils::SHA1, repeated(80, 0xaa), largerKeyAndData, "e8e99d0f45237d786d6bbaa7965c7808bbff1a91"},

        {HMacUtils::SHA224, repeated(20, 0x0b), "Hi There",
         "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
        {HMacUtils::SHA224, jefe, whatDoYaWant, "a30e01098bc6dbbf45690f3a7e9e6d0f8bbea2a39e6148008fd05e44"},
        {HMacUtils::SHA224, repeated(20, 0xaa), repeated(50, 0xdd),
         "7fb3cb3588c6c1f6ffa9694d7d6ad2649365b0c1f65d69d1ec8333ea"},
        {HMacUtils::SHA224, counting(1, 25), repeated(50, 0xcd),
         "6c11506874013cac6a2abc1bb382627cec6a90d86efc012de7afec5a"},
        {HMacUtils::SHA224, repeated(131, 0xaa), largerKey,
         "95e9a0db962095adaebe9b2d6f0dbce2d499f112f2d2b7273fa6870e"},
        {HMacUtils::SHA224, repeated(131, 0xaa), rfc4231Test7,
         "3a854166ac5d9f023f54d517d0b39dbd946770db9c2b95c9f6f565d1"},

        {HMacUtils::SHA256, repeated(20, 0x0b), "Hi There",
         "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
        {HMacUtils::SHA256, jefe, whatDoYaWant,
         "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
        {HMacUtils::SHA256, repeated(20, 0xaa), repeated(50, 0xdd),
         "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
        {HMacUtils::SHA256, counting(1, 25), repeated(50, 0xcd),
         "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
        {HMacUtils::SHA256, repeated(131, 0xaa), largerKey,
         "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
        {HMacUtils::SHA256, repeated(131, 0xaa), rfc4231Test7,
         "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},

        {HMacUtils::SHA384, repeated(20, 0x0b), "Hi There",
         "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
        {HMacUtils::SHA384, jefe, whatDoYaWant,
         "af45d2e376484031617f78d2b58a6b1b9c7ef464f5a01b47e42ec3736322445e8e2240ca5e69e2c78b3239ecfab21649"},
        {HMacUtils::SHA384, repeated(20, 0xaa), repeated(50, 0xdd),
         "88062608d3e6ad8a0aa2ace014c8a86f0aa635d947ac9febe83ef4e55966144b2a5ab39dc13814b94e3ab6e101a34f27"},
        {HMacUtils::SHA384, counting(1, 25), repeated(50, 0xcd),
         "3e8a69b7783c25851933ab6290af6ca77a9981480850009cc5577c6e1f573b4e6801dd23c4a7d679ccf8a386c674cffb"},
        {HMacUtils::SHA384, repeated(131, 0xaa), largerKey,
         "4ece084485813e9088d2c63a041bc5b44f9ef1012a2b588f3cd11f05033ac4c60c2ef6ab4030fe8296248df163f44952"},
        {HMacUtils::SHA384, repeated(131, 0xaa), rfc4231Test7,
         "6617178e941f020d351e2f254e8fd32c602420feb0b8fb9adccebb82461e99c5a678cc31e799176d3860e6110c46523e"},

        {HMacUtils::SHA512, repeated(20, 0x0b), "Hi There",
         "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cdedaa833b7d6b8a702038b274eaea3f4e4be9"
         "d914eeb61f"
         "1702e696c203a126854"},
        {HMacUtils::SHA512, jefe, whatDoYaWant,
         "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea2505549758bf75c05a994a6d034f65f8f0e6fdcae"
         "ab1a34d4a6b"
         "4b636e070a38bce737"},
        {HMacUtils::SHA512, repeated(20, 0xaa), repeated(50, 0xdd),
         "fa73b0089d56a284efb0f0756c890be9b1b5dbdd8ee81a3655f83e33b2279d39bf3e848279a722c806b485a47e67c807b94"
         "6a337bee894"
         "2674278859e13292fb"},
        {HMacUtils::SHA512, counting(1, 25), repeated(50, 0xcd),
         "b0ba465637458c6990e5a8c5f61d4af7e576d97ff94b872de76f8050361ee3dba91ca5c11aa25eb4d679275cc5788063a5f"
         "19741120c4f"
         "2de2adebeb10a298dd"},
        {HMacUtils::SHA512, repeated(131, 0xaa), largerKey,
         "80b24263c7c1a3ebb71493c1dd7be8b49b46d1f41b4aeec1121b013783f8f3526b56d037e05f2598bd0fd2215d6a1e5295e"
         "64f73f63f0a"
         "ec8b915a985d786598"},
        {HMacUtils::SHA512, repeated(131, 0xaa), rfc4231Test7,
         "e37b6a775dc87dbaa4dfa9f96e5e3ffddebd71f8867289865df5a32d20cdc944b6022cac3c4982b10d5eeb55c3e4de15134"
         "676fb6de044"
         "6065c97440fa8c6a58"},
    };
}

TEST(HMacUtils, MatchesThePublishedVectors) {
    for (const auto& v : publishedVectors()) {
        SCOPED_TRACE(testing::Message() << "alg " << v.alg << ", key size " << v.key.size() << ", " << v.mac);
        // Both calls return an optional, so a missing result fails the comparison and is never
        // dereferenced.
        EXPECT_EQ(HMacUtils::hmacEncrypt(bytesOf(v.data), v.alg, v.key), v.mac);
        EXPECT_EQ(HMacUtils::hmacEncryptForData(bytesOf(v.data), v.alg, bytesOf(v.key)), fromHex(v.mac));
    }
}

TEST(HMacUtils, AlgorithmNumbersGiveTheirDigestLengths) {
    // Indexed by algorithm number, which fixes the order: 0 is SHA-1 with 20 bytes, 1 is MD5 with
    // 16, then come SHA-256, SHA-384 and SHA-512, and 5 is SHA-224 with 28. Renumbering would pair
    // a number with the wrong length.
    const std::size_t lengths[] = {20, 16, 32, 48, 64, 28};
    for (int alg = 0; alg <= 5; ++alg) {
        const auto mac = HMacUtils::hmacEncryptForData(bytesOf("data"), alg, bytesOf("key"));
        ASSERT_TRUE(mac) << alg;
        EXPECT_EQ(mac->size(), lengths[alg]) << alg;
        // Hex takes two digits for each byte, so the 20 bytes of SHA-1 give 40 characters.
        EXPECT_EQ(HMacUtils::hmacEncrypt(bytesOf("data"), alg, "key")->size(), 2 * lengths[alg]) << alg;
    }
}

TEST(HMacUtils, GivesNoneForUnknownAlgorithms) {
    // 6 is the first number past the valid range and -1 the last one before it; the extremes would
    // expose arithmetic done on the number before its range is checked. Both calls have to give no
    // value at all, which differs from an empty MAC.
    for (const int alg : {6, 7, -1, 100, INT_MIN, INT_MAX}) {
        EXPECT_EQ(HMacUtils::hmacEncrypt(bytesOf("Hi There"), alg, "key"), std::nullopt) << alg;
        EXPECT_EQ(HMacUtils::hmacEncryptForData(bytesOf("Hi There"), alg, bytesOf("key")), std::nullopt)
            << alg;
    }
}

// The text comes first and the key second here, and the result is raw bytes, hence fromHex around
// the expected value.
TEST(HMacUtils, SignsTextWithSha256) {
    EXPECT_EQ(HMacUtils::hmacSHA256Encrypt("what do ya want for nothing?", "Jefe"),
              fromHex("5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"));
    // Empty key and empty text are valid HMAC inputs.
    EXPECT_EQ(HMacUtils::hmacSHA256Encrypt("", ""),
              fromHex("b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"));
    // The general call has to agree with the shortcut on empty input, this time as hex text.
    EXPECT_EQ(HMacUtils::hmacEncrypt({}, HMacUtils::SHA256, ""),
              "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

}  // namespace
