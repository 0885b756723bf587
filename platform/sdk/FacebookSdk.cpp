/*
 * Records the app's launch, URL and tracking calls, and decides whether an opened URL belongs to
 * the SDK. That decision depends on the scheme given to setHandledScheme(), which must therefore
 * be set before the URL arrives. The mutex covers the scheme and the tracking flag, and is
 * released before each recording.
 */
#include "platform/sdk/FacebookSdk.h"

#include <memory>

#include "platform/foundation/Environment.h"

namespace sdk {

FacebookSdk& FacebookSdk::shared() {
    return foundation::Environment::current().shared<FacebookSdk>(
        +[] { return std::unique_ptr<FacebookSdk>(new FacebookSdk()); });
}

FacebookSdk::FacebookSdk() : recorder_("facebook", "facebook.jsonl") {}

bool FacebookSdk::didFinishLaunchingWithOptions(ui::Application&, const ui::LaunchOptions& options) {
    recorder_.record("application:didFinishLaunchingWithOptions:", {{"hasOptions", !options.empty()}});
    return true;
}

bool FacebookSdk::openURL(ui::Application&,
                          const std::string& url,
                          const std::optional<std::string>& sourceApplication,
                          const nlohmann::json&) {
    const auto colon = url.find(':');
    const std::string scheme = colon == std::string::npos ? std::string() : url.substr(0, colon);
    bool handled = false;
    {
        std::lock_guard lock(mutex_);
        // The comparison is exact, so "ABC" does not match a handled "abc".
        handled = !scheme.empty() && scheme == handledScheme_;
    }
    // Only the scheme is recorded, which keeps the rest of the URL out of the record.
    recorder_.record(
        "application:openURL:sourceApplication:annotation:",
        {{"scheme", scheme}, {"hasSourceApplication", sourceApplication.has_value()}, {"handled", handled}});
    return handled;
}

void FacebookSdk::setAdvertiserTrackingEnabled(bool enabled) {
    {
        std::lock_guard lock(mutex_);
        trackingEnabled_ = enabled;
    }
    recorder_.record("setAdvertiserTrackingEnabled", {{"enabled", enabled}});
}

std::optional<bool> FacebookSdk::advertiserTrackingEnabled() const {
    std::lock_guard lock(mutex_);
    return trackingEnabled_;
}

void FacebookSdk::setHandledScheme(std::string scheme) {
    std::lock_guard lock(mutex_);
    handledScheme_ = std::move(scheme);
}

}  // namespace sdk
