/*
 * Checks view animations on a clock that is moved by hand. A change made inside an animation block
 * reaches the view's model at once, while the layer's presentation copy moves from the old look to
 * the new one as time advances. The tests therefore read the model for the target and the
 * presentation for what is on screen, and watch the completion blocks for when and how an
 * animation ended. Delays, interruption, layout, springs, repeats and cross dissolves are covered
 * the same way.
 */
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Make.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class ViewAnimationTest : public uitest::UiTest {
protected:
    // Falls back to the layer itself when there is no presentation copy, so it can also be read
    // after an animation has ended.
    static double shownAlpha(const View& v) { return v.layer().presentationOrSelf()->opacity(); }
    static gfx::Rect shownFrame(const View& v) { return v.layer().presentationOrSelf()->frame(); }
};

TEST_F(ViewAnimationTest, ModelChangesAtOnceAndWhatIsShownFollowsTheCurve) {
    auto view = make<View>(gfx::Rect{0, 0, 100, 100});
    // Empty means the completion has not run, which a plain bool could not tell from a report of
    // false. The EXPECT_FALSE in the loop checks just that.
    std::optional<bool> finished;
    View::animate(
        1.0, 0, AnimationOptions::curveLinear, [&] { view->setAlpha(0); },
        [&](bool done) { finished = done; });
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(shownAlpha(*view), 1);
    struct Step {
        double advance;
        double alpha;
    };
    // A quarter of a linear one second fade takes 0.25 off the alpha. These steps are exact in
    // binary, so the last advance lands exactly on the end.
    for (const Step& s : {Step{0.25, 0.75}, Step{0.25, 0.5}, Step{0.25, 0.25}}) {
        time.advance(s.advance);
        EXPECT_NEAR(shownAlpha(*view), s.alpha, 1e-6);
        EXPECT_FALSE(finished);
    }
    time.advance(0.25);
    EXPECT_EQ(finished, true);
    EXPECT_EQ(shownAlpha(*view), 0);
}

TEST_F(ViewAnimationTest, FrameCentreTransformAndColourAnimateTogether) {
    auto view = make<View>(gfx::Rect{0, 0, 100, 100});
    view->setBackgroundColor(gfx::colors::black);
    int completions = 0;
    View::animate(
        2.0, 0, AnimationOptions::curveLinear,
        [&] {
            // Set while the transform is still the identity, so the bounds simply take the frame's
            // size.
            view->setFrame({100, 0, 200, 100});
            view->setBackgroundColor(gfx::colors::white);
            view->setTransform(gfx::AffineTransform::scale(0.5, 0.5));
        },
        [&](bool) { ++completions; });
    time.advance(1.0);
    const auto shown = view->layer().presentation();
    // Half way, the centre is between 50 and 200, the width between 100 and 200, the colour
    // between 0 and 1 and the scale between 1 and 0.5.
    EXPECT_NEAR(shown->position().x, 125, 1e-6);
    EXPECT_NEAR(shown->bounds().width(), 150, 1e-6);
    EXPECT_NEAR(shown->backgroundColor()->red, 0.5, 1e-6);
    EXPECT_NEAR(shown->transform().a, 0.75, 1e-6);
    time.advance(1.0);
    EXPECT_EQ(completions, 1);

    // A turn stays a turn on the way: half way to a quarter turn is an eighth, at full size, and
    // from three quarters round to none it turns the short way back.
    struct Turn {
        double from, to, halfWay;
    };
    for (const Turn& turn : {Turn{0, std::numbers::pi / 2, std::numbers::pi / 4},
                             Turn{3 * std::numbers::pi / 2, 0, -std::numbers::pi / 4}}) {
        view->setTransform(gfx::AffineTransform::rotation(turn.from));
        View::animate(1.0, 0, AnimationOptions::curveLinear,
                      [&] { view->setTransform(gfx::AffineTransform::rotation(turn.to)); });
        time.advance(0.5);
        const gfx::AffineTransform m = view->layer().presentation()->transform();
        // Blending the matrices entry by entry would shrink the view: half way to a quarter turn,
        // a and b would both be 0.5, a length of about 0.71.
        EXPECT_NEAR(std::hypot(m.a, m.b), 1, 1e-9);
        // atan2 answers between -π and π, so a turn of 7π/4 reads as -π/4.
        EXPECT_NEAR(std::atan2(m.b, m.a), turn.halfWay, 1e-9);
        time.advance(0.5);
        EXPECT_EQ(view->layer().presentationOrSelf()->transform(), view->transform());
    }
}

