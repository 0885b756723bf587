/*
 * Checks that a blur view captures, blurs and tints only what is painted below it in its window,
 * and that it captures again only after a change there. The fixture gives each window test a red
 * left half and a blue right half, so mixing of colours shows around x 100. The backdrop is filled
 * once the window is laid out, and later frames come from advancing the test clock. The last test
 * runs the box blur by itself on a black and white edge.
 */
#include "platform/ui/VisualEffectView.h"

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class VisualEffectViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        window->setRenderScale(1);
        left = make<View>(gfx::Rect(0, 0, 100, 200));
        left->setBackgroundColor(gfx::Color(1, 0, 0, 1));
        right = make<View>(gfx::Rect(100, 0, 100, 200));
        right->setBackgroundColor(gfx::Color(0, 0, 1, 1));
        window->addSubview(left);
        window->addSubview(right);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<View> left;
    std::shared_ptr<View> right;
};

TEST_F(VisualEffectViewTest, BlursWhatLiesBeneathButNotWhatLiesAbove) {
    // The frame spans x 50 to 150, so the seam at window x 100 falls at x 50 of the backdrop.
    auto blur = make<VisualEffectView>(BlurEffect(BlurEffect::Style::light), gfx::Rect(50, 50, 100, 100));
    window->addSubview(blur);
    // Above the blur and over its middle: it must not bleed into the backdrop.
    auto above = make<View>(gfx::Rect(95, 95, 10, 10));
    above->setBackgroundColor(gfx::Color(0, 1, 0, 1));
    window->addSubview(above);
    auto inside = make<View>(gfx::Rect(0, 0, 10, 10));
    inside->setBackgroundColor(gfx::Color(0, 1, 0, 1));
    blur->contentView()->addSubview(inside);
    window->layoutIfNeeded();

    const auto& backdrop = blur->backdropImage();
    ASSERT_TRUE(backdrop.has_value());
    EXPECT_EQ(backdrop->size(), (gfx::Size{100, 100}));
    // Far from the seam the colours stay; at the seam red and blue mix.
    const double scale = VisualEffectView::kBackdropScale;
    const gfx::RGBA8 farLeft = uitest::pixel(backdrop, int(2 * scale), int(50 * scale));
    const gfx::RGBA8 seam = uitest::pixel(backdrop, int(50 * scale), int(50 * scale));
    EXPECT_GT(farLeft.r, 200);
    EXPECT_LT(farLeft.b, 60);
    EXPECT_GT(seam.r, 80);
    EXPECT_GT(seam.b, 80);
    EXPECT_LT(seam.g, 20) << "the green views above and inside stay out of the backdrop";

    // On screen, the window pixels under the blur change; those beside it do not.
    const auto image = window->renderImage(1);
    EXPECT_TRUE(uitest::colorIs(image, 20, 20, uitest::kRed));
    // x 98 still lies in the red half, so blue here has to come from the blur; y 70 keeps clear of
    // the green view, which starts at y 95.
    const gfx::RGBA8 underSeam = uitest::pixel(image, 98, 70);
    EXPECT_GT(underSeam.r, 80);
    EXPECT_GT(underSeam.b, 80);
    // The light tint whitens what it covers.
    const gfx::RGBA8 underLeft = uitest::pixel(image, 52, 120);
    EXPECT_GT(underLeft.g, 40);
    // Off screen the blur stops following what lies beneath frame by frame.
    blur->removeFromSuperview();
}

TEST_F(VisualEffectViewTest, DrawsAgainOnlyWhenSomethingBeneathChanged) {
    auto blur = make<VisualEffectView>(BlurEffect(BlurEffect::Style::dark), gfx::Rect(0, 0, 200, 100));
    blur->layer().setCornerRadius(14);
    blur->setClipsToBounds(true);
    window->addSubview(blur);
    window->layoutIfNeeded();
    // Only a lower bound is asserted for the first layout, so the later counts are taken relative
    // to this one.
    const auto renders = blur->backdropRenderCount();
    ASSERT_GE(renders, 1u);
    time.advance(0.5);
    EXPECT_EQ(blur->backdropRenderCount(), renders);
    EXPECT_LT(uitest::pixel(window->renderImage(1), 20, 50).r, 120) << "the dark tint darkens";

    left->setBackgroundColor(gfx::Color(0, 1, 0, 1));
    time.advance(1.0 / 60);
    EXPECT_EQ(blur->backdropRenderCount(), renders + 1);
    EXPECT_GT(uitest::pixel(blur->backdropImage(), 10, 25).g, 200);
    // Moving the blur shows another part of what lies beneath.
    blur->setFrame(gfx::Rect(0, 100, 200, 100));
    time.advance(1.0 / 60);
    EXPECT_EQ(blur->backdropRenderCount(), renders + 2);

    blur->setEffect(std::nullopt);
    // After the move the view covers y 100 to 200, so plain green at y 150 shows that the tint
    // went with the effect.
    EXPECT_TRUE(uitest::colorIs(window->renderImage(1), 20, 150, uitest::kGreen));
    blur->removeFromSuperview();
}

TEST(BoxBlur, SpreadsAnEdgeAndKeepsFlatAreas) {
    auto image = gfx::Image::render({40, 10}, 1, [](gfx::Canvas& canvas) {
        canvas.fillRect({0, 0, 20, 10}, gfx::colors::white);
        canvas.fillRect({20, 0, 20, 10}, gfx::colors::black);
    });
    ASSERT_TRUE(image);
    auto blurred = boxBlurredImage(*image, 3);
    ASSERT_TRUE(blurred);
    // The outermost columns lie far beyond the reach of radius 3, and counting emptiness past the
    // border as black would darken column 0.
    EXPECT_EQ(uitest::pixel(blurred, 0, 5).r, 255);
    EXPECT_EQ(uitest::pixel(blurred, 39, 5).r, 0);
    // Column 19 is the last white one. A box reaching 3 columns each way covers 16 to 22, four
    // white and three black, which averages 255 * 4 / 7, about 146.
    const int middle = uitest::pixel(blurred, 19, 5).r;
    EXPECT_GT(middle, 100);
    EXPECT_LT(middle, 200);
    EXPECT_GT(uitest::pixel(blurred, 21, 5).r, 0);
    EXPECT_EQ(boxBlurredImage(*image, 0)->toRGBA(), image->toRGBA());
}

}  // namespace
}  // namespace ui
