#include "statistics/ATUploadStatusManager.h"

#include "platform/foundation/ResetHooks.h"

ATUploadStatusManager& ATUploadStatusManager::sharedManager() {
    static ATUploadStatusManager* shared = [] {
        auto* created = new ATUploadStatusManager();
        foundation::registerResetHook([created] {
            created->is101Uploading = false;
            created->is104Uploading = false;
            created->is105Uploading = false;
        });
        return created;
    }();
    return *shared;
}
