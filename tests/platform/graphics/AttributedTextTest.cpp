/*
 * Checks how styled text layers partial styles over a base style and keeps them attached to the
 * right characters while the text is edited, cut, joined or scaled. A TextStyle member that is
 * unset lets the earlier value show through, and styleAt() gives the resolved look at one offset.
 * Most tests build a text, add styles over ranges, and then compare resolved styles at offsets
 * chosen inside and just outside those ranges.
 */
#include "platform/graphics/AttributedText.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(AttributedText, LaterRunsOverrideOnlyWhatTheySet) {
    TextStyle base;
    base.color = colors::white;
    AttributedText text("3/10", base);
    TextStyle slash;
    slash.color = Color::fromRGBValue(0xFFD535, 0.5);
    ASSERT_TRUE(text.addStyleToFirst("/", slash));
    TextStyle underline;
    underline.underline = UnderlineStyle::single;
    // Without a range the style covers the whole text. It sets no colour, so the slash at offset 1
    // keeps its own colour and gains the underline.
    text.addStyle(underline);

    EXPECT_EQ(text.styleAt(0).color, colors::white);
    EXPECT_EQ(text.styleAt(1).color, Color::fromRGBValue(0xFFD535, 0.5));
    EXPECT_EQ(text.styleAt(1).underline, UnderlineStyle::single);
    EXPECT_EQ(text.styleAt(3).underline, UnderlineStyle::single);
    EXPECT_EQ(text.styleAt(0).font, Font::system(17)) << "unset fonts fall back to the system font";

    // Spans are stretches of equal resolved style with an exclusive end: "3" is 0 to 1, "/" is 1
    // to 2, and "10" is a single span, since its two characters look the same.
    const std::vector<AttributedText::Span> spans = text.spans();
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[1].start, 1u);
    EXPECT_EQ(spans[1].end, 2u);
}

TEST(AttributedText, MergingTakesEverySetMemberAndKeepsTheRest) {
    const TextStyle base = TextStyle::defaults();
    EXPECT_EQ(base.merged(TextStyle{}), base);

    // A member added to TextStyle needs a value here as well, otherwise merged() could forget it
    // unnoticed. If defaults() gave a value to a member left unset here, the first comparison
    // below would fail, because the merge would keep that value.
    TextStyle every;
    every.font = Font::system(9);
    every.color = colors::white;
    every.underline = UnderlineStyle::single;
    every.underlineColor = colors::black;
    every.strikethrough = true;
    every.kern = 1.5;
    every.shadow = Shadow{};
    every.baselineOffset = -2;
    every.backgroundColor = colors::clear;
    every.link = "https://example.com/a";
    EXPECT_EQ(base.merged(every), every);
    EXPECT_EQ(every.merged(TextStyle{}), every);
}

TEST(AttributedText, RangesAreCutToTheText) {
    AttributedText text("abc");
    TextStyle red;
    red.color = colors::red;
    // Starting at 2, only one of the 100 requested characters exists, so the run gets length 1.
    // The next call starts past the end and must leave no run behind, not even an empty one.
    text.addStyle(2, 100, red);
    text.addStyle(10, 1, red);
    ASSERT_EQ(text.runs().size(), 1u);
    EXPECT_EQ(text.runs()[0].length, 1u);
}

TEST(AttributedText, AppendKeepsEachPartsLook) {
    TextStyle red;
    red.color = colors::red;
    AttributedText text("You need to login your ", red);
    TextStyle bold;
    bold.font = Font::boldSystem(17);
    text.append(AttributedText("Twitter", bold));
    EXPECT_EQ(text.text(), "You need to login your Twitter");
    // The first part is 23 characters long, so offset 25 lies inside "Twitter". The appended part
    // brings its bold font but sets no colour, and therefore takes on the red of the text it
    // joins.
    EXPECT_EQ(text.styleAt(25).font, Font::boldSystem(17));
    EXPECT_EQ(text.styleAt(25).color, colors::red);
}

