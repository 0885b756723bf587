// The three ad configuration groups: the pick of "ads_configure", the loyal-user rules and the
// rewarded settings of "ads_unlock".

#include <gtest/gtest.h>

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/ConfigAdsLoyalHelper.h"
#include "Classes/RewardAd/AdConfigInstall.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATUserInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {

using nlohmann::json;

// Feeds hand-built replies to the ad helpers and checks what they hold in memory and what they
// leave in the user defaults. An item that fits any audience is the base, and each case changes
// only the fields it is about. The fixture replaces the audience and random-number sources of the
// two helpers that choose an item, so a pick follows from the case alone. The table-driven tests
// open a new home for each case, because the helpers are shared and stored keys would carry over.
json item(json fields) {
    json base = {{"sys_min_version", "12.0"},
                 {"sys_max_version", "99.0"},
                 {"country", {"ALL"}},
                 {"channel", {{"type", {-1}}}},
                 {"percent", 100}};
    // The update is shallow: a given field replaces the whole base value, so a case that passes
    // "channel" must repeat "type" if it needs one. A null is stored as null and does not remove
    // the key.
    base.update(fields);
    return base;
}

// The group's value is a string holding dumped JSON, not a nested array. Its one element spans
// versions 1 to 99999, so the version does not decide these cases. The item list sits under
// "ads_set" for "ads_configure" and under "ad_set" for "ads_unlock".
json reply(const char* group, json items, const char* setKey = "ads_set") {
    return {{group, json::array({{{"min_version", 1}, {"max_version", 99999}, {setKey, items}}}).dump()}};
}

class AdConfigurationTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        foundation::DeviceInfo::current().setRegionCode("US");
        audience.audience.country = "US";
        audience.audience.channelUserType = -1;
        auto& ads = ConfigAdHelper::shared();
        // The lambdas read the fixture's members at call time, so a test can change audience or
        // random after this and the next pick sees it.
        ads.audience = [this] { return audience; };
        ads.randomNumber = [this] { return random; };
        auto& rewarded = ConfigRewardedAdHelper::shared();
        rewarded.audience = [this] { return audience; };
        rewarded.randomNumber = [this] { return random; };
    }

    AdAudience audience;
    std::uint32_t random = 0;
};

