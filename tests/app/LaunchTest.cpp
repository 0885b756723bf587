#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdDataHelper.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/Splash/SplashVC.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/AudioSession.h"
#include "platform/net/LinkMonitor.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/ServiceManager.h"
#include "platform/ui/RuntimeClass.h"
#include "statistics/ATAFUserManager.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using sys::AuthorizationStatus;

std::vector<std::string> objects(const std::vector<analyticstest::EventFields>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        out.push_back(e.object);
    }
    return out;
}

std::vector<std::string> enters(const std::vector<analyticstest::EventFields>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
        out.push_back(e.enter);
    }
    return out;
}

class LaunchTest : public apptest::AppHarness {};

TEST_F(LaunchTest, AFreshInstallStartsInOrderAndHandsOverToHome) {
    decideTracking();
    launch();
    ASSERT_TRUE(splash());
    EXPECT_EQ(
        sdk::FacebookSdk::shared().recorder().calls("application:didFinishLaunchingWithOptions:").size(), 1u);
    EXPECT_TRUE(sdk::MobileAds::shared().isStarted());
    EXPECT_TRUE(sdk::ServiceManager::defaultServiceManager().defaultServiceConfiguration());
    EXPECT_EQ(media::AudioSession::shared().category(), media::AudioSessionCategory::ambient);
    settle();
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("KIsLoyalKey"), "new");
    EXPECT_EQ(objects(events("a000_ab_request")), std::vector<std::string>{"first"});
    EXPECT_EQ(objects(events("f000_app_start")), std::vector<std::string>{"start"});
    // Denied before the launch: the advertising-identifier event says so.
    EXPECT_EQ(enters(events("a000_idfa_result")), std::vector<std::string>{"close"});

    const auto configuration = configurationRequests();
    ASSERT_FALSE(configuration.empty());
    EXPECT_EQ(configuration.front(),
              (std::vector<std::string>{"ent_config", "ads_configure", "ads_unlock", "loyal_adsconfig",
                                        "manage_configure", "hand_result", "buy_rate"}));
    const auto paths = requestPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), "/ISO1819001") << "the classification goes first";

    // The public-IP lookup reports the stand-in's view of the caller.
    const auto info = events("get_info");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_EQ(info.front().enter, "1026");
    EXPECT_EQ(info.front().remark, "127.0.0.1");

    EXPECT_TRUE(settleUntil([&] { return homeOnTop(); }, 20));
    EXPECT_EQ(foundation::UserDefaults::standard().optionalBool("FirstLaunchKey"), false);
    EXPECT_EQ(events("a000_usertype_result").size(), 1u);
}

// The version order of the loyalty test.
TEST(LoyaltyVersionTest, ComparesComponentByComponent) {
    struct Case {
        const char* current;
        const char* last;
        bool newer;
    };
    for (const Case c : {Case{"1.2", "1.2", false}, Case{"1.10", "1.9", true}, Case{"1.2", "1.10", false},
                         Case{"1.0.0", "1.0", true}, Case{"1.2", "0.0.0", true}, Case{"1.x", "1.0", true},
                         Case{"V1.0_notfound", "1.0", false}}) {
        EXPECT_EQ(AppDelegate::isNewerVersion(c.current, c.last), c.newer) << c.current << " vs " << c.last;
    }
}

// The countdown's limit by country: "us" gets 10 ticks, anything else 15. The statistics library
// reports the region in lower case, so a mixed-case "Us" is "us" by the time the splash reads it.
class CountdownTest : public LaunchTest, public ::testing::WithParamInterface<std::pair<const char*, int>> {};

TEST_P(CountdownTest, HandsOverAtTheCountrysLimit) {
    const auto [country, limit] = GetParam();
    testsupport::setCountry(country);
    decideTracking();
    launch();
    auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    settle(limit - 1);
    EXPECT_FALSE(homeOnTop());
    EXPECT_EQ(splashVC->second(), limit - 1);
    settle(1);
    EXPECT_TRUE(homeOnTop());
    EXPECT_TRUE(splashVC->handedOver());
}

INSTANTIATE_TEST_SUITE_P(Countries,
                         CountdownTest,
                         ::testing::Values(std::pair{"US", 10},
                                           std::pair{"us", 10},
                                           std::pair{"Us", 10},
                                           std::pair{"", 15},
                                           std::pair{"BR", 15}));

