/*
 * Checks Base64 encoding and decoding in the standard and UrlSafe alphabets, with and without
 * padding, and the variant that wraps lines at 76 columns. Fixed vectors pin the exact text, a
 * table of malformed inputs pins what the strict decoder refuses, and a round trip covers the
 * remaining lengths and byte values. Failure to decode is a null optional, distinct from the empty
 * result of empty input.
 */
#include "platform/foundation/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace foundation {
namespace {

Bytes bytesOf(std::string_view text) {
    return bytesFromString(text);
}

// RFC 4648, section 10: the same text in both alphabets, since none of it maps to "+" or "/".
TEST(Base64, EncodesAndDecodesTheRfcTestVectors) {
    struct Case {
        std::string_view text, padded, unpadded;
    };
    const Case cases[] = {
        {"", "", ""},
        {"f", "Zg==", "Zg"},
        {"fo", "Zm8=", "Zm8"},
        {"foo", "Zm9v", "Zm9v"},
        {"foob", "Zm9vYg==", "Zm9vYg"},
        {"fooba", "Zm9vYmE=", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy", "Zm9vYmFy"},
    };
    for (const auto alphabet : {Base64Alphabet::Standard, Base64Alphabet::UrlSafe}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.text));
            EXPECT_EQ(base64Encode(bytesOf(c.text), alphabet), c.padded);
            EXPECT_EQ(base64Encode(bytesOf(c.text), alphabet, false), c.unpadded);
            EXPECT_EQ(base64Decode(c.padded, alphabet), bytesOf(c.text));
            // The decoder takes text with or without padding and needs no flag for it. Partial
            // padding is another matter and is refused.
            EXPECT_EQ(base64Decode(c.unpadded, alphabet), bytesOf(c.text));
        }
    }
}

// RFC 4648, section 9, plus the bytes whose symbols differ between the alphabets.
TEST(Base64, UsesEachAlphabetsLastTwoSymbols) {
    struct Case {
        Bytes bytes;
        std::string_view standard, urlSafe;
    };
    // The bytes fb ff show the difference: their bits split into 62, 63 and 60, giving "+/8" in
    // one alphabet and "-_8" in the other, plus one padding sign.
    const Case cases[] = {
        {{0x14, 0xfb, 0x9c, 0x03, 0xd9, 0x7e}, "FPucA9l+", "FPucA9l-"},
        {{0x14, 0xfb, 0x9c, 0x03, 0xd9}, "FPucA9k=", "FPucA9k="},
        {{0x14, 0xfb, 0x9c, 0x03}, "FPucAw==", "FPucAw=="},
        {{0xfb, 0xff}, "+/8=", "-_8="},
        {{0xff, 0xff, 0xff}, "////", "____"},
        {{0x03, 0xef, 0xff}, "A+//", "A-__"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.standard));
        EXPECT_EQ(base64Encode(c.bytes), c.standard);
        EXPECT_EQ(base64Encode(c.bytes, Base64Alphabet::UrlSafe), c.urlSafe);
        EXPECT_EQ(base64Decode(c.standard), c.bytes);
        EXPECT_EQ(base64Decode(c.urlSafe, Base64Alphabet::UrlSafe), c.bytes);
    }
    // Each decoder refuses the other alphabet's symbols; neither accepts both.
    EXPECT_EQ(base64Decode("-_8=", Base64Alphabet::Standard), std::nullopt);
    EXPECT_EQ(base64Decode("+/8=", Base64Alphabet::UrlSafe), std::nullopt);
}

TEST(Base64, RejectsMalformedText) {
    // Every entry must fail in both alphabets, so none relies on a symbol that only one of them
    // has. The entry with a NUL states its length of 4, since a string_view made from the plain
    // literal would stop at the NUL. The last one holds bytes above 0x7F, outside the range of
    // ASCII symbols.
    const std::string_view malformed[] = {
        "Z",         // one symbol cannot hold a byte
        "Zm9vY",     // nor can a last group of one
        "Zg=",       // padding that does not complete the group
        "Zg===",     // too much padding
        "Zm8==",     // too much padding
        "=",         // padding alone
        "====",      // padding alone
        "Z===",      // padding for a group of one
        "Zg==Zg==",  // data after padding
        "Zg=a",      // data after padding
        "Zm9v!",     // outside the alphabet
        "Zm 9v",     // spaces are not skipped
        "Zm9v\r\n",  // nor are line breaks when decoding strictly
        std::string_view("Zm\0v", 4),
        "Zm9v\xC3\xA9",
    };
    for (const auto alphabet : {Base64Alphabet::Standard, Base64Alphabet::UrlSafe}) {
        for (const auto text : malformed) {
            SCOPED_TRACE(std::string(text));
            EXPECT_EQ(base64Decode(text, alphabet), std::nullopt);
        }
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    Bytes all(256 + 5);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // 7 shares no factor with 256, so the first 256 elements take each byte value exactly
        // once; the cast keeps the low eight bits.
        all[i] = static_cast<std::uint8_t>(i * 7);
    }
    // Runs through lengths 0 to 12 one by one, then 73, 134, 195 and 256. The short ones cover
    // each remainder modulo 3 several times, and the last includes every byte value.
    for (std::size_t length = 0; length <= all.size(); length += (length < 12 ? 1 : 61)) {
        const Bytes input(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(length));
        for (const auto alphabet : {Base64Alphabet::Standard, Base64Alphabet::UrlSafe}) {
            for (const bool pad : {true, false}) {
                const std::string text = base64Encode(input, alphabet, pad);
                // Padded text always fills groups of four. Unpadded text does so only when the
                // input is a multiple of three bytes, as a remainder of one or two adds two or
                // three symbols.
                EXPECT_EQ(text.size() % 4 == 0, pad || length % 3 == 0);
                EXPECT_EQ(base64Decode(text, alphabet), input) << text;
            }
        }
    }
}

