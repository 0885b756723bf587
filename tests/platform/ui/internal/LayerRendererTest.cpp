/*
 * Checks the compositor's incremental frames against renders made from scratch, byte by byte,
 * while a layer tree goes through random changes. Further tests bound the area that a change may
 * redraw and follow an opacity animation from start to end. The tests hang their layers under the
 * fixture's root and pass that root to a compositor, which keeps its image from one frame to the
 * next. A change therefore shows in the image only after another renderFrame, and animations move
 * only when the test clock is advanced.
 */
#include "platform/ui/internal/LayerRenderer.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/GradientLayer.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui::internal {
namespace {

// A layer delegate that draws a disc in a colour it can change.
class Disc : public LayerDelegate {
public:
    // One disc serves several layers and a write to this field tells none of them, so whoever
    // changes it must call setNeedsDisplay on each layer that draws it.
    gfx::Color color = gfx::colors::magenta;
    [[nodiscard]] bool drawsLayerContent(const Layer&) const override { return true; }
    void drawLayer(const Layer& layer, gfx::Canvas& canvas) override {
        canvas.fillEllipse(layer.bounds(), color);
    }
};

class LayerRendererTest : public uitest::UiTest {
protected:
    // At a scale of 2 this makes an image of 400 by 600 pixels; the damage areas and sampled
    // positions in the tests are in those pixels.
    static constexpr gfx::Size kSize{200, 300};
    static constexpr double kScale = 2;

    void SetUp() override {
        UiTest::SetUp();
        root = Layer::make();
        root->setFrame(gfx::Rect({0, 0}, kSize));
        root->setBackgroundColor(gfx::Color::gray(0.9));
    }

    ::testing::AssertionResult frameMatchesScratch(Compositor& compositor) {
        // The compositor has to take in the latest changes before its image is read. The scratch
        // render then draws the same tree with no earlier frame to build on, so damage that was
        // missed shows up as a difference.
        compositor.renderFrame(*root);
        const auto incremental = compositor.image();
        const auto scratch = Compositor::renderFromScratch(*root, kSize, kScale);
        if (!incremental || !scratch) {
            return ::testing::AssertionFailure() << "no image";
        }
        const auto a = incremental->toRGBA();
        const auto b = scratch->toRGBA();
        // The loop below indexes both buffers by the size of the first, so unequal sizes must
        // return before it.
        if (a.size() != b.size()) {
            return ::testing::AssertionFailure() << "sizes differ";
        }
        std::size_t differing = 0;
        std::size_t first = a.size();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                ++differing;
                first = std::min(first, i);
            }
        }
        if (differing == 0) {
            return ::testing::AssertionSuccess();
        }
        // Each pixel takes four bytes. In an image 400 pixels wide, byte 1604 belongs to pixel
        // 401, reported as (1, 1).
        const std::size_t px = first / 4;
        return ::testing::AssertionFailure()
               << differing << " bytes differ, first at pixel (" << px % incremental->pixelWidth() << ", "
               << px / incremental->pixelWidth() << ")";
    }

    std::shared_ptr<Layer> root;
    Disc disc;
};

