#include "platform/foundation/RunLoop.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Timer.h"
#include "tests/support/TestEnvironment.h"

using foundation::DispatchQueue;
using foundation::Repeats;
using foundation::RunLoop;
using foundation::Timer;

namespace {

class RunLoopTest : public ::testing::Test {
protected:
    testsupport::ManualClockScope time;
    RunLoop& loop = RunLoop::main();
    std::vector<std::string> log;
};

TEST_F(RunLoopTest, EqualDeadlinesRunInSchedulingOrder) {
    loop.postAfter(1.0, [&] { log.push_back("a"); }).detach();
    loop.postAfter(0.5, [&] { log.push_back("early"); }).detach();
    loop.postAfter(1.0, [&] { log.push_back("b"); }).detach();
    loop.post([&] { log.push_back("now"); }).detach();
    time.advance(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"now", "early", "a", "b"}));
}

TEST_F(RunLoopTest, AdvanceSetsTheClockToEachDeadline) {
    std::vector<double> seen;
    const double start = foundation::nowSeconds();
    loop.postAfter(0.25, [&] { seen.push_back(foundation::nowSeconds() - start); }).detach();
    loop.postAfter(2.0, [&] { seen.push_back(foundation::nowSeconds() - start); }).detach();
    time.advance(1.0);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_DOUBLE_EQ(seen[0], 0.25);
    EXPECT_DOUBLE_EQ(foundation::nowSeconds() - start, 1.0);
    time.advance(1.0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen[1], 2.0);
}

TEST_F(RunLoopTest, WorkScheduledByATaskForWithinTheWindowRuns) {
    loop.postAfter(1.0,
                   [&] {
                       log.push_back("first");
                       loop.postAfter(0.5, [&] { log.push_back("chained"); }).detach();
                       loop.post([&] { log.push_back("next turn"); }).detach();
                   })
        .detach();
    time.advance(1.4);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "next turn"}));
    time.advance(0.1);
    EXPECT_EQ(log.back(), "chained");
}

TEST_F(RunLoopTest, CancelledEntriesNeverRun) {
    auto handle = loop.postAfter(1.0, [&] { log.push_back("cancelled"); });
    loop.postAfter(1.0, [&] { log.push_back("kept"); }).detach();
    handle.cancel();
    time.advance(2.0);
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
}

TEST_F(RunLoopTest, RepeatingTimerFiresOncePerIntervalAndSkipsNoFire) {
    int fires = 0;
    auto timer = Timer::scheduled(1.0, Repeats::Yes, [&] { ++fires; });
    time.advance(2.5);
    EXPECT_EQ(fires, 2);
    time.advance(0.5);
    EXPECT_EQ(fires, 3);
}

TEST_F(RunLoopTest, TimerInvalidatedFromItsOwnCallbackStops) {
    int fires = 0;
    std::unique_ptr<Timer> timer;
    timer = Timer::scheduled(1.0, Repeats::Yes, [&] {
        if (++fires == 2) {
            timer->invalidate();
        }
    });
    time.advance(10);
    EXPECT_EQ(fires, 2);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, TimerDestroyedFromItsOwnCallbackIsSafe) {
    int fires = 0;
    std::unique_ptr<Timer> timer;
    timer = Timer::scheduled(1.0, Repeats::Yes, [&] {
        ++fires;
        timer.reset();
    });
    time.advance(5);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(timer, nullptr);
}

TEST_F(RunLoopTest, DestroyingATimerCancelsIt) {
    int fires = 0;
    {
        auto timer = Timer::scheduled(1.0, Repeats::No, [&] { ++fires; });
    }
    time.advance(5);
    EXPECT_EQ(fires, 0);
}

TEST_F(RunLoopTest, FireDateCanPauseResumeAndFireEarly) {
    int fires = 0;
    auto timer = Timer::scheduled(1.0, Repeats::Yes, [&] { ++fires; });
    timer->setFireDate(Timer::kDistantFuture);
    time.advance(5);
    EXPECT_EQ(fires, 0);
    timer->setFireDate(foundation::nowSeconds());
    time.advance(0);
    EXPECT_EQ(fires, 1);
    time.advance(1.0);
    EXPECT_EQ(fires, 2);
    timer->fire();
    EXPECT_EQ(fires, 3);
    EXPECT_TRUE(timer->isValid());
}

