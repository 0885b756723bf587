#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace foundation {

namespace detail {

// The entries of one run loop. The loop owns this; its handles refer to it weakly and lock it only
// to cancel or ask about their entry, so a handle whose loop is gone finds nothing to lock.
struct RunLoopEntries {
    // Deadline first, then scheduling order.
    using Key = std::pair<double, std::uint64_t>;
    struct Entry {
        double deadline = 0;
        RunLoop::EntryId id = 0;
        RunLoop::Task task;
        RunLoop::Origin origin;
    };

    // Pops the earliest entry whose deadline is at or before `limit`.
    bool popDue(double limit, Entry& out) {
        std::lock_guard lock(mutex);
        if (entries.empty() || entries.begin()->first.first > limit) {
            return false;
        }
        auto first = entries.begin();
        // The caller has let go of the previous task: destroying its captures here, under the
        // lock, would deadlock on a capture that cancels an entry of this loop.
        out = std::move(first->second);
        keys.erase(out.id);
        entries.erase(first);
        return true;
    }

    // Removes an entry that has not run yet. Harmless for unknown or finished ids.
    void cancel(RunLoop::EntryId id) {
        RunLoop::Task dropped;
        {
            std::lock_guard lock(mutex);
            auto key = keys.find(id);
            if (key == keys.end()) {
                return;
            }
            auto entry = entries.find(key->second);
            dropped = std::move(entry->second.task);
            entries.erase(entry);
            keys.erase(key);
        }
        // The task's captures (which may hold other handles) are destroyed outside the lock.
    }

    bool isPending(RunLoop::EntryId id) const {
        std::lock_guard lock(mutex);
        return keys.count(id) != 0;
    }

    void discard() {
        std::map<Key, Entry> dropped;
        {
            std::lock_guard lock(mutex);
            std::swap(dropped, entries);
            keys.clear();
            stopRequested = false;
        }
        // The dropped tasks' captures are destroyed here, outside the lock.
    }

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::map<Key, Entry> entries;
    std::unordered_map<RunLoop::EntryId, Key> keys;
    std::uint64_t nextSequence = 0;
    RunLoop::EntryId nextId = 1;
    bool stopRequested = false;
    std::thread::id mainThread;
};

}  // namespace detail

RunLoop::RunLoop() : entries_(std::make_shared<detail::RunLoopEntries>()) {
    entries_->mainThread = std::this_thread::get_id();
}

RunLoop::~RunLoop() {
    // Captures die here, on the loop's thread, even if a handle on another thread briefly keeps the
    // entries object alive.
    entries_->discard();
}

RunLoop& RunLoop::main() {
    return Environment::current().runLoop();
}

bool RunLoop::isMainThread() {
    auto& loop = main();
    std::lock_guard lock(loop.entries_->mutex);
    return loop.entries_->mainThread == std::this_thread::get_id();
}

void RunLoop::bindToCurrentThread() {
    std::lock_guard lock(entries_->mutex);
    entries_->mainThread = std::this_thread::get_id();
}

TaskHandle::~TaskHandle() {
    cancel();
}

TaskHandle::TaskHandle(TaskHandle&& other) noexcept
    : entries_(std::move(other.entries_)), id_(std::exchange(other.id_, 0)) {}

