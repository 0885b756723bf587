/*
 * Turns ad settings in JSON into groups of ad styles and picks the styles that fit a user.
 * ConfAdMainModel::initWithDict gates a group by build number, has ConfAdModel::initWithDict parse
 * each object of its "ads_set", and stamps the group's retention flag on every style.
 * AdAudience::current collects the user's traits, and selectModels compares them with each style's
 * country and channel rules. The switch names read here are also the ones that switches() writes
 * and key() returns, so a renamed switch must change in all three places.
 */
#include "Classes/BannerAds/ConfAdModel.h"

#include <algorithm>
#include <limits>

#include "analytics/StatisticsAttribution.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "core/VersionCompare.h"
#include "platform/foundation/DeviceInfo.h"
#include "statistics/ATAFUserManager.h"

namespace {

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Only a real JSON boolean counts: a switch sent as 0 or "false" yields the fallback, so one that
// defaults to true stays on.
bool boolean(const nlohmann::json& dict, const char* key, bool fallback) {
    const auto it = dict.find(key);
    return it != dict.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

// Two entries US and CA give "(US, CA)"; an empty list gives "()".
std::string joined(const std::vector<std::string>& list) {
    std::string out = "(";
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += (i ? ", " : "") + list[i];
    }
    return out + ")";
}

}  // namespace

AdAudience AdAudience::current() {
    AdAudience result;
    // With no region code this literal stands in as the country and is compared like any other, so
    // such a device fits styles open to "ALL".
    result.audience.country = foundation::DeviceInfo::current().regionCode().value_or("unkown");
    result.audience.userType = StatisticsManager::userType();
    result.audience.channelUserType = StatisticsAttribution::channelUserType();
    result.audience.larkspurType = LarkspurDataHelper::shared().userType();
    result.mediaSource = ATAFUserManager::shareManager().media_source();
    return result;
}

ConfAdModel ConfAdModel::initWithDict(const nlohmann::json& dict, const std::string& systemVersion) {
    ConfAdModel model;
    if (!dict.is_object()) {
        return model;
    }
    const auto minimum = ConfUniversalModel::versionText(dict, "sys_min_version");
    const auto maximum = ConfUniversalModel::versionText(dict, "sys_max_version");
    // The system range is checked only when both bounds are present. Outside it the model comes
    // back with its member defaults, not as an absent value, so the group still stores an entry
    // for it.
    if (minimum && maximum && !compareSystemVersion(systemVersion, *minimum, *maximum)) {
        return model;
    }
    model.name = dict.contains("name") && dict["name"].is_string() ? dict["name"].get<std::string>() : "";
    model.countryArrays = confjson::textList(dict, "country").value_or(std::vector<std::string>{});
    model.filterCountryArrays = confjson::textList(dict, "filter_ctry").value_or(std::vector<std::string>{});
    model.percent = confjson::integer(dict, "percent").value_or(0);
    // The exact string "NULL" lifts the cap to the largest 64-bit value, while an absent key gives
    // 3.
    if (const auto it = dict.find("ads_maxnum"); it != dict.end() && it->is_string() && *it == "NULL") {
        model.maxnum = std::numeric_limits<std::int64_t>::max();
    } else {
        model.maxnum = confjson::integer(dict, "ads_maxnum").value_or(3);
    }
    model.cooltimer = confjson::integer(dict, "ads_cooltimer").value_or(15);
    model.kpCooltimer = confjson::integer(dict, "kpads_cooltimer").value_or(60);
    model.startFirstKP = boolean(dict, "start_first_kp", true);
    model.startFirst = boolean(dict, "start_first_cp", true);
    model.startNotFirst = boolean(dict, "start_notfirst_kp", true);
    model.buyFeature = boolean(dict, "buy_feature_cp", true);
    model.normalFeature = boolean(dict, "normal_feature_cp", true);
    model.appActive = boolean(dict, "app_active_kp", true);
    model.homePageCP = boolean(dict, "hp_cp", false);
    model.albumBanner = boolean(dict, "ab_banner_switch", true);
    model.homePageBanner = boolean(dict, "hp_banner_switch", false);
    model.inSideBanner = boolean(dict, "in_banner_switch", true);
    const auto channel = dict.find("channel");
    model.channelModel = ConfUniversalChannelModel::initWithDict(
        channel != dict.end() && channel->is_object() ? *channel : nlohmann::json::object());
    printLog("广告展示比例：", model.percent);
    return model;
}