TEST_F(LayerRendererTest, IncrementalFramesMatchFromScratchRendersAfterRandomChanges) {
    // The fixed seed repeats the same changes on each run of a build, so a failing round can be
    // replayed. Adding or removing a draw anywhere shifts all that follow it.
    std::mt19937 random(20260101);
    std::uniform_real_distribution<double> unit(0, 1);
    const auto between = [&](double lo, double hi) { return lo + (hi - lo) * unit(random); };

    std::vector<std::shared_ptr<Layer>> layers;
    for (int i = 0; i < 14; ++i) {
        std::shared_ptr<Layer> layer;
        switch (i % 5) {
            case 0: {
                auto shape = ShapeLayer::make();
                shape->setPath(gfx::Path::ellipse({0, 0, 30, 20}));
                shape->setStrokeColor(gfx::colors::blue);
                shape->setLineWidth(3);
                layer = shape;
                break;
            }
            case 1: {
                auto gradient = GradientLayer::make();
                gradient->setColors({gfx::colors::orange, gfx::colors::purple});
                layer = gradient;
                break;
            }
            case 2:
                layer = Layer::make();
                layer->setDelegate(&disc);
                break;
            case 3:
                layer = Layer::make();
                layer->setContents(gfx::Image::filled(gfx::colors::cyan, {7, 5}, 2));
                layer->setContentsGravity(gfx::ContentMode::scaleAspectFit);
                break;
            default:
                layer = Layer::make();
                layer->setBackgroundColor(gfx::Color::rgb(unit(random), unit(random), unit(random)));
                break;
        }
        layer->setFrame({between(0, 150), between(0, 250), between(10, 60), between(10, 60)});
        // Some nest inside earlier layers, so that moving a parent moves a subtree.
        if (i > 3 && i % 3 == 0) {
            // This holds for i of 6, 9 and 12, whose parents are 3, 6 and 9, so the tree gets one
            // chain four layers deep: 3, 6, 9, 12.
            layers[i - 3]->addSublayer(layer);
        } else {
            root->addSublayer(layer);
        }
        layers.push_back(layer);
    }
    // Shadows paint outside the layer's own bounds, so damage computed from the bounds alone would
    // leave traces. Layer 6 also has an explicit path, whose 20 by 20 size does not depend on the
    // layer's size.
    layers[4]->setShadowOpacity(0.8);
    layers[4]->setShadowRadius(3);
    layers[6]->setShadowOpacity(0.5);
    layers[6]->setShadowPath(gfx::Path::rect({0, 0, 20, 20}));

    Compositor compositor(kSize, kScale);
    ASSERT_TRUE(frameMatchesScratch(compositor));
    for (int round = 0; round < 60; ++round) {
        auto& layer = layers[random() % layers.size()];
        // Kinds 0 to 10 have a case of their own and 11 falls to the default; a further case is
        // drawn only if the modulus grows with it.
        const auto kind = random() % 12;
        switch (kind) {
            case 0:
                layer->setPosition({between(0, 200), between(0, 300)});
                break;
            case 1:
                layer->setBounds({0, 0, between(5, 80), between(5, 80)});
                break;
            case 2:
                layer->setBackgroundColor(
                    gfx::Color::rgb(unit(random), unit(random), unit(random), between(0.3, 1)));
                break;
            case 3:
                layer->setCornerRadius(between(0, 15));
                layer->setMasksToBounds(random() % 2 == 0);
                break;
            case 4:
                layer->setTransform(gfx::AffineTransform::rotation(between(-1, 1)));
                break;
            case 5:
                layer->setOpacity(between(0.2, 1));
                break;
            case 6:
                layer->setHidden(!layer->isHidden());
                break;
            case 7:
                layer->setBorderWidth(between(0, 4));
                layer->setBorderColor(gfx::colors::black);
                break;
            case 8:
                // The layer goes back into the parent it already has, so only the sibling order
                // changes and no cycle can arise. The index may exceed the siblings there are:
                // layer 9 holds just layer 12, yet 2 can be drawn.
                if (layer->superlayer()) {
                    layer->superlayer()->insertSublayer(layer, random() % 3);
                }
                break;
            case 9:
                disc.color = gfx::Color::rgb(unit(random), unit(random), unit(random));
                for (auto& l : layers) {
                    if (l->delegate()) {
                        l->setNeedsDisplay();
                    }
                }
                break;
            case 10: {
                auto move = BasicAnimation::make("position.y");
                move->setByValue(between(-40, 40));
                move->setDuration(0.5);
                layer->addAnimation(move);
                break;
            }
            default:
                // Moving by fractions of a pixel changes the raster's offset.
                layer->setPosition({layer->position().x + 0.3, layer->position().y + 0.7});
                break;
        }
        // Fifteen of the sixty rounds advance the clock, 1.5 seconds in all. A move of 0.5 seconds
        // thus spans about five advances, so frames are compared before, during and after
        // animations, with other changes in between.
        if (round % 4 == 0) {
            time.advance(0.1);
        }
        // Each incremental frame builds on the one before, so the test stops at the first
        // mismatch, which names the round that caused it.
        ASSERT_TRUE(frameMatchesScratch(compositor)) << "after round " << round;
    }
    // Once the last animations end, the frame still matches.
    time.advance(1);
    EXPECT_TRUE(frameMatchesScratch(compositor));
}

