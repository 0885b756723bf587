#include "platform/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

// Writes down the delegate calls in order; runs of didScroll count as one entry.
class Recorder final : public ScrollViewDelegate {
public:
    std::vector<std::string> events;
    int scrolls = 0;
    gfx::Point velocity;
    gfx::Point target;
    std::optional<gfx::Point> replaceTarget;

    void scrollViewDidScroll(ScrollView&) override {
        ++scrolls;
        if (events.empty() || events.back() != "didScroll") {
            events.push_back("didScroll");
        }
    }
    void scrollViewWillBeginDragging(ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(ScrollView&, gfx::Point v, gfx::Point& t) override {
        events.push_back("willEndDragging");
        velocity = v;
        target = t;
        if (replaceTarget) {
            t = *replaceTarget;
        }
    }
    void scrollViewDidEndDragging(ScrollView&, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override {
        events.push_back("didEndScrollingAnimation");
    }
};

using Events = std::vector<std::string>;

class ScrollViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        scrollView = make<ScrollView>(gfx::Rect{0, 100, 375, 600});
        scrollView->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::never);
        scrollView->setContentSize({375, 3000});
        scrollView->setDelegate(recorder);
        window->addSubview(scrollView);
    }

    void touch(TouchPhase phase, gfx::Point p) { window->sendTouch(phase, 1, p); }
    // A finger moving from `from` to `to` in `steps` moves, one per frame.
    void drag(gfx::Point from, gfx::Point to, int steps) {
        touch(TouchPhase::began, from);
        for (int i = 1; i <= steps; ++i) {
            time.advance(1.0 / 60);
            touch(TouchPhase::moved, from + (to - from) * (double(i) / steps));
        }
    }

    // Lets the view come to rest: whatever motion is left ends and the indicators fade.
    void settle() {
        time.advance(1);
        EXPECT_FALSE(scrollView->isDragging());
        EXPECT_DOUBLE_EQ(scrollView->verticalScrollIndicator()->alpha(), 0);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<ScrollView> scrollView;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(ScrollViewTest, ADragThatRestsBeforeLiftingDoesNotDecelerate) {
    drag({200, 600}, {200, 400}, 10);
    EXPECT_TRUE(scrollView->isDragging());
    // The content follows the finger from where the drag was recognised (the first move, 20 points
    // in, past the threshold).
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 180);
    time.advance(0.3);
    touch(TouchPhase::ended, {200, 400});
    time.advance(2);

    EXPECT_EQ(recorder->events,
              (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
    EXPECT_EQ(recorder->velocity, (gfx::Point{0, 0}));
    EXPECT_EQ(recorder->target, (gfx::Point{0, 180}));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 180);
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_FALSE(scrollView->isDecelerating());
}

TEST_F(ScrollViewTest, AFlickDeceleratesToTheTargetItAnnounced) {
    // 20 points a frame upwards: 1.2 points per millisecond.
    drag({200, 600}, {200, 400}, 10);
    touch(TouchPhase::ended, {200, 400});
    EXPECT_NEAR(recorder->velocity.y, 1.2, 0.01);
    EXPECT_DOUBLE_EQ(recorder->velocity.x, 0);
    EXPECT_TRUE(scrollView->isDecelerating());
    // v / (1 - r) per millisecond: about 600 points beyond the 180 reached.
    EXPECT_NEAR(recorder->target.y, 180 + 1200 / 2.002, 1);
    const int scrollsAtRelease = recorder->scrolls;

    time.advance(0.5);
    EXPECT_GT(scrollView->contentOffset().y, 400);
    EXPECT_LT(scrollView->contentOffset().y, recorder->target.y);
    time.advance(5);
    EXPECT_FALSE(scrollView->isDecelerating());
    EXPECT_NEAR(scrollView->contentOffset().y, recorder->target.y, 0.5);
    EXPECT_GT(recorder->scrolls, scrollsAtRelease + 30);
    EXPECT_EQ(recorder->events,
              (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging(decelerate)",
                      "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
}

TEST_F(ScrollViewTest, TheDelegateMayMoveTheTargetAndTheEdgeStopsAFlick) {
    recorder->replaceTarget = gfx::Point{0, 1000};
    drag({200, 600}, {200, 400}, 10);
    touch(TouchPhase::ended, {200, 400});
    time.advance(5);
    EXPECT_NEAR(scrollView->contentOffset().y, 1000, 0.5);

    // A flick towards the end announces the end, overshoots it with the bounce and comes back.
    recorder->replaceTarget.reset();
    scrollView->setContentOffset({0, 2300});
    drag({200, 600}, {200, 300}, 6);
    touch(TouchPhase::ended, {200, 300});
    EXPECT_DOUBLE_EQ(recorder->target.y, 2400);
    double furthest = 0;
    for (int i = 0; i < 120; ++i) {
        time.advance(1.0 / 60);
        furthest = std::max(furthest, scrollView->contentOffset().y);
    }
    EXPECT_GT(furthest, 2400.5);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 2400);
    EXPECT_EQ(recorder->events.back(), "didEndDecelerating");
}

TEST_F(ScrollViewTest, PullsPastTheEdgeWithResistanceAndSpringsBack) {
    drag({200, 300}, {200, 500}, 10);
    // 190 points of finger give far less than 190 of offset past the top.
    const double pulled = scrollView->contentOffset().y;
    EXPECT_LT(pulled, -50);
    EXPECT_GT(pulled, -190);
    time.advance(0.3);
    touch(TouchPhase::ended, {200, 500});
    EXPECT_EQ(recorder->events.back(), "willBeginDecelerating");
    time.advance(2);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
    EXPECT_EQ(recorder->events.back(), "didEndDecelerating");

    // Without bouncing the top holds.
    scrollView->setBounces(false);
    drag({200, 300}, {200, 500}, 10);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
    touch(TouchPhase::ended, {200, 500});
    settle();
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
}

TEST_F(ScrollViewTest, ShortContentMovesOnlyWhenItAlwaysBounces) {
    scrollView->setContentSize({375, 300});
    drag({200, 300}, {200, 500}, 10);
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
    touch(TouchPhase::ended, {200, 500});

    scrollView->setAlwaysBounceVertical(true);
    drag({200, 300}, {200, 500}, 10);
    EXPECT_TRUE(scrollView->isDragging());
    EXPECT_LT(scrollView->contentOffset().y, -50);
    touch(TouchPhase::ended, {200, 500});
    time.advance(2);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);

    scrollView->setScrollEnabled(false);
    drag({200, 300}, {200, 500}, 10);
    EXPECT_FALSE(scrollView->isDragging());
    touch(TouchPhase::ended, {200, 500});
}

TEST_F(ScrollViewTest, PagingComesToRestOnAPage) {
    scrollView->setContentSize({375 * 3, 600});
    scrollView->setPagingEnabled(true);
    struct Case {
        double distance;
        int steps;
        double rest;
        double expectedPage;
    };
    const Case cases[] = {
        {100, 30, 0.3, 0},  // a slow, short pull returns
        {250, 30, 0.3, 1},  // past half a page it turns
        {60, 3, 0, 1},      // a quick flick turns even when short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        scrollView->setContentOffset({0, 0});
        recorder->events.clear();
        drag({300, 400}, {300 - c.distance, 400}, c.steps);
        time.advance(c.rest);
        touch(TouchPhase::ended, {300 - c.distance, 400});
        EXPECT_DOUBLE_EQ(recorder->target.x, 375 * c.expectedPage);
        time.advance(3);
        EXPECT_DOUBLE_EQ(scrollView->contentOffset().x, 375 * c.expectedPage);
        EXPECT_EQ(recorder->events,
                  (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging(decelerate)",
                          "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
    }
}

TEST_F(ScrollViewTest, SetsTheOffsetAtOnceOrAnimated) {
    scrollView->setContentOffset({0, 500});
    EXPECT_EQ(recorder->events, Events{"didScroll"});
    EXPECT_DOUBLE_EQ(scrollView->bounds().origin.y, 500);
    scrollView->setContentOffset({0, 500});
    EXPECT_EQ(recorder->scrolls, 1);

    recorder->events.clear();
    scrollView->setContentOffset({0, 1100}, Animated::Yes);
    EXPECT_TRUE(scrollView->isScrollAnimating());
    time.advance(0.15);
    EXPECT_NEAR(scrollView->contentOffset().y, 800, 40);
    time.advance(0.2);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 1100);
    EXPECT_EQ(recorder->events, (Events{"didScroll", "didEndScrollingAnimation"}));
    EXPECT_GT(recorder->scrolls, 10);

    scrollView->scrollRectToVisible({0, 2900, 10, 50}, Animated::No);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 2350);
    settle();
}

TEST_F(ScrollViewTest, AdjustsItsInsetsUnlessToldNever) {
    window->setScreenSafeAreaInsets(gfx::EdgeInsets{44, 0, 34, 0});
    scrollView->setFrame(window->bounds());
    scrollView->setContentInset({0, 0, 16.5, 0});
    EXPECT_EQ(scrollView->adjustedContentInset(), (gfx::EdgeInsets{0, 0, 16.5, 0}));
    EXPECT_DOUBLE_EQ(scrollView->maximumContentOffset().y, 3000 + 16.5 - 812);

    scrollView->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::automatic);
    EXPECT_EQ(scrollView->adjustedContentInset(), (gfx::EdgeInsets{44, 0, 50.5, 0}));
    EXPECT_EQ(scrollView->minimumContentOffset(), (gfx::Point{0, -44}));
    EXPECT_DOUBLE_EQ(scrollView->maximumContentOffset().y, 3000 + 50.5 - 812);
}

