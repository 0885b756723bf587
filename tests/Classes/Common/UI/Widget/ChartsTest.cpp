/*
 * Checks the geometry and the drawn pixels of four chart widgets: a bar histogram, a ring of
 * shares, a gradient progress bar and a download ring. Most tests set values, read the resulting
 * frames, angles or layer properties, and then render to an image to sample single pixels.
 * Expected numbers are worked out by hand from the layout rules, and the samples are taken away
 * from edges, where smoothing would mix colours. Angles are in radians with y pointing down, so
 * growing angles run clockwise.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/CirCleProView.h"
#include "Classes/Common/UI/Widget/HistogramView.h"
#include "Classes/Common/UI/Widget/PhotoDownloadProgressView.h"
#include "Classes/Common/UI/Widget/ProgressGradientView.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

using uitest::colorIs;
using uitest::kClear;

constexpr double kPi = std::numbers::pi;

class ChartsTest : public uitest::UiTest {};

TEST_F(ChartsTest, HistogramPlacesBarsAndLabelsByTheChartRules) {
    // Bars are 33 wide with gaps of 23, so n bars take 56n - 23 points and the first starts at
    // half of what is left. Two bars in 375 points give (375 - 89) / 2 = 143.
    struct Case {
        std::vector<double> values;
        double width;
        double height;
        // Expected x of the first bar and the bars' heights.
        double firstX;
        // A full bar is 356 points high in all three rows, although the charts are 500, 450 and
        // 400 high; 0.875 gives 0.875 * 356 = 311.5.
        std::vector<double> heights;
        // Percentages are rounded to whole numbers: 0.333 becomes 33% and 0.875 becomes 88%.
        std::vector<std::string> percents;
    };
    const Case cases[] = {
        {{0.5, 1}, 375, 500, 143, {178, 356}, {"50%", "100%"}},
        {{0, 0.25, 0.333, 1},
         300,
         450,
         (300 - 224 + 23) / 2.0,
         {0, 89, 0.333 * 356, 356},
         {"0%", "25%", "33%", "100%"}},
        {{0.875}, 100, 400, 33.5, {311.5}, {"88%"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        auto chart = ui::make<HistogramView>(gfx::Rect(0, 0, c.width, c.height));
        chart->setValues(c.values);
        chart->layoutIfNeeded();
        ASSERT_EQ(chart->pillars().size(), c.values.size());
        ASSERT_EQ(chart->indexLabels().size(), c.values.size());
        ASSERT_EQ(chart->progressLabels().size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            const gfx::Rect bar = chart->pillars()[i]->frame();
            EXPECT_DOUBLE_EQ(bar.x(), c.firstX + 56 * static_cast<double>(i));
            EXPECT_DOUBLE_EQ(bar.width(), 33);
            EXPECT_NEAR(bar.height(), c.heights[i], 1e-9);
            EXPECT_NEAR(bar.maxY(), c.height - 31, 1e-9);

            const gfx::Rect title = chart->indexLabels()[i]->frame();
            EXPECT_NEAR(title.midX(), bar.midX(), 1e-9);
            EXPECT_NEAR(title.maxY(), c.height - 6, 1e-9);

            const auto& percent = chart->progressLabels()[i];
            EXPECT_EQ(percent->text(), c.percents[i]);
            EXPECT_NEAR(percent->frame().midX(), bar.midX(), 1e-9);
            // The percentage rides 6 points above its bar, so it moves with the value; over an
            // empty bar it sits just above the base line.
            EXPECT_NEAR(percent->frame().maxY(), bar.minY() - 6, 1e-9);
            // Guards the position checks above, which a label of no size could also meet.
            EXPECT_FALSE(percent->frame().isEmpty());
        }
    }
}

TEST_F(ChartsTest, HistogramRebuildsAndDrawsFaintBars) {
    auto chart = ui::make<HistogramView>(gfx::Rect(0, 0, 375, 500));
    chart->setIndexTitles({"Love", "Health"});
    chart->setValues({0.2, 0.4, 0.6});
    // Setting values again replaces the old views: two values leave two bars, two titles and two
    // percentages, six subviews in all. The titles set earlier are kept and used again.
    chart->setValues({0.5, 1});
    chart->layoutIfNeeded();
    // The first set's bars and labels are gone; the third bar has no title to show.
    EXPECT_EQ(chart->subviews().size(), 6u);
    EXPECT_EQ(chart->indexLabels()[0]->text(), "Love");
    EXPECT_EQ(chart->indexLabels()[1]->text(), "Health");
    chart->setValues({0.1, 0.2, 0.3});
    EXPECT_EQ(chart->indexLabels()[2]->text(), "");

    chart->setValues({0.5, 1});
    chart->layoutIfNeeded();
    // At scale 1 one pixel is one point, so the frames from the layout can be used as pixel
    // positions.
    const auto image = chart->renderToImage(1);
    // Inside the 50% bar (x 143...176, y 291...469): white at alpha 0.1; between the bars clear.
    EXPECT_TRUE(colorIs(image, 160, 400, {255, 255, 255, 26}, 2));
    EXPECT_TRUE(colorIs(image, 187, 400, kClear));
    EXPECT_TRUE(colorIs(image, 160, 250, kClear));
    // The full second bar covers x 199 to 232 and y 113 to 469, so this height is inside it but
    // above the first bar.
    EXPECT_TRUE(colorIs(image, 215, 200, {255, 255, 255, 26}, 2));
}

TEST_F(ChartsTest, RingSharesRunClockwiseFromTheTopAndCloseAtTheTop) {
    auto ring = ui::make<CirCleProView>(gfx::Rect(0, 0, 300, 300));
    ring->setValues({{gfx::colors::red, 0.25, "Love"}, {gfx::colors::blue, 0.75, "Work"}});
    const auto segments = ring->ringSegments();
    ASSERT_EQ(segments.size(), 2u);
    // The first share spans 0.25 * 2π = π/2, from the top at -π/2 to the right at 0; the second
    // takes the remaining three quarters up to 3π/2.
    EXPECT_DOUBLE_EQ(segments[0].startAngle, -kPi / 2);
    EXPECT_NEAR(segments[0].endAngle, 0, 1e-12);
    EXPECT_NEAR(segments[1].startAngle, 0, 1e-12);
    EXPECT_DOUBLE_EQ(segments[1].endAngle, 3 * kPi / 2);
    EXPECT_EQ(segments[0].labelText, "Love\n25%");
    EXPECT_EQ(segments[1].labelText, "Work\n75%");

    // Labels sit at radius 55 on the share's middle angle, growing away from the centre.
    const double d = 55 / std::sqrt(2.0);
    // The middle angles are -π/4 and 3π/4, which puts the anchors at (d, -d) and (-d, d), measured
    // from the ring's centre.
    EXPECT_NEAR(segments[0].labelAnchor.x, d, 1e-9);
    EXPECT_NEAR(segments[0].labelAnchor.y, -d, 1e-9);
    // The corner of the label nearest the centre lies on the anchor: bottom left for this share,
    // and top right for the one on the opposite side.
    EXPECT_NEAR(segments[0].labelRect.minX(), d, 1e-9);
    EXPECT_NEAR(segments[0].labelRect.maxY(), -d, 1e-9);
    EXPECT_NEAR(segments[1].labelAnchor.x, -d, 1e-9);
    EXPECT_NEAR(segments[1].labelAnchor.y, d, 1e-9);
    EXPECT_NEAR(segments[1].labelRect.maxX(), -d, 1e-9);
    EXPECT_NEAR(segments[1].labelRect.minY(), d, 1e-9);
    // The text has two lines, name and percentage, so its box must be higher than two line
    // heights.
    EXPECT_GT(segments[1].labelRect.height(), ring->attrs().font->lineHeight() * 2);

    // Shares that add up to less than the whole still close the ring at the top.
    ring->setValues({{gfx::colors::red, 0.2, "a"}, {gfx::colors::blue, 0.3, "b"}});
    const auto open = ring->ringSegments();
    EXPECT_NEAR(open[1].startAngle, -kPi / 2 + 0.4 * kPi, 1e-12);
    // By its share of 0.3 the last segment would end at π/2; it is stretched to the full turn
    // instead.
    EXPECT_DOUBLE_EQ(open[1].endAngle, 3 * kPi / 2);
}

TEST_F(ChartsTest, RingDrawsTheSameOnEveryPass) {
    auto ring = ui::make<CirCleProView>(gfx::Rect(0, 0, 300, 300));
    ring->setValues({{gfx::colors::red, 0.25, ""}, {gfx::colors::blue, 0.75, ""}});
    const auto first = ring->renderToImage(1);
    // Gives a point at radius 40, inside the band, around the view's centre (150, 150).
    const auto probe = [](double angle) {
        return gfx::Point{150 + 40 * std::cos(angle), 150 + 40 * std::sin(angle)};
    };
    // The angles stay 0.2 away from the seams at -π/2 and 0, about 8 points along the ring, so
    // blended pixels are not sampled.
    for (double angle : {-kPi / 2 + 0.2, -kPi / 4, -0.2}) {
        const auto p = probe(angle);
        EXPECT_TRUE(colorIs(first, int(p.x), int(p.y), uitest::kRed, 8)) << angle;
    }
    for (double angle : {0.2, kPi / 2, kPi, 3 * kPi / 2 - 0.2}) {
        const auto p = probe(angle);
        EXPECT_TRUE(colorIs(first, int(p.x), int(p.y), uitest::kBlue, 8)) << angle;
    }
    // Inside and outside the 20-point band nothing is drawn.
    EXPECT_TRUE(colorIs(first, 150, 150 - 25, kClear));
    EXPECT_TRUE(colorIs(first, 150 + 52, 150, kClear));
    // After a pass the running angle is left a full turn beyond its start at -π/2.
    EXPECT_DOUBLE_EQ(ring->lastStartAngle(), 3 * kPi / 2);

    // Forces another pass with that angle left over. Equal bytes show that drawing begins from the
    // top again and does not carry on from the old value.
    ring->setNeedsDisplay();
    const auto second = ring->renderToImage(1);
    EXPECT_TRUE(uitest::sameBytes(first, second));
}

TEST_F(ChartsTest, ProgressBarShowsBorderOnlyAtZeroAndFullFillAtOne) {
    auto bar = ui::make<ProgressGradientView>(gfx::Rect(0, 0, 200, 40));
    bar->layoutIfNeeded();
    // The geometry of the two masks.
    EXPECT_DOUBLE_EQ(bar->Border_ShapeLayer()->lineWidth(), 4);
    EXPECT_EQ(bar->Border_ShapeLayer()->path(), gfx::Path::roundedRect({0, 0, 200, 40}, 30));
    // The fill is inset by 1 point on each side, hence 200 - 2 = 198 and 40 - 2 = 38.
    EXPECT_EQ(bar->Progress_GradientLayer()->frame(), gfx::Rect(1, 1, 198, 38));
    EXPECT_TRUE(bar->Progress_GradientLayer()->masksToBounds());
    // The fill's mask is a line along the middle, as thick as the layer is high, so the stroke
    // covers the full height and strokeEnd alone decides how far it reaches.
    gfx::Path line;
    line.moveTo({0, 19});
    line.lineTo({198, 19});
    EXPECT_EQ(bar->Progress_ShapeLayer()->path(), line);
    EXPECT_DOUBLE_EQ(bar->Progress_ShapeLayer()->lineWidth(), 38);
    EXPECT_EQ(bar->Progress_ShapeLayer()->lineCap(), gfx::LineCap::round);
    EXPECT_DOUBLE_EQ(bar->Progress_ShapeLayer()->strokeEnd(), 0);
    const auto stops = bar->Progress_GradientLayer()->gradient().stops();
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].color.toRGBA8(), (gfx::RGBA8{0x45, 0x58, 0xFF, 255}));
    EXPECT_EQ(stops[1].color.toRGBA8(), (gfx::RGBA8{0xBB, 0x47, 0xFF, 255}));
    EXPECT_EQ(bar->Border_GradientLayer()->gradient(), bar->Progress_GradientLayer()->gradient());

    auto image = bar->renderToImage(1);
    // Half-way between the two stops: red (0x45 + 0xBB) / 2 = 0x80, and green (0x58 + 0x47) / 2 =
    // 79.5, about 0x50.
    EXPECT_TRUE(colorIs(image, 100, 0, {0x80, 0x50, 0xFF, 255}, 4));  // the border, mid-way along
    EXPECT_TRUE(colorIs(image, 100, 20, kClear));
    EXPECT_TRUE(colorIs(image, 20, 20, kClear));

    bar->setProgress(0.5);
    image = bar->renderToImage(1);
    // The gradient spans the whole bar, not just the filled part: x 60 is about 0.3 of the way, so
    // red is 69 + 0.3 * 118, about 104.
    EXPECT_TRUE(colorIs(image, 60, 20, {104, 83, 0xFF, 255}, 4));
    // The line ends near x 100 and its round cap adds at most 19 points, so 160 stays clear.
    EXPECT_TRUE(colorIs(image, 160, 20, kClear));

    bar->setProgress(1);
    image = bar->renderToImage(1);
    // The fill spans the width; its colour follows the gradient from left to right.
    EXPECT_TRUE(colorIs(image, 3, 20, {0x46, 0x58, 0xFF, 255}, 4));
    EXPECT_TRUE(colorIs(image, 100, 20, {0x80, 0x50, 0xFF, 255}, 4));
    EXPECT_TRUE(colorIs(image, 196, 20, {0xBA, 0x47, 0xFF, 255}, 4));
}

TEST_F(ChartsTest, DownloadRingFillsClockwiseFromTheRight) {
    auto ring = ui::make<PhotoDownloadProgressView>(gfx::Rect(0, 0, 38, 38));
    // The arc starts at angle 0, on the right, and runs clockwise. Both layers share it, so the
    // progress lies exactly over the track.
    const gfx::Path circle = gfx::Path::arc({19, 19}, 19, 0, 2 * kPi, true);
    EXPECT_EQ(ring->trackLayer()->path(), circle);
    EXPECT_EQ(ring->topLayer()->path(), circle);
    EXPECT_DOUBLE_EQ(ring->topLayer()->lineWidth(), 3);
    EXPECT_DOUBLE_EQ(ring->topLayer()->strokeEnd(), 0);
    // No progress yet is kept apart from a progress of 0, although the stroke is empty in both
    // cases.
    EXPECT_FALSE(ring->progress().has_value());

    ring->setProgress(0.25);
    EXPECT_DOUBLE_EQ(ring->topLayer()->strokeEnd(), 0.25);
    const auto image = ring->renderToImage(4);
    // Samples at radius 18, inside the 3-point line around radius 19, and multiplies by 4 for the
    // render scale: the angle π gives point (1, 19) and pixel (4, 76).
    const auto at = [&](double angle) {
        return uitest::pixel(image, int(std::lround((19 + 18 * std::cos(angle)) * 4)),
                             int(std::lround((19 + 18 * std::sin(angle)) * 4)));
    };
    // The filled quarter (right to bottom) is white; the rest shows the track at alpha 0.3.
    EXPECT_TRUE(uitest::nearColor(at(kPi / 4), {255, 255, 255, 255}, 4));
    // White at alpha 0.3 gives 0.3 * 255 = 76.5, rounded to 77; the left and the top both lie
    // beyond the filled quarter.
    EXPECT_TRUE(uitest::nearColor(at(kPi), {255, 255, 255, 77}, 4));
    EXPECT_TRUE(uitest::nearColor(at(-kPi / 2), {255, 255, 255, 77}, 4));
}

}  // namespace
