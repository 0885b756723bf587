#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/Clock.h"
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

RunLoop::EntryId RunLoop::post(Task task) {
    return postAt(nowSeconds(), std::move(task));
}

RunLoop::EntryId RunLoop::postAfter(double delaySeconds, Task task) {
    return postAt(nowSeconds() + std::max(0.0, delaySeconds), std::move(task));
}

RunLoop::EntryId RunLoop::postAt(double deadline, Task task) {
    EntryId id;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        entries_.push(Entry{deadline, nextSequence_++, id, std::move(task)});
    }
    wake_.notify_all();
    return id;
}

void RunLoop::cancel(EntryId id) {
    std::lock_guard lock(mutex_);
    cancelled_.push_back(id);
}

bool RunLoop::popDue(double limit, Entry& out) {
    std::lock_guard lock(mutex_);
    while (!entries_.empty()) {
        if (entries_.top().deadline > limit) {
            return false;
        }
        // priority_queue::top is const; the entry is moved out right before pop.
        out = std::move(const_cast<Entry&>(entries_.top()));
        entries_.pop();
        auto it = std::find(cancelled_.begin(), cancelled_.end(), out.id);
        if (it != cancelled_.end()) {
            cancelled_.erase(it);
            continue;
        }
        return true;
    }
    // Nothing is left that a cancellation could still refer to.
    cancelled_.clear();
    return false;
}

std::size_t RunLoop::runPending() {
    std::size_t count = 0;
    Entry entry;
    while (popDue(nowSeconds(), entry)) {
        entry.task();
        ++count;
    }
    return count;
}

void RunLoop::advance(double seconds) {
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
    }
    manual->setNow(std::max(manual->now(), target));
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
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
            const double delta = entries_.top().deadline - nowSeconds();
            if (delta <= 0) {
                continue;
            }
            wait = std::min(wait, std::chrono::milliseconds(static_cast<long>(delta * 1000.0) + 1));
        }
        wake_.wait_for(lock, wait);
    }
}

void RunLoop::stop() {
    {
        std::lock_guard lock(mutex_);
        stopRequested_ = true;
    }
    wake_.notify_all();
}

bool RunLoop::nextDeadline(double& deadline) const {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) {
        return false;
    }
    deadline = entries_.top().deadline;
    return true;
}

std::size_t RunLoop::pendingCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

void RunLoop::discardPending() {
    decltype(entries_) dropped;
    {
        std::lock_guard lock(mutex_);
        std::swap(dropped, entries_);
        cancelled_.clear();
        stopRequested_ = false;
    }
    // The dropped tasks' captures are destroyed here, outside the lock.
}

}  // namespace foundation
