/*
 * Checks how styled text is measured, wrapped, truncated, shrunk, drawn and hit-tested. Layouts
 * are built from attributed text and compared mostly with one another, since exact glyph widths
 * depend on the fonts. Drawing tests paint a layout on a canvas, take a snapshot and examine the
 * pixels, often through the box around all painted ones. Measurements are in points and snapshots
 * in pixels, so the two must be converted whenever the scale is not 1. A layout may be used only
 * on the thread that created it, which the last test enforces.
 */
#include "platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/graphics/PixelProbe.h"

namespace gfx {
namespace {

// The text has no line breaks, so any second line comes from wrapping.
const std::string kLongText =
    "The quick brown fox jumps over the lazy dog while the palm lines tell a long story about the day.";

AttributedText textIn(const std::string& text, double size = 15, ParagraphStyle paragraph = {}) {
    TextStyle style;
    style.font = Font::named("GothamRounded-Book", size);
    style.color = colors::white;
    return AttributedText(text, style, paragraph);
}

ParagraphStyle withMode(LineBreakMode mode) {
    ParagraphStyle paragraph;
    paragraph.lineBreakMode = mode;
    return paragraph;
}

// The box (in pixels) around every painted pixel; null when nothing was painted.
Rect inkBounds(const Image& image) {
    // Union with null returns the other rectangle, so the first painted pixel becomes the whole
    // box. Starting from a zero rectangle would pull the origin into every result.
    Rect ink = Rect::null();
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (testing::alphaAt(image, x, y) > 0) {
                ink = ink.unionWith(Rect(x, y, 1, 1));
            }
        }
    }
    return ink;
}

TEST(TextLayout, LongTextWrapsAndGrowsInHeight) {
    const AttributedText text = textIn(kLongText);
    // Without a width the text stays on one line, which gives the natural size to compare with.
    const TextLayout oneLine(text);
    const TextLayout wrapped(text, 120);
    EXPECT_EQ(oneLine.lineCount(), 1);
    EXPECT_GT(wrapped.lineCount(), 1);
    EXPECT_GT(wrapped.size().height, oneLine.size().height * 2);
    EXPECT_LE(wrapped.size().width, 120);
    EXPECT_GT(oneLine.size().width, 120);
    EXPECT_FALSE(wrapped.isTruncated());
    EXPECT_EQ(wrapped.width(), 120);
}

TEST(TextLayout, LineLimitTruncatesOrCuts) {
    const TextLayout single(textIn(kLongText, 15, withMode(LineBreakMode::truncateTail)), 120, 1);
    EXPECT_EQ(single.lineCount(), 1);
    EXPECT_TRUE(single.isTruncated());
    EXPECT_LE(single.size().width, 120);
    // Truncating must not change the line's height, so it matches any single line in the same
    // font.
    EXPECT_NEAR(single.size().height, TextLayout(textIn("Ag")).size().height, 0.5);

    const TextLayout two(textIn(kLongText, 15, withMode(LineBreakMode::wordWrap)), 120, 2);
    EXPECT_EQ(two.lineCount(), 2);
    // Text dropped by the line limit counts as truncated in word-wrap mode too, where the mode
    // itself does not ask for an ellipsis.
    EXPECT_TRUE(two.isTruncated());
    EXPECT_GT(two.lastBaseline(), two.firstBaseline());

    const TextLayout roomy(textIn("Short", 15, withMode(LineBreakMode::truncateTail)), 120, 1);
    EXPECT_FALSE(roomy.isTruncated());
}

TEST(TextLayout, EmptyTextMeasuresNothing) {
    // The last argument is the line limit, and 0 sets none.
    const TextLayout empty(textIn(""), 100, 0);
    EXPECT_EQ(empty.size(), (Size{0, 0}));
    EXPECT_EQ(empty.lineCount(), 0);
    Canvas canvas = Canvas::create({10, 10}, 1);
    empty.draw(canvas, {0, 0});
    EXPECT_TRUE(inkBounds(testing::snapshot(canvas)).isNull());
}

