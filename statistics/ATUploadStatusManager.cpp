/*
 * Hands out the environment's one set of upload flags, built through a lambda that reaches the
 * private constructor.
 */
#include "statistics/ATUploadStatusManager.h"

#include "platform/foundation/Environment.h"

ATUploadStatusManager& ATUploadStatusManager::sharedManager() {
    return foundation::Environment::current().shared<ATUploadStatusManager>(
        +[] { return std::unique_ptr<ATUploadStatusManager>(new ATUploadStatusManager()); });
}