TaskHandle& TaskHandle::operator=(TaskHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        entries_ = std::move(other.entries_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void TaskHandle::cancel() {
    const auto id = std::exchange(id_, 0);
    auto weak = std::move(entries_);
    if (id == 0) {
        return;
    }
    if (auto entries = weak.lock()) {
        entries->cancel(id);
    }
}

void TaskHandle::detach() {
    entries_.reset();
    id_ = 0;
}

bool TaskHandle::isPending() const {
    if (id_ == 0) {
        return false;
    }
    auto entries = entries_.lock();
    return entries && entries->isPending(id_);
}

TaskHandle RunLoop::post(Task task, Origin origin) {
    return postAt(nowSeconds(), std::move(task), origin);
}

TaskHandle RunLoop::postAfter(double delaySeconds, Task task, Origin origin) {
    return postAt(nowSeconds() + std::max(0.0, delaySeconds), std::move(task), origin);
}

TaskHandle RunLoop::postAt(double deadline, Task task, Origin origin) {
    auto& state = *entries_;
    EntryId id;
    {
        std::lock_guard lock(state.mutex);
        id = state.nextId++;
        const detail::RunLoopEntries::Key key{deadline, state.nextSequence++};
        state.entries.emplace(key, detail::RunLoopEntries::Entry{deadline, id, std::move(task), origin});
        state.keys.emplace(id, key);
    }
    state.wake.notify_all();
    return TaskHandle(entries_, id);
}

std::size_t RunLoop::runPending() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::size_t count = 0;
    detail::RunLoopEntries::Entry entry;
    while (entries_->popDue(nowSeconds(), entry)) {
        entry.task();
        // Its captures go here, with no lock held: they may hold handles into this loop.
        entry.task = nullptr;
        ++count;
    }
    return count;
}

void RunLoop::advance(double seconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto manual = currentManualClock();
    if (!manual) {
        std::fprintf(stderr, "RunLoop::advance needs a ManualClock\n");
        std::abort();
    }
    const double target = manual->now() + std::max(0.0, seconds);
    detail::RunLoopEntries::Entry entry;
    while (entries_->popDue(target, entry)) {
        if (entry.deadline > manual->now()) {
            manual->setNow(entry.deadline);
        }
        entry.task();
        entry.task = nullptr;
    }
    manual->setNow(std::max(manual->now(), target));
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
        runPending();
        if (predicate()) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            return false;
        }
        std::unique_lock lock(entries_->mutex);
        entries_->wake.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void RunLoop::run() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& state = *entries_;
    {
        std::lock_guard lock(state.mutex);
        state.stopRequested = false;
    }
    for (;;) {
        runPending();
        std::unique_lock lock(state.mutex);
        if (state.stopRequested) {
            state.stopRequested = false;
            return;
        }
        auto wait = std::chrono::milliseconds(100);
        if (!state.entries.empty()) {
            const double delta = state.entries.begin()->first.first - nowSeconds();
            if (delta <= 0) {
                continue;
            }
            wait = std::min(wait, std::chrono::milliseconds(static_cast<long>(delta * 1000.0) + 1));
        }
        state.wake.wait_for(lock, wait);
    }
}

void RunLoop::stop() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(entries_->mutex);
        entries_->stopRequested = true;
    }
    entries_->wake.notify_all();
}

bool RunLoop::nextDeadline(double& deadline) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(entries_->mutex);
    if (entries_->entries.empty()) {
        return false;
    }
    deadline = entries_->entries.begin()->first.first;
    return true;
}

std::size_t RunLoop::pendingCount() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(entries_->mutex);
    return entries_->entries.size();
}

bool RunLoop::hasDueWork() const {
    const double now = nowSeconds();
    std::lock_guard lock(entries_->mutex);
    return !entries_->entries.empty() && entries_->entries.begin()->first.first <= now;
}

std::vector<RunLoop::PendingEntry> RunLoop::pendingEntries() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(entries_->mutex);
    std::vector<PendingEntry> pending;
    pending.reserve(entries_->entries.size());
    for (const auto& [key, entry] : entries_->entries) {
        pending.push_back({entry.deadline, entry.origin});
    }
    return pending;
}

void RunLoop::discardPending() {
    entries_->discard();
}

void TaskScope::post(RunLoop::Task task, RunLoop::Origin origin) {
    keep(loop_->post(std::move(task), origin));
}

void TaskScope::postAfter(double delaySeconds, RunLoop::Task task, RunLoop::Origin origin) {
    keep(loop_->postAfter(delaySeconds, std::move(task), origin));
}

std::size_t TaskScope::pendingCount() const {
    return static_cast<std::size_t>(
        std::count_if(handles_.begin(), handles_.end(), [](const TaskHandle& h) { return h.isPending(); }));
}

void TaskScope::keep(TaskHandle handle) {
    std::erase_if(handles_, [](const TaskHandle& h) { return !h.isPending(); });
    handles_.push_back(std::move(handle));
}

}  // namespace foundation
