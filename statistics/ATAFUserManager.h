#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "statistics/Forward.h"

// Posted (no object) when the acquisition type changes, with the user information
// {"channelUserType": <the new channel level>, "userType": <the new user type>} (integers).
inline constexpr std::string_view kATAFUserTypeChangeNotificationKey = "kATAFUserTypeChangeNotificationKey";

// The keeper of the user's acquisition type: where the install came from.
//
// The install-attribution flow hands it attribution data from three sources: the attribution SDK's
// conversion data, the provider's install-data reply and the domestic attribution service's reply.
// Each is classified into a channel level and a user type; the highest level ever decided is kept,
// with its user type, campaign and media source, in the user defaults, and never goes down (an equal
// level changes nothing, across launches too). Each decision answers what the flow should do next.
//
// Channel levels and the codes the rest of the app sees (channelUserTypeWith):
//   -2 nothing decided (-2)   -1 organic (-1)   0 bundle referral with the channel flag (0)
//    1 bundle referral without it (7)   2 any other named media source (1)
//    3 agency without media source, or agency with "googleadwords_int" (6)
//    4 "googleadwords_int" without agency (4)   5 "Facebook Ads" (3)
//    6 "Facebook Ads" with a campaign of the form "xm.*_.*" (2)
// User types: -1 nothing decided, 0 organic, 1 bundle referral, 2 paid media.
//
// Every change of the stored type is announced with kATAFUserTypeChangeNotificationKey, posted on
// the main queue after the decision returns; an install-data decision on the first poll also
// announces the classified type at once (the ad configuration listens for it).
//
// One instance for the process (`shareManager`), main thread only. Stored values:
// "kATAppFlyerUserType", "kATAppFlyerChannelUserType", "kATAppFlyerCampaignKey",
// "kATAppFlyerMediaSourceKey"; the attribution-SDK and domestic pairs are memory only.
class ATAFUserManager {
public:
    // What the flow does after a decision.
    static constexpr int kActionNone = 0;
    static constexpr int kActionUpload45 = 1;
    // After SDK or install data: ask the domestic service. After a domestic reply: start the SDK.
    static constexpr int kActionAskOtherSource = 2;
    static constexpr int kActionPollInstallData = 3;

    struct Classification {
        std::int64_t level = -2;
        std::int64_t userType = -1;
        bool operator==(const Classification&) const = default;
    };

    static ATAFUserManager& shareManager();

    // Decides on attribution-SDK data (isGCD false) or an install-data reply (isGCD true, with the
    // number of install-data requests made so far) and answers the action.
    int updateUserTypeAndCheckIsUploadWithDict(const ATDictionary& dict, bool isGCD, std::int64_t gcdCount);
    // Decides on the domestic reply's user information; none answers kActionNone.
    int updateUserTypeAndCheckIsUploadChineseWithDict(const std::optional<ATDictionary>& dict);
    // Makes the level and user type the decided values and stores them.
    void updateChannelUserTypeWithUserChannelType(std::int64_t level, std::int64_t userType);

    [[nodiscard]] static std::int64_t channelUserTypeWith(std::int64_t level);
    // The classification rules on their own.
    [[nodiscard]] static Classification classify(const ATDictionary& dict);
    [[nodiscard]] static Classification classifyUserFrom(std::int64_t userFrom);

    [[nodiscard]] std::int64_t userType() const { return state().userType; }
    [[nodiscard]] std::int64_t channelUserTypeLevel() const { return state().channelUserTypeLevel; }
    [[nodiscard]] std::optional<std::string> campaign() const { return state().campaign; }
    [[nodiscard]] std::optional<std::string> media_source() const { return state().mediaSource; }
    [[nodiscard]] std::int64_t afUserType() const { return state().afUserType; }
    [[nodiscard]] std::int64_t afChannelUserTypeLevel() const { return state().afChannelUserTypeLevel; }
    [[nodiscard]] std::int64_t chineseUserType() const { return state().chineseUserType; }
    [[nodiscard]] std::int64_t chineseChannelUserTypeLevel() const {
        return state().chineseChannelUserTypeLevel;
    }
    [[nodiscard]] std::int64_t channelUserType() const { return channelUserTypeWith(channelUserTypeLevel()); }
    [[nodiscard]] std::int64_t afChannelUserType() const {
        return channelUserTypeWith(afChannelUserTypeLevel());
    }
    [[nodiscard]] std::int64_t chineseChannelUserType() const {
        return channelUserTypeWith(chineseChannelUserTypeLevel());
    }

    // Plain setters: they change the value in memory only.
    void setUserType(std::int64_t value) { state().userType = value; }
    void setChannelUserTypeLevel(std::int64_t value) { state().channelUserTypeLevel = value; }
    void setCampaign(std::optional<std::string> value) { state().campaign = std::move(value); }
    void setMedia_source(std::optional<std::string> value) { state().mediaSource = std::move(value); }
    void setAfUserType(std::int64_t value) { state().afUserType = value; }
    void setAfChannelUserTypeLevel(std::int64_t value) { state().afChannelUserTypeLevel = value; }
    void setChineseUserType(std::int64_t value) { state().chineseUserType = value; }
    void setChineseChannelUserTypeLevel(std::int64_t value) { state().chineseChannelUserTypeLevel = value; }

    // The next use reads the stored values again, the memory-only pairs back at their start (what a
    // new process finds), for tests that restart mid-case.
    void reloadForTesting() { loaded_ = false; }

private:
    struct State {
        std::int64_t userType = -1;
        std::int64_t channelUserTypeLevel = -2;
        std::optional<std::string> campaign;
        std::optional<std::string> mediaSource;
        std::int64_t afUserType = -1;
        std::int64_t afChannelUserTypeLevel = -2;
        std::int64_t chineseUserType = -1;
        std::int64_t chineseChannelUserTypeLevel = -2;
    };

    ATAFUserManager() = default;
    // The values, read from the user defaults on first use.
    State& state() const;
    // Stores a higher level with the data's campaign and media source (read under `mediaKey`).
    void storeHigherLevel(const Classification& found, const ATDictionary& dict, std::string_view mediaKey);
    static void postChange(const Classification& changed);

    mutable State state_;
    mutable bool loaded_ = false;
};
