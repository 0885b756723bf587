/*
 * Checks where a label puts its text and how it measures, wraps, truncates, shrinks and colours
 * it. Most checks compare two independent sources: the numbers of currentLayout or sizeThatFits,
 * and the pixels of a rendered image. Sizes are in points while images are in pixels, so the
 * render scale has to be divided out before the two are compared. The fixture supplies a fixed
 * font and a scan for the rows that hold dark pixels.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class LabelTest : public uitest::UiTest {
protected:
    // The app's own font name, mapped through the font table: the pinned font of these checks.
    static gfx::Font appFont(double size) {
        // A missing font fails the expectation, yet the system font is returned so that the test
        // runs on and does not dereference an empty optional.
        auto font = gfx::Font::named("GothamRounded-Book", size);
        EXPECT_TRUE(font);
        return font.value_or(gfx::Font::system(size));
    }

    // The lowest and highest rows with ink darker than half grey in columns [x0, x1).
    static std::pair<int, int> inkRows(const std::optional<gfx::Image>& image, int x0, int x1) {
        // Stays -1 when no dark pixel is found, which callers can test for. The image must hold a
        // value, as it is dereferenced without a check.
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image->pixelHeight(); ++y) {
            for (int x = x0; x < x1; ++x) {
                const auto p = uitest::pixel(image, x, y);
                if (p.a > 128 && p.r < 128) {
                    if (top < 0) {
                        top = y;
                    }
                    bottom = y;
                    // One dark pixel settles the row, so the rest of its columns are skipped. Rows
                    // run downwards, so the last one seen is the lowest.
                    break;
                }
            }
        }
        return {top, bottom};
    }
};

TEST_F(LabelTest, TextSitsOnItsBaselineCentredInTheBounds) {
    auto label = make<Label>(gfx::Rect{0, 0, 200, 60});
    label->setBackgroundColor(gfx::colors::white);
    label->setFont(appFont(20));
    label->setText("xxxx");
    const auto layout = label->currentLayout();
    // Repeats the vertical centring by hand: the space left over in the 60 point height is split
    // evenly, and the layout's baseline counts from the top of the text block.
    const double top = (60 - layout.size().height) / 2;
    const double baseline = top + layout.firstBaseline();
    const auto image = label->renderToImage(2);
    // At scale 2 the 200 point width is 400 pixels, hence the column range. The rows that come
    // back are pixels too and are halved below.
    const auto [inkTop, inkBottom] = inkRows(image, 0, 400);
    // Without ink the rows would be -1 and the comparisons below would say nothing useful.
    ASSERT_GE(inkTop, 0);
    // The x's stand on the baseline, x-height above it.
    EXPECT_NEAR((inkBottom + 1) / 2.0, baseline, 1.0);
    // The two bounds leave a letter height between 6 and 14 points for the 20 point font, loose
    // enough for rounding but not for a missing or doubled line.
    EXPECT_LT(inkTop / 2.0, baseline - 6);
    EXPECT_GT(inkTop / 2.0, baseline - 14);
}

TEST_F(LabelTest, ManyLinesWrapAtTheWidthAndMeasureForSelfSizing) {
    auto label = make<Label>();
    label->setFont(appFont(16));
    label->setNumberOfLines(0);
    label->setText("one two three four five six seven eight");
    // A 0 sets no limit in that direction, so this is the text on one line; the next call limits
    // only the width.
    const gfx::Size oneLine = label->sizeThatFits({0, 0});
    const gfx::Size wrapped = label->sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    // The 1 point of slack is for rounding. A line of 18.4 measures 19, and 3 × 19 - 1 is 56;
    // three such lines are 55.2, which also rounds up to 56.
    EXPECT_GE(wrapped.height, 3 * oneLine.height - 1);
    EXPECT_EQ(wrapped.height, std::ceil(wrapped.height));

    label->setFrame(gfx::Rect({0, 0}, wrapped));
    label->setBackgroundColor(gfx::colors::white);
    EXPECT_GE(label->currentLayout().lineCount(), 3);
    // Ink in the last line's band as well as the first.
    const auto image = label->renderToImage(1);
    const auto [top, bottom] = inkRows(image, 0, 100);
    // At scale 1 pixel rows equal points, so they compare directly with the measured heights.
    EXPECT_LT(top, oneLine.height);
    EXPECT_GT(bottom, wrapped.height - oneLine.height);

    // A limit of two lines both lowers the measured height and cuts the text, as it needs at least
    // three lines at this width.
    label->setNumberOfLines(2);
    EXPECT_LT(label->sizeThatFits({100, 0}).height, wrapped.height);
    EXPECT_TRUE(label->currentLayout().isTruncated());
}

TEST_F(LabelTest, TruncatesOrShrinksToFit) {
    auto label = make<Label>(gfx::Rect{0, 0, 60, 30});
    label->setFont(appFont(17));
    label->setText("A long title that does not fit");
    EXPECT_TRUE(label->currentLayout().isTruncated());
    label->setAdjustsFontSizeToFitWidth(true);
    // The floor must be low enough for the whole title to fit in 60 points; with the 0.9 set
    // further down, shrinking stops too early and the text is cut again.
    label->setMinimumScaleFactor(0.1);
    const auto fitted = label->currentLayout();
    EXPECT_LT(fitted.appliedScale(), 1);
    // The small tolerance absorbs floating point error in the scaled width.
    EXPECT_LE(fitted.size().width, 60 + 1e-6);
    EXPECT_FALSE(fitted.isTruncated());
    label->setMinimumScaleFactor(0.9);
    EXPECT_TRUE(label->currentLayout().isTruncated());
}

TEST_F(LabelTest, AttributedRunsKeepTheirColoursAndIntrinsicSizeRoundsUp) {
    auto label = make<Label>(gfx::Rect{0, 0, 200, 40});
    gfx::TextStyle base;
    base.font = appFont(24);
    base.color = gfx::colors::black;
    gfx::AttributedText text("black blue", base);
    // Only the colour is set in this style. The rest comes from the base style of the text.
    gfx::TextStyle blue;
    blue.color = gfx::colors::blue;
    ASSERT_TRUE(text.addStyleToFirst("blue", blue));
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "black blue");
    const auto image = label->renderToImage(1);
    bool sawBlue = false;
    bool sawBlack = false;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            const auto p = uitest::pixel(image, x, y);
            // The alpha test matters here: the label has no background, and an untouched clear
            // pixel could otherwise pass for black.
            sawBlue = sawBlue || (p.a > 200 && p.b > 200 && p.r < 40);
            sawBlack = sawBlack || (p.a > 200 && p.b < 40 && p.r < 40);
        }
    }
    EXPECT_TRUE(sawBlue);
    EXPECT_TRUE(sawBlack);

    const auto size = label->intrinsicContentSize();
    // Both dimensions are optional, so they are checked before being dereferenced.
    ASSERT_TRUE(size.width && size.height);
    // The width must be whole and no smaller than the laid out text, or a label sized to it would
    // cut its own text.
    EXPECT_EQ(*size.width, std::ceil(*size.width));
    EXPECT_GE(*size.width, label->currentLayout().size().width);
    // Plain text replaces the attributed text.
    label->setText("plain");
    EXPECT_FALSE(label->hasAttributedText());
    label->setText("");
    // Empty text still gives a width, and it is 0, not an absent value.
    EXPECT_EQ(*label->intrinsicContentSize().width, 0);
}

}  // namespace
}  // namespace ui
