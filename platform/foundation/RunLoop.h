#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace foundation {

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
// post(), postAt() and cancel() may be called from any thread; the rest only on the main thread.
class RunLoop {
public:
    using Task = std::function<void()>;
    using EntryId = std::uint64_t;

    // The current environment's run loop; it runs on the thread that made the environment.
    static RunLoop& main();
    static bool isMainThread();
    // Makes the calling thread the main thread (hosts that create the loop elsewhere).
    void bindToCurrentThread();

    // Runs the task on the next turn of the loop.
    EntryId post(Task task);
    // Runs the task once the clock reaches the deadline (seconds since 1970).
    EntryId postAt(double deadline, Task task);
    EntryId postAfter(double delaySeconds, Task task);
    // Removes an entry that has not run yet. Harmless for unknown or finished ids.
    void cancel(EntryId id);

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
    [[nodiscard]] std::size_t pendingCount() const;

private:
    friend class Environment;
    struct Entry {
        double deadline;
        std::uint64_t sequence;
        EntryId id;
        Task task;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
        }
    };

    RunLoop();
    // Drops every entry without running it: the environment is going away.
    void discardPending();
    // Pops the earliest entry whose deadline is at or before `limit`.
    bool popDue(double limit, Entry& out);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Entry, std::vector<Entry>, Later> entries_;
    std::vector<EntryId> cancelled_;
    std::uint64_t nextSequence_ = 0;
    EntryId nextId_ = 1;
    bool stopRequested_ = false;
    std::thread::id mainThread_;
};

}  // namespace foundation