TEST_F(RunLoopTest, OneShotTimerBecomesInvalidAfterFiring) {
    int fires = 0;
    auto timer = Timer::scheduled(0.5, Repeats::No, [&] { ++fires; });
    EXPECT_TRUE(timer->isValid());
    time.advance(1.0);
    EXPECT_EQ(fires, 1);
    EXPECT_FALSE(timer->isValid());
    timer->fire();
    EXPECT_EQ(fires, 1);
}

TEST_F(RunLoopTest, DispatchAfterFromABackgroundQueueRunsOnMainAtItsTime) {
    std::atomic<bool> scheduled{false};
    bool ranOnMain = false;
    auto queue = DispatchQueue::makeSerial("test.background");
    queue->async([&] {
        DispatchQueue::main().asyncAfter(2.0, [&] { ranOnMain = RunLoop::isMainThread(); });
        scheduled = true;
    });
    ASSERT_TRUE(loop.runUntil([&] { return scheduled.load(); }, 5.0));
    time.advance(1.9);
    EXPECT_FALSE(ranOnMain);
    time.advance(0.1);
    EXPECT_TRUE(ranOnMain);
}

TEST_F(RunLoopTest, BackgroundAsyncAfterWaitsForTheManualClock) {
    std::atomic<int> ran{0};
    auto queue = DispatchQueue::makeSerial("test.delayed");
    queue->asyncAfter(3.0, [&] { ran = queue->isCurrent() ? 1 : -1; });
    time.advance(2.0);
    queue->sync([] {});
    EXPECT_EQ(ran.load(), 0);
    time.advance(1.0);
    ASSERT_TRUE(loop.runUntil([&] { return ran.load() != 0; }, 5.0));
    EXPECT_EQ(ran.load(), 1);
}

TEST_F(RunLoopTest, ConcurrentQueueRunsTasksSideBySideAndItsDelaysFollowTheClock) {
    auto queue = DispatchQueue::makeConcurrent("test.concurrent");
    EXPECT_EQ(queue->label(), "test.concurrent");
    // The first task waits for the second: on a serial queue it would wait for ever.
    std::atomic<bool> secondRan{false};
    std::atomic<bool> firstSawSecond{false};
    std::atomic<bool> delayedRan{false};
    queue->async([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!secondRan && std::chrono::steady_clock::now() < until) {
            std::this_thread::yield();
        }
        firstSawSecond = secondRan.load();
    });
    queue->async([&] { secondRan = true; });
    queue->asyncAfter(5.0, [&] { delayedRan = queue->isCurrent(); });
    ASSERT_TRUE(loop.runUntil([&] { return firstSawSecond.load(); }, 5.0));
    time.advance(4.9);
    EXPECT_FALSE(delayedRan.load());
    time.advance(0.1);
    EXPECT_TRUE(loop.runUntil([&] { return delayedRan.load(); }, 5.0));
}

TEST_F(RunLoopTest, RunUntilGivesUpAtItsTimeout) {
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
}

TEST(DispatchQueueTest, SerialQueueKeepsOrderAndSyncRunsInlineOnItself) {
    auto queue = DispatchQueue::makeSerial("test.order");
    std::vector<int> order;
    for (int i = 0; i < 100; ++i) {
        queue->async([&order, i] { order.push_back(i); });
    }
    bool nested = false;
    queue->sync([&] { queue->sync([&] { nested = true; }); });
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(order[i], i);
    }
    EXPECT_TRUE(nested);
}

TEST(DispatchQueueTest, GroupNotifiesOnceEveryTaskLeft) {
    testsupport::ManualClockScope time;
    foundation::DispatchGroup group;
    std::atomic<int> done{0};
    bool notified = false;
    for (int i = 0; i < 8; ++i) {
        group.enter();
        DispatchQueue::global().async([&] {
            ++done;
            group.leave();
        });
    }
    group.notify(DispatchQueue::main(), [&] { notified = true; });
    ASSERT_TRUE(group.wait(5.0));
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return notified; }, 5.0));
    EXPECT_EQ(done.load(), 8);
}

TEST(DispatchQueueTest, LastReferenceDroppedOnItsOwnThreadDoesNotDeadlock) {
    auto queue = DispatchQueue::makeSerial("test.self-release");
    std::atomic<bool> finished{false};
    auto* raw = queue.get();
    raw->async([q = std::move(queue), &finished]() mutable {
        q.reset();
        finished = true;
    });
    // The task owns the last reference; the main loop's watchdog wait fails instead of hanging.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return finished.load(); }, 5.0));
}

}  // namespace