TEST_F(ScrollViewTest, TapsReachTheContentAndDragsCancelThem) {
    auto button = make<Control>(gfx::Rect{50, 50, 200, 100});
    scrollView->addSubview(button);
    EXPECT_EQ(scrollView->subviews().back(), scrollView->verticalScrollIndicator());
    std::vector<std::string> log;
    button->addAction([&](Control&) { log.push_back("up"); }, ControlEvents::touchUpInside);
    button->addAction([&](Control&) { log.push_back("down"); }, ControlEvents::touchDown);
    button->addAction([&](Control&) { log.push_back("cancel"); }, ControlEvents::touchCancel);

    // A quick tap: the press is passed on when the finger lifts.
    touch(TouchPhase::began, {100, 200});
    touch(TouchPhase::ended, {100, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));

    // A press that rests reaches the content after the delay; a drag then cancels it.
    log.clear();
    touch(TouchPhase::began, {100, 200});
    time.advance(0.1);
    EXPECT_TRUE(log.empty());
    time.advance(0.1);
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    drag({100, 200}, {100, 150}, 5);
    touch(TouchPhase::ended, {100, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "cancel"}));

    // A plain view hands the touches it is given back up; they must not come round again.
    scrollView->addSubview(make<View>(gfx::Rect{0, 300, 375, 100}));
    scrollView->setContentOffset({0, 0});
    touch(TouchPhase::began, {100, 450});
    time.advance(0.2);
    touch(TouchPhase::moved, {103, 452});
    touch(TouchPhase::ended, {103, 452});
    EXPECT_FALSE(scrollView->isTracking());

    // Without scrolling the content gets its touches directly.
    log.clear();
    scrollView->setContentOffset({0, 0});
    scrollView->setScrollEnabled(false);
    touch(TouchPhase::began, {100, 200});
    EXPECT_EQ(log, std::vector<std::string>{"down"});
    touch(TouchPhase::ended, {100, 200});
    settle();
}

