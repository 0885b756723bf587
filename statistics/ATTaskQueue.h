#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "statistics/ATTaskModel.h"

// The in-memory upload queue of one event protocol: tasks oldest first.
//
// A row of the store is queued at most once: a task whose row id is already queued is not added
// again. (An event's insert may answer after a check has already reloaded that very row from the
// store; without this the batch would carry the event twice.) Removal is by task identity.
//
// Thread-safe: every operation, and the snapshot a batch is taken from, holds the queue's own lock.
class ATTaskQueue {
public:
    // `creatQueue`: an empty queue.
    [[nodiscard]] static std::shared_ptr<ATTaskQueue> creatQueue();

    void addToQueue(const ATTaskList& tasks);
    void removeArrayAtQueue(const ATTaskList& tasks);
    void removeAllQueue();

    // The oldest `limit` tasks, in queue order.
    [[nodiscard]] ATTaskList snapshot(std::size_t limit) const;
    [[nodiscard]] ATTaskList queueArray() const;
    [[nodiscard]] std::size_t count() const;

private:
    mutable std::mutex mutex_;
    ATTaskList queueArray_;
    std::unordered_set<std::int64_t> queuedIds_;
};
