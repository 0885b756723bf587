/*
 * Lays out a slider at several sizes and values and compares its parts with the scale rule: the
 * track runs from 30 to width - 30, and a value v sits at 30 + (width - 60) * v. A second test
 * covers the unset value, the texts and two drawn pixels.
 */
#include "Classes/Common/UI/Widget/SliderView.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

class SliderViewTest : public uitest::UiTest {};

TEST_F(SliderViewTest, PlacesTrackMarksAndMarkerByTheScaleRules) {
    struct Case {
        double width;
        double height;
        double value;
        double markerX;
    };
    // Both ends, the average and two other widths. For 375 points the track is 315 long, so 0
    // gives 30 and 1 gives 345.
    const Case cases[] = {
        {375, 100, 0, 30},
        {375, 100, 1, 345},
        {375, 100, 0.56, 30 + 315 * 0.56},
        {300, 80, 0.25, 30 + 240 * 0.25},
        {414, 120, 100.0 / 150, 30 + 354 * (100.0 / 150)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        auto slider = ui::make<SliderView>(gfx::Rect(0, 0, c.width, c.height));
        slider->setValue(c.value);
        // Frames are read only after this call, since the marker is placed during layout.
        slider->layoutIfNeeded();

        const gfx::Rect track = slider->sliderView()->frame();
        EXPECT_EQ(track, gfx::Rect(30, c.height - 33, c.width - 60, 3));
        // The average is fixed at 0.56 of the track, whatever the value is: 206.4 for a width of
        // 375.
        const double averageX = (c.width - 60) * 0.56 + 30;

        const auto& zero = slider->Zero_Label();
        EXPECT_NEAR(zero->center().x, 30, 1e-9);
        EXPECT_NEAR(zero->frame().minY(), track.maxY() + 6, 1e-9);
        EXPECT_NEAR(slider->maxValueLabel()->center().x, c.width - 30, 1e-9);
        EXPECT_NEAR(slider->maxValueLabel()->center().y, zero->center().y, 1e-9);
        EXPECT_NEAR(slider->averageLabel()->center().x, averageX, 1e-9);
        EXPECT_NEAR(slider->averageLabel()->center().y, zero->center().y, 1e-9);
        EXPECT_NEAR(slider->markView()->center().x, averageX, 1e-9);
        EXPECT_NEAR(slider->markView()->center().y, track.midY(), 1e-9);
        EXPECT_EQ(slider->markView()->frame().size, (gfx::Size{2, 8.5}));

        EXPECT_NEAR(slider->indicatorIconV()->center().x, c.markerX, 1e-9);
        EXPECT_NEAR(slider->You_Slogan_Label()->center().x, c.markerX, 1e-9);
        // Layout moves the marker and its caption along x only.
        EXPECT_DOUBLE_EQ(slider->indicatorIconV()->frame().minY(), 36);
        EXPECT_DOUBLE_EQ(slider->You_Slogan_Label()->frame().minY(), 16);
    }
}

TEST_F(SliderViewTest, AverageValueSitsOnTheMarkAndAnUnsetValueStaysOffScreen) {
    auto slider = ui::make<SliderView>(gfx::Rect(0, 0, 375, 100));
    slider->layoutIfNeeded();
    // The default goes through the same rule as a real value: 30 + 315 * -50 = -15720, far left of
    // the view.
    EXPECT_DOUBLE_EQ(slider->value(), -50);
    EXPECT_LT(slider->indicatorIconV()->frame().maxX(), 0);
    EXPECT_LT(slider->You_Slogan_Label()->frame().maxX(), 0);

    slider->setValue(0.56);
    slider->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(slider->indicatorIconV()->center().x, slider->markView()->center().x);
    EXPECT_EQ(slider->maxValueLabel()->text(), "150+");
    EXPECT_EQ(slider->Zero_Label()->text(), "0");
    EXPECT_FALSE(slider->You_Slogan_Label()->text().empty());
    EXPECT_FALSE(slider->indicatorIconV()->frame().isEmpty());

    // The track and the mark as drawn: faint white, and the mark's own colour.
    const auto image = slider->renderToImage(1);
    // The track fills rows 67 to 69 of the 100-point view, so row 68 shows it, well away from the
    // mark.
    EXPECT_TRUE(uitest::colorIs(image, 100, 68, {255, 255, 255, 38}, 2));
    // The mark spans x 205.4 to 207.4 and y 64.25 to 72.75. Column 206 is fully covered, and row
    // 66 lies above the track, so the mark's colour is not mixed with it.
    EXPECT_TRUE(uitest::colorIs(image, 206, 66, {0xA1, 0xA0, 0xD1, 255}, 2));
}

}  // namespace
