/*
 * Follows one queue through adding, removing and clearing, comparing row ids after each step.
 * Adding goes by row id, while removal goes by task object, so two objects for one row behave
 * differently in the two calls.
 */
#include "statistics/ATTaskQueue.h"

#include <gtest/gtest.h>

#include "statistics/AT104Model.h"
#include "statistics/ATBaseRequestController.h"

namespace {

// Builds a new task object at each call, so task(3) twice gives one row id but two identities.
std::shared_ptr<ATTaskModel> task(std::int64_t rowId) {
    return ATBaseRequestController::createTaskModel("AT104Model", AT104Model::modelWithJsonStr("{}"), {rowId})
        .at(0);
}

std::vector<std::int64_t> idsOf(const ATTaskList& tasks) {
    return ATBaseRequestController::getIdsByTaskModelArray(tasks);
}

TEST(ATTaskQueue, KeepsOrderQueuesARowOnceAndRemovesByIdentity) {
    auto queue = ATTaskQueue::creatQueue();
    const auto one = task(1);
    const auto two = task(2);
    const auto three = task(3);
    queue->addToQueue({one, two});
    // The same row reloaded by a check while its insert answer was on its way.
    queue->addToQueue({task(2), three});
    EXPECT_EQ(idsOf(queue->queueArray()), (std::vector<std::int64_t>{1, 2, 3}));
    EXPECT_EQ(idsOf(queue->snapshot(2)), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(idsOf(queue->snapshot(10)), (std::vector<std::int64_t>{1, 2, 3}));

    // Another task object of row 3 is not the queued one.
    queue->removeArrayAtQueue({task(3), one});
    EXPECT_EQ(idsOf(queue->queueArray()), (std::vector<std::int64_t>{2, 3}));
    // Row 1 has left the queue, so it is accepted again and goes to the end.
    queue->addToQueue({task(1)});
    EXPECT_EQ(idsOf(queue->queueArray()), (std::vector<std::int64_t>{2, 3, 1}));

    queue->removeAllQueue();
    EXPECT_EQ(queue->count(), 0u);
    // Clearing also frees the row ids: the same object can be queued again.
    queue->addToQueue({two});
    EXPECT_EQ(queue->count(), 1u);
}

}  // namespace
