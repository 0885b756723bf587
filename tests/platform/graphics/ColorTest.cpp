/*
 * Checks two ways of reading colours from text, a lenient scan that yields a number whatever the
 * input and a strict parser that reports failure, along with blending and conversion to bytes. The
 * scan's result goes through fromRGBValue() to become a colour, so odd input still ends as some
 * colour.
 */
#include "platform/graphics/Color.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(Color, ScansHexTextTheWayTheScreensRead) {
    struct Case {
        const char* text;
        std::uint32_t value;
    };
    // A result of 0 can mean either black or unreadable text, and the caller cannot tell which.
    // Nine digits need 36 bits, so the value stops at the largest 32-bit number rather than
    // wrapping round.
    const Case cases[] = {
        {"4558FF", 0x4558FF},
        {"#4558FF", 0x4558FF},
        {" 4558ff", 0x4558FF},
        {"#4558ff\n", 0x4558FF},
        {"\t#4558FF \n", 0x4558FF},
        {"0x4558FF", 0x4558FF},
        {"#FFF", 0xFFF},           // not expanded: the number it spells
        {"FF4558FF", 0xFF4558FF},  // eight digits: the colour comes from the last six
        {"12G45", 0x12},           // reading stops at the first non-digit
        {"", 0},
        {"#", 0},
        {"##4558FF", 0},  // only one "#" is skipped
        {"zz", 0},
        {"123456789", 0xFFFFFFFF},  // beyond 32 bits
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::scanHexNumber(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(Color, ColourFromHexValueIgnoresTheTopByte) {
    const Color theme = Color::fromRGBValue(0x4558FF);
    EXPECT_EQ(theme.toRGBA8(), (RGBA8{0x45, 0x58, 0xFF, 255}));
    EXPECT_EQ(Color::fromRGBValue(Color::scanHexNumber("FF4558FF")), theme);
    // "#FFF" is the number 0x000FFF, so red is 0, green is 0x0F = 15 and blue is 0xFF: a cyan-like
    // blue, not white.
    EXPECT_EQ(Color::fromRGBValue(Color::scanHexNumber("#FFF")), (Color{0, 15 / 255.0, 1, 1}));
    EXPECT_EQ(Color::fromRGBValue(Color::scanHexNumber("")), colors::black);
    EXPECT_EQ(Color::fromRGBValue(0x173264, 0.06).alpha, 0.06);
}

TEST(Color, StrictHexParser) {
    struct Case {
        const char* text;
        std::optional<RGBA8> expected;
    };
    // Eight digits put alpha last, so "FFFFFF80" is half-transparent white here, whereas the
    // lenient route drops the first two digits and reads an opaque FFFF80.
    const Case cases[] = {
        {"#3532A1", RGBA8{0x35, 0x32, 0xA1, 255}},
        {"2f2881", RGBA8{0x2F, 0x28, 0x81, 255}},
        {"0xBB47FF", RGBA8{0xBB, 0x47, 0xFF, 255}},
        {" #FFFFFF80 ", RGBA8{255, 255, 255, 0x80}},
        {"#FFF", std::nullopt},
        {"#12345", std::nullopt},
        {"#1234567", std::nullopt},
        {"#GGGGGG", std::nullopt},
        {"", std::nullopt},
        {"#", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Color> color = Color::fromHex(c.text);
        // Stopping on a mismatch makes it valid to dereference the expected value below, since a
        // parsed colour then implies an expected one.
        ASSERT_EQ(color.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (color) {
            EXPECT_EQ(color->toRGBA8(), *c.expected) << '"' << c.text << '"';
        }
    }
}

TEST(Color, AlphaLerpAndConversions) {
    EXPECT_EQ(colors::white.withAlpha(0.3), (Color{1, 1, 1, 0.3}));
    EXPECT_TRUE(nearlyEqual(Color::lerp(colors::black, colors::white, 0.25), Color::gray(0.25, 1)));
    // The ends of a blend must be exact, without rounding errors.
    EXPECT_EQ(Color::lerp(colors::red, colors::blue, 0), colors::red);
    EXPECT_EQ(Color::lerp(colors::red, colors::blue, 1), colors::blue);
    // Channels are clamped before conversion, and 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ((Color{1.5, -0.2, 0.5, 1}).toRGBA8(), (RGBA8{255, 0, 128, 255}));
    EXPECT_EQ(Color::fromRGBValue(0x4558FF).hexString(), "#4558FF");
    // The alpha digits appear for this transparent colour but not for the opaque one above.
    EXPECT_EQ(colors::clear.hexString(), "#00000000");
}

}  // namespace
}  // namespace gfx
