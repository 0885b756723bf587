/*
 * Checks which callers a SequenceChecker accepts: the thread, serial queue or sequencer that first
 * asked it, or the main thread when it was made for that. Asking is not a plain query, because the
 * first call on an unbound checker also binds it, so the order of calls in each test matters. The
 * two helpers ask from a fresh thread and from a queue and bring the answer back to the test. The
 * death tests go through the macros in Confined and match the abort message; they are compiled
 * only when NDEBUG is not defined.
 */
#include "platform/foundation/SequenceChecker.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/TicketSequencer.h"

using foundation::DispatchQueue;
using foundation::SequenceChecker;
using foundation::TicketSequencer;

namespace {

// A class that names its sequence the way the app's classes do.
class Confined {
public:
    void touch() const { ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(checker_); }
    void handOver() { ZENTROVA_DETACH_FROM_SEQUENCE(checker_); }

private:
    // The attribute lets the member take no storage of its own if its type is empty.
    [[no_unique_address]] SequenceChecker checker_;
};

// Binds the checker to the short-lived thread if nothing has bound it yet. The join comes before
// the return, so the write to the captured local is finished when it is read.
bool validOnOtherThread(const SequenceChecker& checker) {
    bool valid = false;
    std::thread([&] { valid = checker.calledOnValidSequence(); }).join();
    return valid;
}

// Relies on sync returning only after the block has run, since the block writes to a local of this
// function.
bool validOnQueue(DispatchQueue& queue, const SequenceChecker& checker) {
    bool valid = false;
    queue.sync([&] { valid = checker.calledOnValidSequence(); });
    return valid;
}

class SequenceCheckerDeathTest : public ::testing::Test {
protected:
    void SetUp() override {
        (void)foundation::RunLoop::main();
        // The threadsafe style starts the test binary anew for the child, which runs the test from
        // its beginning, so statements before EXPECT_DEATH run in the child as well.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

}  // namespace

TEST(SequenceChecker, BindsToTheFirstCallersThread) {
    SequenceChecker checker;
    EXPECT_TRUE(checker.calledOnValidSequence());  // the main thread binds it
    EXPECT_TRUE(checker.calledOnValidSequence());
    EXPECT_FALSE(validOnOtherThread(checker));

    SequenceChecker boundElsewhere;
    std::thread([&] {
        EXPECT_TRUE(boundElsewhere.calledOnValidSequence());
        // Asked while the binding thread lives: a finished thread's id may be handed out again.
        EXPECT_FALSE(validOnOtherThread(boundElsewhere));
    }).join();
    EXPECT_FALSE(boundElsewhere.calledOnValidSequence());
}

TEST(SequenceChecker, MadeForTheMainThreadRefusesTheFirstCallerElsewhere) {
    const SequenceChecker checker = SequenceChecker::forMainThread();
    // The other thread asks first on purpose: an unbound checker would bind to it and answer true.
    EXPECT_FALSE(validOnOtherThread(checker));
    EXPECT_TRUE(checker.calledOnValidSequence());
}

TEST(SequenceChecker, DetachLetsTheNextCallerBindIt) {
    SequenceChecker checker;
    EXPECT_TRUE(checker.calledOnValidSequence());
    checker.detach();
    // True here means the helper thread took the binding, which is why the main thread, the
    // earlier owner, is refused next.
    EXPECT_TRUE(validOnOtherThread(checker));
    EXPECT_FALSE(checker.calledOnValidSequence());
}

TEST(SequenceChecker, ACopyStartsDetachedAndAssignmentKeepsTheBinding) {
    SequenceChecker original;
    EXPECT_TRUE(original.calledOnValidSequence());
    const SequenceChecker copy(original);
    // Had the copy taken over the main thread's binding, this call from another thread would be
    // refused.
    EXPECT_TRUE(validOnOtherThread(copy));

    SequenceChecker assigned;
    std::thread([&] { EXPECT_TRUE(assigned.calledOnValidSequence()); }).join();
    // The source is bound to the main thread and the target to another one. If assignment carried
    // the binding across, the check below would succeed.
    assigned = original;
    EXPECT_FALSE(assigned.calledOnValidSequence());
}

TEST(SequenceChecker, ASerialQueueIsOneSequence) {
    auto queue = DispatchQueue::makeSerial("test.sequence");
    SequenceChecker checker;
    EXPECT_TRUE(validOnQueue(*queue, checker));
    EXPECT_TRUE(validOnQueue(*queue, checker));
    EXPECT_FALSE(checker.calledOnValidSequence());
    // The temporary queue lives until the end of the full expression, so it outlasts the sync call
    // made on it.
    EXPECT_FALSE(validOnQueue(*DispatchQueue::makeSerial("test.other"), checker));
}

TEST(SequenceChecker, ASequencersUnitsAreOneSequenceOnEveryThread) {
    TicketSequencer sequencer("test.sequencer");
    SequenceChecker checker;
    // Bound by a unit run inline on the main thread, checked by a unit on the sequencer's worker.
    EXPECT_TRUE(sequencer.runSync([&] { EXPECT_TRUE(checker.calledOnValidSequence()); }));
    bool validOnWorker = false;
    sequencer.post([&] { validOnWorker = checker.calledOnValidSequence(); });
    // An empty blocking unit serves as a barrier: it runs after the posted unit, so validOnWorker
    // is written before it is read.
    EXPECT_TRUE(sequencer.runSync([] {}));
    EXPECT_TRUE(validOnWorker);
    // The main thread bound the checker, but from inside a unit. Outside one it is refused, so the
    // binding belongs to the sequencer and not to the thread.
    EXPECT_FALSE(checker.calledOnValidSequence());
    bool validOffSequence = true;
    std::thread([&] { validOffSequence = checker.calledOnValidSequence(); }).join();
    EXPECT_FALSE(validOffSequence);
}

TEST(SequenceChecker, AMainThreadObjectMayBeUsedFromAUnitRunInlineOnMain) {
    TicketSequencer sequencer("test.inline");
    const SequenceChecker checker = SequenceChecker::forMainThread();
    bool valid = false;
    // The reverse of the test above: the checker is bound to the main thread, and being inside a
    // unit must not hide that the unit runs there.
    EXPECT_TRUE(sequencer.runSync([&] { valid = checker.calledOnValidSequence(); }));
    EXPECT_TRUE(valid);
}

#ifndef NDEBUG

TEST_F(SequenceCheckerDeathTest, AbortsNamingTheFunctionOnTheWrongThread) {
    EXPECT_DEATH(
        {
            Confined confined;
            confined.touch();
            std::thread([&] { confined.touch(); }).join();
        },
        "Confined::touch.*called on the wrong sequence: bound to the main thread, called on thread");
}

// The first touch happens inside the queue's block, so the message has to give the queue's label
// as the owner, even though the temporary handle to the queue is gone by the second touch.
TEST_F(SequenceCheckerDeathTest, AbortsNamingTheQueueItWasBoundTo) {
    EXPECT_DEATH(
        {
            Confined confined;
            DispatchQueue::makeSerial("test.owner")->sync([&] { confined.touch(); });
            confined.touch();
        },
        "bound to test.owner, called on thread .* \\(main\\)");
}

TEST_F(SequenceCheckerDeathTest, HandedOverObjectsAreCheckedOnTheirNewThread) {
    Confined confined;
    confined.touch();
    confined.handOver();
    // Binds the detached checker to the new thread without aborting; the main thread's next touch
    // is then the one that dies.
    std::thread([&] { confined.touch(); }).join();
    EXPECT_DEATH(confined.touch(), "Confined::touch");
}

TEST_F(SequenceCheckerDeathTest, MainThreadAssertNamesTheThread) {
    EXPECT_DEATH(std::thread([] { ZENTROVA_ASSERT_MAIN_THREAD(); }).join(),
                 "must run on the main thread, called on thread");
}

#endif
