#include "platform/sdk/CrashReportingSdk.h"

#include "platform/foundation/ResetHooks.h"

namespace sdk {

CrashReportingSdk& CrashReportingSdk::shared() {
    static CrashReportingSdk* shared = [] {
        auto* created = new CrashReportingSdk();
        foundation::registerResetHook([created] { created->resetForTesting(); });
        return created;
    }();
    return *shared;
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
    return appId_.has_value();
}

std::optional<std::string> CrashReportingSdk::appId() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

void CrashReportingSdk::resetForTesting() {
    {
        std::lock_guard lock(mutex_);
        appId_.reset();
    }
    recorder_.clear();
}

}  // namespace sdk
