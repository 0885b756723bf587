/*
 * Works out the age of the install and, once it is high enough, writes new ad values over those of
 * ConfigAdHelper, both in the user defaults and in the live instance. Two paths lead to
 * applyLoyalValues: applyDefaultAfterInstallHours brings fixed numbers, applyLoyalAdsConfig those
 * of the first fitting group of a reply. A reply that was read to its end stores a flag, which
 * closes the first path from the next start on.
 */
#include "Classes/BannerAds/ConfigAdsLoyalHelper.h"

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "analytics/ConfUniversalChannelModel.h"
#include "core/AppSettings.h"
#include "core/ConfigurationkHelper.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATUserInfo.h"

ConfigAdsLoyalHelper& ConfigAdsLoyalHelper::shared() {
    return foundation::Environment::current().shared<ConfigAdsLoyalHelper>(
        +[] { return std::unique_ptr<ConfigAdsLoyalHelper>(new ConfigAdsLoyalHelper()); });
}

ConfigAdsLoyalHelper::ConfigAdsLoyalHelper()
    : isUseConfig(foundation::UserDefaults::standard().boolForKey(USE_DEFAULT_LOYAL_USE_SUCCESS)) {}

std::optional<std::string> ConfigAdsLoyalHelper::configKey() const {
    return "loyal_adsconfig";
}

// Integer division drops the started hour: 21599 seconds give 5, 21600 give 6. An install time of
// zero or below counts as unknown.
std::optional<std::int64_t> ConfigAdsLoyalHelper::hoursSinceInstall() {
    const auto install = static_cast<std::int64_t>(ATUserInfo::installTimestamp());
    if (install <= 0) {
        return std::nullopt;
    }
    const auto now = static_cast<std::int64_t>(foundation::nowSeconds());
    return (now - install) / 3600;
}

void ConfigAdsLoyalHelper::applyDefaultAfterInstallHours() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isUseConfig) {
        printLog("已经拿到过老用户配置，不再使用默认值");
        return;
    }
    printLog("没用应用过老用户配置，判断是否超过默认6h");
    const auto hours = hoursSinceInstall();
    if (!hours) {
        printLog("没有拿到过广告配置项，不知道是否超过默认6h");
        return;
    }
    // The hours are whole, so "not more than 5" means that six full hours must have passed: 5 h 59
    // min still stops here.
    if (*hours <= 5) {
        printLog("没有应用过老用户配置， 没有超过默认6h，不应用默认配置");
        return;
    }
    printLog("没有应用过老用户配置， 超过默认6h，应用默认配置");
    applyLoyalValues(3, 15, 60);
}

void ConfigAdsLoyalHelper::applyLoyalAdsConfig(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto groups = ConfigurationkHelper::parseJSONArray(reply, "loyal_adsconfig");
    if (!groups) {
        return;
    }
    const auto build = appBuildNumber();
    // Without a known install time no group's install age can be reached.
    const auto hours = hoursSinceInstall();
    std::optional<nlohmann::json> first;
    // The loop runs on after a match because it also checks the form of the remaining groups. One
    // malformed group drops the whole reply, with no values applied and no flag stored, even if an
    // earlier group fitted. A group for another build is merely skipped.
    for (const auto& group : *groups) {
        if (!group.is_object() || group.empty()) {
            return;
        }
        const auto minimum = confjson::integer(group, "min_version");
        const auto maximum = confjson::integer(group, "max_version");
        if (!minimum || !maximum) {
            return;
        }
        if (build < *minimum || build > *maximum) {
            continue;
        }
        // The first fitting group wins. Seven hours after install, a group asking for 24 is passed
        // over, while one without "install_time" needs 6 and is taken.
        if (!first && hours && *hours >= confjson::integer(group, "install_time").value_or(6)) {
            first = group;
        }
    }
    if (first) {
        applyLoyalValues(confjson::integer(*first, "ads_maxnum").value_or(3),
                         confjson::integer(*first, "ads_cooltimer").value_or(15),
                         confjson::integer(*first, "kpads_cooltimer").value_or(60));
    }
    // Stored even if no group fitted. isUseConfig keeps its value for the rest of this run, as it
    // is read in the constructor.
    foundation::UserDefaults::standard().set(USE_DEFAULT_LOYAL_USE_SUCCESS, true);
}

void ConfigAdsLoyalHelper::applyLoyalValues(std::int64_t maxnum,
                                            std::int64_t cooltimer,
                                            std::int64_t kpCooltimer) {
    auto& defaults = foundation::UserDefaults::standard();
    auto switches = defaults.dictionaryForKey("ad_insideStyle_key").value_or(nlohmann::json::object());
    // Only names already stored are switched on; none are added, so an empty dictionary stays
    // empty.
    for (auto& [name, value] : switches.items()) {
        value = true;
    }
    defaults.set("ad_isSwitch_key", true);
    defaults.set("ad_maxnum_key", maxnum);
    defaults.set("ad_cooltimer_key", cooltimer);
    defaults.set("ad_kpCooltimer_key", kpCooltimer);
    defaults.set("ad_insideStyle_key", switches);
    // Fetched after the defaults are written: if this call creates the instance, its constructor
    // may read those values. The assignments below bring an instance that already existed into
    // line, so memory and storage agree.
    auto& ads = ConfigAdHelper::shared();
    ads.isSwitch = true;
    ads.maxnum = maxnum;
    ads.cooltimer = cooltimer;
    ads.kpCooltimer = kpCooltimer;
    ads.insideSwitchs = switches;
}
