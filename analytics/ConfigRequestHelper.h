#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/BaseConfigRequest.h"
#include "core/ConfigurationkHelper.h"
#include "core/Reachability.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"

// Posted, on the main queue, once the configuration reply and the user's acquisition type are both
// known; no object, no user information.
inline constexpr std::string_view kNotificationJumpPage = "notification_jump_page";

// The start-up configuration queue: at every launch it asks the configuration service once, in one
// request, for every registered group that still needs its value.
//
// Life of a launch. startRequests waits for a network (checking every second), then a pass collects
// the names the groups give, in registration order, and sends them (up to five attempts back to
// back). A successful pass keeps the reply (tmpResult), reports "a000_ab_result" with enter "suc" and
// the pass's milliseconds, waits for the acquisition type when it is not known yet, then hands over
// (finishRequests): posts "notification_jump_page" and, on a launch that is not the first, has the
// configuration holder apply the reply (on the first launch the splash applies it). A failed pass
// reports "a000_ab_result" with enter "fail" once per process and starts a new pass after a pause
// that doubles from 2 s up to 5 minutes, without end until one succeeds. When no group needs a value
// nothing is sent and there is no hand-over.
//
// Threads. Everything runs on the main queue: the configuration service's answer arrives on the URL
// session's queue and is handed over to main before anything is read or changed, so replies are
// applied and the notification is posted there. One instance, owned by the app delegate; timers and
// the observer are members, so destroying the queue cancels them, and an answer that arrives after
// it is gone is dropped.
class ConfigRequestHelper : public ConfigResponseReceiver,
                            public std::enable_shared_from_this<ConfigRequestHelper> {
public:
    static constexpr double kNetworkPollInterval = 1.0;
    static constexpr double kFirstRetryPause = 2.0;
    static constexpr double kLongestRetryPause = 300.0;

    [[nodiscard]] static std::shared_ptr<ConfigRequestHelper> make();
    ConfigRequestHelper(const ConfigRequestHelper&) = delete;
    ConfigRequestHelper& operator=(const ConfigRequestHelper&) = delete;

    // Appends a group (registration order is the order of the names in the request).
    void addRequest(std::shared_ptr<BaseConfigRequest> request);
    [[nodiscard]] const std::vector<std::shared_ptr<BaseConfigRequest>>& requestArrays() const {
        return requestArrays_;
    }

    void startRequests();
    void runRequests();
    // From the configuration request, on any thread.
    void onConfigResponse(int status, std::optional<nlohmann::json> reply, double startMillis) override;
    void finishRequests();

    // The names the groups give now, in order.
    [[nodiscard]] std::vector<std::string> pendingNames() const;

    [[nodiscard]] int tmpStatus() const { return tmpStatus_; }
    [[nodiscard]] const std::optional<nlohmann::json>& tmpResult() const { return tmpResult_; }
    [[nodiscard]] bool hadFailUpload() const { return hadFailUpload_; }
    // The pause before the pass that follows the next failure.
    [[nodiscard]] double retryPause() const { return retryPause_; }
    [[nodiscard]] bool isPassInFlight() const { return passInFlight_; }
    [[nodiscard]] bool isWaitingForUserType() const { return userTypeChange_.isRegistered(); }

private:
    ConfigRequestHelper();
    void handleResponse(int status, std::optional<nlohmann::json> reply, double startMillis);
    void reportResult(std::string_view enter, double elapsedMillis) const;
    [[nodiscard]] bool isNetworkReachable();

    ConfigurationkHelper requestHelper_;
    std::vector<std::shared_ptr<BaseConfigRequest>> requestArrays_;
    int tmpStatus_ = 0;
    std::optional<nlohmann::json> tmpResult_;
    bool hadFailUpload_ = false;
    bool passInFlight_ = false;
    double retryPause_ = kFirstRetryPause;
    std::shared_ptr<Reachability> reachability_;
    std::unique_ptr<foundation::Timer> networkPoll_;
    std::unique_ptr<foundation::Timer> retryTimer_;
    foundation::ObserverToken userTypeChange_;
};
