/*
 * Reaches the shared palm choice through the current environment, giving it a factory for the
 * object.
 */
#include "Classes/Facial/PalmRecognition/PalmRecognizeManager.h"

#include "platform/foundation/Environment.h"

PalmRecognizeManager& PalmRecognizeManager::shared() {
    return foundation::Environment::current().shared<PalmRecognizeManager>(
        +[] { return std::make_unique<PalmRecognizeManager>(); });
}
