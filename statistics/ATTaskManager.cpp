/*
 * Hands out the environment's one registry; the lambda can reach the private constructor,
 * std::make_unique could not.
 */
#include "statistics/ATTaskManager.h"

#include "platform/foundation/Environment.h"

ATTaskManager& ATTaskManager::sharedManager() {
    return foundation::Environment::current().shared<ATTaskManager>(
        +[] { return std::unique_ptr<ATTaskManager>(new ATTaskManager()); });
}
