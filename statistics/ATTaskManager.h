#pragma once

#include <memory>

#include "statistics/ATTaskQueue.h"

// The single registry of the event protocols' upload queues, each made empty with the registry.
// The queues lock themselves; the registry itself never changes. Emptied between tests.
class ATTaskManager {
public:
    static ATTaskManager& sharedManager();

    void add101QueueTask(const ATTaskList& tasks) { taskQueue_101->addToQueue(tasks); }
    void add104QueueTask(const ATTaskList& tasks) { taskQueue_104->addToQueue(tasks); }
    void add105QueueTask(const ATTaskList& tasks) { taskQueue_105->addToQueue(tasks); }
    void remove101QueueTask(const ATTaskList& tasks) { taskQueue_101->removeArrayAtQueue(tasks); }
    void remove104QueueTask(const ATTaskList& tasks) { taskQueue_104->removeArrayAtQueue(tasks); }
    void remove105QueueTask(const ATTaskList& tasks) { taskQueue_105->removeArrayAtQueue(tasks); }
    void removeAll101QueueTask() { taskQueue_101->removeAllQueue(); }
    void removeAll104QueueTask() { taskQueue_104->removeAllQueue(); }
    void removeAll105QueueTask() { taskQueue_105->removeAllQueue(); }

    const std::shared_ptr<ATTaskQueue> taskQueue_101 = ATTaskQueue::creatQueue();
    const std::shared_ptr<ATTaskQueue> taskQueue_104 = ATTaskQueue::creatQueue();
    const std::shared_ptr<ATTaskQueue> taskQueue_105 = ATTaskQueue::creatQueue();

private:
    ATTaskManager() = default;
};
