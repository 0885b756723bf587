/*
 * Decides whether to ask for tracking permission, asks, and passes the answer to the Facebook SDK,
 * the user defaults and the caller. shouldRequestTracking only checks; waitForAuthorization does
 * not repeat that check, so callers make it first.
 */
#include "Classes/ATT/ATTHelper.h"

#include <string>

#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/FacebookSdk.h"
#include "statistics/ATDeviceInfo.h"

std::shared_ptr<ATTHelper> ATTHelper::shared() {
    return foundation::Environment::current().sharedPointer<ATTHelper>(
        +[] { return std::make_shared<ATTHelper>(); });
}

bool ATTHelper::shouldRequestTracking() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::string idfa = ATDeviceInfo::IDFAStr();
    const bool zero = idfa == kZeroIDFA;
    const auto status = sys::Permissions::shared().status(sys::PermissionKind::tracking);
    const bool undecided = status == sys::AuthorizationStatus::notDetermined;
    printLog("IDFA=", idfa);
    printLog("权限状态=", static_cast<int>(status));
    printLog("IDFA是否无效=", zero ? "true" : "false");
    printLog("是否未授权=", undecided ? "true" : "false");
    // Both must hold: a user who has already refused is not asked again, even if the identifier is
    // still blank.
    return zero && undecided;
}

void ATTHelper::waitForAuthorization(Completion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Set before the request, so the attribution SDK is already waiting while the user decides.
    sdk::AttributionSdk::shared().waitForATTUserAuthorizationWithTimeoutInterval(kAttributionWaitSeconds);
    sys::Permissions::shared().request(
        sys::PermissionKind::tracking,
        [weak = weak_from_this(), completion = std::move(completion)](sys::AuthorizationStatus status) {
            // If the helper is gone when the answer comes, nothing is stored and the completion
            // does not run.
            if (auto self = weak.lock()) {
                self->handleAnswer(status, completion);
            }
        });
}

std::string_view ATTHelper::statusString(sys::AuthorizationStatus status) {
    switch (status) {
        case sys::AuthorizationStatus::authorized:
            return "_track";
        case sys::AuthorizationStatus::denied:
            return "_stoptrack";
        default:
            return "restricted";
    }
}

void ATTHelper::handleAnswer(sys::AuthorizationStatus status, const Completion& completion) {
    if (status == sys::AuthorizationStatus::authorized) {
        sdk::FacebookSdk::shared().setAdvertiserTrackingEnabled(true);
    } else if (status == sys::AuthorizationStatus::denied) {
        // Any other status leaves the SDK's flag as it was.
        sdk::FacebookSdk::shared().setAdvertiserTrackingEnabled(false);
    }
    // Stored before the completion runs, so the completion can already read the new value.
    foundation::UserDefaults::standard().set(kAuthorizationStatusStringKey, statusString(status));
    if (completion) {
        completion(status);
    }
}
