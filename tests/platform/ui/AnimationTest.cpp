/*
 * Checks timing curves, animation timing, keyframe values and the way layers play animations. The
 * first three tests call curves and animations directly with a progress or a time. The layer tests
 * attach animations to a layer, move the fixture's clock by hand with time.advance, and compare
 * presentation(), which reflects the running animation, with the layer's own properties, which
 * keep the values they were given. Advances add up within a test, so an expected value depends on
 * the ones before it.
 */
#include "platform/ui/Animation.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Layer.h"
#include "platform/ui/ShapeLayer.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using uitest::UiTest;

// Leaves the timing function, fill mode, repeat count and begin time at their defaults, so a test
// sets just the options it is about.
std::shared_ptr<BasicAnimation> fromTo(std::string keyPath,
                                       AnimationValue from,
                                       AnimationValue to,
                                       double duration) {
    auto animation = BasicAnimation::make(std::move(keyPath));
    animation->setFromValue(std::move(from));
    animation->setToValue(std::move(to));
    animation->setDuration(duration);
    return animation;
}

TEST(TimingFunction, NamedCurvesKeepTheirShape) {
    struct Case {
        TimingFunction f;
        double atHalf;
        double tolerance;
    };
    const Case cases[] = {
        {TimingFunction::linear(), 0.5, 1e-9},
        {TimingFunction::easeInEaseOut(), 0.5, 1e-6},
        {TimingFunction::easeIn(), 0.3153, 1e-3},
        {TimingFunction::easeOut(), 0.6847, 1e-3},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.f.evaluate(0.5), c.atHalf, c.tolerance);
        // The ends are compared exactly, unlike the midpoint, so a curve must return precisely 0
        // and 1 there and not a solver's near miss.
        EXPECT_EQ(c.f.evaluate(0), 0);
        EXPECT_EQ(c.f.evaluate(1), 1);
    }
    // A spring without much damping overshoots before settling at 1.
    const TimingFunction spring = TimingFunction::spring(0.3, 0);
    double peak = 0;
    for (int i = 1; i < 100; ++i) {
        peak = std::max(peak, spring.evaluate(i / 100.0));
    }
    EXPECT_GT(peak, 1.05);
    EXPECT_EQ(spring.evaluate(1), 1);
}

TEST(Animation, ProgressFollowsRepeatsReversalsAndFillModes) {
    BasicAnimation a("opacity");
    a.setDuration(1);
    a.setRepeatCount(2);
    a.setAutoreverses(true);
    // One second out and one second back, played twice: 1 * 2 * 2 = 4.
    EXPECT_DOUBLE_EQ(a.activeDuration(), 4);
    struct Case {
        double time;
        double progress;
    };
    // Time 1.5 is halfway through the first backward pass, 2.25 is a quarter into the second
    // forward pass, and 3.5 is halfway through the second backward pass.
    const Case cases[] = {{0.5, 0.5}, {1.0, 1.0}, {1.5, 0.5}, {2.25, 0.25}, {3.5, 0.5}};
    for (const auto& c : cases) {
        ASSERT_TRUE(a.progressAt(c.time)) << c.time;
        EXPECT_NEAR(*a.progressAt(c.time), c.progress, 1e-9) << c.time;
    }
    EXPECT_FALSE(a.progressAt(-0.1));
    // The active span excludes its end: at exactly 4.0 there is no progress unless a fill mode
    // supplies one.
    EXPECT_FALSE(a.progressAt(4.0));
    a.setFillMode(FillMode::both);
    EXPECT_NEAR(*a.progressAt(-0.1), 0, 1e-6);
    EXPECT_NEAR(*a.progressAt(10), 0, 1e-6);  // a reversed pass ends where it began

    BasicAnimation once("opacity");
    once.setDuration(2);
    once.setFillMode(FillMode::forwards);
    EXPECT_NEAR(*once.progressAt(5), 1, 1e-6);
    once.setRepeatCount(Animation::kForever);
    EXPECT_TRUE(std::isinf(once.activeDuration()));
}