TEST(TextLayout, ParagraphSpacingAndLineHeight) {
    const TextLayout plain(textIn("one\ntwo\nthree"));
    ASSERT_EQ(plain.lineCount(), 3);
    ParagraphStyle spaced;
    spaced.lineSpacing = 5.52;
    // Spacing is added between lines only: three lines have two gaps, 2 × 5.52 = 11.04 points in
    // all.
    EXPECT_NEAR(TextLayout(textIn("one\ntwo\nthree", 15, spaced)).size().height,
                plain.size().height + 2 * 5.52, 0.1);
    ParagraphStyle tall;
    tall.minimumLineHeight = 40;
    // The minimum exceeds the natural height of this font, so each line takes 40 points and three
    // take 120.
    EXPECT_NEAR(TextLayout(textIn("one\ntwo\nthree", 15, tall)).size().height, 120, 0.5);
    // The first baseline sits one ascender below the top.
    const Font font = *Font::named("GothamRounded-Book", 15);
    EXPECT_NEAR(plain.firstBaseline(), font.ascender(), 1);
}

TEST(TextLayout, KernAndRunsChangeTheMeasure) {
    AttributedText kerned = textIn("spacing");
    TextStyle kern;
    kern.kern = 3;
    // The added style sets only the kern. The font already on the text has to survive, or the
    // widths would differ by more than the kern.
    kerned.addStyle(kern);
    // Kern goes between the seven letters: six gaps.
    EXPECT_NEAR(TextLayout(kerned).size().width, TextLayout(textIn("spacing")).size().width + 6 * 3, 1);

    AttributedText mixed = textIn("3/10");
    TextStyle big;
    big.font = Font::named("GothamRounded-Bold", 30);
    // The result tells whether the substring was found. One larger character is enough to raise
    // the height of the whole line.
    ASSERT_TRUE(mixed.addStyleToFirst("/", big));
    EXPECT_GT(TextLayout(mixed).size().height, TextLayout(textIn("3/10")).size().height + 10);
    EXPECT_FALSE(mixed.addStyleToFirst("x", big));
}

TEST(TextLayout, ShrinksToFitDownToTheMinimumScale) {
    const AttributedText text =
        textIn("A title far too long for its label", 18, withMode(LineBreakMode::truncateTail));
    const double natural = TextLayout(text).size().width;
    // Width shrinks nearly in step with font size, so 70% of the natural width should give a scale
    // near 0.7. The height of 0 sets no limit.
    const TextLayout fitted = TextLayout::fitting(text, {natural * 0.7, 0}, 1, 0.5);
    EXPECT_FALSE(fitted.isTruncated());
    EXPECT_LT(fitted.appliedScale(), 0.75);
    EXPECT_GT(fitted.appliedScale(), 0.6);
    EXPECT_LE(fitted.size().width, natural * 0.7);

    // Fitting would need a scale near 0.3, but shrinking stops at 0.5 and the rest is cut.
    const TextLayout floor = TextLayout::fitting(text, {natural * 0.3, 0}, 1, 0.5);
    EXPECT_EQ(floor.appliedScale(), 0.5);
    EXPECT_TRUE(floor.isTruncated()) << "still too long at the smallest scale: truncated";

    // Text with room to spare keeps its size and is never enlarged.
    EXPECT_EQ(TextLayout::fitting(text, {natural + 10, 0}, 1, 0.5).appliedScale(), 1);
}

TEST(TextLayout, DrawsInsideItsBoxAtAnyScale) {
    const TextLayout layout(textIn("Hello"));
    const Size size = layout.size();
    for (double scale : {1.0, 3.0}) {
        Canvas canvas = Canvas::create({size.width + 20, size.height + 20}, scale);
        layout.draw(canvas, {10, 10});
        const Rect ink = inkBounds(testing::snapshot(canvas));
        ASSERT_FALSE(ink.isNull());
        // Dividing by the scale brings the ink back to points, so the same limits hold at 1 and 3.
        // The one-point allowance covers antialiased edges.
        const Rect inPoints(ink.x() / scale, ink.y() / scale, ink.width() / scale, ink.height() / scale);
        EXPECT_GE(inPoints.minX(), 9) << scale;
        EXPECT_LE(inPoints.maxX(), 10 + size.width + 1) << scale;
        EXPECT_GE(inPoints.minY(), 9) << scale;
        EXPECT_LE(inPoints.maxY(), 10 + size.height + 1) << scale;
        // The other checks would pass for text drawn too small. At scale 3, text drawn without
        // scaling would cover only about a third of the width.
        EXPECT_GT(inPoints.width(), size.width * 0.8) << scale;
    }
}

