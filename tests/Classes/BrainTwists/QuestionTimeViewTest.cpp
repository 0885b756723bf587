// The question countdown on the manual clock: thirty ticks to the time-out, the catch-up after the
// app was inactive, and what a stopped or delegate-less countdown does.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/BrainTwists/QuestionTimeView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"

namespace {

class TimeOverRecorder : public QuestionTimeViewDelegate {
public:
    void questionTimeOver() override { ++timeOvers; }
    int timeOvers = 0;
};

class QuestionTimeViewTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ui::Application::resetForTesting();
        ui::Application::shared().launch(nullptr);
        posted = foundation::NotificationCenter::defaultCenter().addObserver(
            QuestionTimeView::kTimeOverNotification, [this](const foundation::Notification&) { ++posts; });
    }
    void TearDown() override {
        countdown.reset();
        ScreenTest::TearDown();
    }

    void makeCountdown(bool withDelegate = true) {
        countdown = ui::make<QuestionTimeView>();
        if (withDelegate) {
            countdown->setDelegate(recorder);
        }
    }
    [[nodiscard]] std::string shown() const { return countdown->numberLab()->text(); }

    std::shared_ptr<TimeOverRecorder> recorder = std::make_shared<TimeOverRecorder>();
    std::shared_ptr<QuestionTimeView> countdown;
    foundation::ObserverToken posted;
    int posts = 0;
};

TEST_F(QuestionTimeViewTest, ThirtyTicksEndAtZeroWithOneTimeOut) {
    makeCountdown();
    EXPECT_EQ(shown(), "30");
    std::vector<std::string> labels;
    for (int second = 1; second <= 30; ++second) {
        time.advance(1);
        labels.push_back(shown());
        EXPECT_EQ(recorder->timeOvers, second == 30 ? 1 : 0) << second;
    }
    EXPECT_EQ(labels[0], "29");
    EXPECT_EQ(labels[19], "10");
    EXPECT_EQ(labels[20], "09");
    EXPECT_EQ(labels[29], "00");
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(countdown->timer, nullptr);
    time.advance(5);
    EXPECT_EQ(recorder->timeOvers, 1);
}

TEST_F(QuestionTimeViewTest, ReturningCatchesUpOnTheTimeAway) {
    struct Case {
        double away;
        const char* shown;  // once active again: the seconds left, less the tick fired at once
        int timeOvers;
    };
    const Case cases[] = {
        {8, "11", 0},  {8.9, "11", 0},  // whole seconds only
        {19, "00", 1},                  // one second left, taken by the tick fired at once
        {20, "00", 1}, {45, "00", 1},
    };
    for (const auto& c : cases) {
        recorder->timeOvers = 0;
        posts = 0;
        makeCountdown();
        time.advance(10);
        ASSERT_EQ(shown(), "20");
        auto& app = ui::Application::shared();
        app.resignActive();
        // The clock jumps as it does for a suspended app: no tick runs while away.
        time.clock().advanceBy(c.away);
        app.becomeActive();
        EXPECT_EQ(shown(), c.shown) << c.away;
        EXPECT_EQ(recorder->timeOvers, c.timeOvers) << c.away;
        EXPECT_EQ(posts, c.timeOvers) << c.away;
        EXPECT_EQ(countdown->timer == nullptr, c.timeOvers == 1) << c.away;
        countdown.reset();
        time.advance(1);
    }
}

TEST_F(QuestionTimeViewTest, AResignWithoutSuspensionCountsTheTimeTwice) {
    // A system overlay over the running app: the countdown keeps ticking, and the same seconds are
    // taken again on return.
    makeCountdown();
    time.advance(10);
    auto& app = ui::Application::shared();
    app.resignActive();
    time.advance(5);
    ASSERT_EQ(shown(), "15");
    app.becomeActive();
    EXPECT_EQ(countdown->secondNumber, 9);
    EXPECT_EQ(shown(), "09");
}

TEST_F(QuestionTimeViewTest, WithoutADelegateTheCountdownEndsSilently) {
    makeCountdown(false);
    time.advance(30);
    EXPECT_EQ(shown(), "00");
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(countdown->timer, nullptr);
}

TEST_F(QuestionTimeViewTest, BecomingActiveWithoutAResignOrAfterTheStopChangesNothing) {
    makeCountdown();
    time.advance(10);
    foundation::NotificationCenter::defaultCenter().post(
        foundation::UIApplicationDidBecomeActiveNotification);
    EXPECT_EQ(shown(), "20");
    EXPECT_EQ(countdown->secondNumber, 20);

    // An answer stopped the countdown at 20: a long absence afterwards raises no time-out.
    countdown->timer->invalidate();
    countdown->timer.reset();
    auto& app = ui::Application::shared();
    app.resignActive();
    time.clock().advanceBy(60);
    app.becomeActive();
    EXPECT_EQ(countdown->secondNumber, 20);
    EXPECT_EQ(shown(), "20");
    EXPECT_EQ(recorder->timeOvers, 0);
    EXPECT_EQ(posts, 0);
}

TEST_F(QuestionTimeViewTest, APausedCountdownStillCatchesUpAndRestartStartsAgain) {
    makeCountdown();
    time.advance(5);
    countdown->timer->setFireDate(foundation::Timer::kDistantFuture);
    time.advance(10);
    EXPECT_EQ(shown(), "25");
    auto& app = ui::Application::shared();
    app.resignActive();
    time.clock().advanceBy(30);
    app.becomeActive();
    EXPECT_EQ(recorder->timeOvers, 1);
    EXPECT_EQ(countdown->timer, nullptr);

    countdown->restart();
    EXPECT_EQ(shown(), "30");
    time.advance(1);
    EXPECT_EQ(shown(), "29");
}

}  // namespace