TEST(AttributedText, ScalingShrinksFontsAndKern) {
    TextStyle style;
    style.font = Font::system(20);
    style.kern = 2;
    AttributedText text("ab", style);
    TextStyle big;
    big.font = Font::system(40);
    text.addStyle(1, 1, big);
    // Scaling has to reach the base style and the added run alike: 20 becomes 10 at offset 0, and
    // 40 becomes 20 at offset 1.
    const AttributedText half = text.scaled(0.5);
    EXPECT_EQ(half.styleAt(0).font->size(), 10);
    EXPECT_EQ(half.styleAt(0).kern, 1);
    EXPECT_EQ(half.styleAt(1).font->size(), 20);
}

TEST(AttributedText, ReplacingTextKeepsTheRunsInPlace) {
    // "Hello BIG world": BIG is bold, world is red.
    AttributedText text("Hello BIG world");
    TextStyle bold;
    bold.font = Font::boldSystem(17);
    TextStyle red;
    red.color = colors::red;
    text.addStyle(6, 3, bold);
    text.addStyle(10, 5, red);
    struct Case {
        std::size_t start, length;
        const char* replacement;
        const char* expected;
        std::size_t boldAt;  // an offset that must be bold
        // First offset that must be red. The character before it is checked to be black, so this
        // has to be at least 1.
        std::size_t redFrom;
    };
    const Case cases[] = {
        {0, 5, "Hi", "Hi BIG world", 3, 7},
        {7, 1, "ii", "Hello BiiG world", 8, 11},    // typed text takes the replaced character's style
        {9, 0, "!!", "Hello BIG!! world", 10, 12},  // and, when replacing nothing, the one before
        {6, 4, "", "Hello world", 100, 6},
    };
    // Each case edits a fresh copy, so its offsets refer to the original text. Replacing "Hello"
    // with "Hi" shortens the text by 3, which moves BIG from 6 to 3 and world from 10 to 7.
    for (const auto& c : cases) {
        AttributedText copy = text;
        copy.replaceRange(c.start, c.length, c.replacement);
        EXPECT_EQ(copy.text(), c.expected);
        // The last case deletes the bold word altogether; its offset of 100 lies past the end and
        // skips this check.
        if (c.boldAt < copy.text().size()) {
            EXPECT_EQ(copy.styleAt(c.boldAt).font, Font::boldSystem(17)) << c.expected;
        }
        EXPECT_EQ(copy.styleAt(c.redFrom).color, colors::red) << c.expected;
        EXPECT_EQ(copy.styleAt(c.redFrom - 1).color, colors::black) << c.expected;
    }
}

TEST(AttributedText, FindsEveryOccurrenceAndCutsParts) {
    AttributedText text("a-b-c");
    TextStyle link;
    link.link = "dash";
    link.backgroundColor = colors::red;
    EXPECT_EQ(text.addStyleToAll("-", link), 2u);
    // These pairs hold start and length, unlike spans(), which reports start and end.
    EXPECT_EQ(text.rangesOf("-"), (std::vector<std::pair<std::size_t, std::size_t>>{{1, 1}, {3, 1}}));
    EXPECT_EQ(text.styleAt(3).link, "dash");
    EXPECT_FALSE(text.styleAt(2).link.has_value());
    // The request reaches past the end and is cut to "b-c". Styles move with their characters: the
    // dash at 3 is now at 1.
    const AttributedText part = text.substring(2, 10);
    EXPECT_EQ(part.text(), "b-c");
    EXPECT_EQ(part.styleAt(1).link, "dash");
    EXPECT_EQ(part.styleAt(1).backgroundColor, colors::red);
    // An empty search text matches nothing, rather than matching at every offset.
    EXPECT_TRUE(text.rangesOf("").empty());
}

}  // namespace
}  // namespace gfx
