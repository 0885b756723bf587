/*
 * Renders an ImageView into a bitmap and probes single pixels to check content modes, tinting,
 * nine-slice stretching and frame animation. The test image is red on the left and blue on the
 * right, so one probe tells which part of it landed there, or that nothing did.
 */
#include "platform/ui/ImageView.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using uitest::colorIs;
using uitest::kBlue;
using uitest::kClear;
using uitest::kRed;

class ImageViewTest : public uitest::UiTest {
protected:
    // A 20 × 10 image: red on the left half, blue on the right.
    static gfx::Image halves() {
        return *gfx::Image::render({20, 10}, 1, [](gfx::Canvas& c) {
            c.fillRect({0, 0, 10, 10}, gfx::colors::red);
            c.fillRect({10, 0, 10, 10}, gfx::colors::blue);
        });
    }
};

TEST_F(ImageViewTest, ContentModesPlaceTheImage) {
    auto view = make<ImageView>(gfx::Rect{0, 0, 40, 40});
    view->setImage(halves());
    struct Case {
        ContentMode mode;
        gfx::Point probe;
        gfx::RGBA8 expected;
    };
    // The view is 40 × 40. Fit scales by 2 and fills y 10 to 30, so y 2 stays clear. Fill scales
    // by 4 and spans x -20 to 60, with the colours meeting at x 20, so 5 is red and 38 is blue.
    // Centre keeps 20 × 10 at x 10 to 30 and y 15 to 25, so x 12 is red and x 5 is clear.
    const Case cases[] = {
        {ContentMode::scaleToFill, {5, 2}, kRed},       // stretched over the whole view
        {ContentMode::scaleAspectFit, {5, 2}, kClear},  // 40 × 20 in the middle band
        {ContentMode::scaleAspectFit, {5, 20}, kRed},
        {ContentMode::scaleAspectFill, {5, 2}, kRed},  // 80 × 40, centred: cut at the sides
        {ContentMode::scaleAspectFill, {38, 38}, kBlue},
        {ContentMode::center, {12, 20}, kRed},  // natural size in the centre
        {ContentMode::center, {5, 20}, kClear},
    };
    for (const auto& c : cases) {
        view->setContentMode(c.mode);
        view->setClipsToBounds(true);
        const auto image = view->renderToImage(1);
        EXPECT_TRUE(colorIs(image, static_cast<int>(c.probe.x), static_cast<int>(c.probe.y), c.expected))
            << static_cast<int>(c.mode);
    }
    // Both sizes come from the image in points, not from the 40 × 40 frame or the last content
    // mode.
    EXPECT_EQ(*view->intrinsicContentSize().width, 20);
    EXPECT_EQ(view->sizeThatFits({}), (gfx::Size{20, 10}));
}

TEST_F(ImageViewTest, TemplateImagesTakeTheTintAndResizableImagesStretchAsNineSlices) {
    auto view = make<ImageView>(gfx::Rect{0, 0, 20, 10});
    view->setImage(halves());
    // As a template the image gives only its shape: the red and the blue half both come out in the
    // tint.
    view->setRenderingMode(ImageRenderingMode::alwaysTemplate);
    view->setTintColor(gfx::colors::green);
    auto image = view->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 2, 5, uitest::kGreen));
    EXPECT_TRUE(colorIs(image, 18, 5, uitest::kGreen));

    auto stretched = make<ImageView>(gfx::Rect{0, 0, 100, 10});
    // Caps of 9 points on the left and right leave 2 points in the middle to stretch, which fill
    // the 82 points between the caps at a width of 100.
    stretched->setImage(halves().resizable({0, 9, 0, 9}));
    image = stretched->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 5, 5, kRed));    // left cap kept
    EXPECT_TRUE(colorIs(image, 95, 5, kBlue));  // right cap kept
}

TEST_F(ImageViewTest, FrameAnimationsStepThroughTheImages) {
    auto view = make<ImageView>(gfx::Rect{0, 0, 10, 10});
    view->setAnimationImages({*gfx::Image::filled(gfx::colors::red, {10, 10}),
                              *gfx::Image::filled(gfx::colors::green, {10, 10}),
                              *gfx::Image::filled(gfx::colors::blue, {10, 10})});
    // The duration is for one pass through all three images, so each shows for 0.1 seconds and two
    // passes take 0.6.
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    EXPECT_TRUE(view->isAnimating());
    const auto shown = [&] { return uitest::pixel(view->layer().presentation()->renderToImage(1), 5, 5); };
    EXPECT_EQ(shown(), kRed);
    // The probes fall well inside a frame and not on a change: 0.15 is the second image, 0.25 the
    // third and 0.35 the first again. At 0.65 both passes are over and the view has stopped by
    // itself.
    time.advance(0.15);
    EXPECT_EQ(shown(), uitest::kGreen);
    time.advance(0.1);
    EXPECT_EQ(shown(), kBlue);
    time.advance(0.1);
    EXPECT_EQ(shown(), kRed);  // second pass
    time.advance(0.3);
    EXPECT_FALSE(view->isAnimating());
    // A finished animation can be started again, and stopAnimating ends it before its passes are
    // done.
    view->startAnimating();
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
}

}  // namespace
}  // namespace ui
