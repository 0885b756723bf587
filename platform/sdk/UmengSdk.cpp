/*
 * Stores the analytics configuration and logs configuration and event calls alike through one
 * recorder. The configuration setters write their fields under the mutex and record after
 * releasing it, while the event calls go straight to the recorder and leave the fields alone.
 * Whether the SDK counts as started has no flag of its own but follows from the stored app key.
 */
#include "platform/sdk/UmengSdk.h"

#include "platform/foundation/Environment.h"

namespace sdk {

UmengSdk& UmengSdk::shared() {
    return foundation::Environment::current().shared<UmengSdk>(
        +[] { return std::unique_ptr<UmengSdk>(new UmengSdk()); });
}

UmengSdk::UmengSdk() : recorder_("umeng", "umeng.jsonl") {}

void UmengSdk::setLogEnabled(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        logEnabled_ = enabled;
    }
    recorder_.record("setLogEnabled", {{"enabled", enabled}});
}

void UmengSdk::initWithAppkey(std::string_view appKey, std::string_view channel) {
    {
        // Key and channel change under one lock. isStarted() tests just for the presence of a key,
        // so an empty key counts as started too, and a second call replaces both values.
        std::lock_guard lock(mutex_);
        appKey_ = std::string(appKey);
        channel_ = std::string(channel);
    }
    recorder_.record("initWithAppkey", {{"appKey", SdkCallRecorder::kRedacted}, {"channel", channel}});
}

void UmengSdk::setScenarioType(int scenario) {
    {
        std::lock_guard lock(mutex_);
        scenarioType_ = scenario;
    }
    recorder_.record("setScenarioType", {{"scenario", scenario}});
}

// Both overloads log the name "event"; a reader tells them apart by the argument "label" or
// "attributes".
void UmengSdk::event(std::string_view eventId, std::string_view label) {
    recorder_.record("event", {{"eventId", eventId}, {"label", label}});
}

void UmengSdk::event(std::string_view eventId, const nlohmann::json& attributes) {
    recorder_.record("event", {{"eventId", eventId}, {"attributes", attributes}});
}

// Begin and end are separate entries: no pairing is checked and no duration computed here.
void UmengSdk::beginEvent(std::string_view eventId, std::string_view label) {
    recorder_.record("beginEvent", {{"eventId", eventId}, {"label", label}});
}

void UmengSdk::endEvent(std::string_view eventId, std::string_view label) {
    recorder_.record("endEvent", {{"eventId", eventId}, {"label", label}});
}

bool UmengSdk::isStarted() const {
    std::lock_guard lock(mutex_);
    return appKey_.has_value();
}

bool UmengSdk::isLogEnabled() const {
    std::lock_guard lock(mutex_);
    return logEnabled_;
}

std::optional<std::string> UmengSdk::appKey() const {
    std::lock_guard lock(mutex_);
    return appKey_;
}

std::optional<std::string> UmengSdk::channel() const {
    std::lock_guard lock(mutex_);
    return channel_;
}

std::optional<int> UmengSdk::scenarioType() const {
    std::lock_guard lock(mutex_);
    return scenarioType_;
}

// The fields and the recorder's list are cleared one after the other, each under its own lock.
void UmengSdk::resetForTesting() {
    {
        std::lock_guard lock(mutex_);
        logEnabled_ = false;
        appKey_.reset();
        channel_.reset();
        scenarioType_.reset();
    }
    recorder_.clear();
}

}  // namespace sdk
