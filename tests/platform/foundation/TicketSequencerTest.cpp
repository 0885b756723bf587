/*
 * Checks that a TicketSequencer runs its units one at a time in the order they were handed in,
 * whether they were posted to its worker or run by runSync on the calling thread. Units write to
 * plain, unlocked state, so a broken order or hand-over shows up in the Journal. Many tests end
 * with an empty runSync as a barrier: once it returns, the units handed in before it have finished
 * and their results may be read.
 */
#include "platform/foundation/TicketSequencer.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using foundation::TicketSequencer;

namespace {

// State only units touch: the sequencer's order and hand-over are all that guard it.
struct Journal {
    std::vector<int> entries;
    // Counts the callers inside record. It is atomic so that an overlap can still be detected when
    // the sequencer fails to prevent it.
    std::atomic<int> inside{0};
    bool overlapped = false;

    void record(int value) {
        // fetch_add returns the count before the addition, so anything but zero means another unit
        // is still in here.
        if (inside.fetch_add(1) != 0) {
            overlapped = true;
        }
        entries.push_back(value);
        inside.fetch_sub(1);
    }
};

// Waits for work on other threads; a sequencer that lost a unit fails the test instead of hanging.
bool waitFor(const std::atomic<bool>& flag) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!flag.load()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

TEST(TicketSequencer, PostedAndBlockingUnitsRunInHandInOrder) {
    TicketSequencer sequencer("test.order");
    Journal journal;
    std::vector<int> expected;
    for (int i = 0; i < 300; ++i) {
        expected.push_back(i);
        // Every seventh value, starting at 3, takes the blocking path, so both kinds of unit
        // alternate in one sequence.
        if (i % 7 == 3) {
            // Runs on this thread, after every unit posted before it.
            std::size_t seenBefore = 0;
            EXPECT_TRUE(sequencer.runSync([&] {
                seenBefore = journal.entries.size();
                journal.record(i);
            }));
            // Values 0 to i-1 came before, so the unit at i = 3 must find exactly 3 entries.
            EXPECT_EQ(seenBefore, static_cast<std::size_t>(i));
        } else {
            sequencer.post([&journal, i] { journal.record(i); });
        }
    }
    EXPECT_TRUE(sequencer.runSync([] {}));
    EXPECT_EQ(journal.entries, expected);
    EXPECT_FALSE(journal.overlapped);
}

TEST(TicketSequencer, BlockingUnitsRunOnTheCallersThread) {
    TicketSequencer sequencer("test.caller");
    std::thread::id ranOn;
    std::thread::id postedRanOn;
    sequencer.post([&] { postedRanOn = std::this_thread::get_id(); });
    EXPECT_TRUE(sequencer.runSync([&] { ranOn = std::this_thread::get_id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_NE(postedRanOn, std::this_thread::get_id());
}

TEST(TicketSequencer, BlockingCallsFromManyThreadsRunOneAtATime) {
    TicketSequencer sequencer("test.many");
    Journal journal;
    constexpr int kThreads = 8;
    constexpr int kCalls = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int n = 0; n < kCalls; ++n) {
                // Encodes the thread in the value, so dividing by kCalls gives it back: thread 3,
                // call 5 is 605, and 605 / 200 is 3.
                const int value = t * kCalls + n;
                if (n % 2 == 0) {
                    EXPECT_TRUE(sequencer.runSync([&] { journal.record(value); }));
                } else {
                    sequencer.post([&journal, value] { journal.record(value); });
                }
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // The threads are joined, so all their units have been handed in and this barrier comes behind
    // them.
    EXPECT_TRUE(sequencer.runSync([] {}));
    ASSERT_EQ(journal.entries.size(), static_cast<std::size_t>(kThreads * kCalls));
    EXPECT_FALSE(journal.overlapped);
    // Each thread's units ran in the order that thread handed them in.
    std::vector<int> last(kThreads, -1);
    for (int value : journal.entries) {
        // Units of different threads may interleave freely; only the values of one thread have to
        // rise. Starting at -1 lets value 0 pass.
        EXPECT_GT(value, last[value / kCalls]);
        last[value / kCalls] = value;
    }
}

TEST(TicketSequencer, ABlockingCallInsideItsOwnUnitIsRefused) {
    TicketSequencer sequencer("test.reentry");
    TicketSequencer other("test.other");
    struct Case {
        const char* name;
        bool posted;
    };
    const Case cases[] = {{"inside a blocking unit", false}, {"inside a posted unit", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool nestedAccepted = true;
        bool nestedRan = false;
        bool otherAccepted = false;
        auto unit = [&] {
            EXPECT_TRUE(sequencer.isCurrent());
            // Waiting here for a turn would mean waiting for the unit that is asking, so the call
            // has to return false without running its argument.
            nestedAccepted = sequencer.runSync([&] { nestedRan = true; });
            // Another sequencer's blocking call is fine, and this one stays current inside it.
            otherAccepted = other.runSync([&] { EXPECT_TRUE(sequencer.isCurrent()); });
        };
        if (c.posted) {
            sequencer.post(unit);
            // The posted unit refers to locals of this loop pass, so the pass must not end before
            // it has run.
            EXPECT_TRUE(sequencer.runSync([] {}));
        } else {
            EXPECT_TRUE(sequencer.runSync(unit));
        }
        EXPECT_FALSE(nestedAccepted);
        EXPECT_FALSE(nestedRan);
        EXPECT_TRUE(otherAccepted);
        EXPECT_FALSE(sequencer.isCurrent());
    }
}

TEST(TicketSequencer, PostedUnitsStillRunAfterTheSequencerIsGone) {
    auto journal = std::make_shared<Journal>();
    std::atomic<bool> release{false};
    auto sequencer = std::make_unique<TicketSequencer>("test.lifetime");
    // Holds up the worker, so the units posted below are still queued when the sequencer is
    // destroyed.
    sequencer->post([&release] { EXPECT_TRUE(waitFor(release)); });
    for (int i = 0; i < 10; ++i) {
        sequencer->post([journal, i] { journal->record(i); });
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    sequencer->post([done] { done->store(true); });
    // Must return while the first unit is still waiting, because release is set only afterwards.
    sequencer.reset();
    release.store(true);
    // The flag is set by the last unit, so seeing it means the ten entries are complete and
    // visible to this thread.
    ASSERT_TRUE(waitFor(*done));
    EXPECT_EQ(journal->entries, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}