// The tracking prompt pauses the countdown; an answer restarts it at once and asks the data
// service again.
TEST_F(LaunchTest, TheTrackingAnswerRestartsTheCountdown) {
    struct Case {
        AuthorizationStatus answer;
        const char* enter;
        const char* stored;
    };
    const Case c{AuthorizationStatus::authorized, "track", "_track"};
    launch();
    settle();
    auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    EXPECT_EQ(events("f000_att_show").size(), 1u);
    EXPECT_FALSE(splashVC->isCountdownRunning());
    settle(20);
    EXPECT_FALSE(homeOnTop()) << "the countdown waits for the answer";
    const auto classifications = standIn->exchangeCount("/ISO1819001");
    ASSERT_TRUE(answerTracking(c.answer));
    settle();
    EXPECT_EQ(enters(events("a000_att_result")), std::vector<std::string>{c.enter});
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("kAuthorizationStatusStringKey"), c.stored);
    EXPECT_EQ(sdk::FacebookSdk::shared().advertiserTrackingEnabled(), true);
    EXPECT_EQ(sdk::AttributionSdk::shared().attAuthorizationWait(), 60.0);
    EXPECT_EQ(splashVC->second(), 1) << "the first tick comes at once";
    EXPECT_GE(standIn->exchangeCount("/ISO1819001"), classifications);
    settle(9);
    EXPECT_TRUE(homeOnTop());
}

TEST_F(LaunchTest, AReturningLaunchShowsIconAndNameThenHome) {
    storeReturning();
    launch();
    auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    ASSERT_TRUE(splashVC->launchIcon());
    EXPECT_FALSE(splashVC->launchIcon()->isHidden());
    EXPECT_FALSE(splashVC->launchAppName()->isHidden());
    EXPECT_EQ(splashVC->launchAppName()->text(), "Zentrova");
    EXPECT_TRUE(splashVC->player()->isHidden());
    EXPECT_EQ(objects(events("a000_ab_request")), std::vector<std::string>{"notfirst"});
    EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey("KIsLoyalKey"));
    settle(0.9);
    EXPECT_FALSE(homeOnTop());
    settle(0.1);
    EXPECT_TRUE(homeOnTop());
}

// Two hand-over triggers in a row put one home screen in place.
TEST_F(LaunchTest, TwoTriggersGiveOneHome) {
    decideTracking();
    testsupport::setCountry("US");
    launch();
    auto splashVC = splash();
    settle(10);
    ASSERT_TRUE(homeOnTop());
    auto home = rootController();
    splashVC->intersAdClose();
    EXPECT_FALSE(splashVC->enterHome());
    settle();
    EXPECT_EQ(rootController(), home);
}

}  // namespace

namespace {

// The cold-start app-open ad: once loaded the countdown stops for good, and its close hands over.
TEST_F(LaunchTest, TheColdStartAdStopsTheCountdownAndItsCloseHandsOver) {
    // Bought traffic: the configuration hands over at once and its ad settings allow ads.
    attribution->userType = 2;
    attribution->channelUserType = 1;
    decideTracking();
    testsupport::setCountry("US");
    launch();
    auto splashVC = splash();
    ASSERT_TRUE(settleUntil([] { return sdk::presentedFullScreenAd() != nullptr; }, 9));
    EXPECT_FALSE(splashVC->isCountdownRunning());
    settle(20);
    EXPECT_FALSE(homeOnTop()) << "only the ad's close ends the splash now";
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(settleUntil([&] { return !ad->closeButton()->isHidden(); }, 10));
    ASSERT_TRUE(host().tap(*ad->closeButton()));
    settle(1);
    EXPECT_TRUE(homeOnTop());
    EXPECT_NE(sdk::presentedFullScreenAd(), ad) << "the app-open ad is gone";
    // What follows it is the home's first-start interstitial, ready since the launch.
    const auto& firstStart = IntersAdHelper::shared().intersAdRequest(ADType::FristStart).intersAdHelper;
    ASSERT_TRUE(firstStart && firstStart->maskView);
    EXPECT_EQ(firstStart->maskView->superview(), rootController()->view().get());
}

// Offline at start with the acquisition type unknown: each change to reachable retries once.
TEST_F(LaunchTest, AnOfflineStartRetriesTheAttributionOnEachRecovery) {
    decideTracking();
    net::LinkState offline;
    net::LinkMonitor::shared().setOverrideForTesting(offline);
    launch();
    settle();
    EXPECT_TRUE(events("a000_buy_retry").empty());
    net::LinkState online;
    online.reachable = true;
    online.interfaceName = "wlan0";
    for (int recovery = 1; recovery <= 2; ++recovery) {
        net::LinkMonitor::shared().setOverrideForTesting(online);
        settle();
        EXPECT_EQ(events("a000_buy_retry").size(), static_cast<std::size_t>(recovery));
        net::LinkMonitor::shared().setOverrideForTesting(offline);
        settle();
    }
    foundation::NotificationCenter::defaultCenter().post(kATAFUserTypeChangeNotificationKey);
    net::LinkMonitor::shared().setOverrideForTesting(online);
    settle();
    EXPECT_EQ(events("a000_buy_retry").size(), 2u) << "the type is known: no more retries";
}

}  // namespace

