/*
 * Sends synthetic touches through a Window and checks who ends up with them: a gesture recogniser,
 * the view under the finger, a button or a scroll view. The fixture sets up a root view that logs
 * its touches, with a button on top. Recognisers added with attach() append their state to states
 * on every action, while root->calls and the button counters show what the other side heard.
 * Timing comes from the test clock, so tests advance it between touches wherever speed or delay
 * decides the outcome.
 */
#include "platform/ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Make.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

using State = GestureRecognizerState;

// A view that writes the touches it gets.
class TouchLog : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, const Event&) override { calls.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event&) override { calls.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event&) override { calls.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { calls.push_back("cancelled"); }
    std::vector<std::string> calls;
};

class GestureRecognizerTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        window->makeKeyAndVisible();
        root = make<TouchLog>(window->bounds());
        window->setRootView(root);
        button = make<Button>(gfx::Rect(100, 100, 100, 50));
        // Taps and cancels are counted apart, so a test can tell a button that lost its touch to a
        // recogniser from one that never had it.
        button->addAction([this](Control&) { buttonTaps++; }, ControlEvents::touchUpInside);
        button->addAction([this](Control&) { buttonCancels++; }, ControlEvents::touchCancel);
        root->addSubview(button);
        window->layoutIfNeeded();
    }
    // Ends touches that are still down while the window, the recognisers and the vectors their
    // actions write to are alive; the fixture's members are destroyed only after TearDown.
    void TearDown() override { window->cancelAllTouches(); }

    // The action notes the state at the moment it is reported. Reading state() afterwards is not
    // the same: once a gesture is over it is back at possible, while states still holds the final
    // ended.
    template <typename G>
    std::shared_ptr<G> attach(View& view) {
        auto g = make<G>();
        g->addAction([this](GestureRecognizer& r) { states.push_back(r.state()); });
        view.addGestureRecognizer(g);
        return g;
    }
    void down(gfx::Point p, std::uint64_t id = 1) { window->sendTouch(TouchPhase::began, id, p); }
    void move(gfx::Point p, std::uint64_t id = 1) { window->sendTouch(TouchPhase::moved, id, p); }
    void up(gfx::Point p, std::uint64_t id = 1) { window->sendTouch(TouchPhase::ended, id, p); }
    void tap(gfx::Point p) {
        down(p);
        up(p);
    }
    // Steps of one frame on the clock.
    void drag(gfx::Point from, gfx::Point to, int steps = 10) {
        down(from);
        // The step count also sets the speed, as each step takes 1/60 second: from x 110 to 300 in
        // 10 steps is 19 points a frame. The last step has the fraction 1 and lands on the end
        // point, so the finger lifts where it last moved.
        for (int i = 1; i <= steps; ++i) {
            time.advance(1.0 / 60);
            move(gfx::Point::lerp(from, to, double(i) / steps));
        }
        up(to);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<TouchLog> root;
    std::shared_ptr<Button> button;
    std::vector<State> states;
    int buttonTaps = 0;
    int buttonCancels = 0;
};

