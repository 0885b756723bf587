/*
 * Checks Base64 encoding in the standard and web-safe alphabets, strict decoding of web-safe text,
 * and the conversion from one form to the other. Most tests run tables of fixed pairs; the last
 * check compares the conversion with a direct web-safe encoding.
 */
#include "core/Base64Utils.h"

#include <gtest/gtest.h>

#include "platform/foundation/Base64.h"

namespace {

TEST(Base64Utils, EncodesBothAlphabets) {
    struct Case {
        Bytes in;
        std::string standard, webSafe;
    };
    const Case cases[] = {
        {{'a', 'b', 'c'}, "YWJj", "YWJj"},
        {{0xFB, 0xFF}, "+/8=", "-_8="},
        {{'f'}, "Zg==", "Zg=="},
        {{}, "", ""},
        {{0x14, 0xfb, 0x9c, 0x03, 0xd9, 0x7e}, "FPucA9l+", "FPucA9l-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        EXPECT_EQ(Base64Utils::encode(c.in), c.standard);
        EXPECT_EQ(Base64Utils::encodeWithWebSafe(c.in), c.webSafe);
        // Empty text must decode to empty bytes, not to none.
        EXPECT_EQ(Base64Utils::decodeWithWebSafe(c.webSafe), c.in);
    }
}

TEST(Base64Utils, DecodesWebSafeTextWithOrWithoutPadding) {
    EXPECT_EQ(Base64Utils::decodeWithWebSafe("-_8="), (Bytes{0xFB, 0xFF}));
    EXPECT_EQ(Base64Utils::decodeWithWebSafe("-_8"), (Bytes{0xFB, 0xFF}));
    EXPECT_EQ(Base64Utils::decodeWithWebSafe("-_-_"), (Bytes{0xFB, 0xFF, 0xBF}));
}

TEST(Base64Utils, GivesNoneForTextThatDoesNotDecode) {
    // "+" and "/" belong to the other alphabet, "Zg=" lacks one padding mark, and a single
    // character cannot hold a byte. Spaces and line breaks are not skipped.
    for (const std::string_view text : {"+/8=", "Zg=", "Z", "Zg==Zg==", "YW Jj", "YWJj\n"}) {
        EXPECT_EQ(Base64Utils::decodeWithWebSafe(text), std::nullopt) << text;
    }
}

TEST(Base64Utils, TurnsStandardTextIntoUnpaddedWebSafeText) {
    struct Case {
        std::string_view in, out;
    };
    // Swaps the two marks and drops the padding: "+/+/==" becomes "-_-_".
    const Case cases[] = {
        {"+/+/==", "-_-_"}, {"YWJj", "YWJj"}, {"FPucA9k=", "FPucA9k"}, {"FPucAw==", "FPucAw"}, {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Utils::base64UrlEncodedStringFromBase64String(c.in), c.out) << c.in;
    }

    const Bytes bytes{0x14, 0xfb, 0x9c, 0x03, 0xd9, 0xff, 0xfe};
    EXPECT_EQ(Base64Utils::base64UrlEncodedStringFromBase64String(Base64Utils::encode(bytes)),
              foundation::base64Encode(bytes, foundation::Base64Alphabet::UrlSafe, false));
}

}  // namespace