TEST_F(ScrollViewTest, AFingerCatchesADeceleratingView) {
    drag({200, 600}, {200, 400}, 10);
    touch(TouchPhase::ended, {200, 400});
    time.advance(0.2);
    ASSERT_TRUE(scrollView->isDecelerating());
    touch(TouchPhase::began, {200, 400});
    EXPECT_FALSE(scrollView->isDecelerating());
    const double caught = scrollView->contentOffset().y;
    time.advance(1);
    touch(TouchPhase::ended, {200, 400});
    time.advance(1);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, caught);
}

TEST_F(ScrollViewTest, ShowsIndicatorsWhileMoving) {
    const auto& indicator = scrollView->verticalScrollIndicator();
    EXPECT_DOUBLE_EQ(indicator->alpha(), 0);
    drag({200, 600}, {200, 400}, 10);
    EXPECT_DOUBLE_EQ(indicator->alpha(), 1);
    EXPECT_FALSE(indicator->isHidden());
    // It lies at the right edge of what is shown, a fifth of its height long (600 of 3000).
    EXPECT_DOUBLE_EQ(indicator->frame().maxX(), 375 - 3);
    EXPECT_NEAR(indicator->frame().size.height, (600 - 6) / 5.0, 0.01);
    EXPECT_GE(indicator->frame().origin.y, scrollView->contentOffset().y);
    time.advance(0.3);
    touch(TouchPhase::ended, {200, 400});
    time.advance(1);
    EXPECT_DOUBLE_EQ(indicator->alpha(), 0);

    scrollView->setShowsVerticalScrollIndicator(false);
    EXPECT_TRUE(indicator->isHidden());
}

