/*
 * Decides where an install came from and keeps the best answer found so far. Attribution data goes
 * through classify and the domestic reply through classifyUserFrom, which share one scale of
 * levels, so results from different sources can be compared directly. The two update methods
 * remember each source's own result, then either ask for more data or store a level higher than
 * the kept one, and return the next action. The stored values are loaded on first use through
 * state(), which the getters and setters go through as well.
 */
#include "statistics/ATAFUserManager.h"

#include <cctype>
#include <regex>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATDictionaryReading.h"
#include "statistics/ATLog.h"

namespace {

// These strings name values already saved on devices; with a changed key the earlier decision
// would no longer be found and the level would start again at -2.
constexpr std::string_view kUserTypeKey = "kATAppFlyerUserType";
constexpr std::string_view kChannelUserTypeKey = "kATAppFlyerChannelUserType";
constexpr std::string_view kCampaignKey = "kATAppFlyerCampaignKey";
constexpr std::string_view kMediaSourceKey = "kATAppFlyerMediaSourceKey";

constexpr std::string_view kFacebookAds = "Facebook Ads";
constexpr std::string_view kGoogleAdwords = "googleadwords_int";

// A key holding JSON null counts as missing.
bool isPresent(const ATDictionary& dict, std::string_view key) {
    const auto found = dict.find(key);
    return found != dict.end() && !found->is_null();
}

// A boolean the way the platform reads one from a value: numbers by being non-zero, texts by their
// first significant character ("Y", "y", "T", "t" or a digit 1 to 9, after blanks, signs and zeros).
bool boolValue(const ATDictionary& dict, std::string_view key) {
    const auto found = dict.find(key);
    if (found == dict.end()) {
        return false;
    }
    if (found->is_boolean()) {
        return found->get<bool>();
    }
    if (found->is_number()) {
        return found->get<double>() != 0.0;
    }
    if (!found->is_string()) {
        return false;
    }
    const auto& text = found->get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Skipping zeros makes "007" true through its 7, while "0" and "-0" run to the end of the text
    // and are false.
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i >= text.size()) {
        return false;
    }
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

std::string levelText(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

ATAFUserManager& ATAFUserManager::shareManager() {
    return foundation::Environment::current().shared<ATAFUserManager>(
        +[] { return std::unique_ptr<ATAFUserManager>(new ATAFUserManager()); });
}

// Const so that getters can trigger the load; the cached state and its flag are mutable for that
// reason.
ATAFUserManager::State& ATAFUserManager::state() const {
    if (!loaded_) {
        auto& defaults = foundation::UserDefaults::standard();
        // Starting from a fresh State also resets the memory-only pairs when a reload was asked
        // for.
        state_ = State{};
        state_.userType = defaults.optionalInteger(kUserTypeKey).value_or(-1);
        // -2 lies below every level classify returns, so on a first launch even an organic result
        // (-1) counts as higher and is stored.
        state_.channelUserTypeLevel = defaults.optionalInteger(kChannelUserTypeKey).value_or(-2);
        state_.campaign = defaults.stringForKey(kCampaignKey);
        state_.mediaSource = defaults.stringForKey(kMediaSourceKey);
        loaded_ = true;
    }
    return state_;
}

// The codes do not follow the order of the levels: level 6 becomes 2 and level 1 becomes 7.
// Compare levels, never codes.
std::int64_t ATAFUserManager::channelUserTypeWith(std::int64_t level) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    switch (level) {
        case -1:
            return -1;
        case 0:
            return 0;
        case 1:
            return 7;
        case 2:
            return 1;
        case 3:
            return 6;
        case 4:
            return 4;
        case 5:
            return 3;
        case 6:
            return 2;
        default:
            return -2;
    }
}

// The first matching rule wins, so the order of the checks is part of the result. Something is
// always decided: data matching no rule, even an empty dictionary, is organic.
ATAFUserManager::Classification ATAFUserManager::classify(const ATDictionary& dict) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The status is only logged; the level comes from the other keys.
    if (atdict::text(dict, "af_status") == "Non-organic") {
        ATLog::log("非自然安装用户");
    }
    const auto mediaSource = atdict::text(dict, "media_source");
    const bool hasAgency = isPresent(dict, "agency");
    // Only the presence of "is_fb" matters here, so a value of false also passes.
    if (isPresent(dict, "is_fb") && mediaSource == kFacebookAds) {
        static const std::regex kXmCampaign("xm.*_.*");
        const auto campaign = atdict::text(dict, "campaign");
        // The pattern must cover the whole campaign and is case-sensitive: "xm_a" gives level 6,
        // while "my_xm_a" gives 5.
        return {campaign && std::regex_match(*campaign, kXmCampaign) ? 6 : 5, 2};
    }
    if (mediaSource == kGoogleAdwords && !hasAgency) {
        return {4, 2};
    }
    // An agency together with some other named source does not match here and falls to the next
    // rule as level 2.
    if (hasAgency && (!isPresent(dict, "media_source") || mediaSource == kGoogleAdwords)) {
        return {3, 2};
    }
    // The two names are excluded because they have rules of their own; "Facebook Ads" without
    // "is_fb" therefore goes on to the bundle check and may end as organic.
    if (mediaSource && !mediaSource->empty() && *mediaSource != kGoogleAdwords &&
        *mediaSource != kFacebookAds) {
        return {2, 2};
    }
    if (isPresent(dict, "from_boundleId")) {
        return boolValue(dict, "from_channel") ? Classification{0, 1} : Classification{1, 1};
    }
    return {-1, 0};
}

