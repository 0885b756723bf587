/*
 * Hands out the current environment's picture store, supplying the factory that makes it.
 */
#include "Classes/Facial/BabySimilar/Logic/BabySimilarManager.h"

#include <memory>

#include "platform/foundation/Environment.h"

BabySimilarManager& BabySimilarManager::shared() {
    return foundation::Environment::current().shared<BabySimilarManager>(
        +[] { return std::make_unique<BabySimilarManager>(); });
}