TEST(TextLayout, CentredTextSitsInTheMiddle) {
    ParagraphStyle centred;
    centred.alignment = TextAlignment::center;
    // Centring needs a given width: in 200 points the middle is 100.
    const TextLayout layout(textIn("mid", 15, centred), 200);
    Canvas canvas = Canvas::create({200, 30}, 1);
    layout.draw(canvas, {0, 0});
    const Rect ink = inkBounds(testing::snapshot(canvas));
    ASSERT_FALSE(ink.isNull());
    EXPECT_NEAR(ink.midX(), 100, 3);
}

TEST(TextLayout, ChineseAndEmojiFallBackToCoveringFonts) {
    const TextLayout chinese(textIn("手相测试"));
    // Four characters at size 15 should each be more than 10 points wide.
    EXPECT_GT(chinese.size().width, 4 * 10);
    Canvas canvas = Canvas::create({80, 30}, 1);
    chinese.draw(canvas, {0, 0});
    EXPECT_FALSE(inkBounds(testing::snapshot(canvas)).isNull());
    EXPECT_GT(TextLayout(textIn("🤚")).size().width, 5);
}

TEST(TextLayout, DigitsAndSpacesUseTheTextFontNotTheEmojiFont) {
    // The emoji font has grey keycap digits and a wide space; they must never stand in for text.
    TextStyle red;
    red.font = Font::named("GothamRounded-Bold", 30);
    red.color = colors::red;
    const TextLayout layout(AttributedText("3 10", red));
    Canvas canvas = Canvas::create({layout.size().width + 4, layout.size().height + 4}, 1);
    layout.draw(canvas, {2, 2});
    const Image image = testing::snapshot(canvas);
    int solid = 0;
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const RGBA8 p = *image.pixelAt(x, y);
            // Edge pixels are partly transparent from antialiasing, so only fully opaque ones are
            // held to the text colour.
            if (p.a == 255) {
                ++solid;
                EXPECT_TRUE(p.r > 240 && p.g < 20 && p.b < 20)
                    << x << "," << y << " " << testing::describe(p);
            }
        }
    }
    // Without a minimum count, a blank canvas would pass the colour check.
    EXPECT_GT(solid, 50);
    EXPECT_LT(layout.size().width, TextLayout(AttributedText("3 10 3 10", red)).size().width * 0.6);
}

TEST(TextLayout, AlphaAndShadow) {
    AttributedText text = textIn("Shadow", 20);
    TextStyle shadowed;
    shadowed.color = colors::black;
    // The shadow lies 20 points right and down. The canvas below is 40 points larger than the
    // text, so the shadow is not clipped.
    shadowed.shadow = Shadow{{20, 20}, 0, colors::red, 1};
    text.addStyle(shadowed);
    const TextLayout layout(text);
    Canvas canvas = Canvas::create({layout.size().width + 40, layout.size().height + 40}, 1);
    layout.draw(canvas, {0, 0});
    const Image image = testing::snapshot(canvas);
    // The shadow is the only thing below and right of the text's own box.
    bool red = false;
    // Starting two rows below the text's box keeps the black glyphs out of the search.
    for (int y = static_cast<int>(layout.size().height) + 2; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const RGBA8 p = *image.pixelAt(x, y);
            red = red || (p.a > 200 && p.r > 200 && p.g < 50);
        }
    }
    EXPECT_TRUE(red);

    Canvas faded = Canvas::create({100, 40}, 1);
    faded.setAlpha(0.5);
    TextLayout(textIn("I", 30)).draw(faded, {10, 0});
    int strongest = 0;
    const Image fadedImage = testing::snapshot(faded);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 100; ++x) {
            // Glyph edges are fainter than the canvas alpha, so the maximum is taken. It comes
            // from the solid inside of the stroke and should be 255 × 0.5, about 128.
            strongest = std::max(strongest, static_cast<int>(testing::alphaAt(fadedImage, x, y)));
        }
    }
    EXPECT_NEAR(strongest, 128, 2);
}