nlohmann::json ConfAdModel::switches() const {
    return {{"start_first_kp", startFirstKP},
            {"start_notfirst_kp", startNotFirst},
            {"app_active_kp", appActive},
            {"start_first_cp", startFirst},
            {"buy_feature_cp", buyFeature},
            {"normal_feature_cp", normalFeature},
            {"hp_cp", homePageCP},
            {"ab_banner_switch", albumBanner},
            {"hp_banner_switch", homePageBanner},
            {"in_banner_switch", inSideBanner}};
}

// Flags print as 1 or 0. Only the home page and banner switches are included; switches() gives the
// full set.
std::string ConfAdModel::description() const {
    const auto flag = [](bool value) { return value ? std::string("1") : std::string("0"); };
    return "country:" + joined(countryArrays) + ";\nfilterCountry:" + joined(filterCountryArrays) +
           ";\npercent:" + std::to_string(percent) + ";maxnum:" + std::to_string(maxnum) +
           ";kpads_cooltimer:" + std::to_string(kpCooltimer) + ";cooltimer:" + std::to_string(cooltimer) +
           ";channel:" + channelModel.description() + ";name:" + name + ";hp_cp:" + flag(homePageCP) +
           ";ab_banner_switch:" + flag(albumBanner) + ";hp_banner_switch:" + flag(homePageBanner) +
           ";in_banner_switch:" + flag(inSideBanner) + ";";
}

std::optional<ConfAdMainModel> ConfAdMainModel::initWithDict(const nlohmann::json& dict,
                                                             std::int64_t buildNumber,
                                                             const std::string& systemVersion) {
    if (!dict.is_object()) {
        return std::nullopt;
    }
    const auto minimum = confjson::integer(dict, "min_version");
    const auto maximum = confjson::integer(dict, "max_version");
    const auto set = dict.find("ads_set");
    // Both build bounds are required and inclusive: with 100 and 200, builds 100 and 200 pass
    // while 99 and 201 reject the whole group. An empty "ads_set" array still gives a group, just
    // one without styles.
    if (!minimum || !maximum || set == dict.end() || !set->is_array() || *minimum > buildNumber ||
        buildNumber > *maximum) {
        return std::nullopt;
    }
    const auto retention = dict.find("ab_retention");
    const bool abRetention =
        retention != dict.end() && retention->is_boolean() ? retention->get<bool>() : true;
    ConfAdMainModel group;
    for (const auto& element : *set) {
        // A malformed entry is dropped without failing the group, so a style's position can differ
        // from its index in "ads_set".
        if (!element.is_object()) {
            continue;
        }
        auto item = ConfAdModel::initWithDict(element, systemVersion);
        item.ab_retention = abRetention;
        group.styleArrays_.push_back(std::move(item));
    }
    return group;
}

// Returns copies in configuration order. Percentage, caps and cooldowns play no part in the
// choice.
std::vector<ConfAdModel> ConfAdMainModel::selectModels(const AdAudience& who) const {
    std::vector<ConfAdModel> fitting;
    const auto& country = who.audience.country;
    for (const auto& item : styleArrays_) {
        // Exclusion comes first: a style for "ALL" that filters US is skipped for a US user. "ALL"
        // is no wildcard in the filter list, and an empty country list fits nobody.
        if (contains(item.filterCountryArrays, country) || item.countryArrays.empty()) {
            continue;
        }
        if (!contains(item.countryArrays, country) && !contains(item.countryArrays, "ALL")) {
            continue;
        }
        // A style that names no channel types is skipped, not treated as open to everyone.
        if (item.channelModel.types().empty() ||
            !ConfUniversalMainModel::channelTypesMatch(item.channelModel.types(), who.audience)) {
            continue;
        }
        fitting.push_back(item);
    }
    return fitting;
}

std::string_view key(AdPositionKey position) {
    // Indexed by the enum's numeric value with no bounds check, so the order here must follow
    // AdPositionKey and a new position needs its name at the matching index. The returned view
    // points at a literal and never dangles.
    static constexpr std::string_view kNames[] = {"start_first_kp",  "start_notfirst_kp", "app_active_kp",
                                                  "start_first_cp",  "buy_feature_cp",    "normal_feature_cp",
                                                  "hp_cp",           "ab_banner_switch",  "hp_banner_switch",
                                                  "in_banner_switch"};
    return kNames[static_cast<std::size_t>(position)];
}
