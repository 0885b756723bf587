#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The bought-traffic sub-channel of a campaign.
enum class SubChannelType { none, baby, brain, hand, old, young, babys };

// "none", "baby", "brain", "hand", "old", "young", "babys".
[[nodiscard]] std::string_view textValue(SubChannelType type);

// The usage-event facade's manager: starts the statistics library and the other analytics services
// once at launch, and answers what the statistics library decided about the user's acquisition.
//
// setupSDKs starts, in order: the statistics library (report URL by country, the product settings,
// A/B id = the stored "st_us_type" or "1", channel 1, loop count 15, protocol 19 on), the attribution
// SDK's session spacing (0 s), the crash-reporting SDK when the built-in settings hold a
// "BUGLY_APP_ID" text, and Umeng with its wrapper as the statistics library's delegate.
//
// One shared instance, created on first use, holding the A/B group read at creation. setupSDKs and the
// attribution reads run on the main thread, where the statistics library decides the acquisition
// type.
class StatisticsManager {
public:
    static StatisticsManager& shared();

    // The user-defaults text "st_us_type", read at creation; none when it holds no text.
    [[nodiscard]] const std::optional<std::string>& abType() const { return abType_; }

    static void setupSDKs();

    // The statistics library's acquisition type: 0 organic, 1 referred, 2 bought traffic, -1 unknown.
    [[nodiscard]] static std::int64_t userType();
    // The channel user type code of this install; -1 unknown channel, -2 before attribution answered.
    [[nodiscard]] static std::int64_t channelUserType();
    // The campaign's sub-channel: the first of babys, brain, hand, old, young, baby that the
    // lower-cased campaign contains, else the campaign itself when it is one of the type words.
    [[nodiscard]] static SubChannelType subChannelType();
    [[nodiscard]] static SubChannelType subChannelTypeOfCampaign(std::string_view campaign);

private:
    StatisticsManager();

    std::optional<std::string> abType_;
};