TEST_F(AdConfigurationTest, PicksOneFittingItem) {
    struct Case {
        const char* what;
        json items;
        std::optional<std::string> chosen;  // none: no fit
        std::string country = "US";
        std::int64_t channelUserType = -1;
        std::optional<std::string> mediaSource;
        std::uint32_t random = 0;
    };
    // Cases that stop at the chosen name run for US, channel type -1, no media source and random
    // number 0. In the first-pass case "plain" comes first in the list and "src" is still
    // expected, so a matching source goes ahead of order and weight. In the weight case the shares
    // are 30 and 70, and the number 30 already belongs to the second item.
    const Case cases[] = {
        {"no percent is never chosen", json::array({item({{"name", "a"}, {"percent", nullptr}})}),
         std::nullopt},
        {"ALL minus US", json::array({item({{"name", "a"}, {"filter_ctry", {"US"}}})}), std::nullopt},
        {"ALL minus US elsewhere", json::array({item({{"name", "a"}, {"filter_ctry", {"US"}}})}), "a", "DE"},
        {"lower-case country does not match", json::array({item({{"name", "a"}, {"country", {"us"}}})}),
         std::nullopt},
        {"empty type", json::array({item({{"name", "a"}, {"channel", {{"type", json::array()}}}})}),
         std::nullopt},
        {"channel type equals", json::array({item({{"name", "a"}, {"channel", {{"type", {3}}}}})}), "a", "US",
         3},
        {"media source in any case, first pass",
         json::array({item({{"name", "plain"}}),
                      item({{"name", "src"}, {"channel", {{"type", {-1}}, {"source", {"TikTok_Int"}}}}})}),
         "src", "US", -1, "tiktok_int"},
        {"second pass skips source with type 1",
         json::array({item({{"name", "src"}, {"channel", {{"type", {-1, 1}}, {"source", {"x"}}}}}),
                      item({{"name", "plain"}})}),
         "plain", "US", -1, "other", 0},
        {"second pass by weight",
         json::array({item({{"name", "p30"}, {"percent", 30}}), item({{"name", "p70"}, {"percent", 70}})}),
         "p70", "US", -1, std::nullopt, 30},
        {"outside the system window", json::array({item({{"name", "a"}, {"sys_max_version", 13}})}),
         std::nullopt},
        {"number 12 reads as 12.0", json::array({item({{"name", "a"}, {"sys_min_version", 12}})}), "a"},
        {"Brazil is a country like any other here", json::array({item({{"name", "a"}, {"country", {"BR"}}})}),
         "a", "BR"},
        {"ALL minus BR", json::array({item({{"name", "a"}, {"filter_ctry", {"BR"}}})}), std::nullopt, "BR"},
        {"no locale region is unkown", json::array({item({{"name", "a"}, {"country", {"unkown"}}})}), "a",
         "unkown"},
    };
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        // Run again for the new home, and before the case's own values, because it resets the
        // country and channel type. It leaves mediaSource and random alone, so both are assigned
        // in every case.
        SetUp();
        audience.audience.country = c.country;
        audience.audience.channelUserType = c.channelUserType;
        audience.mediaSource = c.mediaSource;
        random = c.random;
        int posts = 0;
        auto token = foundation::NotificationCenter::defaultCenter().addObserver(
            kAdSwitchNotificationKey, [&](const foundation::Notification&) { ++posts; });
        auto& ads = ConfigAdHelper::shared();
        ads.handleConfigReply(reply("ads_configure", c.items));
        // One post is expected even when no item fits: the notification tells that a reply was
        // handled, not that ads are on. The success flag below follows the same rule.
        EXPECT_EQ(posts, 1) << c.what;
        EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("USE_DEFAULT_AD_REQUESTION_SUCCESS2"))
            << c.what;
        EXPECT_EQ(ads.isSwitch, c.chosen.has_value()) << c.what;
        EXPECT_EQ(ads.adConfigModel ? std::optional(ads.adConfigModel->name) : std::nullopt, c.chosen)
            << c.what;
        // Checks presence, not value: without a pick the key must be absent rather than stored as
        // false.
        EXPECT_EQ(foundation::UserDefaults::standard().objectForKey("ad_isSwitch_key").has_value(),
                  c.chosen.has_value())
            << c.what;
    }
}

TEST_F(AdConfigurationTest, StoresTheItemAndRestoresItAtTheNextLaunch) {
    auto& ads = ConfigAdHelper::shared();
    EXPECT_EQ(ads.configKey(), "ads_configure");
    ads.handleConfigReply(
        reply("ads_configure",
              json::array(
                  {item({{"name", "a"}, {"ads_maxnum", "NULL"}, {"ads_cooltimer", 20}, {"hp_cp", true}})})));
    // The text "NULL" in "ads_maxnum" stands for no limit and reads as the largest 64-bit integer.
    EXPECT_EQ(ads.maxnum, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(ads.insideSwitchs.at("hp_cp"), true);
    auto& defaults = foundation::UserDefaults::standard();
    // This is a copy, so it has to be written back after the erase. It imitates a stored
    // dictionary that lacks one placement, which must read as false after the restart instead of
    // being missing from the map.
    auto stored = *defaults.dictionaryForKey("ad_insideStyle_key");
    stored.erase("hp_banner_switch");
    defaults.set("ad_insideStyle_key", stored);

    testsupport::TestEnvironment::active()->restart();
    auto& again = ConfigAdHelper::shared();
    // No key means the group is not asked for again, so the values below can only come from the
    // defaults.
    EXPECT_EQ(again.configKey(), std::nullopt);
    EXPECT_EQ(again.cooltimer, 20);
    EXPECT_EQ(again.insideSwitchs.at("hp_cp"), true);
    EXPECT_EQ(again.insideSwitchs.at("hp_banner_switch"), false);
}

TEST_F(AdConfigurationTest, AFailedFetchOrAMissingGroupChangesAndPostsNothing) {
    int posts = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        kAdSwitchNotificationKey, [&](const foundation::Notification&) { ++posts; });
    auto& ads = ConfigAdHelper::shared();
    ads.handleConfigReply(std::nullopt);
    // This reply arrived but lacks "ads_configure". It must count like a failed fetch, leaving the
    // group still to be asked.
    ads.handleConfigReply(json{{"loyal_adsconfig", "[]"}});
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(ads.configKey(), "ads_configure");
    EXPECT_TRUE(ads.isSwitch);
}