TEST_F(ViewAnimationTest, EaseInOutCurveDelayAndChaining) {
    auto view = make<View>(gfx::Rect{0, 0, 10, 10});
    std::vector<std::string> log;
    // The delay ends at 0.5 s and the move at 1.5 s, where the completion starts the second
    // animation, which ends at 2.0 s.
    View::animate(
        1.0, 0.5, AnimationOptions::none,
        [&] {
            view->setCenter({105, 5});
        },
        [&](bool done) {
            log.push_back(done ? "first" : "first-cut");
            View::animate(
                0.5, [&] { view->setAlpha(0); }, [&](bool) { log.push_back("second"); });
        });
    time.advance(0.4);
    EXPECT_EQ(view->layer().presentation()->position().x, 5);  // still waiting out the delay
    // One second in, half of the move has run, and x is midway between 5 and 105.
    time.advance(0.6);
    // Half way through an ease-in-out pass is half way.
    EXPECT_NEAR(view->layer().presentation()->position().x, 55, 1e-4);
    time.advance(0.5);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    time.advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ViewAnimationTest, AnInterruptedAnimationReportsNotFinishedAndTheNewOneStartsFromWhatIsShown) {
    auto view = make<View>(gfx::Rect{0, 0, 10, 10});
    std::vector<bool> done;
    View::animate(
        1.0, 0, AnimationOptions::curveLinear, [&] { view->setAlpha(0); },
        [&](bool finished) { done.push_back(finished); });
    time.advance(0.5);
    View::animate(
        1.0, 0, AnimationOptions::curveLinear, [&] { view->setAlpha(1); },
        [&](bool finished) { done.push_back(finished); });
    // The first completion is told false as soon as the new animation takes over the same
    // property, before the clock moves.
    EXPECT_EQ(done, std::vector<bool>{false});
    time.advance(0.5);
    // The new fade starts from the 0.5 on screen, so its half way is 0.75. Starting from the
    // model's 0 would give 0.5.
    EXPECT_NEAR(shownAlpha(*view), 0.75, 1e-6);
    time.advance(0.5);
    EXPECT_EQ(done, (std::vector<bool>{false, true}));
}

TEST_F(ViewAnimationTest, BlocksWithoutChangesStillCompleteOnTheNextTurn) {
    bool called = false;
    View::animate(
        5.0, [] {}, [&](bool finished) { called = finished; });
    // The completion never runs inside the call to animate, even with nothing to animate; it comes
    // on the next turn of the clock and does not wait out the 5 s.
    EXPECT_FALSE(called);
    time.advance(0);
    EXPECT_TRUE(called);

    auto view = make<View>();
    // The inner call wins over the block around it, so the alpha changes without an animation on
    // the layer.
    View::animate(1.0, [&] { View::performWithoutAnimation([&] { view->setAlpha(0.3); }); });
    EXPECT_FALSE(view->layer().hasAnimations());
}

TEST_F(ViewAnimationTest, ChangedConstraintConstantsAnimateThroughLayout) {
    auto window = make<Window>();
    auto root = make<View>();
    window->setRootView(root);
    auto bar = make<View>();
    root->addSubview(bar);
    // Declared out here because the constant is changed after the block that makes the constraint
    // has returned.
    layout::LayoutConstraint height;
    bar->makeConstraints([&](layout::ConstraintMaker& make) {
        make.top().left().right().equalTo(*root);
        height = make.height().equalTo(20);
    });
    window->layoutIfNeeded();
    ASSERT_EQ(bar->frame(), (gfx::Rect{0, 0, 375, 20}));

    // Changes the constraint but not yet the frame. The layout pass must run inside the animation
    // block below, since that is where the frame changes.
    ASSERT_TRUE(height.setConstant(100).isOk());
    bool finished = false;
    View::animate(
        0.5, 0, AnimationOptions::curveLinear, [&] { window->layoutIfNeeded(); },
        [&](bool done) { finished = done; });
    EXPECT_EQ(bar->frame().height(), 100);
    time.advance(0.25);
    EXPECT_NEAR(shownFrame(*bar).height(), 60, 1e-6);
    // Position and height have to move in step: half way the centre is at 30 and the height is 60,
    // which keeps the top edge at 0.
    EXPECT_NEAR(shownFrame(*bar).y(), 0, 1e-6);
    time.advance(0.25);
    EXPECT_TRUE(finished);
}

TEST_F(ViewAnimationTest, SpringsSettleAndRepeatsRunUntilRemoved) {
    auto view = make<View>(gfx::Rect{0, 0, 10, 10});
    bool settled = false;
    View::animateWithSpring(
        1.0, 0, 0.5, 0, AnimationOptions::none,
        [&] {
            view->setCenter({105, 5});
        },
        [&](bool done) { settled = done; });
    time.advance(0.3);
    // A spring may run past its target, so the shown x is beyond 105 here and back on it when the
    // second is over.
    EXPECT_GT(view->layer().presentation()->position().x, 105);  // overshoot
    time.advance(0.7);
    EXPECT_TRUE(settled);
    EXPECT_EQ(view->layer().presentationOrSelf()->position().x, 105);

    std::optional<bool> pulse;
    View::animate(
        0.2, 0, AnimationOptions::repeat | AnimationOptions::autoreverse, [&] { view->setAlpha(0.5); },
        [&](bool done) { pulse = done; });
    // Time for fifty passes of 0.2 s, yet the completion has not been called.
    time.advance(10);
    EXPECT_FALSE(pulse);
    view->layer().removeAllAnimations();
    // Removing the animations ends the repeat and reports it as not finished, with no advance of
    // the clock.
    EXPECT_EQ(pulse, false);
}

TEST_F(ViewAnimationTest, TransitionsCrossDissolveFromTheOldLook) {
    auto view = make<View>(gfx::Rect{0, 0, 20, 20});
    view->setBackgroundColor(gfx::colors::black);
    bool done = false;
    View::transition(
        view, 1.0, AnimationOptions::transitionCrossDissolve | AnimationOptions::curveLinear,
        [&] { view->setBackgroundColor(gfx::colors::white); }, [&](bool finished) { done = finished; });
    EXPECT_EQ(view->backgroundColor(), gfx::colors::white);
    // The colour gets no animation of its own: the transition blends the old look into the new one
    // as a whole.
    EXPECT_FALSE(view->layer().animationForKey("backgroundColor"));
    time.advance(0.5);
    const auto image = view->layer().renderToImage(1);
    // Half way between black and white is 127.5, with some room for rounding.
    EXPECT_NEAR(uitest::pixel(image, 10, 10).r, 128, 4);
    time.advance(0.5);
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace ui
