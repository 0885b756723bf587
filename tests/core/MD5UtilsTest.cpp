/*
 * Compares MD5Utils::md5 with known digests, written as 32 lower-case hex digits, through both its
 * text form and its C string form. It also pins how missing text and embedded zero bytes are
 * treated.
 */
#include "core/MD5Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// RFC 1321, appendix A.5.
TEST(MD5Utils, MatchesTheRfcTestSuite) {
    struct Case {
        std::string_view text, digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MD5Utils::md5(c.text), c.digest) << c.text;
        // The string_view is copied into a std::string first because a C string needs a
        // terminating zero.
        EXPECT_EQ(MD5Utils::md5(std::string(c.text).c_str()), c.digest) << c.text;
    }
}

TEST(MD5Utils, GivesNoneForNoText) {
    // Missing text is not the same as empty text, which has a digest of its own in the first row
    // above.
    EXPECT_EQ(MD5Utils::md5(std::nullopt), std::nullopt);
    EXPECT_EQ(MD5Utils::md5(static_cast<const char*>(nullptr)), std::nullopt);
}

TEST(MD5Utils, StopsAtTheFirstZeroByte) {
    using namespace std::string_literals;
    // The s suffix keeps all seven bytes, yet the digest is that of "abc" alone.
    EXPECT_EQ(MD5Utils::md5("abc\0def"s), "900150983cd24fb0d6963f7d28e17f72");
    // With the zero byte first, nothing is left to hash, so the result is the digest of empty text
    // and not nullopt.
    EXPECT_EQ(MD5Utils::md5("\0abc"s), "d41d8cd98f00b204e9800998ecf8427e");
}

}  // namespace
