/*
 * Decides the help-centre switch from the first configuration item that fits this build, country
 * and channel, and remembers it across launches. configKey offers the group until applyConfig has
 * evaluated an array; evaluate stores the switch, and only then is the success flag stored. Later
 * replies leave the switch alone.
 */
#include "analytics/ConfigHelpCenterHelper.h"

#include <algorithm>

#include "analytics/ConfUniversalChannelModel.h"
#include "analytics/ConfigItemRules.h"
#include "analytics/LarkspurDataHelper.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "core/ConfigurationkHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr const char* kRequestSuccessKey = "cl_FAQ_request_success";
constexpr const char* kStatusKey = "cl_FAQ_status";

bool channelMatches(const nlohmann::json& item) {
    const auto channel = item.find("channel");
    const nlohmann::json empty = nlohmann::json::object();
    const auto types =
        confjson::integerList(channel != item.end() && channel->is_object() ? *channel : empty, "type")
            .value_or(std::vector<std::int64_t>{});
    // A missing or malformed "channel" or "type" ends here too, so an item has to name its
    // channels to fit.
    if (types.empty()) {
        return false;
    }
    std::int64_t channelUserType = StatisticsManager::channelUserType();
    // The unknown channel is replaced by 8 for a WhiteList user, so types [8] fit and types [-1]
    // do not. Other users keep -1, which a listed -1 would match.
    if (channelUserType == -1 && LarkspurDataHelper::shared().userType() == LarkspurUserType::WhiteList) {
        channelUserType = 8;
    }
    const auto holds = [&](std::int64_t value) {
        return std::find(types.begin(), types.end(), value) != types.end();
    };
    // A listed 0 fits in two ways: the channel type itself is 0, or the user type is 2 whatever
    // the channel.
    return holds(channelUserType) || (holds(0) && StatisticsManager::userType() == 2);
}

}  // namespace

ConfigHelpCenterHelper::ConfigHelpCenterHelper() {
    auto& defaults = foundation::UserDefaults::standard();
    isRequestServiceSuccess = defaults.boolForKey(kRequestSuccessKey);
    // The stored status is read only after a reply has been applied; until then the member's
    // default, on, stands.
    if (isRequestServiceSuccess) {
        isOpen = defaults.boolForKey(kStatusKey);
    }
}

std::optional<std::string> ConfigHelpCenterHelper::configKey() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return isRequestServiceSuccess ? std::nullopt : std::optional<std::string>(kGroupName);
}

void ConfigHelpCenterHelper::applyConfig(const std::optional<nlohmann::json>& reply) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto items =
        !isRequestServiceSuccess ? ConfigurationkHelper::parseJSONArray(reply, kGroupName) : std::nullopt;
    if (!items) {
        // Only the current value is stored here. The success flag is not touched, so an unusable
        // reply leaves the group to be asked for again.
        foundation::UserDefaults::standard().set(kStatusKey, isOpen);
        return;
    }
    // Evaluated here, on the main queue where the holder applies replies, and stored before the flag
    // that stops the group being asked for again.
    evaluate(*items);
    isRequestServiceSuccess = true;
    foundation::UserDefaults::standard().set(kRequestSuccessKey, true);
}

void ConfigHelpCenterHelper::evaluate(const nlohmann::json& items) {
    const std::int64_t build = appBuildNumber();
    const std::string country = configrules::localeCountryCode();
    for (const auto& item : items) {
        if (!item.is_object() || !configrules::versionWindowHolds(item, build) ||
            !configrules::countryPasses(item, country) || !channelMatches(item)) {
            continue;
        }
        const auto switcher = item.find("switcher");
        // Later items are not looked at once one fits: if the second item fits with "switcher"
        // false, the switch is off even if a third would turn it on.
        isOpen = switcher != item.end() && switcher->is_boolean() ? switcher->get<bool>() : true;
        break;
    }
    // Runs without a fitting item as well, storing the value the switch already had.
    foundation::UserDefaults::standard().set(kStatusKey, isOpen);
}