TEST(Animation, KeyframesInterpolateHoldAndFollowKeyTimes) {
    KeyframeAnimation frames("position.x");
    frames.setValues({0.0, 10.0, 30.0});
    EXPECT_NEAR(std::get<double>(*frames.valueAt(0.25)), 5, 1e-6);
    EXPECT_NEAR(std::get<double>(*frames.valueAt(0.75)), 20, 1e-6);
    frames.setKeyTimes({0, 0.8, 1});
    // The first segment now lasts until 0.8, so 0.4 is halfway from 0 to 10. With even spacing the
    // same progress would give 8.
    EXPECT_NEAR(std::get<double>(*frames.valueAt(0.4)), 5, 1e-6);
    frames.setCalculationMode(KeyframeAnimation::CalculationMode::discrete);
    // Empty key times bring back even spacing, replacing the 0.8 split set above.
    frames.setKeyTimes({});
    // Discrete frames each hold a third of the pass.
    EXPECT_EQ(std::get<double>(*frames.valueAt(0.30)), 0);
    // Just past 1/3, so the second value applies at once with no blending from 0.
    EXPECT_EQ(std::get<double>(*frames.valueAt(0.34)), 10);
    EXPECT_EQ(std::get<double>(*frames.valueAt(0.99)), 30);

    KeyframeAnimation along("position");
    gfx::Path path;
    path.moveTo({0, 0});
    path.lineTo({100, 0});
    path.lineTo({100, 100});
    along.setPath(path);
    // The two legs are equally long, so 0.75 of the path is the middle of the second leg, at (100,
    // 50).
    const auto mid = std::get<gfx::Point>(*along.valueAt(0.75));
    EXPECT_NEAR(mid.x, 100, 1e-6);
    EXPECT_NEAR(mid.y, 50, 1e-6);
}

class LayerAnimationTest : public UiTest {};

TEST_F(LayerAnimationTest, PresentationFollowsTheClockWhileTheModelStays) {
    auto layer = Layer::make();
    auto fade = fromTo("opacity", 0.0, 1.0, 2);
    // The model value differs from what the animation shows at each checked moment, so a mix-up
    // between model and presentation would be noticed.
    layer->setOpacity(0.5);
    layer->addAnimation(fade, "fade");

    time.advance(0.5);
    EXPECT_NEAR(layer->presentation()->opacity(), 0.25, 1e-6);
    EXPECT_EQ(layer->opacity(), 0.5);
    time.advance(1.0);
    EXPECT_NEAR(layer->presentation()->opacity(), 0.75, 1e-6);
    time.advance(0.5);
    // The clock has reached 0.5 + 1.0 + 0.5 = 2, the full duration. The animation is dropped from
    // the layer and the presentation falls back to the model's 0.5, not to the final value 1.
    EXPECT_EQ(layer->animationForKey("fade"), nullptr);
    EXPECT_EQ(layer->presentation()->opacity(), 0.5);
}

TEST_F(LayerAnimationTest, SubKeyPathsChangeOnePartOfAProperty) {
    auto layer = Layer::make();
    layer->setFrame({0, 0, 100, 50});
    layer->setTransform(gfx::AffineTransform::scale(2, 2));
    auto slide = fromTo("position.x", -183.0, 283.0, 3);
    slide->setTimingFunction(TimingFunction::linear());
    layer->addAnimation(slide, "animation");
    auto spin = fromTo("transform.rotation.z", 0.0, 2 * std::numbers::pi, 1);
    layer->addAnimation(spin);

    time.advance(0.25);
    const auto p = layer->presentation();
    EXPECT_NEAR(p->position().x, -183 + 466 * 0.25 / 3, 1e-6);
    // Only x is animated; y keeps the model's value, the middle of the 50-point-high frame.
    EXPECT_EQ(p->position().y, 25);
    // A quarter turn clockwise, keeping the scale.
    EXPECT_NEAR(p->transform().a, 0, 1e-6);
    // A quarter of a turn is pi/2, so with scale 2 the matrix has a = 2 * cos = 0 and b = 2 * sin
    // = 2. Losing the model's scale would give b = 1.
    EXPECT_NEAR(p->transform().b, 2, 1e-6);
    const auto scale = p->valueForKeyPath("transform.scale");
    ASSERT_TRUE(scale);
    EXPECT_NEAR(std::get<double>(*scale), 2, 1e-6);
}

TEST_F(LayerAnimationTest, CompletionsFireInEndOrderAndReplacementInterrupts) {
    auto layer = Layer::make();
    std::vector<std::string> stops;
    const auto make = [&](const char* name, double duration) {
        auto a = BasicAnimation::make("opacity");
        a->setToValue(0.0);
        a->setDuration(duration);
        a->setDidStop(
            [&stops, name](bool finished) { stops.push_back(std::string(name) + (finished ? "+" : "-")); });
        return a;
    };
    layer->addAnimation(make("long", 1.0), "a");
    layer->addAnimation(make("short", 0.5), "b");
    layer->addAnimation(make("replaced", 2.0), "c");
    layer->addAnimation(make("replacement", 0.75), "c");
    // Reusing key "c" stops the earlier animation at once, with finished == false and without any
    // clock advance.
    EXPECT_EQ(stops, std::vector<std::string>{"replaced-"});
    time.advance(0.6);
    EXPECT_EQ(stops, (std::vector<std::string>{"replaced-", "short+"}));
    time.advance(0.5);
    // The clock is at 1.1. Both remaining animations ended within this one advance, and they
    // report by end time (0.75, then 1.0) although "long" was added first.
    EXPECT_EQ(stops, (std::vector<std::string>{"replaced-", "short+", "replacement+", "long+"}));

    layer->addAnimation(make("removed", 1.0), "d");
    layer->removeAllAnimations();
    EXPECT_EQ(stops.back(), "removed-");
}

