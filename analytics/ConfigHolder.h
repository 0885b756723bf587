#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "analytics/ConfigFirstStartHelper.h"
#include "analytics/ConfigGroupRequest.h"
#include "analytics/ConfigHelpCenterHelper.h"

class ConfigRequestHelper;

// The app's configuration holder: one object of each configuration group, registered with the
// start-up queue in the queue's order and handed the reply when it is known.
//
// Queue order: "ent_config", "ads_configure", "ads_unlock", "loyal_adsconfig", "manage_configure"
// (registerRequests), then the app delegate appends "hand_result" and "buy_rate"
// (registerAppDelegateRequests). Built-in rules of the groups evaluated elsewhere: "ads_configure"
// until "USE_DEFAULT_AD_REQUESTION_SUCCESS2" is stored true, "ads_unlock" until its owner says it was
// applied (every launch before that), "loyal_adsconfig" always, "hand_result" until
// "ud_sb_palm_result_content_request_success", "buy_rate" while the user is not organic and
// "ud_grade_config_request" is false.
//
// One shared instance, created on first use. Main thread.
class ConfigHolder {
public:
    static ConfigHolder& shared();

    // Keeps the queue and appends the holder's five groups to it.
    void registerRequests(const std::shared_ptr<ConfigRequestHelper>& queue);
    // Appends the palm-result and rating groups, as the app delegate does after registerRequests.
    void registerAppDelegateRequests(const std::shared_ptr<ConfigRequestHelper>& queue);

    // Hands a reply to the groups in the order the queue's hand-over applies them: first start, help
    // centre, ads, loyal-user ads, rewarded ads, rating.
    void applyConfigs(const std::optional<nlohmann::json>& reply);

    std::shared_ptr<ConfigFirstStartHelper> firstStartHelper;
    std::shared_ptr<ConfigGroupRequest> adHepler;
    std::shared_ptr<ConfigGroupRequest> rewardHelper;
    std::shared_ptr<ConfigGroupRequest> adsLoyalHelper;
    std::shared_ptr<ConfigHelpCenterHelper> helpCenterHelper;
    std::shared_ptr<ConfigGroupRequest> palmResultContentHelper;
    std::shared_ptr<ConfigGroupRequest> gradeConfigHelper;
    // The queue the groups are registered with; none before registerRequests.
    std::weak_ptr<ConfigRequestHelper> helper;

private:
    ConfigHolder();
};