TEST_F(AdConfigurationTest, BrazilAndTheRemoveAdsSwitchTurnAdsOff) {
    auto& ads = ConfigAdHelper::shared();
    EXPECT_TRUE(ads.isAdAllowed());
    // A reply that turns every placement on does not matter in Brazil.
    ads.handleConfigReply(reply("ads_configure", json::array({item({{"name", "a"}})})));
    ASSERT_TRUE(ads.isSwitch);
    for (const char* brazil : {"BR", "br"}) {
        foundation::DeviceInfo::current().setRegionCode(brazil);
        EXPECT_FALSE(ads.isAdAllowed()) << brazil;
    }
    // Back to a region where ads are allowed, so the refusal below can only come from the
    // remove-ads setting.
    foundation::DeviceInfo::current().setRegionCode("US");
    foundation::UserDefaults::standard().set("kSettingRemoveAdsKey", true);
    EXPECT_FALSE(ads.isAdAllowed());
}

TEST_F(AdConfigurationTest, LoyalDefaultsSixHoursAfterInstall) {
    struct Case {
        double sinceInstall;
        bool applied;
    };
    // The limit is inclusive: 21540 seconds change nothing, 21600 apply the defaults. The cast
    // below drops the fraction of a second, which can only make the install look slightly older,
    // so the second case never falls short of six hours.
    for (const auto& c : {Case{5 * 3600 + 59 * 60, false}, Case{6 * 3600, true}}) {
        testsupport::TempHome fresh;
        auto& defaults = foundation::UserDefaults::standard();
        defaults.set("ad_insideStyle_key", json{{"hp_cp", false}});
        defaults.set(ATUserInfo::kInstallTimestampKey,
                     static_cast<std::int64_t>(foundation::nowSeconds() - c.sinceInstall));
        // A marker that differs from the applied default of 3, so an untouched value can be told
        // from a written one.
        ConfigAdHelper::shared().maxnum = 1;
        ConfigAdsLoyalHelper::shared().applyDefaultAfterInstallHours();
        EXPECT_EQ(ConfigAdHelper::shared().maxnum, c.applied ? 3 : 1) << c.sinceInstall;
        EXPECT_EQ(defaults.dictionaryForKey("ad_insideStyle_key")->at("hp_cp"), c.applied) << c.sinceInstall;
    }
}