TEST_F(LayerAnimationTest, KeptAnimationsHoldTheirEndAndReportOnce) {
    auto shape = ShapeLayer::make();
    auto draw = fromTo("strokeEnd", 0.0, 1.0, 1);
    // Staying on the layer and holding the end value are separate options. This one keeps the
    // animation findable by key; the forwards fill keeps strokeEnd at 1.
    draw->setRemovedOnCompletion(false);
    draw->setFillMode(FillMode::forwards);
    int stops = 0;
    draw->setDidStop([&](bool finished) {
        EXPECT_TRUE(finished);
        ++stops;
    });
    shape->setStrokeEnd(0);
    shape->addAnimation(draw, "draw");
    time.advance(5);
    EXPECT_EQ(stops, 1);
    ASSERT_NE(shape->animationForKey("draw"), nullptr);
    EXPECT_EQ(std::static_pointer_cast<ShapeLayer>(shape->presentation())->strokeEnd(), 1);
    EXPECT_EQ(shape->strokeEnd(), 0);
    // The stop was already reported when the animation ended, so removing it later must not report
    // again.
    shape->removeAnimation("draw");
    EXPECT_EQ(stops, 1);
}

TEST_F(LayerAnimationTest, DelayedBeginStartsLaterAndBackwardsFillShowsTheStart) {
    auto layer = Layer::make();
    auto a = fromTo("opacity", 0.2, 0.8, 1);
    // For an animation added directly to a layer, the begin time is a point on the media clock,
    // not a delay counted from addAnimation.
    a->setBeginTime(currentMediaTime() + 1);
    bool started = false;
    a->setDidStart([&] { started = true; });
    layer->addAnimation(a, "later");
    time.advance(0.5);
    EXPECT_FALSE(started);
    EXPECT_EQ(layer->presentation()->opacity(), 1);  // no backwards fill
    layer->removeAnimation("later");
    a->setFillMode(FillMode::backwards);
    // The same object goes back with its begin time unchanged, so it still starts at 1 s on the
    // test's clock. The next advance reaches 1.1, a tenth of the way: 0.2 + 0.06 = 0.26.
    layer->addAnimation(a, "later");
    EXPECT_NEAR(layer->presentation()->opacity(), 0.2, 1e-6);
    time.advance(0.6);
    EXPECT_TRUE(started);
    EXPECT_NEAR(layer->presentation()->opacity(), 0.2 + 0.6 * 0.1 / 1, 1e-6);
}

TEST_F(LayerAnimationTest, GroupsRunChildrenOnTheirOwnOffsets) {
    auto layer = Layer::make();
    auto fade = fromTo("opacity", 1.0, 0.0, 1);
    auto grow = fromTo("bounds.size.width", 0.0, 100.0, 1);
    // Inside a group the begin time counts from the group's start, so this child runs from 1 to 2.
    grow->setBeginTime(1);
    auto group = AnimationGroup::make();
    group->setAnimations({fade, grow});
    group->setDuration(2);
    layer->addAnimation(group, "group");
    time.advance(0.5);
    EXPECT_NEAR(layer->presentation()->opacity(), 0.5, 1e-6);
    EXPECT_EQ(layer->presentation()->bounds().width(), 0);
    time.advance(1.0);
    // At 1.5 the fade has ended, so opacity is back at the model's 1 even though the group is
    // still running.
    EXPECT_EQ(layer->presentation()->opacity(), 1);
    EXPECT_NEAR(layer->presentation()->bounds().width(), 50, 1e-6);
}

TEST_F(LayerAnimationTest, RepeatingWithReverseLoopsUntilItsCountIsDone) {
    auto layer = Layer::make();
    auto pulse = fromTo("transform.scale", 1.0, 2.0, 0.5);
    pulse->setAutoreverses(true);
    // Each repeat goes up and back in 1 s, so the whole run lasts 3 s. The advances reach 0.75
    // (halfway back, scale 1.5), 2.75 (not done) and 3.0 (done).
    pulse->setRepeatCount(3);
    bool done = false;
    pulse->setDidStop([&](bool) { done = true; });
    layer->addAnimation(pulse, "pulse");
    time.advance(0.75);
    EXPECT_NEAR(layer->presentation()->transform().a, 1.5, 1e-6);
    time.advance(2.0);
    EXPECT_FALSE(done);
    time.advance(0.25);
    EXPECT_TRUE(done);
    EXPECT_TRUE(layer->presentation()->transform().isIdentity());
}

}  // namespace
}  // namespace ui
