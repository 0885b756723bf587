/*
 * Keeps tasks in arrival order beside a set of their row ids, both changed under one lock so that
 * they stay in step. A batch is copied out by snapshot, which leaves the tasks queued until the
 * same objects are passed to removeArrayAtQueue.
 */
#include "statistics/ATTaskQueue.h"

#include <algorithm>

std::shared_ptr<ATTaskQueue> ATTaskQueue::creatQueue() {
    return std::make_shared<ATTaskQueue>();
}

void ATTaskQueue::addToQueue(const ATTaskList& tasks) {
    std::lock_guard lock(mutex_);
    for (const auto& task : tasks) {
        if (!task) {
            continue;
        }
        const auto& ids = task->ids();
        // One queued id rejects the whole task: with 5 queued, a task of 5 and 6 is skipped and 6
        // stays unregistered. A task without ids always passes.
        if (std::any_of(ids.begin(), ids.end(),
                        [this](std::int64_t id) { return queuedIds_.contains(id); })) {
            continue;
        }
        queuedIds_.insert(ids.begin(), ids.end());
        queueArray_.push_back(task);
    }
}

void ATTaskQueue::removeArrayAtQueue(const ATTaskList& tasks) {
    std::lock_guard lock(mutex_);
    std::unordered_set<const ATTaskModel*> removing;
    for (const auto& task : tasks) {
        removing.insert(task.get());
    }
    std::erase_if(queueArray_, [&](const std::shared_ptr<ATTaskModel>& task) {
        if (!removing.contains(task.get())) {
            return false;
        }
        // Releasing the ids lets the same rows be queued again later.
        for (const std::int64_t id : task->ids()) {
            queuedIds_.erase(id);
        }
        return true;
    });
}

void ATTaskQueue::removeAllQueue() {
    std::lock_guard lock(mutex_);
    queueArray_.clear();
    queuedIds_.clear();
}

ATTaskList ATTaskQueue::snapshot(std::size_t limit) const {
    std::lock_guard lock(mutex_);
    const std::size_t n = std::min(limit, queueArray_.size());
    return ATTaskList(queueArray_.begin(), queueArray_.begin() + static_cast<std::ptrdiff_t>(n));
}

ATTaskList ATTaskQueue::queueArray() const {
    std::lock_guard lock(mutex_);
    return queueArray_;
}

std::size_t ATTaskQueue::count() const {
    std::lock_guard lock(mutex_);
    return queueArray_.size();
}
