/*
 * Exercises the layer tree: geometry, sublayer order, access by key path, and drawing. The drawing
 * tests build a small tree, render it to an image and sample single pixels, chosen so that each
 * one lies in just one of the parts being told apart. Coordinates in those samples are pixels, so
 * they equal points at scale 1 and are doubled at scale 2. Geometry is stored as position, bounds
 * and anchor, and the frame is worked out from them.
 */
#include "platform/ui/Layer.h"

#include <gtest/gtest.h>

#include "platform/graphics/Image.h"
#include "platform/ui/ShapeLayer.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using uitest::colorIs;
using uitest::kBlue;
using uitest::kClear;
using uitest::kGreen;
using uitest::kRed;

class LayerTest : public uitest::UiTest {};

TEST_F(LayerTest, FrameComesFromPositionBoundsAndAnchor) {
    auto layer = Layer::make();
    layer->setFrame({10, 20, 100, 50});
    // The anchor starts in the middle, so the position is the frame's centre: 10 + 100 / 2 = 60
    // and 20 + 50 / 2 = 45.
    EXPECT_EQ(layer->position(), (gfx::Point{60, 45}));
    EXPECT_EQ(layer->bounds(), (gfx::Rect{0, 0, 100, 50}));
    layer->setAnchorPoint({0, 0});
    // Moving the anchor leaves the position alone, so the frame shifts: its top-left corner now
    // lies on the point 60, 45.
    EXPECT_EQ(layer->frame(), (gfx::Rect{60, 45, 100, 50}));
    layer->setAnchorPoint({0.5, 0.5});
    // Turned a quarter about its centre, the frame is the box of the turned bounds.
    layer->setTransform(gfx::AffineTransform::rotation(std::acos(0.0)));
    // The centre stays at 60, 45 and the sides swap to 50 by 100, so the box starts at 60 - 25 =
    // 35 and 45 - 50 = -5. The tolerance is there because the cosine of a quarter turn is not
    // exactly 0 in floating point.
    EXPECT_TRUE(gfx::nearlyEqual(layer->frame(), gfx::Rect{35, -5, 50, 100}, 1e-9));
}

TEST_F(LayerTest, SublayersKeepTheirOrderAcrossInsertsAndMoves) {
    auto root = Layer::make();
    auto a = Layer::make();
    auto b = Layer::make();
    auto c = Layer::make();
    root->addSublayer(a);
    root->addSublayer(c);
    root->insertSublayer(b, 1);
    ASSERT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, b, c}));
    // The layer is already a child, so this is a move: a leaves the list, giving b, c, and goes in
    // after c. It must not appear twice.
    root->insertSublayerAbove(a, c.get());
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{b, c, a}));
    root->insertSublayerBelow(a, b.get());
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, b, c}));

    auto other = Layer::make();
    // Adding a layer to a new parent takes it out of the old one, so a layer has at most one
    // superlayer.
    other->addSublayer(b);
    EXPECT_EQ(b->superlayer(), other.get());
    EXPECT_EQ(root->sublayers(), (std::vector<std::shared_ptr<Layer>>{a, c}));
    // A layer cannot become its own ancestor.
    b->addSublayer(other);
    // At this point b is a child of other, so the call would make a loop that any walk through the
    // tree would never leave. It is ignored and both layers keep their places.
    EXPECT_TRUE(b->sublayers().empty());
    c->removeFromSuperlayer();
    EXPECT_EQ(c->superlayer(), nullptr);
    EXPECT_EQ(root->sublayers().size(), 1u);

    auto mask = ShapeLayer::make();
    root->addSublayer(mask);
    a->setMask(mask);
    // A mask is not a sublayer: setting it removes the layer from the parent it had, or it would
    // be drawn as content as well.
    EXPECT_EQ(mask->superlayer(), nullptr);
    EXPECT_EQ(a->mask(), mask);
}

