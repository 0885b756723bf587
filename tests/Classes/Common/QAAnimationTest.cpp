/*
 * Runs one set of press-animation tests on two controls, a button and a plain view, and adds two
 * tests for the button's actions. A press shrinks the control to 0.9 and the lift grows it back to
 * 1, each over 0.2 s. Touches go through the window, the clock is moved by hand, and the tests
 * compare the control's state with the scale on screen. The two can differ: the state changes with
 * the touch, while the scale first finishes the animation under way.
 */
#include <memory>

#include "Classes/Common/UI/Widget/QAAnimationButton.h"
#include "Classes/Common/UI/Widget/QAAnimationView.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

// Reads the horizontal scale from the presentation layer, which holds the value in mid-animation;
// the view's own transform already holds the final one.
double shownScale(const ui::View& view) {
    return view.layer().presentationOrSelf()->transform().a;
}

// The button and the view behave alike; every case runs on both.
template <typename Control>
class QAAnimationTest : public CommonTest {
protected:
    using State = typename Control::State;

    void SetUp() override {
        CommonTest::SetUp();
        window = ui::make<ui::Window>();
        control = ui::make<Control>(gfx::Rect{100, 100, 120, 44});
        window->addSubview(control);
    }
    void TearDown() override { window->cancelAllTouches(); }