TEST_F(ScrollViewTest, AWheelRunScrollsLikeAPanAndGlidesOnAtItsSpeed) {
    // Twelve steps of 20 points a frame, then the wheel stops: the run ends after the pause and the
    // view glides on at the run's speed, as after a release.
    for (int i = 0; i < 12; ++i) {
        EXPECT_TRUE(window->sendScrollWheel({200, 400}, {0, 20}));
        time.advance(1.0 / 60);
    }
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 240);
    EXPECT_TRUE(scrollView->isDragging());
    time.advance(ScrollView::kWheelEndDelay);
    EXPECT_FALSE(scrollView->isDragging());
    EXPECT_NEAR(recorder->velocity.y, 1.2, 1e-4) << "points per millisecond";
    EXPECT_GT(recorder->target.y, 240);
    time.advance(5);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, recorder->target.y);
    EXPECT_EQ(recorder->events,
              (Events{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging(decelerate)",
                      "willBeginDecelerating", "didScroll", "didEndDecelerating"}));

    // One notch moves by its step and stops there; the wheel never pulls past an edge.
    recorder->events.clear();
    scrollView->setContentOffset({0, 0});
    EXPECT_TRUE(window->sendScrollWheel({200, 400}, {0, -40}));
    time.advance(ScrollView::kWheelEndDelay + 1);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 0);
    EXPECT_TRUE(window->sendScrollWheel({200, 400}, {0, 40}));
    time.advance(ScrollView::kWheelEndDelay + 1);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 40);
}

TEST_F(ScrollViewTest, TheWheelGoesToTheInnermostViewThatScrollsAlongIt) {
    // A horizontal strip of pages inside the vertical list, as a banner in a table.
    auto strip = make<ScrollView>(gfx::Rect{0, 50, 375, 200});
    strip->setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior::never);
    strip->setContentSize({375 * 3, 200});
    strip->setPagingEnabled(true);
    scrollView->addSubview(strip);
    const gfx::Point overStrip{200, 250};

    EXPECT_TRUE(window->sendScrollWheel(overStrip, {0, 40}));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y, 40) << "the strip does not scroll vertically";
    EXPECT_DOUBLE_EQ(strip->contentOffset().y, 0);
    time.advance(ScrollView::kWheelEndDelay + 1);

    // A sideways run over the strip turns its page: past half a page it comes to rest on the next.
    const gfx::Point stillOverStrip{200, 210};
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(window->sendScrollWheel(stillOverStrip, {25, 0}));
        time.advance(1.0 / 10);
    }
    time.advance(ScrollView::kWheelEndDelay + 3);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x, 375);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().x, 0);

    // Nothing under the point scrolls that way, or scrolling is off.
    EXPECT_FALSE(window->sendScrollWheel({200, 20}, {0, 40}));
    scrollView->setScrollEnabled(false);
    EXPECT_FALSE(window->sendScrollWheel({200, 400}, {0, 40}));
}

}  // namespace
}  // namespace ui