TEST(Base64, WrapsAt76ColumnsWithCrlfAndNoTrailingBreak) {
    const std::string_view text =
        "Man is distinguished, not only by his reason, but by this singular passion from other animals, "
        "which is a lust of the mind, that by a perseverance of delight in the continued and indefatigable "
        "generation of knowledge, exceeds the short vehemence of any carnal pleasure.";
    const std::string_view wrapped =
        "TWFuIGlzIGRpc3Rpbmd1aXNoZWQsIG5vdCBvbmx5IGJ5IGhpcyByZWFzb24sIGJ1dCBieSB0aGlz\r\n"
        "IHNpbmd1bGFyIHBhc3Npb24gZnJvbSBvdGhlciBhbmltYWxzLCB3aGljaCBpcyBhIGx1c3Qgb2Yg\r\n"
        "dGhlIG1pbmQsIHRoYXQgYnkgYSBwZXJzZXZlcmFuY2Ugb2YgZGVsaWdodCBpbiB0aGUgY29udGlu\r\n"
        "dWVkIGFuZCBpbmRlZmF0aWdhYmxlIGdlbmVyYXRpb24gb2Yga25vd2xlZGdlLCBleGNlZWRzIHRo\r\n"
        "ZSBzaG9ydCB2ZWhlbWVuY2Ugb2YgYW55IGNhcm5hbCBwbGVhc3VyZS4=";
    // A line of 76 symbols holds 57 bytes, and the last line is followed by no break.
    EXPECT_EQ(base64EncodeWrapped76(bytesOf(text)), wrapped);
    EXPECT_EQ(base64DecodeIgnoringLineBreaks(wrapped), bytesOf(text));
    // The strict decoder refuses the very text that the wrapping encoder produces, so wrapped text
    // needs the lenient one.
    EXPECT_EQ(base64Decode(wrapped), std::nullopt);

    // 57 bytes fill exactly one line, which gets no break; one more byte starts a second line.
    EXPECT_EQ(base64EncodeWrapped76(Bytes(57, 0)), std::string(76, 'A'));
    EXPECT_EQ(base64EncodeWrapped76(Bytes(58, 0)), std::string(76, 'A') + "\r\nAA==");
    // Two full lines get a break between them but none after the second.
    EXPECT_EQ(base64EncodeWrapped76(Bytes(114, 0)), std::string(76, 'A') + "\r\n" + std::string(76, 'A'));
    EXPECT_EQ(base64EncodeWrapped76({}), "");
    EXPECT_EQ(base64EncodeWrapped76(Bytes{0xfb, 0xff}, Base64Alphabet::UrlSafe), "-_8=");
}

TEST(Base64, IgnoringLineBreaksSkipsOnlyCrAndLf) {
    const Bytes foobar = bytesOf("foobar");
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("Zm9v\r\nYmFy"), foobar);
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("Zm9v\nYmFy\n"), foobar);
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("\r\nZm\r9vYm\nFy\r\n"), foobar);
    // A break may even fall between two padding signs.
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("Zg=\r\n="), bytesOf("f"));
    // Nothing but breaks is valid empty input, so the result is empty bytes and not null.
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("\r\n"), Bytes{});
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("Zm9v YmFy"), std::nullopt);
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("Zm9v\tYmFy"), std::nullopt);
    // Skipping breaks does not join separate encodings: what remains is "Zg==Zg==", with data
    // after the padding.
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("Zg==\r\nZg=="), std::nullopt);
    // The outer parentheses keep the macro from splitting the braces at their comma.
    EXPECT_EQ(base64DecodeIgnoringLineBreaks("-_8=", Base64Alphabet::UrlSafe), (Bytes{0xfb, 0xff}));
}

}  // namespace
}  // namespace foundation
