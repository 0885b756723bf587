#pragma once

#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/sdk/SdkCallRecorder.h"
#include "platform/ui/Application.h"

namespace sdk {

// Stand-in of the social-network SDK's application delegate (FBSDKApplicationDelegate) and its
// settings' advertiser-tracking flag: the launch hook, the open-URL hook and the flag.
//
// Nothing leaves the machine. Calls are recorded (SdkCallRecorder, file "facebook.jsonl") as
// "application:didFinishLaunchingWithOptions:" (whether options were given),
// "application:openURL:sourceApplication:annotation:" (the scheme only: an address may carry
// tokens) and "setAdvertiserTrackingEnabled". The open-URL hook answers as scripted: true for
// addresses of the scheme set with setHandledScheme (default "fb"), false for every other.
//
// One instance per environment. Calls on the main thread; what was recorded may be read anywhere.
class FacebookSdk {
public:
    static FacebookSdk& shared();

    bool didFinishLaunchingWithOptions(ui::Application& application, const ui::LaunchOptions& options);
    bool openURL(ui::Application& application,
                 const std::string& url,
                 const std::optional<std::string>& sourceApplication,
                 const nlohmann::json& annotation);
    void setAdvertiserTrackingEnabled(bool enabled);
    // None until the app sets it.
    [[nodiscard]] std::optional<bool> advertiserTrackingEnabled() const;

    // ---- scripting (tests)
    void setHandledScheme(std::string scheme);

    [[nodiscard]] SdkCallRecorder& recorder() { return recorder_; }

private:
    FacebookSdk();

    mutable std::mutex mutex_;
    std::optional<bool> trackingEnabled_;
    std::string handledScheme_ = "fb";
    SdkCallRecorder recorder_;
};

}  // namespace sdk