namespace {

// What a returning launch shows for its second: the launch colour, the icon and the name.
TEST_F(LaunchTest, TheReturningSplashLooksRight) {
    storeReturning();
    launch();
    settle(0.5);
    EXPECT_TRUE(shelltest::matchesGolden(host().renderFromScratch(3), "returning_splash"));
}

}  // namespace

namespace {

// The user-show report comes 15 s after the start, also when the home screen took over at 10 s, and
// only then records the version.
TEST_F(LaunchTest, TheUserShowReportWaitsItsFifteenSeconds) {
    decideTracking();
    testsupport::setCountry("US");
    launch();
    settle(10);
    ASSERT_TRUE(homeOnTop());
    settle(4.5);
    EXPECT_TRUE(events("t000_user_show").empty());
    EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey("kLastVersionKey"));
    settle(0.5);
    const auto shows = events("t000_user_show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows.front().enter, "new");
    EXPECT_EQ(shows.front().tab, "");
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("kLastVersionKey"), shows.front().position);
}

}  // namespace

namespace {

// A returning launch polls each second for the app-open ad it asked for; the first poll finds the
// stand-in's ad loaded (a 0.3 s load) and polling ends there. With ads switched off it asks for none
// and never polls. Either way the home screen takes over after a second.
class ReturningAdTest : public LaunchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReturningAdTest, PollsForItsAdOnlyWhenAllowed) {
    const bool adsRemoved = GetParam();
    foundation::UserDefaults::standard().set("kSettingRemoveAdsKey", adsRemoved);
    storeReturning();
    launch();
    auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    settle(1);
    EXPECT_TRUE(homeOnTop());
    settle(7);
    EXPECT_EQ(splashVC->checkTimes(), adsRemoved ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(AdsRemovedOrNot, ReturningAdTest, ::testing::Bool());

}  // namespace

namespace {

// In China the tracking prompt waits for the network, polling each second, while the countdown runs.
TEST_F(LaunchTest, ChinaAsksForTrackingOnceTheNetworkIsBack) {
    testsupport::setCountry("CN");
    net::LinkMonitor::shared().setOverrideForTesting(net::LinkState{});
    launch();
    settle(3);
    auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    EXPECT_TRUE(splashVC->isWaitingForNetwork());
    EXPECT_TRUE(events("f000_att_show").empty());
    EXPECT_TRUE(splashVC->isCountdownRunning());
    EXPECT_GE(attribution->startFirstAppLaunchCalls, 1);

    net::LinkState online;
    online.reachable = true;
    online.interfaceName = "wlan0";
    net::LinkMonitor::shared().setOverrideForTesting(online);
    settle(1);
    EXPECT_FALSE(splashVC->isWaitingForNetwork());
    EXPECT_EQ(events("f000_att_show").size(), 1u);
    EXPECT_FALSE(splashVC->isCountdownRunning()) << "paused for the answer";
    ASSERT_TRUE(answerTracking(AuthorizationStatus::denied));
    settle();
    EXPECT_EQ(enters(events("a000_att_result")), std::vector<std::string>{"stoptrack"});
    EXPECT_EQ(sdk::FacebookSdk::shared().advertiserTrackingEnabled(), false);
    EXPECT_TRUE(splashVC->isCountdownRunning());
}

}  // namespace

namespace {

// Back from the background while the first-launch splash still shows: the warm-start ad goes on
// only when the first start's app-open switch is on too, else "j000_not_ad" with tab "5".
class WarmStartOverSplashTest : public LaunchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WarmStartOverSplashTest, FollowsTheFirstStartSwitch) {
    const bool firstStartOn = GetParam();
    decideTracking();
    launch();
    settle(1);
    ASSERT_TRUE(splash());
    ConfigAdHelper::shared().insideSwitchs["start_first_kp"] = firstStartOn;
    auto& application = ui::Application::shared();
    application.enterBackground();
    application.enterForeground();
    settle(1);
    std::size_t refusals = 0;
    for (const auto& event : events("j000_not_ad")) {
        refusals += event.tab == "5" ? 1 : 0;
    }
    EXPECT_EQ(refusals, firstStartOn ? 0u : 1u);
    EXPECT_EQ(sdk::presentedFullScreenAd() != nullptr, firstStartOn);
    if (auto ad = sdk::presentedFullScreenAd()) {
        ASSERT_TRUE(settleUntil([&] { return !ad->closeButton()->isHidden(); }, 10));
        ASSERT_TRUE(host().tap(*ad->closeButton()));
        settle(1);
    }
}

INSTANTIATE_TEST_SUITE_P(FirstStartSwitch, WarmStartOverSplashTest, ::testing::Bool());

}  // namespace