TEST_F(GestureRecognizerTest, ATapOverAButtonLeavesTheTapToTheButton) {
    auto tapper = attach<TapGestureRecognizer>(*root);
    // The point lies inside the button, which spans x 100 to 200 and y 100 to 150. The recogniser
    // sits on the button's superview and has to stay silent, then be ready for the next touch.
    tap({150, 125});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(tapper->state(), State::possible);
    // Away from the button the recogniser wins, and the view hears a cancel instead of the end.
    tap({20, 400});
    // A tap reports once, with ended and no began before it.
    EXPECT_EQ(states, std::vector<State>{State::ended});
    EXPECT_EQ(root->calls, (std::vector<std::string>{"began", "cancelled"}));
    EXPECT_EQ(tapper->state(), State::possible);
    // Without cancelling, the view gets its end as well.
    tapper->setCancelsTouchesInView(false);
    root->calls.clear();
    tap({20, 400});
    EXPECT_EQ(root->calls, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(GestureRecognizerTest, APanStartedOnAButtonWinsAndCancelsTheButton) {
    auto pan = attach<PanGestureRecognizer>(*root);
    // Starts inside the button and ends 100 points beyond its right edge. Once the pan takes over,
    // the button gets a cancel in place of a release.
    drag({110, 120}, {300, 120});
    EXPECT_EQ(buttonTaps, 0);
    EXPECT_EQ(buttonCancels, 1);
    // At least began, one changed and ended. The exact number is left open because it depends on
    // how many moves pass before the pan begins.
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states.front(), State::began);
    EXPECT_EQ(states.back(), State::ended);
    EXPECT_EQ(pan->state(), State::possible);
    // A press that does not move is the button's.
    states.clear();
    tap({150, 125});
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_TRUE(states.empty());
}

TEST_F(GestureRecognizerTest, RecognisersOfAScrollViewsContentSeeItsTouches) {
    auto scroll = make<ScrollView>(gfx::Rect(0, 200, 375, 300));
    scroll->setContentSize({375, 900});
    // In root coordinates the picture starts at (20, 220), so the tap at (100, 300) falls on it,
    // inside the visible part of the scroll view that runs from y 200 to 500.
    auto picture = make<View>(gfx::Rect(20, 20, 200, 600));
    scroll->addSubview(picture);
    root->addSubview(scroll);
    window->layoutIfNeeded();
    auto tapper = attach<TapGestureRecognizer>(*picture);
    // The scroll view keeps the touch (its hit test answers itself), yet the picture's tap fires.
    tap({100, 300});
    EXPECT_EQ(states, std::vector<State>{State::ended});
    // A drag scrolls and is no tap.
    states.clear();
    drag({100, 450}, {100, 250});
    EXPECT_TRUE(states.empty());
    EXPECT_GT(scroll->contentOffset().y, 0);
    // Leaves time for any motion after the release to run out before the views go away.
    time.advance(5);
}

TEST_F(GestureRecognizerTest, PanReportsTranslationVelocityAndResets) {
    auto pan = attach<PanGestureRecognizer>(*root);
    gfx::Point lastTranslation;
    gfx::Point lastVelocity;
    // The values are copied inside the action because the recogniser clears its translation when
    // the gesture ends, as the last check shows.
    pan->addAction([&](GestureRecognizer& g) {
        auto& p = static_cast<PanGestureRecognizer&>(g);
        lastTranslation = p.translationInView(root.get());
        lastVelocity = p.velocityInView(root.get());
    });
    down({20, 500});
    for (int i = 1; i <= 6; ++i) {
        time.advance(0.02);
        move({20.0 + 10 * i, 500});  // 500 points per second to the right
    }
    EXPECT_EQ(pan->state(), State::changed);
    // Six moves of 10 points. The translation counts from the touch down at x 20, not from the
    // place where the pan was recognised.
    EXPECT_NEAR(lastTranslation.x, 60, 1e-9);
    EXPECT_NEAR(lastTranslation.y, 0, 1e-9);
    EXPECT_NEAR(lastVelocity.x, 500, 0.01);
    EXPECT_NEAR(pan->locationInView(root.get()).x, 80, 1e-9);
    // Makes the present place, (80, 500), the new origin. The next move to (90, 520) therefore
    // reads as 10 and 20, not as 70 and 20.
    pan->setTranslation({0, 0}, root.get());
    time.advance(0.02);
    move({90, 520});
    EXPECT_NEAR(lastTranslation.x, 10, 1e-9);
    EXPECT_NEAR(lastTranslation.y, 20, 1e-9);
    up({90, 520});
    EXPECT_EQ(states.back(), State::ended);
    EXPECT_EQ(pan->state(), State::possible);
    EXPECT_EQ(pan->translationInView(root.get()).x, 0);
}

TEST_F(GestureRecognizerTest, LongPressBeginsOnTheClockAndFailsWhenMoved) {
    auto press = attach<LongPressGestureRecognizer>(*root);
    down({50, 600});
    time.advance(0.49);
    EXPECT_TRUE(states.empty());
    // The clock alone starts the press, at some time between 0.49 and 0.51 seconds, with no touch
    // event in between. From then on the view has lost the touch and hears a cancel.
    time.advance(0.02);
    EXPECT_EQ(states, std::vector<State>{State::began});
    EXPECT_EQ(root->calls, (std::vector<std::string>{"began", "cancelled"}));
    // Once the press has begun, movement no longer makes it fail and is reported as changed.
    move({60, 600});
    up({60, 600});
    EXPECT_EQ(states, (std::vector<State>{State::began, State::changed, State::ended}));

    states.clear();
    down({50, 600});
    time.advance(0.2);
    // Moving 30 points after only 0.2 seconds fails the press. Holding still for another second
    // does not bring it back.
    move({80, 600});
    time.advance(1);
    up({80, 600});
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(press->state(), State::possible);
}

TEST_F(GestureRecognizerTest, PinchScalesWithTheSpreadAndResets) {
    auto pinch = attach<PinchGestureRecognizer>(*root);
    double scale = 0;
    pinch->addAction([&](GestureRecognizer& g) { scale = static_cast<PinchGestureRecognizer&>(g).scale(); });
    // Two ids stand for two fingers, 50 points apart at the start.
    down({150, 400}, 1);
    down({200, 400}, 2);
    time.advance(0.05);
    move({100, 400}, 1);
    time.advance(0.05);
    move({250, 400}, 2);  // spread 50 → 150
    EXPECT_EQ(pinch->state(), State::changed);
    // The scale is the present spread over the one at the start: 150 / 50 = 3.
    EXPECT_NEAR(scale, 3, 1e-9);
    // Setting the scale to 1 makes the present spread of 150 the new base, so closing to 75 gives
    // 0.5 and not 1.5.
    pinch->setScale(1);
    time.advance(0.05);
    move({175, 400}, 2);  // 150 → 75
    EXPECT_NEAR(scale, 0.5, 1e-9);
    up({100, 400}, 1);
    up({175, 400}, 2);
    EXPECT_EQ(states.back(), State::ended);
    EXPECT_EQ(pinch->scale(), 1);
}

TEST_F(GestureRecognizerTest, SwipesInTheirDirectionOnly) {
    auto swipe = attach<SwipeGestureRecognizer>(*root);
    struct Case {
        gfx::Point from, to;
        int steps;
        bool recognised;
    };
    const Case cases[] = {
        {{20, 500}, {200, 500}, 5, true},   // quick, to the right
        {{200, 500}, {20, 500}, 5, false},  // to the left
        {{20, 500}, {200, 700}, 5, false},  // too steep
        {{20, 500}, {80, 500}, 60, false},  // 50 points take longer than half a second
    };
    for (const auto& c : cases) {
        states.clear();
        // Steps stand for time here: 5 steps cover 180 points in about 0.08 seconds, while 60
        // steps move one point a frame and reach 50 points only after about 0.83 seconds.
        drag(c.from, c.to, c.steps);
        EXPECT_EQ(!states.empty(), c.recognised) << c.from.x << " → " << c.to.x << " in " << c.steps;
        EXPECT_EQ(swipe->state(), State::possible);
    }
    // Directions combine as a mask, and the new one replaces the old. The leftward drag that was
    // refused above is now accepted.
    swipe->setDirection(SwipeDirection::left | SwipeDirection::up);
    states.clear();
    drag({200, 500}, {20, 500}, 5);
    EXPECT_EQ(states, std::vector<State>{State::ended});
}

TEST_F(GestureRecognizerTest, DoubleTapsNeedTheSecondTapInTime) {
    auto doubleTap = attach<TapGestureRecognizer>(*root);
    doubleTap->setNumberOfTapsRequired(2);
    tap({40, 300});
    time.advance(0.2);
    tap({40, 300});
    EXPECT_EQ(states, std::vector<State>{State::ended});
    states.clear();
    // No time has passed since the pair above, yet this tap does not extend it: it opens a new
    // pair, which the wait of 0.4 seconds then breaks. A gap of 0.2 was still short enough.
    tap({40, 300});
    time.advance(0.4);
    tap({40, 300});
    EXPECT_TRUE(states.empty());
    EXPECT_EQ(doubleTap->state(), State::possible);
}

TEST_F(GestureRecognizerTest, TheFirstToBeginFailsTheOthersUnlessTheyMayShare) {
    class Together : public GestureRecognizerDelegate {
    public:
        bool shouldRecognizeSimultaneouslyWith(GestureRecognizer&, GestureRecognizer&) override {
            return true;
        }
    };
    auto inner = make<View>(gfx::Rect(0, 300, 375, 300));
    root->addSubview(inner);
    auto outerPan = attach<PanGestureRecognizer>(*root);
    std::vector<State> innerStates;
    auto innerPan =
        make<PanGestureRecognizer>([&](GestureRecognizer& g) { innerStates.push_back(g.state()); });
    inner->addGestureRecognizer(innerPan);
    drag({20, 400}, {200, 400});
    // Both pans could follow this drag, but the one on the inner view wins and the outer one never
    // reports.
    EXPECT_FALSE(innerStates.empty());
    EXPECT_TRUE(states.empty());

    auto together = std::make_shared<Together>();
    // Consent from one side is enough: the inner pan has no delegate, yet both now report.
    outerPan->setDelegate(together);
    innerStates.clear();
    drag({20, 400}, {200, 400});
    EXPECT_FALSE(innerStates.empty());
    EXPECT_FALSE(states.empty());
}

TEST_F(GestureRecognizerTest, ShouldBeginAndDisablingStopTheGesture) {
    class No : public GestureRecognizerDelegate {
    public:
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
    };
    auto pan = attach<PanGestureRecognizer>(*root);
    auto no = std::make_shared<No>();
    pan->setDelegate(no);
    drag({20, 400}, {200, 400});
    EXPECT_TRUE(states.empty());
    // A pan that may not begin does not take the touch, so the view hears its normal end and no
    // cancel.
    EXPECT_EQ(root->calls.back(), "ended");

    pan->setDelegate({});
    down({20, 400});
    time.advance(0.05);
    move({80, 400});
    EXPECT_EQ(pan->state(), State::began);
    // Disabling in the middle of a gesture reports cancelled at once. The rest of the same touch
    // is ignored, so cancelled stays the last entry.
    pan->setEnabled(false);
    EXPECT_EQ(states.back(), State::cancelled);
    time.advance(0.05);
    move({120, 400});
    up({120, 400});
    EXPECT_EQ(states.back(), State::cancelled);
    EXPECT_EQ(pan->state(), State::possible);
    // Disabling does not detach: the recogniser keeps its view until it is removed.
    EXPECT_EQ(pan->view(), root);
    root->removeGestureRecognizer(pan.get());
    EXPECT_EQ(pan->view(), nullptr);
    EXPECT_TRUE(root->gestureRecognizers().empty());
}

}  // namespace
}  // namespace ui
