#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/SourceOrigin.h"

namespace foundation {

// Where work runs: the main queue (the main RunLoop), labelled serial queues with a thread each,
// labelled concurrent queues of a few threads, and one global concurrent pool.
//
// Delayed work (asyncAfter) on any queue waits on the main run loop's timeline and is then handed
// to its queue, so a ManualClock drives background delays exactly like main-thread ones. Components
// take the queue they deliver on as a parameter; a test can hand every component the main queue.
// All members are thread-safe.
class DispatchQueue {
public:
    using Task = std::function<void()>;

    virtual ~DispatchQueue() = default;

    static DispatchQueue& main();
    static DispatchQueue& global();
    [[nodiscard]] static std::shared_ptr<DispatchQueue> makeSerial(std::string label);
    // A queue of its own whose tasks may run side by side (kConcurrentThreads at most at once);
    // like a serial queue it goes when its last holder lets go, after finishing what it holds.
    [[nodiscard]] static std::shared_ptr<DispatchQueue> makeConcurrent(std::string label);
    static constexpr std::size_t kConcurrentThreads = 4;
    // The queue whose task is running on this thread, or nullptr on a thread no queue owns.
    [[nodiscard]] static DispatchQueue* current();
    // Tasks queued on or still running in serial queues and the global pool, all together. Main
    // queue work is the main run loop's (RunLoop::pendingCount()).
    [[nodiscard]] static std::size_t outstandingWork();

    virtual void async(Task task) = 0;
    void asyncAfter(double delaySeconds, Task task, SourceOrigin origin = SourceOrigin::current());
    // Runs the task on this queue and waits for it. On the queue's own thread (or main on main)
    // it runs inline instead of deadlocking.
    void sync(const Task& task);
    [[nodiscard]] virtual bool isCurrent() const = 0;
    [[nodiscard]] const std::string& label() const { return label_; }

protected:
    explicit DispatchQueue(std::string label) : label_(std::move(label)) {}

private:
    friend struct QueueFactory;
    std::string label_;
    // Set for queues made by makeSerial and makeConcurrent, so delayed work never outlives its queue.
    std::weak_ptr<DispatchQueue> weakSelf_;
};

namespace detail {
// The environment's own queues: the main queue feeds the current run loop and may be kept past its
// environment; the concurrent pool joins its threads when destroyed.
[[nodiscard]] std::shared_ptr<DispatchQueue> makeMainQueue();
[[nodiscard]] std::unique_ptr<DispatchQueue> makeConcurrentQueue(std::string label, std::size_t threads);
}  // namespace detail

// Tracks a set of tasks; notify() runs a task on a queue once every enter() has been left.
class DispatchGroup {
public:
    void enter();
    void leave();
    void notify(DispatchQueue& queue, DispatchQueue::Task task);
    // Waits (real time) until the group is empty; false on time-out.
    bool wait(double timeoutSeconds);

private:
    std::mutex mutex_;
    std::condition_variable empty_;
    int count_ = 0;
    std::vector<std::pair<DispatchQueue*, DispatchQueue::Task>> waiting_;
};

// Hands the task to the main queue: the usual last step of a background completion.
void dispatchToMain(DispatchQueue::Task task);

// Aborts in debug builds when called off the main thread; view code calls it at its entry points.
void assertMainThread(const char* where);

}  // namespace foundation

#ifdef NDEBUG
#define ZENTROVA_ASSERT_MAIN_THREAD() ((void)0)
#else
#define ZENTROVA_ASSERT_MAIN_THREAD() ::foundation::assertMainThread(__PRETTY_FUNCTION__)
#endif
