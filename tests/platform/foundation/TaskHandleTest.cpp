#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/WeakFactory.h"
#include "tests/support/TestEnvironment.h"

using foundation::RunLoop;
using foundation::TaskHandle;

namespace {

class TaskHandleTest : public ::testing::Test {
protected:
    testsupport::ManualClockScope time;
    RunLoop& loop = RunLoop::main();
    std::vector<int> ran;
};

TEST_F(TaskHandleTest, DestroyingOrReplacingTheHandleCancelsAndDetachingKeepsTheTask) {
    {
        TaskHandle dropped = loop.postAfter(1.0, [&] { ran.push_back(1); });
        EXPECT_TRUE(dropped.isPending());
    }
    TaskHandle replaced = loop.postAfter(1.0, [&] { ran.push_back(2); });
    replaced = loop.postAfter(1.0, [&] { ran.push_back(3); });
    TaskHandle moved = std::move(replaced);
    {
        TaskHandle detached = loop.postAfter(1.0, [&] { ran.push_back(4); });
        detached.detach();
        EXPECT_FALSE(detached);
    }
    // Cancelled entries leave the loop at once: only the moved and the detached one are left.
    EXPECT_EQ(loop.pendingCount(), 2u);
    time.advance(1.0);
    EXPECT_EQ(ran, (std::vector<int>{3, 4}));
    EXPECT_FALSE(moved.isPending());
    moved.cancel();  // harmless once the task ran
}

TEST_F(TaskHandleTest, AScopeCancelsWhatItOwnsWhenItGoes) {
    auto scope = std::make_unique<foundation::TaskScope>();
    scope->post([&] { ran.push_back(1); });
    scope->postAfter(2.0, [&] { ran.push_back(2); });
    time.advance(1.0);
    EXPECT_EQ(scope->pendingCount(), 1u);
    scope.reset();
    time.advance(5.0);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    EXPECT_EQ(loop.pendingCount(), 0u);
}

class Owner {
public:
    explicit Owner(std::vector<int>& log) : log_(log) {}
    void later(int value) {
        loop().postAfter(1.0, weakFactory_.bind([this, value] { log_.push_back(value); })).detach();
    }
    [[nodiscard]] foundation::WeakPtr<Owner> weak() { return weakFactory_.getWeakPtr(); }
    void forgetPending() { weakFactory_.invalidateWeakPtrs(); }

private:
    static RunLoop& loop() { return RunLoop::main(); }
    std::vector<int>& log_;
    foundation::WeakFactory<Owner> weakFactory_{this};
};

TEST_F(TaskHandleTest, WeakBoundClosuresDoNothingOnceTheOwnerIsGone) {
    auto owner = std::make_unique<Owner>(ran);
    owner->later(1);
    time.advance(1.0);
    owner->later(2);
    const auto weak = owner->weak();
    EXPECT_TRUE(weak);
    owner.reset();
    EXPECT_FALSE(weak);
    EXPECT_EQ(weak.get(), nullptr);
    time.advance(1.0);

    // Invalidating cuts the pointers handed out so far, not later ones.
    Owner kept(ran);
    kept.later(3);
    kept.forgetPending();
    kept.later(4);
    time.advance(1.0);
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
}

TEST_F(TaskHandleTest, AFinishedTaskLetsGoOfItsCapturesOutsideTheLoopsLock) {
    // The first task's captures hold a handle into the loop; they are destroyed once the task has
    // run, while the loop goes on to the second, and cancelling from there must not deadlock.
    auto later = RunLoop::main().postAfter(10, [this] { ran.push_back(9); });
    RunLoop::main().post([handle = std::make_shared<TaskHandle>(std::move(later))] {}).detach();
    RunLoop::main().post([this] { ran.push_back(1); }).detach();
    std::atomic<bool> done{false};
    std::thread watchdog([&done] {
        for (int i = 0; i < 500 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!done) {
            std::fprintf(stderr, "the run loop deadlocked destroying a finished task\n");
            std::_Exit(3);
        }
    });
    RunLoop::main().runPending();
    done = true;
    watchdog.join();
    time.advance(10);
    EXPECT_EQ(ran, std::vector<int>{1}) << "the captured handle cancelled its entry";
}

// An object kept past its environment (a static, a leaked manager) still holds handles into the
// environment's loop; once the loop is gone they must do nothing, whichever way they are let go.
TEST(TaskHandleOutlivingItsLoop, DoesNothingOnceTheLoopIsGone) {
    auto ran = std::make_shared<int>(0);
    TaskHandle destroyed;
    TaskHandle cancelled;
    TaskHandle reassigned;
    TaskHandle moved;
    {
        foundation::Environment environment;
        environment.install();
        auto& loop = RunLoop::main();
        destroyed = loop.postAfter(1.0, [ran] { ++*ran; });
        cancelled = loop.post([ran] { ++*ran; });
        reassigned = loop.postAfter(2.0, [ran] { ++*ran; });
        moved = loop.postAfter(3.0, [ran] { ++*ran; });
        EXPECT_TRUE(destroyed.isPending());
    }
    // The loop dropped its entries, and their captures, without running them.
    EXPECT_EQ(ran.use_count(), 1);
    EXPECT_FALSE(destroyed.isPending());
    EXPECT_TRUE(destroyed);
    cancelled.cancel();
    EXPECT_FALSE(cancelled);
    reassigned = std::move(moved);
    EXPECT_FALSE(reassigned.isPending());
    { TaskHandle last = std::move(destroyed); }
    // The case's own loop is untouched by the old handles.
    EXPECT_EQ(RunLoop::main().pendingCount(), 0u);
    EXPECT_EQ(*ran, 0);
}

}  // namespace
