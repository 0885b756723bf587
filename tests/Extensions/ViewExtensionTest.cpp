/*
 * Checks the view helpers that round corners, add gradient layers and write border properties.
 * Most tests inspect the layer tree the helpers leave behind: gradients sit at the bottom of the
 * sublayers, and a shape layer used as a mask cuts them to a capsule or an outline. Some also
 * render the view and sample alpha values, which shows that the layers have the intended effect
 * together. A radius of 0 passed to addGradientBorder means half the height of the shape.
 */
#include "Extensions/ViewExtension.h"

#include <memory>

#include "Extensions/ColorExtension.h"
#include "platform/graphics/Path.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Make.h"
#include "platform/ui/ShapeLayer.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

using ViewExtensionTest = ExtensionsTest;

const gfx::Color kStart = ColorExtension::initWithHex("4558FF");
const gfx::Color kEnd = ColorExtension::initWithHex("BB47FF");

// Returns null both for an index past the end and for a layer of another kind, so callers can
// assert on the result instead of reading out of range.
std::shared_ptr<ui::GradientLayer> gradientAt(const ui::View& view, std::size_t index) {
    if (index >= view.layer().sublayers().size()) {
        return nullptr;
    }
    return std::dynamic_pointer_cast<ui::GradientLayer>(view.layer().sublayers()[index]);
}

// Null when the layer has no mask or its mask is not a shape layer.
std::shared_ptr<ui::ShapeLayer> maskOf(const ui::Layer& layer) {
    return std::dynamic_pointer_cast<ui::ShapeLayer>(layer.mask());
}

// A missing image or a pixel outside it counts as alpha 0. Checks for 0 would therefore pass on a
// failed render, which is why the rendering tests also check a pixel that must be opaque.
std::uint8_t alphaAt(const std::optional<gfx::Image>& image, int x, int y) {
    return image ? image->pixelAt(x, y).value_or(gfx::RGBA8{}).a : 0;
}

TEST_F(ViewExtensionTest, CornerRadiusRoundsAndClips) {
    auto view = ui::make<ui::View>(gfx::Rect{0, 0, 40, 40});
    ViewExtension::setCornerRadius(*view, 8);
    EXPECT_EQ(ViewExtension::cornerRadius(*view), 8);
    // Clipping comes along with the radius; the test never turns it on itself.
    EXPECT_TRUE(view->clipsToBounds());
}

TEST_F(ViewExtensionTest, FilledGradientWithAutomaticRadiusIsACapsuleUnderTheContent) {
    auto button = ui::make<ui::View>(gfx::Rect{10, 10, 120, 44});
    auto title = ui::make<ui::View>(gfx::Rect{0, 0, 10, 10});
    button->addSubview(title);
    // With radius 0 and a height of 44 the corners become 44 / 2 = 22, so both ends are half
    // circles.
    ViewExtension::addGradientBorder(*button, true, {kStart, kEnd}, 0, 1.5);

    auto gradient = gradientAt(*button, 0);
    ASSERT_TRUE(gradient);
    // The title was added first but its layer is now second: the gradient went in below existing
    // content.
    EXPECT_EQ(button->layer().sublayers()[1].get(), &title->layer());
    // The frame starts at 0, 0 although the button sits at 10, 10, because a sublayer is placed in
    // its parent's own coordinates.
    EXPECT_EQ(gradient->frame(), (gfx::Rect{0, 0, 120, 44}));
    EXPECT_EQ(gradient->colors(), (std::vector<gfx::Color>{kStart, kEnd}));
    EXPECT_EQ(gradient->locations(), (std::vector<double>{0, 1}));
    EXPECT_EQ(gradient->startPoint(), (gfx::Point{0, 0}));
    EXPECT_EQ(gradient->endPoint(), (gfx::Point{1, 0}));
    auto mask = maskOf(*gradient);
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->path(), gfx::Path::roundedRect({0, 0, 120, 44}, 22));
    EXPECT_TRUE(mask->fillColor().has_value());
    EXPECT_FALSE(mask->strokeColor().has_value());

    const auto image = button->renderToImage(1);
    EXPECT_EQ(alphaAt(image, 60, 22), 255);
    EXPECT_EQ(alphaAt(image, 1, 1), 0);  // outside the capsule's rounded end
    // Pixel 118, 42 lies about 29 points from the centre of the right end at 98, 22, well beyond
    // the radius of 22.
    EXPECT_EQ(alphaAt(image, 118, 42), 0);
}

TEST_F(ViewExtensionTest, OutlineGradientStrokesTheInsetCapsule) {
    auto button = ui::make<ui::View>(gfx::Rect{0, 0, 120, 44});
    ViewExtension::addGradientBorder(*button, false, {kStart, kEnd}, 0, 1.5);
    auto gradient = gradientAt(*button, 0);
    ASSERT_TRUE(gradient);
    auto mask = maskOf(*gradient);
    ASSERT_TRUE(mask);
    // A stroke is centred on its path, so the path moves in by half the line width, 0.75 on each
    // side. That leaves 120 - 1.5 = 118.5 by 44 - 1.5 = 42.5, and the radius is half of 42.5.
    // Without the inset, half of the line would fall outside the view.
    EXPECT_EQ(mask->path(), gfx::Path::roundedRect({0.75, 0.75, 118.5, 42.5}, 21.25));
    EXPECT_EQ(mask->lineWidth(), 1.5);
    // The mask shows the gradient where the mask itself is opaque: the clear fill hides the middle
    // and the black stroke keeps the outline.
    EXPECT_EQ(mask->fillColor(), gfx::colors::clear);
    EXPECT_EQ(mask->strokeColor(), gfx::colors::black);

    // At scale 2 pixel 120, 44 is the view's centre, and row 1 covers 0.5 to 1 point from the top,
    // inside the 1.5-point line.
    const auto image = button->renderToImage(2);
    EXPECT_EQ(alphaAt(image, 120, 44), 0);   // the middle stays empty
    EXPECT_GT(alphaAt(image, 120, 1), 200);  // the top edge of the outline
}

