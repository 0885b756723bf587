#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace foundation {

RunLoop::RunLoop() : mainThread_(std::this_thread::get_id()) {}

RunLoop& RunLoop::main() {
    return Environment::current().runLoop();
}

bool RunLoop::isMainThread() {
    auto& loop = main();
    std::lock_guard lock(loop.mutex_);
    return loop.mainThread_ == std::this_thread::get_id();
}

void RunLoop::bindToCurrentThread() {
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
}

TaskHandle::~TaskHandle() {
    cancel();
}

TaskHandle::TaskHandle(TaskHandle&& other) noexcept
    : loop_(std::exchange(other.loop_, nullptr)), id_(std::exchange(other.id_, 0)) {}

TaskHandle& TaskHandle::operator=(TaskHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        loop_ = std::exchange(other.loop_, nullptr);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void TaskHandle::cancel() {
    if (auto* loop = std::exchange(loop_, nullptr)) {
        loop->cancel(std::exchange(id_, 0));
    }
}

void TaskHandle::detach() {
    loop_ = nullptr;
    id_ = 0;
}

bool TaskHandle::isPending() const {
    return loop_ && loop_->isPending(id_);
}

TaskHandle RunLoop::post(Task task) {
    return postAt(nowSeconds(), std::move(task));
}

TaskHandle RunLoop::postAfter(double delaySeconds, Task task) {
    return postAt(nowSeconds() + std::max(0.0, delaySeconds), std::move(task));
}

TaskHandle RunLoop::postAt(double deadline, Task task) {
    EntryId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        const Key key{deadline, nextSequence_++};
        entries_.emplace(key, Entry{deadline, id, std::move(task)});
        keys_.emplace(id, key);
    }
    wake_.notify_all();
    return TaskHandle(this, id);
}

void RunLoop::cancel(EntryId id) {
    Task dropped;
    {
        std::lock_guard lock(mutex_);
        auto key = keys_.find(id);
        if (key == keys_.end()) {
            return;
        }
        auto entry = entries_.find(key->second);
        dropped = std::move(entry->second.task);
        entries_.erase(entry);
        keys_.erase(key);
    }
    // The task's captures (which may hold other handles) are destroyed outside the lock.
}

bool RunLoop::isPending(EntryId id) const {
    std::lock_guard lock(mutex_);
    return keys_.count(id) != 0;
}

bool RunLoop::popDue(double limit, Entry& out) {
    std::lock_guard lock(mutex_);
    if (entries_.empty() || entries_.begin()->first.first > limit) {
        return false;
    }
    auto first = entries_.begin();
    // The caller has let go of the previous task: destroying its captures here, under the lock,
    // would deadlock on a capture that cancels an entry of this loop.
    out = std::move(first->second);
    keys_.erase(out.id);
    entries_.erase(first);
    return true;
}

std::size_t RunLoop::runPending() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::size_t count = 0;
    Entry entry;
    while (popDue(nowSeconds(), entry)) {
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
    Entry entry;
    while (popDue(target, entry)) {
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
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(5));
    }
}

void RunLoop::run() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = false;
    }
    for (;;) {
        runPending();
        std::unique_lock lock(mutex_);
        if (stopRequested_) {
            stopRequested_ = false;
            return;
        }
        auto wait = std::chrono::milliseconds(100);
        if (!entries_.empty()) {
            const double delta = entries_.begin()->first.first - nowSeconds();
            if (delta <= 0) {
                continue;
            }
            wait = std::min(wait, std::chrono::milliseconds(static_cast<long>(delta * 1000.0) + 1));
        }
        wake_.wait_for(lock, wait);
    }
}

void RunLoop::stop() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

bool RunLoop::nextDeadline(double& deadline) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(mutex_);
    if (entries_.empty()) {
        return false;
    }
    deadline = entries_.begin()->first.first;
    return true;
}

std::size_t RunLoop::pendingCount() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::lock_guard lock(mutex_);
    return entries_.size();
}

bool RunLoop::hasDueWork() const {
    const double now = nowSeconds();
    std::lock_guard lock(mutex_);
    return !entries_.empty() && entries_.begin()->first.first <= now;
}

void RunLoop::discardPending() {
    decltype(entries_) dropped;
    {
        std::lock_guard lock(mutex_);
        std::swap(dropped, entries_);
        keys_.clear();
        stopRequested_ = false;
    }
    // The dropped tasks' captures are destroyed here, outside the lock.
}

void TaskScope::post(RunLoop::Task task) {
    keep(loop_->post(std::move(task)));
}

void TaskScope::postAfter(double delaySeconds, RunLoop::Task task) {
    keep(loop_->postAfter(delaySeconds, std::move(task)));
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
