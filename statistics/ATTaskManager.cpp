#include "statistics/ATTaskManager.h"

#include "platform/foundation/ResetHooks.h"

ATTaskManager& ATTaskManager::sharedManager() {
    static ATTaskManager* shared = [] {
        auto* created = new ATTaskManager();
        foundation::registerResetHook([created] {
            created->removeAll101QueueTask();
            created->removeAll104QueueTask();
            created->removeAll105QueueTask();
        });
        return created;
    }();
    return *shared;
}
