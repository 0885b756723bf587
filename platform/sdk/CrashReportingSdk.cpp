/*
 * Remembers the app id of the latest start call and records that call with the id redacted. The
 * mutex guards only the id and is released before the recorder is called.
 */
#include "platform/sdk/CrashReportingSdk.h"

#include "platform/foundation/Environment.h"

namespace sdk {

CrashReportingSdk& CrashReportingSdk::shared() {
    return foundation::Environment::current().shared<CrashReportingSdk>(
        +[] { return std::unique_ptr<CrashReportingSdk>(new CrashReportingSdk()); });
}

CrashReportingSdk::CrashReportingSdk() : recorder_("crash-reporting", "crash-reporting.jsonl") {}

void CrashReportingSdk::startWithAppId(std::string_view appId) {
    {
        std::lock_guard lock(mutex_);
        appId_ = std::string(appId);
    }
    recorder_.record("startWithAppId", {{"appId", SdkCallRecorder::kRedacted}});
}

bool CrashReportingSdk::isStarted() const {
    std::lock_guard lock(mutex_);
    // Tests for presence, not content, so a start with an empty id still counts as started.
    return appId_.has_value();
}

std::optional<std::string> CrashReportingSdk::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

// Clears the recorded calls along with the id.
void CrashReportingSdk::resetForTesting() {
    {
        std::lock_guard lock(mutex_);
        appId_.reset();
    }
    recorder_.clear();
}

}  // namespace sdk