TEST_F(LayerTest, KeyPathsReadAndWriteTheProperties) {
    auto layer = Layer::make();
    struct Case {
        const char* key;
        AnimationValue value;
    };
    const Case cases[] = {
        {"opacity", 0.25},
        {"position", gfx::Point{3, 4}},
        {"bounds", gfx::Rect{0, 0, 30, 40}},
        {"bounds.size.width", 12.0},
        {"cornerRadius", 6.0},
        {"backgroundColor", gfx::colors::red},
        {"shadowOffset", gfx::Size{1, 2}},
        {"transform.translation.x", 7.0},
        {"zPosition", 2.0},
    };
    for (const auto& c : cases) {
        // Stops at a refused key, since reading back and dereferencing would make no sense after
        // it.
        ASSERT_TRUE(layer->setValueForKeyPath(c.key, c.value)) << c.key;
        const auto back = layer->valueForKeyPath(c.key);
        ASSERT_TRUE(back) << c.key;
        EXPECT_TRUE(valuesEqual(*back, c.value)) << c.key;
    }
    // The translation key writes into the same transform the plain getter returns, not into a
    // separate store.
    EXPECT_EQ(layer->transform().tx, 7);
    // An unknown path is reported by a false or empty return and not by an exception.
    EXPECT_FALSE(layer->setValueForKeyPath("nonsense", 1.0));
    EXPECT_FALSE(layer->valueForKeyPath("nonsense"));
}

TEST_F(LayerTest, RoundedClippedBorderedLayerDrawsItsParts) {
    // 100 × 100 points at scale 2: red, corner radius 20, a 4-point blue border, and a green
    // sublayer over the top-left quarter that the rounded clip cuts.
    auto layer = Layer::make();
    layer->setFrame({0, 0, 100, 100});
    layer->setBackgroundColor(gfx::colors::red);
    layer->setCornerRadius(20);
    layer->setMasksToBounds(true);
    layer->setBorderWidth(4);
    layer->setBorderColor(gfx::colors::blue);
    auto corner = Layer::make();
    corner->setFrame({0, 0, 50, 50});
    corner->setBackgroundColor(gfx::colors::green);
    layer->addSublayer(corner);

    const auto image = layer->renderToImage(2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 200);
    // Pixel 2, 2 is point 1, 1. Its distance to the corner circle's centre at 20, 20 is about
    // 26.9, more than the radius of 20, so nothing may be drawn there.
    EXPECT_TRUE(colorIs(image, 2, 2, kClear));    // cut by the rounded corner
    EXPECT_TRUE(colorIs(image, 60, 60, kGreen));  // the sublayer inside the clip
    // Point 75, 75 lies outside the 50 by 50 sublayer and inside the border, so the background
    // shows.
    EXPECT_TRUE(colorIs(image, 150, 150, kRed));  // the background
    EXPECT_TRUE(colorIs(image, 100, 3, kBlue));   // the border, on top of the sublayer
    // The 4 point border takes 8 pixels, columns 192 to 199 on this side.
    EXPECT_TRUE(colorIs(image, 197, 100, kBlue));
    EXPECT_TRUE(colorIs(image, 197, 197, kClear));  // the bottom-right corner is round too
}

TEST_F(LayerTest, OpacityAppliesToTheLayerAndItsSublayersAsOneGroup) {
    auto root = Layer::make();
    root->setFrame({0, 0, 40, 20});
    auto group = Layer::make();
    group->setFrame({0, 0, 40, 20});
    // Set on the parent and not on the squares, which are opaque themselves. The group must be
    // drawn whole and then faded once.
    group->setOpacity(0.5);
    root->addSublayer(group);
    // The squares cover x 0 to 20 and 10 to 30, so column 5 has one of them and column 15 has
    // both.
    for (double x : {0.0, 10.0}) {
        auto square = Layer::make();
        square->setFrame({x, 0, 20, 20});
        square->setBackgroundColor(gfx::colors::red);
        group->addSublayer(square);
    }
    const auto image = root->renderToImage(1);
    // Where the squares overlap the result is as translucent as where they do not.
    EXPECT_EQ(uitest::pixel(image, 5, 10).a, uitest::pixel(image, 15, 10).a);
    // Half of 255 is about 128. Fading each square by itself would leave about 191 in the overlap.
    EXPECT_NEAR(uitest::pixel(image, 15, 10).a, 128, 1);
}

