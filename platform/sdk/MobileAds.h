#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/sdk/SdkCallRecorder.h"

namespace sdk {

// Stand-in of the mobile-ads SDK's start-up (the AdMob network): start with an optional completion,
// and the request configuration's test devices.
//
// Nothing leaves the machine. Every call is recorded (SdkCallRecorder, file "mobile-ads.jsonl" in
// the caches folder) under the SDK's names "startWithCompletionHandler" and
// "setTestDeviceIdentifiers"; the device identifiers are recorded as "<redacted>" and kept in memory
// for tests. A completion, when one is given, runs on the main run loop after the start-up latency
// of the settings ("adNetworks": {"startLatencySeconds": 0.5}, default 0.5 s).
//
// One instance per environment. Calls on the main thread; what was recorded may be read anywhere.
class MobileAds {
public:
    using StartCompletion = std::function<void()>;

    static MobileAds& shared();

    void startWithCompletionHandler(StartCompletion completion = {});
    void setTestDeviceIdentifiers(std::vector<std::string> identifiers);

    [[nodiscard]] bool isStarted() const;
    [[nodiscard]] std::vector<std::string> testDeviceIdentifiers() const;
    [[nodiscard]] SdkCallRecorder& recorder() { return recorder_; }

private:
    MobileAds();

    mutable std::mutex mutex_;
    bool started_ = false;
    std::vector<std::string> testDevices_;
    SdkCallRecorder recorder_;
    foundation::TaskScope completions_;
};

// Stand-in of the Pangle SDK's manager: the app id is its only configuration. Recorded as
// "setAppID" (file "pangle.jsonl") with the id redacted; the id is kept in memory for tests.
class PangleSdk {
public:
    static PangleSdk& shared();

    void setAppID(std::string appId);
    [[nodiscard]] std::optional<std::string> appID() const;
    [[nodiscard]] SdkCallRecorder& recorder() { return recorder_; }

private:
    PangleSdk();

    mutable std::mutex mutex_;
    std::optional<std::string> appId_;
    SdkCallRecorder recorder_;
};

}  // namespace sdk
