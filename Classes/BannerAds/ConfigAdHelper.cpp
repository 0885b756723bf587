/*
 * Draws one ad configuration at random from the groups that fit this build, system and audience,
 * and keeps the result. The constructor restores an earlier result from the user defaults;
 * handleConfigReply makes one when none exists yet, writes it under the same keys and announces
 * it. isRequestServiceSuccess links the two: while it is false the group is asked for, and once it
 * is true a further reply is ignored. isAdAllowed then reads the master switch that either path
 * has left.
 */
#include "Classes/BannerAds/ConfigAdHelper.h"

#include <random>

#include "Classes/BannerAds/AdCandidatePool.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "core/ConfigurationkHelper.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// Renaming this key would make a device forget that a reply was applied, so the group would be
// asked for and drawn again.
constexpr const char* kSuccessKey = "USE_DEFAULT_AD_REQUESTION_SUCCESS2";

// Matches exactly the spellings "br" and "BR"; a missing country compares unequal and so does not
// count as Brazil.
bool isBrazil() {
    const auto country = ATDeviceInfo::countryCode();
    return country == std::optional<std::string>("br") || country == std::optional<std::string>("BR");
}

}  // namespace

ConfigAdHelper& ConfigAdHelper::shared() {
    return foundation::Environment::current().shared<ConfigAdHelper>(
        +[] { return std::unique_ptr<ConfigAdHelper>(new ConfigAdHelper()); });
}

ConfigAdHelper::ConfigAdHelper()
    : randomNumber([] {
          // Seeded once per thread and then reused, so successive draws continue one sequence.
          static thread_local std::mt19937 engine{std::random_device{}()};
          return static_cast<std::uint32_t>(engine());
      }),
      audience(&AdAudience::current) {
    auto& defaults = foundation::UserDefaults::standard();
    isRequestServiceSuccess = defaults.boolForKey(kSuccessKey);
    // Without an applied reply the members keep the start values from the class (switch on, 3, 15,
    // 60) and insideSwitchs stays empty.
    if (!isRequestServiceSuccess) {
        return;
    }
    isSwitch = defaults.boolForKey("ad_isSwitch_key");
    maxnum = defaults.integerForKey("ad_maxnum_key");
    cooltimer = defaults.integerForKey("ad_cooltimer_key");
    kpCooltimer = defaults.integerForKey("ad_kpCooltimer_key");
    insideSwitchs = nlohmann::json::object();
    // A single value that is not a boolean rejects the whole stored dictionary; only the four
    // names below are then present.
    if (const auto stored = defaults.dictionaryForKey("ad_insideStyle_key");
        stored && std::all_of(stored->begin(), stored->end(), [](const auto& v) { return v.is_boolean(); })) {
        insideSwitchs = *stored;
    }
    // Fills gaps only: a stored "hp_cp" of true survives, a missing one becomes false.
    for (const auto& [name, value] :
         {std::pair{"hp_cp", false}, std::pair{"ab_banner_switch", true},
          std::pair{"hp_banner_switch", false}, std::pair{"in_banner_switch", true}}) {
        if (!insideSwitchs.contains(name)) {
            insideSwitchs[name] = value;
        }
    }
}

std::optional<std::string> ConfigAdHelper::configKey() const {
    return isRequestServiceSuccess ? std::nullopt : std::optional<std::string>("ads_configure");
}

void ConfigAdHelper::handleConfigReply(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Reported before the reply is looked at, so a request that brought nothing is counted too.
    if (!isRequestServiceSuccess) {
        StatisticEditor().userAction.operateCode("ab_request").enter(enter).remark("").upload104();
    }
    if (!reply || isRequestServiceSuccess) {
        return;
    }
    // Leaving here keeps isRequestServiceSuccess false, so configKey goes on naming the group and
    // a later reply can still be applied.
    const auto groups = ConfigurationkHelper::parseJSONArray(*reply, "ads_configure");
    if (!groups) {
        return;
    }
    printLog("获取ads_configure广告配置: ", reply->dump(), "---开始解析");

    const auto who = audience();
    const auto build = appBuildNumber();
    const auto system = foundation::DeviceInfo::current().systemVersion();
    // Items of all fitting groups land in one list and compete in a single draw; the order of the
    // groups gives none of them precedence.
    std::vector<ConfAdModel> candidates;
    for (const auto& element : *groups) {
        if (const auto group = ConfAdMainModel::initWithDict(element, build, system)) {
            for (auto& item : group->selectModels(who)) {
                candidates.push_back(std::move(item));
            }
        }
    }
    const auto pool = adpool::build(
        candidates, who.audience, who.mediaSource, [](const ConfAdModel& m) { return m.percent; },
        [](const ConfAdModel& m) -> const ConfUniversalChannelModel& { return m.channelModel; },
        [](const ConfAdModel&) { return 1; });

    if (pool.empty()) {
        isSwitch = false;
        printLog("没有匹配成功，总开关关闭: ", "false");
    } else {
        // The pool holds positions in candidates, so that list must not change between build and
        // draw. With four entries a random number of 10 gives 10 % 4 = 2, the third entry. The
        // empty pool has to be split off first, because a remainder by zero is undefined.
        const auto& item = candidates[pool[randomNumber() % pool.size()]];
        isSwitch = true;
        adConfigModel = item;
        maxnum = item.maxnum;
        cooltimer = item.cooltimer;
        kpCooltimer = item.kpCooltimer;
        ab_retention = item.ab_retention;
        const auto switches = item.switches();
        for (const auto& [name, value] : switches.items()) {
            insideSwitchs[name] = value;
        }
        // The constructor reads these keys back and ConfigAdsLoyalHelper::applyLoyalValues
        // overwrites them, so the names must agree in all three places.
        auto& defaults = foundation::UserDefaults::standard();
        defaults.set("ad_isSwitch_key", isSwitch);
        defaults.set("ad_maxnum_key", maxnum);
        defaults.set("ad_cooltimer_key", cooltimer);
        defaults.set("ad_kpCooltimer_key", kpCooltimer);
        defaults.set("ad_insideStyle_key", insideSwitchs);
        defaults.synchronize();
        if (ab_retention) {
            StatisticEditor().userAction.operateCode("ab_retention").enter(enter).tab(item.name).upload104();
        }
    }
    // Reached with or without a match: a reply in which nothing fits counts as applied too, and no
    // further draw follows.
    isRequestServiceSuccess = true;
    foundation::UserDefaults::standard().set(kSuccessKey, true);
    // Posted last, so that observers already see the final members and stored values.
    postNotification(kAdSwitchNotificationKey);
}

bool ConfigAdHelper::isAdAllowed() const {
    if (isBrazil()) {
        printLog("巴西地区不显示广告");
        return false;
    }
    // Read at each call, so a change in the settings counts without a restart.
    if (foundation::UserDefaults::standard().boolForKey("kSettingRemoveAdsKey")) {
        printLog("设置页里关闭了广告");
        return false;
    }
    return isSwitch;
}