// Translates the domestic service's codes to the levels used by classify. Several codes share a
// level: 1 and 5 both give 2, and 7 to 9 give 1.
ATAFUserManager::Classification ATAFUserManager::classifyUserFrom(std::int64_t userFrom) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    switch (userFrom) {
        case -1:
            return {-1, 0};
        case 0:
            return {0, 1};
        case 1:
            return {2, 2};
        case 2:
            return {6, 2};
        case 3:
            return {5, 2};
        case 4:
            return {4, 2};
        case 5:
            return {2, 2};
        case 6:
            return {3, 2};
        case 7:
        case 8:
        case 9:
            return {1, 1};
        default:
            // An unknown code gets the lowest level, which cannot replace a decided one, and the
            // user type -1, the same as before any reply.
            return {-2, -1};
    }
}

int ATAFUserManager::updateUserTypeAndCheckIsUploadWithDict(const ATDictionary& dict,
                                                            bool isGCD,
                                                            std::int64_t gcdCount) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    State& s = state();
    const Classification found = classify(dict);
    ATLog::log("45统计:当前用户类型:" + levelText(s.channelUserTypeLevel) + "," + (isGCD ? "gcd" : "af") +
               "返回用户类型:" + levelText(found.level));
    // This source's result is remembered even when nothing is stored below, because the domestic
    // decision looks at it.
    s.afUserType = found.userType;
    s.afChannelUserTypeLevel = found.level;

    // Organic is the weakest answer, so the domestic service is asked before it is accepted.
    // Nothing is stored yet. Once that service has given a known code its user type is no longer
    // -1, and this branch is passed over.
    if (ATBasicDataModel::sharedManager().isZYOpen && s.afUserType == 0 && s.chineseUserType == -1) {
        ATLog::log("45统计:af判断自然用户，并且还没有请求自研,需要请求自研查看自研返回类型");
        return kActionAskOtherSource;
    }
    if (!isGCD && s.afUserType == 0 && !ATDeviceInfo::isChinesePhone()) {
        ATLog::log("45统计:af判断自然用户，并且是非国区，请求cgd接口");
        // On a first launch -2 < -1 holds, so organic is stored and announced; on the next launch
        // -1 < -1 fails and only the polling request is returned.
        if (s.channelUserTypeLevel < found.level) {
            storeHigherLevel(found, dict, "media_source");
            // The stored type changed: say so, as every other change does.
            postChange(found);
        }
        return kActionPollInstallData;
    }
    if (isGCD && s.afUserType == 0) {
        // Later polls that are still organic stay silent, so listeners are not told the same thing
        // on each round. This post runs before the method returns, unlike postChange.
        if (gcdCount == 1) {
            foundation::NotificationCenter::defaultCenter().post(
                kATAFUserTypeChangeNotificationKey, nullptr,
                {{"channelUserType", found.level}, {"userType", found.userType}});
        }
        return kActionPollInstallData;
    }
    // Strictly higher only: with level 4 stored, a found 5 is stored and uploaded, while a found 4
    // or 3 changes nothing.
    if (s.channelUserTypeLevel < found.level) {
        storeHigherLevel(found, dict, "media_source");
        postChange(found);
        return kActionUpload45;
    }
    return kActionNone;
}