TEST_F(LayerRendererTest, OnlyWhatChangedIsRedrawn) {
    std::vector<std::shared_ptr<Layer>> tiles;
    for (int i = 0; i < 20; ++i) {
        auto tile = Layer::make();
        // Four columns and five rows at a pitch of 50 leave gaps of 10 between tiles, so the
        // damage of one tile need not touch its neighbours.
        tile->setFrame({(i % 4) * 50.0, (i / 4) * 50.0, 40, 40});
        tile->setBackgroundColor(gfx::colors::blue);
        tile->setCornerRadius(6);
        root->addSublayer(tile);
        tiles.push_back(tile);
    }
    Compositor compositor(kSize, kScale);
    const auto first = compositor.renderFrame(*root);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].area(), 400LL * 600);

    EXPECT_TRUE(compositor.renderFrame(*root).empty());

    tiles[5]->setBackgroundColor(gfx::colors::red);
    const auto recolored = compositor.renderFrame(*root);
    ASSERT_EQ(recolored.size(), 1u);
    // A tile is 80 pixels wide at scale 2, so 84 allows two extra pixels on each side for soft
    // edges.
    EXPECT_LE(recolored[0].area(), 84LL * 84);
    EXPECT_TRUE(uitest::colorIs(compositor.image(), 2 * 70, 2 * 70, uitest::kRed));

    // A move damages where the tile was and where it is.
    tiles[0]->setPosition({120, 280});
    long long area = 0;
    for (const auto& r : compositor.renderFrame(*root)) {
        area += r.area();
    }
    EXPECT_LE(area, 2 * 84LL * 84);
    // This is the old centre of tile 0, which must show the root's grey again: 0.9 * 255 is 229.5,
    // hence 230 with a tolerance of 1.
    EXPECT_TRUE(uitest::colorIs(compositor.image(), 2 * 20, 2 * 20, {230, 230, 230, 255}, 1));
}

TEST_F(LayerRendererTest, RunningAnimationsKeepAskingForFrames) {
    auto layer = Layer::make();
    layer->setFrame({0, 0, 20, 20});
    layer->setBackgroundColor(gfx::colors::red);
    root->addSublayer(layer);
    Compositor compositor(kSize, kScale);
    compositor.renderFrame(*root);
    // The answer concerns the frame rendered last, which is why each check follows a renderFrame.
    EXPECT_FALSE(compositor.hadAnimations());
    auto fade = BasicAnimation::make("opacity");
    fade->setToValue(0.0);
    fade->setDuration(1);
    layer->addAnimation(fade);
    compositor.renderFrame(*root);
    EXPECT_TRUE(compositor.hadAnimations());
    time.advance(0.5);
    EXPECT_FALSE(compositor.renderFrame(*root).empty());
    // Halfway through, opacity is 0.5. Red adds no green and the grey behind it has 230, so half
    // of that, 115, remains.
    EXPECT_NEAR(uitest::pixel(compositor.image(), 10, 10).g, 115, 3);
    time.advance(0.6);
    compositor.renderFrame(*root);
    EXPECT_FALSE(compositor.hadAnimations());
    // The clock now stands at 1.1 seconds, past the end of the fade. The animation never changed
    // the layer's own opacity, so the red is solid again.
    EXPECT_TRUE(uitest::colorIs(compositor.image(), 10, 10, uitest::kRed));
}

}  // namespace
}  // namespace ui::internal
