/*
 * Keeps the state that two SDK start-up interfaces were given and logs their calls. A setter
 * stores its value under the object's mutex, leaves that scope, and then hands the call to the
 * recorder, which has a lock of its own, so the two locks are not held together. The getters read
 * under the same mutex and return copies, so they can run while another thread sets.
 */
#include "platform/sdk/MobileAds.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Environment.h"

namespace sdk {

namespace {

// Read anew at each start that has a completion. A missing key or a value of the wrong type gives
// 0.5, and a negative number is raised to 0, so -2 posts with no delay.
double startLatency() {
    const auto& settings = foundation::Bundle::main()->settings();
    if (settings.contains("adNetworks") && settings["adNetworks"].is_object()) {
        const auto& networks = settings["adNetworks"];
        if (networks.contains("startLatencySeconds") && networks["startLatencySeconds"].is_number()) {
            return std::max(0.0, networks["startLatencySeconds"].get<double>());
        }
    }
    return 0.5;
}

}  // namespace

MobileAds& MobileAds::shared() {
    return foundation::Environment::current().shared<MobileAds>(
        +[] { return std::unique_ptr<MobileAds>(new MobileAds()); });
}

MobileAds::MobileAds() : recorder_("mobile-ads", "mobile-ads.jsonl") {}

void MobileAds::startWithCompletionHandler(StartCompletion completion) {
    {
        std::lock_guard lock(mutex_);
        // Set before the completion runs, so isStarted() is already true during the latency.
        started_ = true;
    }
    recorder_.record("startWithCompletionHandler", {{"completion", static_cast<bool>(completion)}});
    if (completion) {
        completions_.postAfter(startLatency(), std::move(completion));
    }
}

void MobileAds::setTestDeviceIdentifiers(std::vector<std::string> identifiers) {
    nlohmann::json redacted = nlohmann::json::array();
    // One placeholder per identifier keeps the count in the log: three devices give three entries.
    for (std::size_t i = 0; i < identifiers.size(); ++i) {
        redacted.push_back(SdkCallRecorder::kRedacted);
    }
    {
        std::lock_guard lock(mutex_);
        testDevices_ = std::move(identifiers);
    }
    recorder_.record("setTestDeviceIdentifiers", {{"identifiers", redacted}});
}

bool MobileAds::isStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

std::vector<std::string> MobileAds::testDeviceIdentifiers() const {
    std::lock_guard lock(mutex_);
    return testDevices_;
}

PangleSdk& PangleSdk::shared() {
    return foundation::Environment::current().shared<PangleSdk>(
        +[] { return std::unique_ptr<PangleSdk>(new PangleSdk()); });
}

PangleSdk::PangleSdk() : recorder_("pangle", "pangle.jsonl") {}

void PangleSdk::setAppID(std::string appId) {
    {
        std::lock_guard lock(mutex_);
        appId_ = std::move(appId);
    }
    recorder_.record("setAppID", {{"appID", SdkCallRecorder::kRedacted}});
}

std::optional<std::string> PangleSdk::appID() const {
    std::lock_guard lock(mutex_);
    return appId_;
}

}  // namespace sdk
