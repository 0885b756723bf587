// A simulated launch against the local services: the three ad configuration groups are asked in the
// queue's order, applied on the main queue, stored and reported to the statistics service; a later
// launch asks only what is still needed, and the consent form releases every ad waiting for it.

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/ConfigAdsLoyalHelper.h"
#include "Classes/RewardAd/AdConfigInstall.h"
#include "Classes/RewardAd/ConfigRewardedAdHelper.h"
#include "analytics/ConfigHolder.h"
#include "analytics/ConfigRequestHelper.h"
#include "analytics/StatisticsManager.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/LinkMonitor.h"
#include "platform/sdk/Consent.h"
#include "platform/shell/HeadlessHost.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using analyticstest::AnalyticsTest;
using analyticstest::fieldsOf;
using nlohmann::json;

const std::vector<std::string> kAdGroups = {"ads_configure", "ads_unlock", "loyal_adsconfig"};

class AdLaunchTest : public AnalyticsTest {
protected:
    // What the launch sequence does for the configuration: the holder's and the app delegate's
    // groups, the ad hooks, then the queue's start.
    std::shared_ptr<ConfigRequestHelper> launch() {
        foundation::UserDefaults::standard().set("FirstLaunchKey", false);
        auto queue = ConfigRequestHelper::make();
        ConfigHolder::shared().registerRequests(queue);
        ConfigHolder::shared().registerAppDelegateRequests(queue);
        installAdConfigRequests();
        return queue;
    }

    // The ad groups among the names of the launch's one configuration request, in their order.
    std::vector<std::string> askedAdGroups(std::size_t request) const {
        std::size_t seen = 0;
        for (const auto& exchange : standIn->exchanges()) {
            if (exchange.request.path() == "/api/v6/configurations" && seen++ == request) {
                std::vector<std::string> ads;
                for (const auto& name : exchange.verdict.configNames) {
                    if (std::find(kAdGroups.begin(), kAdGroups.end(), name) != kAdGroups.end()) {
                        ads.push_back(name);
                    }
                }
                return ads;
            }
        }
        ADD_FAILURE() << "no configuration request " << request;
        return {};
    }

    std::vector<json> acceptedEvents(const std::string& operateCode) const {
        std::vector<json> events;
        for (const auto& record : statisticsServer->acceptedRecords()) {
            if (record.value("op", "") == operateCode) {
                events.push_back(record);
            }
        }
        return events;
    }
};