TEST_F(LayerTest, MaskShowsTheLayerOnlyWhereTheMaskIsOpaque) {
    auto layer = Layer::make();
    layer->setFrame({0, 0, 100, 100});
    layer->setBackgroundColor(gfx::colors::red);
    auto mask = ShapeLayer::make();
    mask->setFrame({0, 0, 100, 100});
    mask->setPath(gfx::Path::ellipse({0, 0, 100, 100}));
    layer->setMask(mask);
    const auto image = layer->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 50, 50, kRed));
    // The mask is a circle of radius 50 around 50, 50, and the point 3, 3 is about 66 away from
    // its centre.
    EXPECT_TRUE(colorIs(image, 3, 3, kClear));
}

TEST_F(LayerTest, ShadowsFallOutsideTheCasterAndSublayersSortByZ) {
    auto root = Layer::make();
    root->setFrame({0, 0, 100, 100});
    auto card = Layer::make();
    card->setFrame({20, 20, 40, 40});
    card->setBackgroundColor(gfx::colors::white);
    card->setShadowOpacity(1);
    card->setShadowRadius(4);
    // The card covers y 20 to 60 and its shadow, moved by 10, y 30 to 70 plus the blur. Row 64 is
    // therefore shadow only, and row 15 is well above both.
    card->setShadowOffset({0, 10});
    root->addSublayer(card);
    auto front = Layer::make();
    front->setFrame({70, 70, 20, 20});
    front->setBackgroundColor(gfx::colors::green);
    front->setZPosition(1);
    auto back = Layer::make();
    back->setFrame({70, 70, 20, 20});
    back->setBackgroundColor(gfx::colors::blue);
    // Put at the bottom of the list on purpose, with the blue layer of the same frame added last,
    // so only zPosition can make the green one win.
    root->insertSublayer(front, 0);
    root->addSublayer(back);

    auto image = root->renderToImage(1);
    EXPECT_GT(uitest::pixel(image, 40, 64).a, 100);  // shadow under the card
    EXPECT_EQ(uitest::pixel(image, 40, 15).a, 0);    // none above it
    EXPECT_TRUE(colorIs(image, 80, 80, kGreen));     // higher z on top despite the order

    // The path is in the card's own coordinates, so this rectangle matches its bounds and the
    // shadow has to stay where it was.
    card->setShadowPath(gfx::Path::rect({0, 0, 40, 40}));
    image = root->renderToImage(1);
    EXPECT_GT(uitest::pixel(image, 40, 64).a, 100);
}

TEST_F(LayerTest, ContentsArePlacedByGravity) {
    auto layer = Layer::make();
    layer->setFrame({0, 0, 100, 50});
    layer->setContents(gfx::Image::filled(gfx::colors::blue, {10, 10}));
    layer->setContentsGravity(gfx::ContentMode::scaleAspectFit);
    auto image = layer->renderToImage(1);
    // The 10 by 10 image grows five times to 50 by 50 and is centred, covering x 25 to 75. Column
    // 10 stays empty until scaleToFill stretches it over the full width.
    EXPECT_TRUE(colorIs(image, 50, 25, kBlue));
    EXPECT_TRUE(colorIs(image, 10, 25, kClear));  // letterboxed
    layer->setContentsGravity(gfx::ContentMode::scaleToFill);
    image = layer->renderToImage(1);
    EXPECT_TRUE(colorIs(image, 10, 25, kBlue));
}

TEST_F(LayerTest, RenderingCanReachBeyondTheBounds) {
    auto scroller = Layer::make();
    scroller->setFrame({0, 0, 50, 50});
    scroller->setMasksToBounds(true);
    auto far = Layer::make();
    far->setFrame({0, 120, 50, 30});
    far->setBackgroundColor(gfx::colors::red);
    scroller->addSublayer(far);
    // Without an area the image has the size of the bounds, so the sublayer at y 120 is out of
    // reach.
    EXPECT_EQ(scroller->renderToImage(1)->pixelHeight(), 50);
    const auto tall = scroller->renderToImage(1, gfx::Rect{0, 0, 50, 150}, false);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->pixelHeight(), 150);
    // Row 130 lies in the sublayer's y 120 to 150 and far below the masking bounds. Red there
    // shows that this call drew it without the clip.
    EXPECT_TRUE(colorIs(tall, 25, 130, kRed));
}

}  // namespace
}  // namespace ui