int ATAFUserManager::updateUserTypeAndCheckIsUploadChineseWithDict(const std::optional<ATDictionary>& dict) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!dict) {
        return kActionNone;
    }
    State& s = state();
    const Classification found = classifyUserFrom(atdict::integer(*dict, "userFrom"));
    ATLog::log("45统计:45协议:当前用户类型:" + levelText(s.channelUserTypeLevel) +
               ",自研返回用户类型:" + levelText(found.level));
    s.chineseChannelUserTypeLevel = found.level;
    s.chineseUserType = found.userType;

    // The mirror of the check on SDK data. classify never returns user type -1, so -1 here means
    // no attribution data has been classified yet. Since each side records its own result first,
    // two organic answers do not keep sending the flow back and forth.
    if (s.chineseUserType == 0 && s.afUserType == -1) {
        ATLog::log("45统计:自然用户，并且还没有请求af,需要请求af查看af返回类型");
        return kActionAskOtherSource;
    }
    if (s.channelUserTypeLevel < found.level) {
        // The domestic reply names its source under "channel" rather than "media_source".
        storeHigherLevel(found, *dict, "channel");
        postChange(found);
        return kActionUpload45;
    }
    return kActionNone;
}

void ATAFUserManager::storeHigherLevel(const Classification& found,
                                       const ATDictionary& dict,
                                       std::string_view mediaKey) {
    State& s = state();
    s.campaign = atdict::text(dict, "campaign");
    // Organic data has no media source to read, so a fixed name takes its place.
    s.mediaSource =
        found.level == -1 ? std::optional<std::string>("apple-store") : atdict::text(dict, mediaKey);
    auto& defaults = foundation::UserDefaults::standard();
    for (const auto& [key, value] :
         {std::pair{kCampaignKey, &s.campaign}, std::pair{kMediaSourceKey, &s.mediaSource}}) {
        if (*value) {
            defaults.set(key, **value);
        } else {
            // A missing value must remove the old one, or the next launch would load an earlier
            // campaign or source beside the new level.
            defaults.removeObjectForKey(key);
        }
    }
    // Comes last because it synchronizes the defaults, by which time the campaign and media source
    // are set too.
    updateChannelUserTypeWithUserChannelType(found.level, found.userType);
}

// Does not compare with the kept level, so a caller that must not lower it has to check first, as
// both update methods do. The log line shows the old value as an app code and the new one as a raw
// level.
void ATAFUserManager::updateChannelUserTypeWithUserChannelType(std::int64_t level, std::int64_t userType) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ATLog::log("45统计:45协议:当前用户类型:" + levelText(channelUserType()) +
               ",最终确定使用用户类型:" + levelText(level));
    State& s = state();
    s.channelUserTypeLevel = level;
    s.userType = userType;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set(kChannelUserTypeKey, level);
    defaults.set(kUserTypeKey, userType);
    defaults.synchronize();
}

// The classification is captured by value because the block runs after the caller's local has
// gone.
void ATAFUserManager::postChange(const Classification& changed) {
    foundation::dispatchToMain([changed] {
        foundation::NotificationCenter::defaultCenter().post(
            kATAFUserTypeChangeNotificationKey, nullptr,
            {{"channelUserType", changed.level}, {"userType", changed.userType}});
    });
}