    // The point (160, 122) is the centre of the control's frame: 100 + 120 / 2 and 100 + 44 / 2.
    // It stays inside while the control is shrunk.
    void down(std::uint64_t finger = 1) { window->sendTouch(ui::TouchPhase::began, finger, {160, 122}); }
    void up(std::uint64_t finger = 1) { window->sendTouch(ui::TouchPhase::ended, finger, {160, 122}); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Control> control;
};

using Controls = ::testing::Types<QAAnimationButton, QAAnimationView>;
TYPED_TEST_SUITE(QAAnimationTest, Controls);

TYPED_TEST(QAAnimationTest, StartsNormalWithAFifthOfASecond) {
    EXPECT_EQ(this->control->animationState(), TestFixture::State::Normal);
    EXPECT_DOUBLE_EQ(this->control->animationDuration(), 0.2);
    EXPECT_EQ(static_cast<int>(TestFixture::State::Expanding), 2);
    // The second way of construction has to set the same defaults as the one that takes a frame.
    auto fromFile = ui::make<TypeParam>(ui::FromInterfaceFile{});
    EXPECT_EQ(fromFile->animationState(), TestFixture::State::Normal);
    EXPECT_DOUBLE_EQ(fromFile->animationDuration(), 0.2);
}

// On one time line: down at 0, up at 0.05, shrink until 0.2, grow until 0.4. The checks fall at
// 0.15, 0.2, 0.3, 0.39 and 0.41.
TYPED_TEST(QAAnimationTest, AQuickTapShowsTheWholeShrinkThenTheWholeGrow) {
    using State = typename TestFixture::State;
    auto& c = *this->control;
    this->down();
    EXPECT_EQ(c.animationState(), State::Shrinking);
    this->time.advance(0.05);
    this->up();
    // The state turns to Expanding at the lift, although the shrink still has 0.15 s to run on
    // screen.
    EXPECT_EQ(c.animationState(), State::Expanding);

    // Still shrinking after the finger has gone.
    this->time.advance(0.1);
    EXPECT_GT(shownScale(c), 0.9);
    EXPECT_LT(shownScale(c), 1.0);
    this->time.advance(0.05);
    EXPECT_NEAR(shownScale(c), 0.9, 1e-9);
    // Then the grow, from 0.9 back to 1 over the next 0.2 s.
    this->time.advance(0.1);
    EXPECT_GT(shownScale(c), 0.9);
    EXPECT_LT(shownScale(c), 1.0);
    this->time.advance(0.09);
    // At 0.39 the grow has 0.01 s left; the state may turn to Normal only once it is over.
    EXPECT_EQ(c.animationState(), State::Expanding);
    this->time.advance(0.02);
    EXPECT_EQ(c.animationState(), State::Normal);
    EXPECT_TRUE(c.transform().isIdentity());
    EXPECT_DOUBLE_EQ(shownScale(c), 1.0);
}

TYPED_TEST(QAAnimationTest, AHeldPressGrowsBackAsSoonAsTheFingerLifts) {
    using State = typename TestFixture::State;
    auto& c = *this->control;
    this->down();
    this->time.advance(0.5);
    // The shrink ended at 0.2, yet the state stays Shrinking for as long as the finger is down.
    EXPECT_EQ(c.animationState(), State::Shrinking);
    EXPECT_DOUBLE_EQ(shownScale(c), 0.9);
    this->up();
    this->time.advance(0.1);
    EXPECT_GT(shownScale(c), 0.9);
    EXPECT_LT(shownScale(c), 1.0);
    // 0.21 s after the lift the grow is over. It started at the lift itself, because no shrink was
    // left to wait for.
    this->time.advance(0.11);
    EXPECT_EQ(c.animationState(), State::Normal);
    EXPECT_DOUBLE_EQ(shownScale(c), 1.0);
}

TYPED_TEST(QAAnimationTest, ASecondFingerDuringTheGrowDoesNotShrinkAgain) {
    using State = typename TestFixture::State;
    auto& c = *this->control;
    this->down();
    this->time.advance(0.05);
    this->up();
    this->time.advance(0.2);  // growing since 0.2
    // The grow has run for 0.05 s here, so the scale is a little above 0.9 and any new shrink
    // would take it below this value.
    const double before = shownScale(c);
    this->down(2);
    EXPECT_EQ(c.animationState(), State::Expanding);
    // Four steps of 0.03 s lead from 0.25 to 0.37, still inside the grow, which ends at 0.4.
    for (int i = 0; i < 4; ++i) {
        this->time.advance(0.03);
        EXPECT_GE(shownScale(c), before);
        EXPECT_NE(c.animationState(), State::Shrinking);
    }
    this->up(2);
    this->time.advance(0.3);
    EXPECT_EQ(c.animationState(), State::Normal);
    EXPECT_DOUBLE_EQ(shownScale(c), 1.0);
}

TYPED_TEST(QAAnimationTest, ACancelledTouchLeavesItShrunkUntilTheNextTouchEnds) {
    using State = typename TestFixture::State;
    auto& c = *this->control;
    this->down();
    this->time.advance(0.1);
    this->window->cancelAllTouches();
    this->time.advance(1);
    // Cancelling does not start the grow: a whole second later the control is still small and its
    // state unchanged.
    EXPECT_EQ(c.animationState(), State::Shrinking);
    EXPECT_DOUBLE_EQ(shownScale(c), 0.9);

    this->down();
    this->time.advance(0.1);
    // A new press on the shrunk control keeps it at 0.9 and does not shrink it a second time.
    EXPECT_DOUBLE_EQ(shownScale(c), 0.9);
    this->up();
    this->time.advance(0.25);
    EXPECT_EQ(c.animationState(), State::Normal);
    EXPECT_DOUBLE_EQ(shownScale(c), 1.0);
}

TYPED_TEST(QAAnimationTest, AControlTakenAwayMidPressIsFreedAtOnce) {
    std::weak_ptr<TypeParam> weak = this->control;
    this->down();
    this->time.advance(0.05);
    this->up();
    this->control->removeFromSuperview();
    this->control.reset();
    // At this moment the shrink is running and the grow still waits for it, so an expired pointer
    // shows that neither keeps the control alive.
    EXPECT_TRUE(weak.expired());
    // Moves the clock past the point where the waiting grow would have started, so that a callback
    // left behind would run within the test.
    this->time.advance(0.5);
}

// Fixing the type parameter gives plain tests a base that is not dependent, so they can use the
// members without writing this.
class QAAnimationButtonTest : public QAAnimationTest<QAAnimationButton> {};

TEST_F(QAAnimationButtonTest, TouchUpInsideFiresAtOnceWhateverTheAnimation) {
    int taps = 0;
    control->addAction([&taps](ui::Control&) { ++taps; }, ui::ControlEvents::touchUpInside);
    down();
    time.advance(0.05);
    up();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(control->animationState(), QAAnimationButtonState::Expanding);
    time.advance(0.5);
    // The end of the animation must not send the action a second time.
    EXPECT_EQ(taps, 1);
}

TEST_F(QAAnimationButtonTest, AnActionThatTakesTheButtonAwayEndsTheTouchSafely) {
    std::weak_ptr<QAAnimationButton> weak = control;
    control->addAction(
        [this](ui::Control&) {
            // The window's reference and the fixture's both go inside the handler, while the touch
            // is still being delivered. Whatever the delivery itself holds has to be released by
            // the time up returns, as the check below requires.
            control->removeFromSuperview();
            control.reset();
        },
        ui::ControlEvents::touchUpInside);
    down();
    up();
    EXPECT_TRUE(weak.expired());
    time.advance(0.5);
}

}  // namespace