TEST_F(AdConfigurationTest, LoyalGroups) {
    struct Case {
        const char* what;
        json groups;
        std::int64_t maxnum;  // 1: unchanged
        bool flagStored;
    };
    // Each group has its own "ads_maxnum", so the resulting number names the group that was
    // applied. The install lies 30 hours back, which satisfies both 24 and 6. The group "old"
    // would fit any install time but ends at version 2, so it must be dropped for its version;
    // otherwise the result would be 9.
    const json g24 = {{"min_version", 1}, {"max_version", 99999}, {"install_time", 24}, {"ads_maxnum", 24}};
    const json g6 = {{"min_version", 1}, {"max_version", 99999}, {"install_time", 6}, {"ads_maxnum", 6}};
    const json old = {{"min_version", 1}, {"max_version", 2}, {"install_time", 0}, {"ads_maxnum", 9}};
    // The last case starts with a usable group and still expects no change, so the whole array has
    // to be read before any group is applied.
    const Case cases[] = {
        {"the first kept group wins", json::array({old, g24, g6}), 24, true},
        {"a non-object first element changes nothing", json::array({"x", g6}), 1, false},
        {"a malformed later group changes nothing", json::array({g6, json{{"min_version", 1}}}), 1, false},
    };
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        auto& defaults = foundation::UserDefaults::standard();
        defaults.set(ATUserInfo::kInstallTimestampKey,
                     static_cast<std::int64_t>(foundation::nowSeconds() - 30 * 3600));
        ConfigAdHelper::shared().maxnum = 1;
        ConfigAdsLoyalHelper::shared().applyLoyalAdsConfig(json{{"loyal_adsconfig", c.groups.dump()}});
        EXPECT_EQ(ConfigAdHelper::shared().maxnum, c.maxnum) << c.what;
        EXPECT_EQ(defaults.boolForKey("USE_DEFAULT_LOYAL_USE_SUCCESS"), c.flagStored) << c.what;
    }
    // One hour after install a 24-hour group is passed over, and the flag is still stored.
    testsupport::TempHome fresh;
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set(ATUserInfo::kInstallTimestampKey,
                 static_cast<std::int64_t>(foundation::nowSeconds() - 3600));
    ConfigAdHelper::shared().maxnum = 1;
    ConfigAdsLoyalHelper::shared().applyLoyalAdsConfig(json{{"loyal_adsconfig", json::array({g24}).dump()}});
    EXPECT_EQ(ConfigAdHelper::shared().maxnum, 1);
    // Unlike the malformed replies above, a readable reply stores the flag even when no group is
    // old enough to apply.
    EXPECT_TRUE(defaults.boolForKey("USE_DEFAULT_LOYAL_USE_SUCCESS"));
}

TEST_F(AdConfigurationTest, RewardedSettings) {
    struct Case {
        const char* what;
        json items;
        std::optional<bool> status;  // "ADConfig_Status"
        bool isOpen;
        bool menu;
    };
    // The last two cases differ in where the choice ends. A wrong country leaves no candidate, and
    // no status is written. A percent of 0 leaves a candidate without any weight, and false is
    // written. Both leave the rewarded ads closed.
    const Case cases[] = {
        {"chosen with its entrances",
         json::array({item({{"name", "r"}, {"menu", true}, {"home_pop", true}, {"show_num", 5}})}), true,
         true, true},
        {"no menu or home_pop stores false", json::array({item({{"name", "r"}})}), true, true, false},
        {"no candidate stores no status", json::array({item({{"name", "r"}, {"country", {"DE"}}})}),
         std::nullopt, false, false},
        {"an empty pool stores false", json::array({item({{"name", "r"}, {"percent", 0}})}), false, false,
         false},
    };
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        SetUp();
        int rebuilds = 0;
        // Installed anew in each case because the callback refers to this iteration's counter.
        Touch3DHook::install({{}, [&] { ++rebuilds; }});
        auto& rewarded = ConfigRewardedAdHelper::shared();
        rewarded.handleConfigResponse(reply("ads_unlock", c.items, "ad_set"));
        auto& defaults = foundation::UserDefaults::standard();
        EXPECT_EQ(defaults.optionalBool("ADConfig_Status"), c.status) << c.what;
        EXPECT_TRUE(defaults.boolForKey("ADConfig_Success")) << c.what;
        EXPECT_EQ(rewarded.isOpen, c.isOpen) << c.what;
        EXPECT_EQ(RewardADManager::shared().isCanShowShotAdEnter, c.menu) << c.what;
        // Tests whether a status is expected at all, so a stored false enters too. The home
        // entrance key must then exist exactly when that status is true, even if the item named no
        // "home_pop".
        if (c.status) {
            EXPECT_EQ(defaults.optionalBool("rewarded_isCanShowHomeAdEnter_key").has_value(), *c.status)
                << c.what;
            EXPECT_GE(rebuilds, 1) << c.what;
        }
        EXPECT_EQ(rewarded.configKey(), std::nullopt);
    }
}

}  // namespace
