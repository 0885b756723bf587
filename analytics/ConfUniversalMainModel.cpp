/*
 * Turns a configuration dictionary into a root with its items, then picks the items that suit a
 * given audience. Build and system version are checked while the root is built; country and
 * channel are checked later, on each selectModel call, so the same root can give another selection
 * once the user's classification changes. The overloads without a build number or audience read
 * the live values and pass them on, which leaves the other overloads free of that lookup.
 */
#include "analytics/ConfUniversalMainModel.h"

#include <algorithm>

#include "analytics/StatisticsAttribution.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"

namespace {

bool contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

}  // namespace

ConfAudience ConfAudience::current() {
    ConfAudience audience;
    // The fallback is compared like a real country code, so such a device is reached through "ALL"
    // or by an item that lists "unknow" itself.
    audience.country = foundation::DeviceInfo::current().regionCode().value_or("unknow");
    audience.userType = StatisticsManager::userType();
    audience.channelUserType = StatisticsAttribution::channelUserType();
    audience.larkspurType = LarkspurDataHelper::shared().userType();
    return audience;
}

std::optional<ConfUniversalMainModel> ConfUniversalMainModel::initWithDict(const nlohmann::json& dict) {
    return initWithDict(dict, appBuildNumber());
}

std::optional<ConfUniversalMainModel> ConfUniversalMainModel::initWithDict(const nlohmann::json& dict,
                                                                           std::int64_t buildNumber) {
    if (!dict.is_object()) {
        return std::nullopt;
    }
    const auto minimum = confjson::integer(dict, "min_version");
    const auto maximum = confjson::integer(dict, "max_version");
    if (!minimum || !maximum || *minimum > buildNumber || buildNumber > *maximum) {
        return std::nullopt;
    }
    // An element that is not an object fails the whole root, whereas an object that fails its own
    // checks is only dropped further down. An empty array passes and gives a root with no items.
    const auto adSet = dict.find("ad_set");
    if (adSet == dict.end() || !adSet->is_array() ||
        !std::all_of(adSet->begin(), adSet->end(),
                     [](const nlohmann::json& item) { return item.is_object(); })) {
        return std::nullopt;
    }
    const auto retention = dict.find("ab_retention");
    const bool abRetention =
        retention != dict.end() && retention->is_boolean() ? retention->get<bool>() : true;

    ConfUniversalMainModel root;
    for (const auto& element : *adSet) {
        if (auto item = ConfUniversalModel::initWithDict(element)) {
            item->setAbRetention(abRetention);
            root.styleArrays_.push_back(std::move(*item));
        }
    }
    return root;
}

bool ConfUniversalMainModel::channelTypesMatch(const std::vector<std::int64_t>& types,
                                               const ConfAudience& audience) {
    for (const std::int64_t type : types) {
        if (type == 0 && audience.userType == 2) {
            return true;
        }
        printLog("具体买量用户类型:", audience.channelUserType);
        // This case comes before the equality test, so for such a user a listed -1 does not match.
        // With types [0, 8], user type 1 and channel -1, a WhiteList user fails on 0 and fits on
        // 8.
        if (audience.channelUserType == -1 && audience.larkspurType == LarkspurUserType::WhiteList) {
            if (type == 8) {
                return true;
            }
        } else if (type == audience.channelUserType) {
            return true;
        }
    }
    return false;
}

std::vector<ConfUniversalModel> ConfUniversalMainModel::selectModel() const {
    return selectModel(ConfAudience::current());
}

std::vector<ConfUniversalModel> ConfUniversalMainModel::selectModel(const ConfAudience& audience) const {
    std::vector<ConfUniversalModel> selected;
    for (const auto& item : styleArrays_) {
        // The exclusion is tested first and so beats "ALL": country ["ALL"] with filter ["US"]
        // drops the item for a US device.
        if (contains(item.filterCountryArrays(), audience.country)) {
            continue;
        }
        if (item.countryArrays().empty()) {
            continue;
        }
        if (!contains(item.countryArrays(), audience.country) && !contains(item.countryArrays(), "ALL")) {
            continue;
        }
        // An item without channel types is aimed at nobody, not at everybody.
        if (item.channelModel().types().empty()) {
            continue;
        }
        if (channelTypesMatch(item.channelModel().types(), audience)) {
            selected.push_back(item);
        }
    }
    return selected;
}