TEST(TextLayout, PointsAndCaretsMapToCharacterBoundaries) {
    // Offsets count UTF-8 bytes. The accented letter takes bytes 2 and 3, the space is at 4, and
    // the text ends at 7.
    const TextLayout layout(textIn("ab\xC3\xA9 cd"), 0, 0);
    const Rect start = layout.caretRect(0);
    const Rect afterAccent = layout.caretRect(4);
    EXPECT_EQ(start.x(), 0);
    EXPECT_GT(start.height(), 10);
    EXPECT_GT(afterAccent.x(), layout.caretRect(2).x());
    // An offset inside the accented letter counts as its start.
    EXPECT_EQ(layout.caretRect(3).x(), layout.caretRect(2).x());
    // Points left or right of the text snap to its start or end.
    EXPECT_EQ(layout.indexAtPoint({-10, 5}), 0u);
    EXPECT_EQ(layout.indexAtPoint({1000, 5}), 7u);
    // Half a point past the boundary is still nearer to the space's leading edge than to its
    // trailing one.
    EXPECT_EQ(layout.indexAtPoint({afterAccent.x() + 0.5, 5}), 4u);
    // A second line is found below the first.
    const TextLayout two(textIn("one\ntwo"), 0, 0);
    // The second line starts at byte 4, after three letters and the line break. Taking y from that
    // caret avoids assuming a line height.
    EXPECT_EQ(two.indexAtPoint({0.5, two.caretRect(4).midY()}), 4u);
    // Empty text still has a caret position, so an empty field can show one.
    EXPECT_EQ(TextLayout(AttributedText()).caretRect(0).x(), 0);
}

TEST(TextLayout, RunBackgroundsPaintBehindTheText) {
    AttributedText text = textIn("marked", 20);
    TextStyle back;
    back.backgroundColor = colors::red;
    text.addStyle(back);
    const TextLayout layout(text);
    auto image = Image::render({200, 40}, 1, [&](Canvas& canvas) { canvas.drawText(layout, {0, 0}); });
    ASSERT_TRUE(image);
    const Rect caret = layout.caretRect(0);
    // The sample is just inside the top left of the line, above the low first letter, so only the
    // background is seen. A missing pixel becomes all zeros and fails the red check instead of
    // dereferencing an empty optional.
    const RGBA8 corner = image->pixelAt(1, static_cast<int>(caret.y()) + 1).value_or(RGBA8{});
    EXPECT_GT(corner.r, 200);
    EXPECT_LT(corner.g, 50);
}

#ifndef NDEBUG
// A layout's Pango layout belongs to the context of the thread that made it: another thread may
// make and use its own, but not reach into the maker's.
TEST(TextLayoutDeathTest, IsUsedOnlyOnTheThreadThatMadeIt) {
    (void)foundation::RunLoop::main();
    // The threadsafe style runs the death test in a freshly started copy of the program, which
    // suits a test that creates threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // First the permitted case: a layout made, used and destroyed on one thread. The join ends it
    // before the main thread builds its own.
    std::thread([] {
        const TextLayout own(textIn("made here"), 200);
        EXPECT_EQ(own.indexAtPoint({0, 0}), 0u);
    }).join();

    const TextLayout layout(textIn(kLongText), 200);
    // The layout belongs to the main thread, so the call from another thread must abort with a
    // message naming the method. The test is built only when NDEBUG is not defined.
    EXPECT_DEATH(std::thread([&] { (void)layout.caretRect(3); }).join(), "TextLayout::caretRect");
}
#endif

}  // namespace
}  // namespace gfx