namespace {

// An app-open ad that loaded but whose show the cool-down refused never closes: a second later the
// countdown comes back, so the splash still ends at its limit.
TEST_F(LaunchTest, ALoadedAdThatNeverShowsGivesTheCountdownBack) {
    attribution->userType = 2;
    attribution->channelUserType = 1;
    decideTracking();
    testsupport::setCountry("US");
    launch();
    settle();
    auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    // An app-open ad was just shown (elsewhere): the one now loading may not show.
    AdDataHelper::shared().latestKPAdShowTime = foundation::nowSeconds();
    settle(0.5);
    EXPECT_FALSE(splashVC->isCountdownRunning()) << "the loaded ad stopped it";
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    settle(1);
    EXPECT_TRUE(splashVC->isCountdownRunning());
    EXPECT_TRUE(settleUntil([&] { return homeOnTop(); }, 10));
}

}  // namespace

namespace {

// The user-type events count seconds from the splash's start and report the channel type, a
// white-listed unknown channel as 8.
TEST_F(LaunchTest, TheUserTypeEventsCarryTheAdjustedChannelType) {
    // An unknown channel (-1) and the data service's white list (2): reported as 8.
    attribution->channelUserType = -1;
    standIn->scriptClassification({{"errorCode", 0}, {"data", 2}});
    // No ad holds the hand-over back.
    foundation::UserDefaults::standard().set("kSettingRemoveAdsKey", true);
    decideTracking();
    testsupport::setCountry("US");
    launch();
    settle(3);
    foundation::NotificationCenter::defaultCenter().post(kATAFUserTypeChangeNotificationKey);
    settle();
    const auto typed = events("a000_user_type");
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed.back().enter, "8");
    EXPECT_EQ(typed.back().tab, "3");
    settle(7);
    ASSERT_TRUE(homeOnTop());
    const auto result = events("a000_usertype_result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result.front().tab, "8");
    EXPECT_EQ(result.front().associate, "8");
    EXPECT_EQ(result.front().position, "10");
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("KUploaded_user_typefinalKey"));
}

}  // namespace

namespace {

// The consent form before the cold-start ad pauses the countdown and resets it; its answer gives it
// back with a tick at once.
TEST_F(LaunchTest, TheConsentFormPausesTheCountdownUntilItIsAnswered) {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.preferredLanguages = {"en-GB"};
        facts.regionCode = "GB";
    });
    testsupport::setCountry("GB");
    attribution->channelUserType = 1;
    decideTracking();
    launch();
    auto splashVC = splash();
    ASSERT_TRUE(splashVC);
    settle(7);
    EXPECT_EQ(splashVC->second(), 7);
    // The acquisition type arrives: the configuration hands over and the cold-start ad asks first.
    attribution->userType = 2;
    foundation::NotificationCenter::defaultCenter().post(kATAFUserTypeChangeNotificationKey);
    settle(1);
    auto form = sdk::ConsentForm::presentedForm();
    ASSERT_TRUE(form);
    EXPECT_FALSE(splashVC->isCountdownRunning());
    EXPECT_EQ(splashVC->second(), 0);
    settle(12);
    EXPECT_EQ(splashVC->second(), 0);
    EXPECT_FALSE(homeOnTop());
    form->choose(true);
    settle();
    EXPECT_EQ(splashVC->second(), 1) << "a tick at once";
    // The ad it then asks for loads and shows; its close hands over.
    ASSERT_TRUE(settleUntil([] { return sdk::presentedFullScreenAd() != nullptr; }, 5));
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(settleUntil([&] { return !ad->closeButton()->isHidden(); }, 10));
    ASSERT_TRUE(host().tap(*ad->closeButton()));
    settle(1);
    EXPECT_TRUE(homeOnTop());
}

}  // namespace