TEST_F(AdLaunchTest, TheAdGroupsAreAskedAppliedInOrderStoredAndReported) {
    startStandIn();
    startStatisticsServer();
    attribution->userType = 2;
    attribution->channelUserType = 3;
    auto& defaults = foundation::UserDefaults::standard();

    // Each handler draws its pick from the audience; what was applied before it shows the order.
    std::vector<std::string> applied;
    bool allOnMain = true;
    const auto note = [&](const char* group) {
        applied.emplace_back(group);
        allOnMain = allOnMain && foundation::RunLoop::isMainThread();
    };
    auto& ads = ConfigAdHelper::shared();
    ads.audience = [&, real = ads.audience] {
        note("ads_configure");
        return real();
    };
    auto& rewarded = ConfigRewardedAdHelper::shared();
    rewarded.audience = [&, real = rewarded.audience] {
        // The loyal handler stores its flag last, so it ran before when the flag is there.
        if (defaults.boolForKey(ConfigAdsLoyalHelper::USE_DEFAULT_LOYAL_USE_SUCCESS)) {
            applied.emplace_back("loyal_adsconfig");
        }
        note("ads_unlock");
        return real();
    };
    int switchPosts = 0;
    bool postedAfterTheAdsKeys = false;
    auto observer = foundation::NotificationCenter::defaultCenter().addObserver(
        kAdSwitchNotificationKey, [&](const foundation::Notification&) {
            ++switchPosts;
            postedAfterTheAdsKeys = defaults.boolForKey("USE_DEFAULT_AD_REQUESTION_SUCCESS2");
        });

    StatisticsManager::setupSDKs();
    auto queue = launch();
    queue->startRequests();
    waitFor([&] {
        return applied.size() == 3 && acceptedEvents("ab_request").size() == 2 &&
               acceptedEvents("ab_retention").size() == 2;
    });

    EXPECT_EQ(standIn->exchangeCount("/api/v6/configurations"), 1u);
    EXPECT_EQ(askedAdGroups(0), kAdGroups);
    EXPECT_EQ(applied, (std::vector<std::string>{"ads_configure", "loyal_adsconfig", "ads_unlock"}));
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(switchPosts, 1);
    EXPECT_TRUE(postedAfterTheAdsKeys);

    for (const char* key :
         {"USE_DEFAULT_AD_REQUESTION_SUCCESS2", "ad_isSwitch_key", "ADConfig_Success", "ADConfig_Status",
          "rewarded_isCanShowShotAdEnter_key", "rewarded_isCanShowHomeAdEnter_key",
          ConfigAdsLoyalHelper::USE_DEFAULT_LOYAL_USE_SUCCESS.data()}) {
        EXPECT_TRUE(defaults.boolForKey(key)) << key;
    }
    EXPECT_EQ(defaults.optionalInteger("RewardADShowNum"), 3);
    EXPECT_EQ(defaults.optionalInteger("rewarded_minInstallTime_key"), 30);
    EXPECT_TRUE(ads.isSwitch);
    EXPECT_TRUE(ads.insideSwitchs.at("hp_banner_switch"));

    // Both handlers report their request and the item they kept, as protocol-104 records.
    for (const char* code : {"ab_request", "ab_retention"}) {
        std::vector<std::string> enters;
        for (const auto& record : acceptedEvents(code)) {
            enters.push_back(fieldsOf(record).enter);
            EXPECT_EQ(record.value("pn", 0), 6) << record.dump();
        }
        EXPECT_EQ(enters, (std::vector<std::string>{"281", "282"})) << code;
    }
    EXPECT_EQ(fieldsOf(acceptedEvents("ab_retention").at(0)).tab, "ads_all_on");
    EXPECT_EQ(fieldsOf(acceptedEvents("ab_retention").at(1)).tab, "reward_all");
    EXPECT_TRUE(statisticsServer->rejections().empty());

    // The next launch is a new process on the same home.
    queue.reset();
    testsupport::TestEnvironment::active()->restart();
    // The new process reads the same bundle and finds the same Wi-Fi.
    useBundle({});
    net::LinkState wifi;
    wifi.reachable = true;
    wifi.interfaceName = "wlan0";
    net::LinkMonitor::shared().setOverrideForTesting(wifi);
    const auto next = launch();
    next->startRequests();
    waitFor([&] { return standIn->exchangeCount("/api/v6/configurations") == 2; });
    EXPECT_EQ(askedAdGroups(1), std::vector<std::string>{"loyal_adsconfig"});
}

TEST_F(AdLaunchTest, OneTapOnTheConsentFormReleasesEveryWaitingAd) {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.preferredLanguages = {"de-DE"};
        facts.regionCode = "DE";
    });
    device.setCountryCode("DE");
    shell::HeadlessHost host;
    auto screen = ui::make<ui::ViewController>();
    host.window().setRootViewController(screen);
    screen->view()->setBackgroundColor(gfx::Color{1, 1, 1, 1});
    host.pump();
    const auto before = host.renderFromScratch();

    // App-open, interstitial and rewarded ads ask leniently, the banner strictly.
    std::vector<std::string> released;
    const auto ask = [&](AdmobGDPRManager::OutcomeForm form, const char* ad) {
        EXPECT_TRUE(AdmobGDPRManager::applyConsentGate(form, [&released, ad] { released.emplace_back(ad); }));
    };
    ask(AdmobGDPRManager::OutcomeForm::Lenient, "app-open");
    ask(AdmobGDPRManager::OutcomeForm::Lenient, "interstitial");
    ask(AdmobGDPRManager::OutcomeForm::Lenient, "rewarded");
    ask(AdmobGDPRManager::OutcomeForm::Strict, "banner");
    host.advance(1.0);

    const auto form = sdk::ConsentForm::presentedForm();
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->isViewLoaded());
    EXPECT_EQ(form->consentButton()->window(), &host.window());
    const auto shown = host.renderFromScratch();
    ASSERT_TRUE(before && shown);
    // The form dims the whole screen: a corner far from its panel is darker than before.
    EXPECT_LT(shown->pixelAt(2, 2).value().r, before->pixelAt(2, 2).value().r);
    EXPECT_TRUE(released.empty());

    EXPECT_TRUE(host.tap(*form->consentButton()));
    host.advance(1.0);
    EXPECT_EQ(released, (std::vector<std::string>{"interstitial", "rewarded", "banner", "app-open"}));
    EXPECT_EQ(sdk::ConsentInformation::shared().updateCount(), 1);
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_TRUE(AdmobGDPRManager::shared().didShowGDPRAlert);
}

}  // namespace
