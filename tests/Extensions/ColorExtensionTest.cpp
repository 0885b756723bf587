#include "Extensions/ColorExtension.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ColorExtension, ReadsHexTextsTheWayTheScreensWriteThem) {
    struct Case {
        std::string text;
        unsigned red, green, blue;
    };
    const Case cases[] = {
        {"4558FF", 0x45, 0x58, 0xFF},
        {"#4558FF", 0x45, 0x58, 0xFF},
        {" 4558ff", 0x45, 0x58, 0xFF},
        {"#4558ff\n", 0x45, 0x58, 0xFF},
        {"\t #4558FF \n", 0x45, 0x58, 0xFF},
        {"#  4558FF", 0x45, 0x58, 0xFF},  // the scanner skips blanks after the "#"
        {"0x4558FF", 0x45, 0x58, 0xFF},
        {"4558FFzz", 0x45, 0x58, 0xFF},  // reading stops at the first character that is no digit
        {"FF4558FF", 0x45, 0x58, 0xFF},  // eight digits: the top byte is ignored
        {"#FFF", 0x00, 0x0F, 0xFF},      // three digits are a number, not a short form
        {"#173264", 0x17, 0x32, 0x64},
        {"", 0, 0, 0},
        {"#", 0, 0, 0},
        {"##4558FF", 0, 0, 0},  // only one "#" is skipped
        {"zz", 0, 0, 0},
        {"FFFFFFFFFF", 0xFF, 0xFF, 0xFF},  // beyond 32 bits the scanner gives its largest number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        const gfx::Color color = ColorExtension::initWithHex(c.text);
        EXPECT_DOUBLE_EQ(color.red, c.red / 255.0);
        EXPECT_DOUBLE_EQ(color.green, c.green / 255.0);
        EXPECT_DOUBLE_EQ(color.blue, c.blue / 255.0);
        EXPECT_EQ(color.alpha, 1);
    }
}

TEST(ColorExtension, KeepsTheGivenAlpha) {
    EXPECT_EQ(ColorExtension::initWithHexAlpha("FFFFFF", 0.3), gfx::Color::rgb(1, 1, 1, 0.3));
    EXPECT_EQ(ColorExtension::initWithHexAlpha("#173264", 0.06),
              ColorExtension::initWithHex("173264").withAlpha(0.06));
    EXPECT_EQ(ColorExtension::initWithHexAlpha("", 0.5), gfx::Color::rgb(0, 0, 0, 0.5));
}

}  // namespace
