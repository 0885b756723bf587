/*
 * Turns the "ads_unlock" reply into the switches and limits of the rewarded videos. Items that
 * match the audience become candidates, a pool is built from them, and one item is drawn at
 * random; its fields go to the user defaults and to RewardADManager. The first reply that parses
 * is final, even when nothing in it matches: from then on configKey gives no key and later replies
 * are ignored.
 */
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"

#include <random>

#include "Classes/BannerAds/AdCandidatePool.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "analytics/ConfUniversalMainModel.h"
#include "analytics/StatisticEditor.h"
#include "core/AppSettings.h"
#include "core/ConfigurationkHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kEnter = "282";

std::int64_t integerOr(const nlohmann::json& dict, const char* key, std::int64_t fallback) {
    return confjson::integer(dict, key).value_or(fallback);
}

// Takes only a real JSON boolean; a number 1 or the text "true" gives the fallback.
bool boolOr(const nlohmann::json& dict, const char* key, bool fallback) {
    const auto it = dict.find(key);
    return it != dict.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace

ConfigRewardedAdHelper& ConfigRewardedAdHelper::shared() {
    return foundation::Environment::current().shared<ConfigRewardedAdHelper>(
        +[] { return std::unique_ptr<ConfigRewardedAdHelper>(new ConfigRewardedAdHelper()); });
}

ConfigRewardedAdHelper::ConfigRewardedAdHelper()
    : randomNumber([] {
          // One engine per thread, seeded at its first use.
          static thread_local std::mt19937 engine{std::random_device{}()};
          return static_cast<std::uint32_t>(engine());
      }),
      audience(&AdAudience::current) {
    auto& defaults = foundation::UserDefaults::standard();
    isRequestServiceSuccess = defaults.boolForKey("ADConfig_Success");
    // Before a reply has been applied isOpen keeps its initial true; afterwards the stored switch
    // decides.
    if (isRequestServiceSuccess) {
        isOpen = defaults.boolForKey("ADConfig_Status");
    }
}

std::optional<std::string> ConfigRewardedAdHelper::configKey() const {
    return isRequestServiceSuccess ? std::nullopt : std::optional<std::string>("ads_unlock");
}

void ConfigRewardedAdHelper::handleConfigResponse(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isRequestServiceSuccess) {
        return;
    }
    // Sent before parsing, so a reply without a usable group is reported too.
    StatisticEditor().userAction.operateCode("ab_request").enter(kEnter).remark("").upload104();
    const auto groups = ConfigurationkHelper::parseJSONArray(reply, "ads_unlock");
    // The success flag stays unset here, so configKey keeps asking for the group.
    if (!groups) {
        return;
    }
    applyRewardedGroups(*groups);
    isRequestServiceSuccess = true;
    foundation::UserDefaults::standard().set("ADConfig_Success", true);
}

void ConfigRewardedAdHelper::applyRewardedGroups(const nlohmann::json& groups) {
    const auto who = audience();
    std::vector<ConfUniversalModel> candidates;
    for (const auto& element : groups) {
        if (const auto group = ConfUniversalMainModel::initWithDict(element)) {
            for (auto& item : group->selectModel(who.audience)) {
                candidates.push_back(std::move(item));
            }
        }
    }
    auto& defaults = foundation::UserDefaults::standard();
    if (candidates.empty()) {
        isOpen = false;
        printLog("激励视频配置没有匹配成功，总开关:", "false");
        return;
    }
    // The pool holds indexes into candidates, so that vector must stay unchanged until the draw
    // below.
    const auto pool = adpool::build(
        candidates, who.audience, who.mediaSource, [](const ConfUniversalModel& m) { return m.percent(); },
        [](const ConfUniversalModel& m) -> const ConfUniversalChannelModel& { return m.channelModel(); },
        [](const ConfUniversalModel& m) { return m.percent(); });
    if (pool.empty()) {
        isOpen = false;
        printLog("下发配置为0，没有匹配到配置项，配置项为关");
        defaults.set("ADConfig_Status", false);
        Touch3DHook::setupShortcutItems();
        return;
    }
    // The remainder maps any random number onto a slot: with 10 slots, 23 picks slot 3. The empty
    // pool has already returned, so the divisor is never zero.
    const auto& item = candidates[pool[randomNumber() % pool.size()]];
    const auto& dict = item.dict();
    isOpen = true;
    defaults.set("SubShowTimes", integerOr(dict, "sub_clo_time", 2));
    defaults.set("rewarded_minInstallTime_key", integerOr(dict, "after_open_time", 30));
    // RewardADManager reads these two keys only in its constructor, so the live fields are set
    // along with the stored values.
    auto& policy = RewardADManager::shared();
    policy.isCanShowShotAdEnter = boolOr(dict, "menu", false);
    defaults.set("rewarded_isCanShowShotAdEnter_key", policy.isCanShowShotAdEnter);
    policy.isCanShowHomeAdEnter = boolOr(dict, "home_pop", false);
    defaults.set("rewarded_isCanShowHomeAdEnter_key", policy.isCanShowHomeAdEnter);
    defaults.set("RewardADShowNum", integerOr(dict, "show_num", 3));
    printLog("激励视频配置项匹配成功:", item.description());
    if (item.ab_retention()) {
        StatisticEditor().userAction.operateCode("ab_retention").enter(kEnter).tab(item.name()).upload104();
    }
    // canShowShortcutRewardEnter reads isOpen and the menu flag, so both are in place before the
    // quick actions are rebuilt.
    defaults.set("ADConfig_Status", true);
    // The two rebuilds the entrance changes call for come to the same result, so one is made.
    Touch3DHook::setupShortcutItems();
}
