#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/sdk/SdkCallRecorder.h"

namespace sdk {

// Stand-in of the Umeng analytics SDK: its configuration calls (log switch, start with an app key and
// a channel) and its event client (scenario, counted events with a label or attributes, timed events).
//
// Nothing leaves the machine: every call is recorded (SdkCallRecorder, file "umeng.jsonl" in the
// caches folder) with the SDK's call names, "setLogEnabled", "initWithAppkey", "setScenarioType",
// "event", "beginEvent" and "endEvent". The app key is kept in memory for tests and recorded as
// "<redacted>". Events are recorded whether or not the SDK was started, as the real one queues them.
//
// One instance per process; tests get a fresh one between cases. Thread-safe: the statistics
// library's failure reports arrive on its own thread.
class UmengSdk {
public:
    static UmengSdk& shared();

    // Configuration.
    void setLogEnabled(bool enabled);
    void initWithAppkey(std::string_view appKey, std::string_view channel);

    // Event client.
    void setScenarioType(int scenario);
    void event(std::string_view eventId, std::string_view label);
    void event(std::string_view eventId, const nlohmann::json& attributes);
    // A literal label (a text literal would otherwise convert to either form).
    void event(std::string_view eventId, const char* label) { event(eventId, std::string_view(label)); }
    void beginEvent(std::string_view eventId, std::string_view label);
    void endEvent(std::string_view eventId, std::string_view label);

    [[nodiscard]] bool isStarted() const;
    [[nodiscard]] bool isLogEnabled() const;
    [[nodiscard]] std::optional<std::string> appKey() const;
    [[nodiscard]] std::optional<std::string> channel() const;
    [[nodiscard]] std::optional<int> scenarioType() const;

    [[nodiscard]] SdkCallRecorder& recorder() { return recorder_; }

    void resetForTesting();

private:
    UmengSdk();

    mutable std::mutex mutex_;
    bool logEnabled_ = false;
    std::optional<std::string> appKey_;
    std::optional<std::string> channel_;
    std::optional<int> scenarioType_;
    SdkCallRecorder recorder_;
};

}  // namespace sdk
