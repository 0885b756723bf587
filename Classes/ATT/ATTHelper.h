#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/system/Permissions.h"

// The stored answer of the tracking prompt, read once per process by the events that report it.
inline constexpr std::string_view kAuthorizationStatusStringKey = "kAuthorizationStatusStringKey";

// The one question for permission to track: whether the system prompt is still needed, and the
// request with what its answer sets in the attribution and social-network SDKs and the store.
//
// Answers: 3 (authorised) stores "_track" and turns the social-network SDK's advertiser tracking
// on; 2 (denied) stores "_stoptrack" and turns it off; 0 and 1 store "restricted" and leave it.
// The platform's answer and the completion run on the main queue.
//
// One shared instance, made on first use and held by the environment. Main thread.
class ATTHelper : public std::enable_shared_from_this<ATTHelper> {
public:
    using Completion = std::function<void(sys::AuthorizationStatus status)>;
    static constexpr double kAttributionWaitSeconds = 60;
    static constexpr std::string_view kZeroIDFA = "00000000-0000-0000-0000-000000000000";

    static std::shared_ptr<ATTHelper> shared();

    // True only while the advertising identifier is all zeros and the status is not determined.
    [[nodiscard]] static bool shouldRequestTracking();
    // Asks the system prompt and reports the answer; nothing is reported once the shared instance
    // is gone.
    void waitForAuthorization(Completion completion);

    // The stored text of an answer.
    [[nodiscard]] static std::string_view statusString(sys::AuthorizationStatus status);

private:
    void handleAnswer(sys::AuthorizationStatus status, const Completion& completion);
};
