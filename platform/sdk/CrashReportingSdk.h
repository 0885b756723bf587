#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/SdkCallRecorder.h"

namespace sdk {

// Stand-in of the crash-reporting SDK: the one call the app makes, starting it with its app id.
//
// The call is recorded (SdkCallRecorder, file "crash-reporting.jsonl" in the caches folder) as
// "startWithAppId", the id as "<redacted>"; the id itself is kept in memory for tests. No crash is
// caught or reported anywhere.
//
// One instance per process; tests get a fresh one between cases. Thread-safe.
class CrashReportingSdk {
public:
    static CrashReportingSdk& shared();

    void startWithAppId(std::string_view appId);

    [[nodiscard]] bool isStarted() const;
    [[nodiscard]] std::optional<std::string> appId() const;
    [[nodiscard]] SdkCallRecorder& recorder() { return recorder_; }

    void resetForTesting();

private:
    CrashReportingSdk();

    mutable std::mutex mutex_;
    std::optional<std::string> appId_;
    SdkCallRecorder recorder_;
};

}  // namespace sdk
