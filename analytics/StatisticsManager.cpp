/*
 * Starts the analytics services at launch and afterwards answers how the user was acquired.
 * setupSDKs collects the product settings, store identifier and country for the statistics
 * library, then sets up attribution, crash reporting and Umeng. The acquisition reads go through
 * StatisticsAttribution, so an installed provider's answers show up here too, and each read is
 * logged. The shared instance holds just the A/B group; subChannelType gets the campaign text and
 * leaves its matching to subChannelTypeOfCampaign.
 */
#include "analytics/StatisticsManager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "analytics/AnalyticsSettings.h"
#include "analytics/StatisticsAttribution.h"
#include "analytics/UmengStatisicsManager.h"
#include "core/AppSettings.h"
#include "core/DeviceIdentity.h"
#include "core/ServiceHosts.h"
#include "core/ServiceSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/CrashReportingSdk.h"
#include "statistics/ATStatisticSdk.h"

namespace {

constexpr std::string_view kProductNum = "zentrova-ios";
constexpr std::int32_t kChannelId = 1;
constexpr std::int64_t kLoopCount = 15;

}  // namespace

std::string_view textValue(SubChannelType type) {
    switch (type) {
        case SubChannelType::none:
            return "none";
        case SubChannelType::baby:
            return "baby";
        case SubChannelType::brain:
            return "brain";
        case SubChannelType::hand:
            return "hand";
        case SubChannelType::old:
            return "old";
        case SubChannelType::young:
            return "young";
        case SubChannelType::babys:
            return "babys";
    }
    // Reached only by a value outside the enumerators, such as a cast integer; it keeps the
    // function from ending without a result.
    return "none";
}

StatisticsManager& StatisticsManager::shared() {
    // Made again on the first use after a reset, so it reads the store as a new process would.
    return foundation::Environment::current().shared<StatisticsManager>(
        +[] { return std::unique_ptr<StatisticsManager>(new StatisticsManager()); });
}

// The group is fixed from here on: a later write to the store has no effect until the instance is
// made again.
StatisticsManager::StatisticsManager()
    : abType_(foundation::UserDefaults::standard().stringForKey("st_us_type")) {}

void StatisticsManager::setupSDKs() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const AnalyticsSettings settings = AnalyticsSettings::fromMainBundle();
    const std::string storeIdentifier = ServiceSettings::storeIdentifier();
    const std::string country = DeviceIdentity::countryCode();

    ATStatisticInitModel model;
    model.chineseUrl = settings.chineseUrl;
    model.desKey = settings.desKey;
    model.prodKey = settings.prodKey;
    model.accesskey = settings.accesskey;
    model.appleId = storeIdentifier;
    // Just these two spellings count; a mixed-case "Cn" would leave the flag false.
    model.isOpen = country == "cn" || country == "CN";

    // Without a stored A/B group the library is given "1", so it gets a text in either case.
    ATStatisticSdk::sharedInstance().initSdk(ServiceHosts::statisticsEndpoint(), std::string(kProductNum),
                                             settings.productPublicKey, storeIdentifier,
                                             shared().abType().value_or("1"), kChannelId, settings.afDevKey,
                                             isShowLog(), kLoopCount, /*isNeed19=*/true, model);

    sdk::AttributionSdk::shared().setMinTimeBetweenSessions(0);

    // Crash reporting is optional: with no settings, no such key or a value that isn't text, it is
    // passed over without a log and the setup goes on to Umeng.
    if (const auto configs = infoPlistConfigs()) {
        const auto it = configs->find("BUGLY_APP_ID");
        if (it != configs->end() && it->is_string()) {
            sdk::CrashReportingSdk::shared().startWithAppId(it->get<std::string>());
        }
    }

    UmengStatisicsManager::sharedInstance()->setupUmeng();
}

std::int64_t StatisticsManager::userType() {
    // Read once and kept, so the type that is logged is the one that is returned.
    const std::int64_t type = StatisticsAttribution::userType();
    switch (type) {
        case 0:
            printLog("用户类型:自然用户");
            break;
        case 1:
            printLog("用户类型:带量用户");
            break;
        case 2:
            printLog("用户类型:买量用户");
            break;
        // Takes -1 and any code not listed above; the number itself is still returned unchanged.
        default:
            printLog("用户类型:未知用户类型");
            break;
    }
    return type;
}

std::int64_t StatisticsManager::channelUserType() {
    const std::int64_t type = StatisticsAttribution::channelUserType();
    printLog("具体买量用户类型:", type);
    return type;
}

// Matching ignores case and word boundaries, and the order of the list decides between several
// hits. "Summer_HandA" gives hand; "Gold_Young" gives old, because "gold" holds "old" and old is
// tried before young.
SubChannelType StatisticsManager::subChannelTypeOfCampaign(std::string_view campaign) {
    std::string lowered(campaign);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of non-ASCII text can be where char is signed.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Longer words first where one holds another: "babys" before "baby".
    constexpr std::array contained = {SubChannelType::babys, SubChannelType::brain, SubChannelType::hand,
                                      SubChannelType::old,   SubChannelType::young, SubChannelType::baby};
    for (const auto type : contained) {
        if (lowered.find(textValue(type)) != std::string::npos) {
            return type;
        }
    }
    constexpr std::array all = {SubChannelType::none, SubChannelType::baby, SubChannelType::brain,
                                SubChannelType::hand, SubChannelType::old,  SubChannelType::young,
                                SubChannelType::babys};
    for (const auto type : all) {
        if (campaign == textValue(type)) {
            return type;
        }
    }
    return SubChannelType::none;
}

SubChannelType StatisticsManager::subChannelType() {
    // A missing campaign becomes an empty text, which holds none of the words, so the result is
    // none.
    const std::string campaign = StatisticsAttribution::campaign().value_or("");
    printLog("获取的子渠道买量类型：", campaign);
    const SubChannelType type = subChannelTypeOfCampaign(campaign);
    printLog("子渠道买量类型：", textValue(type));
    return type;
}
