#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/foundation/SourceOrigin.h"

namespace foundation {

class RunLoop;

namespace detail {
// A run loop's entries, shared with its handles (see RunLoop.cpp).
struct RunLoopEntries;
}  // namespace detail

// Owns one entry posted to a run loop: destroying or reassigning the handle cancels the entry if it
// has not run yet, so an object that keeps the handle as a member never gets called after it died.
// detach() gives the entry up to the loop for work that captures nothing that can die (values,
// shared ownership). Move-only. The handle is not itself thread-safe, but the entry may be posted
// on one thread and cancelled through its handle on another. A cancel does not wait for an entry
// that is already running on the main thread: an owner that dies on another thread must not let
// its tasks touch it (the guarantee above holds for owners that die on the main thread).
//
// The handle refers to the loop's entries weakly, so it may outlive the loop (an object kept past
// its environment): once the loop is gone, cancelling finds nothing and does nothing.
class [[nodiscard]] TaskHandle {
public:
    TaskHandle() = default;
    ~TaskHandle();
    TaskHandle(TaskHandle&& other) noexcept;
    TaskHandle& operator=(TaskHandle&& other) noexcept;
    TaskHandle(const TaskHandle&) = delete;
    TaskHandle& operator=(const TaskHandle&) = delete;

    // Removes the entry unless it already ran or is running; the handle is empty afterwards.
    void cancel();
    // Lets the entry run whatever happens to the handle; the handle is empty afterwards.
    void detach();
    // True while the entry waits to run.
    [[nodiscard]] bool isPending() const;
    // True when the handle refers to an entry (pending or not).
    explicit operator bool() const { return id_ != 0; }

private:
    friend class RunLoop;
    TaskHandle(std::weak_ptr<detail::RunLoopEntries> entries, std::uint64_t id)
        : entries_(std::move(entries)), id_(id) {}

    std::weak_ptr<detail::RunLoopEntries> entries_;
    // Zero when empty; a loop's ids start at one.
    std::uint64_t id_ = 0;
};

// The main thread's run loop: main-queue tasks, timers, display links and dispatch-after.
//
// Every piece of scheduled work is an entry with a deadline on the current Clock and a sequence
// number; entries run in deadline order, and entries with equal deadlines run in the order they
// were scheduled. A task posted for "now" is an entry whose deadline is the clock's present, so a
// dispatch-after that fell due earlier still runs first. Tasks run with no lock held and may post,
// cancel or nest a runUntil().
//
// Driving it:
// - run() is the app's loop: it sleeps until the next deadline on the system clock or a new post.
// - advance(d) is for tests on a ManualClock: it moves the clock forward by d, stopping at each
//   due deadline in order, setting the clock to it and running that entry, so a 1 s repeating
//   timer fires exactly twice in advance(2.5).
// - runUntil(predicate, timeout) drains due work and waits (real time) for work that other
//   threads post, e.g. network completions, until the predicate holds; it is a test watchdog too.
//
// Posting returns a TaskHandle: the entry belongs to whoever keeps the handle and is cancelled with
// it, unless detached. Cancelling removes the entry at once, so pendingCount() and hasDueWork() only
// ever count work that will still run (tests use them to tell when the app has gone idle). Each
// entry remembers where it was posted (a pointer to static data), so a test that ends with work
// still scheduled can say whose it is.
//
// post(), postAt(), postAfter(), cancelling a handle and the queries may be called from any thread;
// the rest only on the main thread.
class RunLoop {
public:
    using Task = std::function<void()>;
    using EntryId = std::uint64_t;

    // The current environment's run loop; it runs on the thread that made the environment.
    static RunLoop& main();
    static bool isMainThread();
    // Makes the calling thread the main thread (hosts that create the loop elsewhere).
    void bindToCurrentThread();

    using Origin = SourceOrigin;

    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;
    ~RunLoop();

    // Runs the task on the next turn of the loop.
    TaskHandle post(Task task, Origin origin = Origin::current());
    // Runs the task once the clock reaches the deadline (seconds since 1970).
    TaskHandle postAt(double deadline, Task task, Origin origin = Origin::current());
    TaskHandle postAfter(double delaySeconds, Task task, Origin origin = Origin::current());

    // Runs every entry due now, including those they schedule for now. Returns how many ran.
    std::size_t runPending();
    // Moves the installed ManualClock forward; aborts when the clock is not manual.
    void advance(double seconds);
    // Runs until the predicate holds (true) or the timeout in real seconds passes (false).
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds = 10.0);
    // The app's loop: runs until stop() is called.
    void run();
    void stop();

    // Deadline of the earliest entry, if any.
    [[nodiscard]] bool nextDeadline(double& deadline) const;
    // Entries that will still run, due or not.
    [[nodiscard]] std::size_t pendingCount() const;
    // True when an entry is due at the clock's present.
    [[nodiscard]] bool hasDueWork() const;

    struct PendingEntry {
        double deadline = 0;
        Origin origin;
    };
    // The entries that will still run, earliest first, with where each was posted.
    [[nodiscard]] std::vector<PendingEntry> pendingEntries() const;

private:
    friend class Environment;

    RunLoop();
    // Drops every entry without running it: the environment is going away.
    void discardPending();

    // Held by the handles too, so a handle that outlives the loop cancels into a live object.
    std::shared_ptr<detail::RunLoopEntries> entries_;
};

// The tasks one object posted, owned together: destroying the scope (a member of that object) or
// calling cancelAll() cancels every one that has not run, so closures posted through it may capture
// `this`. Not thread-safe: the owner serialises its calls (on main, or under its own lock).
class TaskScope {
public:
    explicit TaskScope(RunLoop& loop = RunLoop::main()) : loop_(&loop) {}
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

    void post(RunLoop::Task task, RunLoop::Origin origin = RunLoop::Origin::current());
    void postAfter(double delaySeconds,
                   RunLoop::Task task,
                   RunLoop::Origin origin = RunLoop::Origin::current());
    void cancelAll() { handles_.clear(); }
    [[nodiscard]] std::size_t pendingCount() const;

private:
    // Forgets the handles of tasks that already ran, so a long-lived owner does not collect them.
    void keep(TaskHandle handle);

    RunLoop* loop_;
    std::vector<TaskHandle> handles_;
};

}  // namespace foundation