TEST_F(ViewExtensionTest, GivenRadiusIsKept) {
    auto view = ui::make<ui::View>(gfx::Rect{0, 0, 100, 50});
    ViewExtension::addGradientBorder(*view, true, {kStart, kEnd}, 8, 1);
    auto gradient = gradientAt(*view, 0);
    ASSERT_TRUE(gradient);
    EXPECT_EQ(maskOf(*gradient)->path(), gfx::Path::roundedRect({0, 0, 100, 50}, 8));
}

TEST_F(ViewExtensionTest, GradientBorderIsAddedOnceAndNotOverABackground) {
    auto view = ui::make<ui::View>(gfx::Rect{0, 0, 100, 44});
    ViewExtension::addThemeGradientBorder(*view);
    // The second call finds the gradient of the first and adds nothing; otherwise views set up
    // again would pile up layers.
    ViewExtension::addThemeGradientBorder(*view);
    EXPECT_EQ(view->layer().sublayers().size(), 1u);

    auto page = ui::make<ui::View>(gfx::Rect{0, 0, 375, 812});
    ViewExtension::addGradientBackground(*page, "#3532A1", "#2F2881", {0.5, 0}, {0.5, 1});
    // A background gradient blocks the border as well. The missing mask and the unchanged colours
    // below show that the single layer is still the background.
    ViewExtension::addGradientBorder(*page, true, {kStart, kEnd}, 0, 1);
    ASSERT_EQ(page->layer().sublayers().size(), 1u);
    auto background = gradientAt(*page, 0);
    ASSERT_TRUE(background);
    EXPECT_FALSE(background->mask());
    // The background was given its colours with a leading # and they are compared with colours
    // built without one, so both spellings must read alike.
    EXPECT_EQ(background->colors(), (std::vector<gfx::Color>{ColorExtension::initWithHex("3532A1"),
                                                             ColorExtension::initWithHex("2F2881")}));
}

TEST_F(ViewExtensionTest, InsertedGradientGoesUnderEverythingWithoutACheck) {
    auto view = ui::make<ui::View>(gfx::Rect{0, 0, 200, 100});
    view->addSubview(ui::make<ui::View>(gfx::Rect{0, 0, 10, 10}));
    ViewExtension::insertGradientLayer(*view, "FFFFFF", "000000", {0, 0}, {1, 1});
    ViewExtension::insertGradientLayer(*view, "FF0000", "0000FF", {0, 0.5}, {1, 0.5});
    // Two gradients plus the layer of the subview. Each insertion goes to index 0, so the later
    // gradient lies beneath the earlier one.
    ASSERT_EQ(view->layer().sublayers().size(), 3u);
    auto newest = gradientAt(*view, 0);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->frame(), (gfx::Rect{0, 0, 200, 100}));
    EXPECT_EQ(newest->startPoint(), (gfx::Point{0, 0.5}));
    EXPECT_EQ(newest->endPoint(), (gfx::Point{1, 0.5}));
    EXPECT_EQ(newest->colors().front(), gfx::colors::red);
    EXPECT_TRUE(gradientAt(*view, 1));
}

TEST_F(ViewExtensionTest, RoundedCornersReplaceTheMask) {
    auto view = ui::make<ui::View>(gfx::Rect{5, 5, 80, 40});
    // All four corners are rounded first, so that a second call which added to the mask instead of
    // replacing it would show in the path below.
    ViewExtension::addRoundedCorners(*view, gfx::RectCorner::allCorners, 4);
    const auto corners = gfx::RectCorner::topLeft | gfx::RectCorner::topRight;
    ViewExtension::addRoundedCorners(*view, corners, 12);
    auto mask = maskOf(view->layer());
    ASSERT_TRUE(mask);
    // The mask is laid out in the view's bounds, so the view's origin of 5, 5 does not appear in
    // it.
    EXPECT_EQ(mask->frame(), (gfx::Rect{0, 0, 80, 40}));
    EXPECT_EQ(mask->path(), gfx::Path::roundedRect({0, 0, 80, 40}, corners, 12));

    view->setBackgroundColor(gfx::colors::white);
    const auto image = view->renderToImage(1);
    EXPECT_EQ(alphaAt(image, 0, 0), 0);     // rounded top-left
    EXPECT_EQ(alphaAt(image, 0, 39), 255);  // square bottom-left
}

TEST_F(ViewExtensionTest, LayoutFileBorderPropertiesOnlyWrite) {
    auto view = ui::make<ui::View>(gfx::Rect{0, 0, 10, 10});
    ViewExtension::setXibBorderColor(*view, gfx::colors::red);
    ViewExtension::setXibBorderWidth(*view, 2);
    EXPECT_EQ(view->layer().borderColor(), gfx::colors::red);
    EXPECT_EQ(view->layer().borderWidth(), 2);
    // The getters don't read back what was written: they answer clear and 0 while the layer holds
    // red and 2. Code that needs the current border has to ask the layer.
    EXPECT_EQ(ViewExtension::xibBorderColor(*view), gfx::colors::clear);
    EXPECT_EQ(ViewExtension::xibBorderWidth(*view), 0);
}

}  // namespace
