// App-open and interstitial ads through the network stand-ins: pacing, the proxies' events, the
// cold and warm start, and the interstitial requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdDataHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/ui/Make.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/Classes/BannerAds/StoredRecords.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using testsupport::setCountry;
using testsupport::setSystem;

using nlohmann::json;

// Keeps each result given to the delegate. A walk over several ids must leave one entry, the final
// result, not one for each id.
struct Finished : OpenAdProtocol {
    std::vector<bool> calls;
    void openAdRequestFinished(bool success) override { calls.push_back(success); }
};

// Puts a root controller on screen with the country US, system 17.0 and consent settled, which is
// the setting where app-open ads come from AdMob first. Cases then script answers by ad unit id,
// let time pass, and read the stored records and the counted notifications.
class FullScreenAdsTest : public testsupport::ScreenTest {
protected:
    // Looping cases call this again after making a new TempHome, so it has to set up everything a
    // row needs. It does not clear posts or tokens, so counted notifications would add up over
    // such rows.
    void SetUp() override {
        ScreenTest::SetUp();
        setCountry("US");
        setSystem("17.0");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        window = ui::make<ui::Window>();
        root = ui::make<ui::ViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    static void script(const std::string& id, sdk::AdScript s) {
        sdk::AdScripts::shared().setScript(id, std::move(s));
    }
    // An answer without an ad but with an error object. Cases for a failure that has no error
    // object build their own script with withoutErrorObject.
    static sdk::AdScript noFill(int code = 3, const char* text = "No fill.") {
        sdk::AdScript s;
        s.fill = false;
        s.loadError = sdk::AdError{code, text};
        return s;
    }

    // The records of a protocol in the statistics store, in order.
    static std::vector<json> stored(const std::string& type = "AT104Model") {
        return adstest::storedRecords(type);
    }
    // Filters the AT104Model records by op and keeps their order, so at(0) is the earliest of its
    // kind.
    static std::vector<json> events(const std::string& op) {
        std::vector<json> out;
        for (auto& r : stored()) {
            if (r.value("op", "") == op) {
                out.push_back(r);
            }
        }
        return out;
    }
    static std::vector<std::string> ops() {
        std::vector<std::string> out;
        for (auto& r : stored()) {
            out.push_back(r.value("op", ""));
        }
        return out;
    }
    static std::vector<json> positions(const std::string& se) {
        std::vector<json> out;
        for (auto& r : stored("AT105Model")) {
            if (r.value("se", "") == se) {
                out.push_back(r);
            }
        }
        return out;
    }
    // Lets the stand-ins answer: every load of the tests is due within a second.
    void settle() { advance(1); }
    // Waits out the shown ad's countdown and taps its close button, so its timer ends with the case.
    void closePresentedAd() {
        auto ad = sdk::presentedFullScreenAd();
        // A failed ASSERT leaves only this helper; the calling case goes on.
        ASSERT_TRUE(ad);
        // The close button stays hidden until the countdown is over, so it is checked again before
        // the tap.
        advance(5);
        ASSERT_FALSE(ad->closeButton()->isHidden());
        ad->closeButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
        settle();
    }
    // On the run loop of the innermost environment (a case's fresh install has its own).
    static void advance(double seconds) {
        foundation::RunLoop::main().advance(seconds);
        testsupport::runUntilIdle();
    }
    int countPosts(const char* name) {
        // The name is copied into the closure, and the token is kept so that the observer stays
        // registered. A name that was never posted reads as 0 in posts, because the map adds a
        // zero on first access.
        tokens.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
            name, [this, n = std::string(name)](const foundation::Notification&) { ++posts[n]; }));
        return 0;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::vector<foundation::ObserverToken> tokens;
    std::map<std::string, int> posts;
};

// Sets the clock directly to walk one hourly window with a maximum of 3 and a cool-down of 15
// seconds, checking both sides of each limit.
TEST_F(FullScreenAdsTest, PacingWindowAndCoolDownsOnTheClock) {
    auto& config = ConfigAdHelper::shared();
    config.cooltimer = 15;
    auto& pacing = AdDataHelper::shared();
    pacing.oneHourShowCount = 3;
    pacing.recordInterstitialShow();
    // The first show opens the window, so all later times are counted from here.
    const double windowStart = pacing.firstShowAdsTimer;
    struct Step {
        double at;  // seconds after the window's start
        bool outsideCoolDown;
    };
    // With a cool-down of 15, an age of 15.9 seconds is still inside and 16.0 is outside, so the
    // limit is not simply 15 seconds or more.
    for (const Step s : {Step{15.9, false}, Step{16.0, true}}) {
        time.clock().setNow(windowStart + s.at);
        EXPECT_EQ(pacing.isOutsideIntersCoolDown(), s.outsideCoolDown) << s.at;
    }
    // The second show, at 16 seconds. Two of three are used, so there is room for another.
    pacing.recordInterstitialShow();
    EXPECT_TRUE(pacing.isBelowHourlyMax(false));
    time.clock().setNow(windowStart + 3600);  // exactly one hour still counts in the window
    pacing.recordInterstitialShow();
    EXPECT_EQ(pacing.showAdsCount, 3);
    EXPECT_FALSE(pacing.isBelowHourlyMax(true));
    // Past the hour, asking already sets the stored count back to 0 but leaves the window's start
    // alone. Only the next show opens a new window, with count 1 and its own time as the start.
    time.clock().setNow(windowStart + 61 * 60);
    EXPECT_TRUE(pacing.isBelowHourlyMax(true));
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(AdDataHelper::ShowAdCountKey), 0);
    EXPECT_EQ(pacing.firstShowAdsTimer, windowStart);
    pacing.recordInterstitialShow();
    EXPECT_EQ(pacing.showAdsCount, 1);
    EXPECT_EQ(pacing.firstShowAdsTimer, windowStart + 61 * 60);
}

// A slot without a switch counts as on, and a switch affects only its own slot, while Brazil turns
// off even a slot whose switch is on. The second half shows that preloading passes over the hourly
// maximum that refuses a normal request.
TEST_F(FullScreenAdsTest, SlotSwitchesAndPreloadPastTheHourlyMaximum) {
    auto& config = ConfigAdHelper::shared();
    config.insideSwitchs = json::object();
    EXPECT_TRUE(AdManager::shared().isIntersSlotOn(ADType::HomePage));
    config.insideSwitchs = {{"hp_cp", false}};
    EXPECT_FALSE(AdManager::shared().isIntersSlotOn(ADType::HomePage));
    EXPECT_TRUE(AdManager::shared().isIntersSlotOn(ADType::Feature));
    setCountry("BR");
    EXPECT_FALSE(AdManager::shared().isIntersSlotOn(ADType::Feature));
    // Back to the US, so that the refusal below comes from the hourly maximum and not from the
    // country.
    setCountry("US");

    auto& pacing = AdDataHelper::shared();
    // A maximum of 0 is reached before the first show, so the normal request is refused with tb
    // "1" while the preload starts loading.
    pacing.oneHourShowCount = 0;
    EXPECT_FALSE(AdManager::shared().requestIntersAdIfAllowed(ADType::Feature, ADEnterType::Feature));
    EXPECT_EQ(events("j000_not_ad").at(0).value("tb", ""), "1");
    EXPECT_TRUE(AdManager::shared().preloadIntersAd(ADType::Feature, ADEnterType::Feature));
    EXPECT_TRUE(IntersAdHelper::shared().intersAdRequest(ADType::Feature).isRequesting);
    settle();  // the preload's answer
}

// The proxy tries its ids in order until one fills and tells its delegate once, at the end.
// "t000_ad_get" is stored once for the whole walk, while "f_ad_r" is stored for each id tried:
// with a failing first id that gives one and two.
TEST_F(FullScreenAdsTest, AppOpenProxyWalksItsIdsAndReportsEachStep) {
    const std::vector<std::string> ids = {"ca-app-pub-0000000000000000/0000000001",
                                          "ca-app-pub-0000000000000000/0000000002"};
    struct Case {
        const char* what;
        bool firstFills, secondFills;
        std::vector<bool> told;
        std::vector<std::string> ops;
        std::size_t requests;
    };
    const Case cases[] = {
        {"second fills", false, true, {true}, {"t000_ad_get", "u000_ad_getfail", "t000_ad_fill"}, 2},
        {"all fail", false, false, {false}, {"t000_ad_get", "u000_ad_getfail", "u000_ad_getfail"}, 2},
        {"first fills", true, false, {true}, {"t000_ad_get", "t000_ad_fill"}, 1},
    };
    for (const auto& c : cases) {
        // A new home gives the row an empty statistics store, and SetUp must follow it to rebuild
        // the window and settings there. Without it the records of earlier rows would be counted
        // again.
        testsupport::TempHome fresh;
        SetUp();
        script(ids[0], c.firstFills ? sdk::AdScript{} : noFill());
        script(ids[1], c.secondFills ? sdk::AdScript{} : noFill());
        auto finished = std::make_shared<Finished>();
        auto proxy = std::make_shared<AdmobOpenAdProxy>(ids);
        proxy->delegate = finished;
        proxy->enterType = ADEnterType::OpenAnimation;
        proxy->startRequest();
        settle();
        EXPECT_EQ(ops(), c.ops) << c.what;
        EXPECT_EQ(finished->calls, c.told) << c.what;
        const auto requests = positions("f_ad_r");
        EXPECT_EQ(requests.size(), c.requests) << c.what;
        for (const auto& r : stored("AT105Model")) {
            EXPECT_EQ(r.value("sa", ""), "2") << c.what;
            EXPECT_EQ(r.value("ac", ""), "fstart_kp") << c.what;
        }
        EXPECT_EQ(proxy->isAdLoaded(), c.told == std::vector<bool>{true}) << c.what;
    }
}

// Checks the fill record's elapsed text and its object. A load of 0.2 seconds reads "1" and one of
// 2.6 seconds "4", so it is not the time rounded up, which would give 3. The stored authorization
// text is used on 17.0, but on 13.7 the object is "1".
TEST_F(FullScreenAdsTest, AppOpenElapsedTextAndObjectBySystem) {
    const std::string id = "ca-app-pub-0000000000000000/0000000003";
    struct Case {
        double latency;
        const char* system;
        const char* elapsed;
        const char* object;
    };
    const Case cases[] = {
        {0.2, "17.0", "1", "_track"}, {2.6, "17.0", "4", "_track"}, {0.2, "13.7", "1", "1"}};
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        SetUp();
        setSystem(c.system);
        // Has to be written after the new home and SetUp, since the row reads the defaults of its
        // own installation.
        foundation::UserDefaults::standard().set("kAuthorizationStatusStringKey", "_track");
        sdk::AdScript s;
        s.latencySeconds = c.latency;
        script(id, s);
        auto proxy = std::make_shared<AdmobOpenAdProxy>(std::vector<std::string>{id});
        proxy->startRequest();
        // Advancing by exactly the latency is enough: an answer due at that moment is delivered.
        advance(c.latency);
        const auto fill = events("t000_ad_fill");
        ASSERT_EQ(fill.size(), 1u);
        EXPECT_EQ(fill[0].value("tb", ""), c.elapsed) << c.latency;
        EXPECT_EQ(fill[0].value("oj", ""), c.object) << c.system;  // an empty object takes the default
        EXPECT_EQ(fill[0].value("ac", ""), "2");
        EXPECT_EQ(fill[0].value("ob", ""), id);
    }
}

TEST_F(FullScreenAdsTest, AppOpenDismissalRunsBothBlocksThenPosts) {
    const std::string id = "ca-app-pub-0000000000000000/0000000004";
    auto proxy = std::make_shared<AdmobOpenAdProxy>(std::vector<std::string>{id});
    proxy->startRequest();
    settle();
    ASSERT_TRUE(proxy->isAdLoaded());
    std::vector<std::string> order;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "app_open_ad_closeKey", [&](const foundation::Notification&) { order.push_back("posted"); });
    proxy->openAdCloseBlock = [&] { order.push_back("openAdCloseBlock"); };
    // Keeps root busy, so the first showAds cannot present. The ad stays held for the second try,
    // and the refused call does not run its block: "clickBlock" appears only once in the final
    // order.
    root->presentViewController(ui::make<ui::ViewController>(), false);
    proxy->showAds(root, [&] { order.push_back("clickBlock"); });  // refused: root presents already
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    EXPECT_TRUE(proxy->isAdLoaded());
    root->dismissViewController(false);
    settle();
    proxy->showAds(root, [&] { order.push_back("clickBlock"); });
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(root->presentedViewController(), ad);
    // The show time is taken as the ad is presented. The comparison is exact because the clock has
    // not moved since.
    EXPECT_EQ(AdDataHelper::shared().latestKPAdShowTime, foundation::nowSeconds());
    advance(5);
    ASSERT_FALSE(ad->closeButton()->isHidden());
    ad->closeButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    settle();
    // The block given to showAds runs first, then openAdCloseBlock, and the notification comes
    // last, so observers see the state the blocks have left.
    EXPECT_EQ(order, (std::vector<std::string>{"clickBlock", "openAdCloseBlock", "posted"}));
    EXPECT_FALSE(proxy->isAdLoaded());
    // Running the blocks does not clear them; both are still set after the close, although the ad
    // itself is gone.
    EXPECT_TRUE(proxy->clickBlock && proxy->openAdCloseBlock);
    EXPECT_EQ(positions("f_ad_q").size(), 1u);
}

// The ad loads but fails to present. The error's text goes into one "j000_notshow_ad" record, with
// no display record, no run of the block and no close notification, and the proxy goes on holding
// the ad.
TEST_F(FullScreenAdsTest, AppOpenPresentFailureSendsOnlyNotShowAndKeepsTheAd) {
    const std::string id = "ca-app-pub-0000000000000000/0000000005";
    sdk::AdScript s;
    s.showError = sdk::AdError{11, "Ad was already used."};
    script(id, s);
    auto proxy = std::make_shared<AdmobOpenAdProxy>(std::vector<std::string>{id});
    proxy->startRequest();
    settle();
    countPosts("app_open_ad_closeKey");
    bool closed = false;
    proxy->showAds(root, [&] { closed = true; });
    settle();
    const auto failures = events("j000_notshow_ad");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].value("tb", ""), "Ad was already used.");
    EXPECT_TRUE(events("t000_ad_display").empty());
    EXPECT_TRUE(proxy->isAdLoaded());
    EXPECT_FALSE(closed);
    EXPECT_EQ(posts["app_open_ad_closeKey"], 0);
}

// For a Pangle splash, isAdLoaded tells only that an ad object is held: it is true after a load
// the delegate heard as failed. The second half closes one splash twice and expects one
// notification for each callback.
TEST_F(FullScreenAdsTest, PangleSplashFailedLoadStillHeldAndTwoClosesPostTwice) {
    const std::string failing = "900000001";
    sdk::AdScript none;
    none.fill = false;
    none.withoutErrorObject = true;
    script(failing, none);
    auto finished = std::make_shared<Finished>();
    auto proxy = std::make_shared<BUOpenAdProxy>(std::vector<std::string>{failing});
    proxy->delegate = finished;
    proxy->startRequest();
    settle();
    EXPECT_EQ(finished->calls, std::vector<bool>{false});
    EXPECT_TRUE(proxy->isAdLoaded());
    // The fallback "x" tells a stored empty text from a missing field. A failure without an error
    // object must store the field, and store it empty.
    EXPECT_EQ(events("u000_ad_getfail").at(0).value("tb", "x"), "");

    const std::string filling = "900000002";
    auto shown = std::make_shared<BUOpenAdProxy>(std::vector<std::string>{filling});
    shown->startRequest();
    settle();
    // buAppOpen exists only once the request has started, so the additional close callback is set
    // here. Together with the normal one it makes the two posts expected below.
    shown->buAppOpen->extraCloseCallbacks = 1;
    countPosts("app_open_ad_closeKey");
    shown->showAds(root, {});
    ASSERT_TRUE(sdk::presentedFullScreenAd());
    // A tap on the creative is what leaves the single "f_ad_c" record; the splash stays up and
    // runs on to its own end.
    sdk::presentedFullScreenAd()->creativeButton()->sendActionsForControlEvents(
        ui::ControlEvents::touchUpInside);
    advance(5);  // the splash closes itself at the end of its countdown
    settle();
    EXPECT_EQ(posts["app_open_ad_closeKey"], 2);
    EXPECT_FALSE(shown->isAdLoaded());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(positions("f_ad_c").size(), 1u);
    for (const auto& r : positions("f_ad_d")) {
        EXPECT_EQ(r.value("sa", ""), "64");
    }
}

// In China Pangle goes first and AdMob second, on any tested system. Elsewhere 12.1 and 13.1, also
// written with a final ".0", get Pangle for both attempts. Other versions, 13.1.1 included, start
// with AdMob and fall back to Pangle.
TEST_F(FullScreenAdsTest, ChooseAdSourceByCountryAttemptAndSystem) {
    struct Case {
        const char* country;
        const char* system;
        AdSource first, second;
    };
    const Case cases[] = {
        {"CN", "17.0", AdSource::BuAd, AdSource::Admob},   {"cn", "13.1", AdSource::BuAd, AdSource::Admob},
        {"US", "12.1", AdSource::BuAd, AdSource::BuAd},    {"US", "13.1", AdSource::BuAd, AdSource::BuAd},
        {"US", "12.1.0", AdSource::BuAd, AdSource::BuAd},  {"US", "13.1.0", AdSource::BuAd, AdSource::BuAd},
        {"US", "13.1.1", AdSource::Admob, AdSource::BuAd}, {"DE", "14.0", AdSource::Admob, AdSource::BuAd},
    };
    for (const auto& c : cases) {
        setCountry(c.country);
        setSystem(c.system);
        EXPECT_EQ(OpenAdRequest::chooseAdSource(0), c.first) << c.country << " " << c.system;
        EXPECT_EQ(OpenAdRequest::chooseAdSource(1), c.second) << c.country << " " << c.system;
    }
}

// Follows one cold start in China from end to end: Pangle has no ad, AdMob fills, the ad presents
// by itself, and the close tap brings root back to the top.
TEST_F(FullScreenAdsTest, ChinaColdStartFallsBackToAdmobAndTheCloseTapPosts) {
    setCountry("CN");
    const auto& ids = AdUnitIdTables::shared().current();
    const std::string pangleSlot = ids.appOpenPangle.at(1).at(0);
    script(pangleSlot, noFill(20001, "No ad."));
    countPosts("app_open_ad_request_successKey");
    countPosts("app_open_ad_closeKey");
    int blocks = 0;
    auto& helper = OpenAdHelper::shared();
    // Set before the start, and expected to run once for the whole request, not once for each
    // network.
    helper.openAdRequest->requestBlock = [&] { ++blocks; };
    helper.startColdOpenAd();
    settle();
    EXPECT_EQ(posts["app_open_ad_request_successKey"], 1);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(helper.openAdRequest->adSource, AdSource::Admob);
    // Entry 1 of the id tables belongs to the cold start, for both networks. The NotFristStart
    // case below uses entry 0.
    EXPECT_EQ(helper.openAdRequest->curOpenIds, ids.appOpenAdmob.at(1));
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(topViewController(), ad);
    advance(5);
    ad->closeButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    settle();
    EXPECT_EQ(posts["app_open_ad_closeKey"], 1);
    EXPECT_EQ(topViewController(), root);

    std::vector<std::string> networks;
    for (const auto& r : stored("AT105Model")) {
        networks.push_back(r.value("se", "") + "/" + r.value("sa", ""));
    }
    // "f_ad_f" marks the answer to a request, whether it filled or not: Pangle's failure and
    // AdMob's fill both store it, told apart here only by the network code, 64 for Pangle and 2
    // for AdMob.
    EXPECT_EQ(networks, (std::vector<std::string>{"f_ad_r/64", "f_ad_f/64", "f_ad_r/2", "f_ad_f/2",
                                                  "f_ad_d/2", "f_ad_q/2"}));
    EXPECT_EQ(ops(), (std::vector<std::string>{"t000_ad_get", "u000_ad_getfail", "t000_ad_get",
                                               "t000_ad_fill", "t000_ad_display", "t000_ad_close"}));
}

TEST_F(FullScreenAdsTest, BothNetworksFailCallTheBlockOnceAtTheEnd) {
    setCountry("CN");
    const auto& ids = AdUnitIdTables::shared().current();
    script(ids.appOpenPangle.at(0).at(0), noFill());
    // AdMob walks a list, so every id has to fail. One that filled would turn the second attempt
    // into a success.
    for (const auto& id : ids.appOpenAdmob.at(0)) {
        script(id, noFill());
    }
    auto request = OpenAdHelper::shared().openAdRequest;
    std::vector<int> blockAt;
    // Stores the attempt index at the moment of the call. The single 2 shows that the block waits
    // until attempts 0 and 1 are both over.
    request->requestBlock = [&] { blockAt.push_back(request->requestIndex); };
    countPosts("app_open_ad_request_successKey");
    OpenAdHelper::shared().requestOpenAd(ADEnterType::NotFristStart);
    request->request(ADEnterType::NotFristStart);  // dropped while the first runs
    settle();
    EXPECT_EQ(blockAt, std::vector<int>{2});
    EXPECT_FALSE(request->isRequesting);
    EXPECT_EQ(posts["app_open_ad_request_successKey"], 0);
    // One record for each network's walk. The request made while the first was running adds none.
    EXPECT_EQ(events("t000_ad_get").size(), 2u);
}

// A request for this slot is refused with tb "3" when its switch is off and "2" during the
// cool-down, and leaves nothing running. Without a refusal the request is under way as soon as the
// call returns, so no time is advanced before the check.
TEST_F(FullScreenAdsTest, AppOpenSlotGateAndShowGate) {
    struct Case {
        const char* what;
        json switches;
        bool recentShow;
        std::optional<std::string> refusal;
    };
    const Case cases[] = {
        {"missing switch counts as on", json::object(), false, std::nullopt},
        {"switch off", {{"start_notfirst_kp", false}}, false, "3"},
        {"cool-down", json::object(), true, "2"},
    };
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        SetUp();
        ConfigAdHelper::shared().insideSwitchs = c.switches;
        if (c.recentShow) {
            AdDataHelper::shared().recordOpenAdShow();
        }
        OpenAdHelper::shared().requestOpenAd(ADEnterType::NotFristStart);
        const auto refusals = events("j000_not_ad");
        ASSERT_EQ(refusals.size(), c.refusal ? 1u : 0u) << c.what;
        if (c.refusal) {
            EXPECT_EQ(refusals[0].value("tb", ""), *c.refusal) << c.what;
            EXPECT_EQ(refusals[0].value("et", ""), "2") << c.what;
        }
        EXPECT_EQ(OpenAdHelper::shared().openAdRequest->isRequesting, !c.refusal) << c.what;
    }
    // A refused show still releases a caller waiting for the close.
    AdDataHelper::shared().recordOpenAdShow();
    int released = 0;
    // The recent show refuses this call, and the cool-down still holds when the country becomes
    // Brazil for the second. Both blocks have run by the time the calls return.
    OpenAdHelper::shared().openAdRequest->showOpenAd(root, [&] { ++released; });
    setCountry("BR");
    OpenAdHelper::shared().openAdRequest->showOpenAd(root, [&] { ++released; });
    EXPECT_EQ(released, 2);
}

// A held ad answers both later calls. A second request keeps the same proxy, and a cold start
// presents the ad without loading, so one "t000_ad_get" is stored in all.
TEST_F(FullScreenAdsTest, CachedAdIsNotRequestedAgain) {
    auto& helper = OpenAdHelper::shared();
    helper.requestOpenAd(ADEnterType::NotFristStart);
    settle();
    ASSERT_TRUE(helper.openAdRequest->openAdHelper->isAdLoaded());
    const auto proxy = helper.openAdRequest->openAdHelper;
    helper.requestOpenAd(ADEnterType::NotFristStart);
    EXPECT_EQ(helper.openAdRequest->openAdHelper, proxy);
    helper.startColdOpenAd();  // shows the held ad at once
    EXPECT_TRUE(sdk::presentedFullScreenAd());
    EXPECT_EQ(events("t000_ad_get").size(), 1u);
    closePresentedAd();
}

// A warm start goes through the cool-down, then the slot's switch, then what is on screen. The
// first two refuse before any load; the keyboard only holds back the showing, so the ad is loaded
// and kept.
TEST_F(FullScreenAdsTest, WarmStartGateOrderAndInterruptions) {
    auto& active = ActiveAdHelper::shared();
    auto request = OpenAdHelper::shared().openAdRequest;
    // The cool-down comes before the switch.
    ConfigAdHelper::shared().insideSwitchs = {{"app_active_kp", false}};
    AdDataHelper::shared().recordOpenAdShow();
    // An empty block is set only to see it cleared: a warm start removes a block left from an
    // earlier request, even when it is refused.
    request->requestBlock = [] {};
    active.showActiveAdIfNeeded();
    EXPECT_FALSE(request->requestBlock);
    // Outlasts the cool-down, so that the switch, off all along, now gives the reason. The refusal
    // codes change from "2" to "3".
    advance(61);
    request->requestBlock = [] {};
    active.showActiveAdIfNeeded();
    EXPECT_FALSE(request->requestBlock);
    std::vector<std::string> tabs;
    for (const auto& e : events("j000_not_ad")) {
        EXPECT_EQ(e.value("et", ""), "5");
        tabs.push_back(e.value("tb", ""));
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"2", "3"}));

    // With the keyboard up the loaded ad is held back, and shows once it is gone.
    ConfigAdHelper::shared().insideSwitchs = json::object();
    foundation::NotificationCenter::defaultCenter().post(ui::UIKeyboardWillShowNotification);
    EXPECT_TRUE(AdManager::shared().isShowInput);
    // Loads but does not present, because the keyboard notification has set isShowInput. The call
    // after the hide notification shows the held ad.
    active.showActiveAdIfNeeded();
    settle();
    EXPECT_TRUE(request->openAdHelper->isAdLoaded());
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    EXPECT_EQ(events("t000_ad_get").at(0).value("et", ""), "5");
    foundation::NotificationCenter::defaultCenter().post(ui::UIKeyboardWillHideNotification);
    EXPECT_FALSE(AdManager::shared().isShowInput);
    active.showActiveAdIfNeeded();
    settle();
    EXPECT_TRUE(sdk::presentedFullScreenAd());
    EXPECT_FALSE(request->requestBlock);
    closePresentedAd();
}

// Takes the first-start interstitial through request, fill, show and close. The notifications, the
// mask and the hourly count are checked at the step where each changes.
TEST_F(FullScreenAdsTest, FirstStartInterstitialIsCachedShownOverItsMaskAndClosed) {
    countPosts("app_inters_ad_request_successKey");
    countPosts("app_inters_ad_closeKey");
    EXPECT_TRUE(AdManager::shared().requestIntersAdIfAllowed(ADType::FristStart, ADEnterType::FristStart));
    settle();
    auto& cache = IntersAdHelper::shared().adHelperCache;
    ASSERT_TRUE(cache.contains("key_0"));
    // Asking for the same type again returns the cached object itself, so state such as the loaded
    // ad carries over from one call to the next. For FristStart the key is "key_0".
    EXPECT_EQ(&IntersAdHelper::shared().intersAdRequest(ADType::FristStart), cache["key_0"].get());
    auto& request = *cache["key_0"];
    EXPECT_EQ(posts["app_inters_ad_request_successKey"], 1);
    ASSERT_TRUE(request.intersAdHelper->isAdLoaded());
    // The mask is laid over root's view within this call, while the ad itself appears only once
    // the run loop moves. In between the mask covers the screen, and the close has to take it away
    // again.
    request.showIntersAd(root);
    auto mask = request.intersAdHelper->maskView;
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview(), root->view().get());
    EXPECT_EQ(AdDataHelper::shared().showAdsCount, 0);  // counted on will-present, not before
    settle();
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(AdDataHelper::shared().showAdsCount, 1);
    advance(5);
    ad->closeButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    settle();
    EXPECT_EQ(posts["app_inters_ad_closeKey"], 1);
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(request.intersAdHelper->isAdLoaded());
    for (const auto& r : stored("AT105Model")) {
        EXPECT_EQ(r.value("sa", ""), "2");
        EXPECT_EQ(r.value("ac", ""), "fstart_cp");
        EXPECT_EQ(r.value("ad", ""), "9");
    }
    EXPECT_EQ(ops(),
              (std::vector<std::string>{"t000_ad_get", "t000_ad_fill", "t000_ad_display", "t000_ad_close"}));
}

// Both AdMob ids fail, then Pangle does. Unlike the app-open walk, an interstitial stores a
// "t000_ad_get" for each id, so three tries give three pairs of records.
TEST_F(FullScreenAdsTest, InterstitialAdmobWalkThenPangleWithoutErrorObject) {
    const auto admob = AdUnitIdTables::shared().interstitialIds(AdSource::Admob, ADType::Feature);
    ASSERT_EQ(admob.size(), 2u);
    for (const auto& id : admob) {
        script(id, noFill(3, "No fill."));
    }
    const auto pangle = AdUnitIdTables::shared().interstitialIds(AdSource::BuAd, ADType::Feature);
    sdk::AdScript none;
    none.fill = false;
    none.withoutErrorObject = true;
    script(pangle.at(0), none);
    countPosts("app_inters_ad_request_failureKey");
    auto& request = IntersAdHelper::shared().intersAdRequest(ADType::Feature);
    request.request(ADEnterType::Feature);
    advance(0.3);
    settle();
    EXPECT_EQ(request.requestIndex, 1);
    EXPECT_EQ(ops(), (std::vector<std::string>{"t000_ad_get", "u000_ad_getfail", "t000_ad_get",
                                               "u000_ad_getfail", "t000_ad_get", "u000_ad_getfail"}));
    const auto failures = events("u000_ad_getfail");
    // Interstitial failures store the error's code, here "3", not its text. Without an error
    // object the text "unknow" takes its place.
    EXPECT_EQ(failures[0].value("tb", ""), "3");
    EXPECT_EQ(failures[2].value("tb", ""), "unknow");
    EXPECT_EQ(failures[2].value("ac", ""), "1");
    EXPECT_EQ(posts["app_inters_ad_request_failureKey"], 0);
    // During the second attempt the request reads as not requesting.
    EXPECT_FALSE(request.isRequesting);
}

TEST_F(FullScreenAdsTest, PangleInterstitialWillCloseThenDidClosePostsOnceAndItsSize) {
    setSystem("13.1");  // Pangle serves both attempts
    // The ad's size is worked out from the screen, so this has to come before the request: 312 is
    // 0.8 of the width 390, and 468 is 1.5 times 312.
    setScreen(390, 844, 3);
    countPosts("app_inters_ad_closeKey");
    auto& request = IntersAdHelper::shared().intersAdRequest(ADType::Test);
    request.request(ADEnterType::Test);
    settle();
    // The cast gives null if another network was chosen, so it also confirms that system 13.1 led
    // to Pangle.
    auto proxy = std::dynamic_pointer_cast<BUIntersAdProxy>(request.intersAdHelper);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->buInterstitial->adSize().width, 312);
    EXPECT_EQ(proxy->buInterstitial->adSize().height, 468);
    // A did-close alone posts nothing.
    proxy->nativeExpresInterstitialAdDidClose(*proxy->buInterstitial);
    EXPECT_EQ(posts["app_inters_ad_closeKey"], 0);
    request.showIntersAd(root);
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    advance(5);
    ad->closeButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    settle();
    EXPECT_EQ(posts["app_inters_ad_closeKey"], 1);
    EXPECT_EQ(events("t000_ad_close").size(), 1u);
}

// Lets the conditions pile up, so that each refusal shows which check comes first: China before
// the switch, the switch before the hourly maximum. The stored codes are "2" for the cool-down,
// "1" for the maximum, "3" for the switch and "6" for China.
TEST_F(FullScreenAdsTest, InterstitialAllowanceCodesAndChinaNotice) {
    auto& config = ConfigAdHelper::shared();
    config.cooltimer = 15;
    auto& pacing = AdDataHelper::shared();
    pacing.oneHourShowCount = 3;
    auto& request = IntersAdHelper::shared().intersAdRequest(ADType::Feature);
    // Set by hand because canRequestIntersAd is called without a request. The refusal records
    // carry it as et.
    request.enterType = ADEnterType::Feature;
    EXPECT_TRUE(request.canRequestIntersAd());
    pacing.recordInterstitialShow();
    EXPECT_FALSE(request.canRequestIntersAd());  // cool-down
    // Brings the count to 3, the maximum. The 20 seconds that follow end the 15-second cool-down,
    // so the maximum is the reason given next.
    for (int i = 0; i < 2; ++i) {
        pacing.recordInterstitialShow();
    }
    advance(20);
    EXPECT_FALSE(request.canRequestIntersAd());  // hourly maximum
    config.insideSwitchs = {{"buy_feature_cp", false}};
    EXPECT_FALSE(request.canRequestIntersAd());  // switch
    setCountry("CN");
    EXPECT_FALSE(request.canRequestIntersAd());
    std::vector<std::string> tabs;
    for (const auto& e : events("j000_not_ad")) {
        EXPECT_EQ(e.value("et", ""), "3");
        tabs.push_back(e.value("tb", ""));
    }
    EXPECT_EQ(tabs, (std::vector<std::string>{"2", "1", "3", "6"}));
    // No show in Brazil, even with an ad held.
    setCountry("US");
    config.insideSwitchs = json::object();
    // Loads although three shows still fill the hourly window: request() does not ask for the
    // allowance, so callers have to check it before.
    request.request(ADEnterType::Feature);
    settle();
    ASSERT_TRUE(request.intersAdHelper->isAdLoaded());
    // Waits out the cool-down, so that it cannot be what stops the show in Brazil.
    advance(60);
    setCountry("BR");
    request.showIntersAd(root);
    settle();
    EXPECT_FALSE(sdk::presentedFullScreenAd());
}

// The load would take 12 seconds but the splash tolerates 10. Nothing is told at 9.9 seconds, and
// at 10.1 the delegate has one failure and the store one record.
TEST_F(FullScreenAdsTest, PangleSplashLoadBeyondItsToleranceFails) {
    const std::string slot = "900000003";
    sdk::AdScript slow;
    slow.latencySeconds = 12;
    script(slot, slow);
    auto finished = std::make_shared<Finished>();
    auto proxy = std::make_shared<BUOpenAdProxy>(std::vector<std::string>{slot});
    proxy->delegate = finished;
    proxy->startRequest();
    EXPECT_EQ(proxy->buAppOpen->tolerateTimeout, 10.0);
    advance(9.9);
    EXPECT_TRUE(finished->calls.empty());
    advance(0.2);
    EXPECT_EQ(finished->calls, std::vector<bool>{false});
    EXPECT_EQ(events("u000_ad_getfail").size(), 1u);
}

// After an error the completion hears false at once, then a second value once the gate has
// decided. With earlier consent that value is true. In the already-presenting row it is false
// although the ad is requested, so callers cannot read false as "no request".
TEST_F(FullScreenAdsTest, LenientConsentTellsTheCompletionTwiceAfterAnError) {
    struct Case {
        const char* what;
        bool consentedEarlier;  // at an earlier launch
        std::string errorText;
        std::vector<bool> heard;
        bool requested;
    };
    const Case cases[] = {
        {"ads allowed after an error", true, "Network error.", {false, true}, true},
        {"refused after an error", false, "Network error.", {false, false}, false},
        {"already presenting",
         false,
         std::string(sdk::ConsentForm::kAlreadyPresenting),
         {false, false},
         true},
    };
    for (const auto& c : cases) {
        testsupport::TempHome fresh;
        SetUp();
        // SetUp has put the country back to US, so the German language and country are set after
        // it, in every row.
        foundation::DeviceInfo::current().update(
            [](foundation::DeviceFacts& f) { f.preferredLanguages = {"de-DE"}; });
        setCountry("DE");
        AdmobGDPRManager::shared().didShowGDPRAlert = false;
        auto& consent = sdk::ConsentInformation::shared();
        consent.setConsentRequired(true);
        // The answer has to be in place before the request, since the failing update brings no
        // form to give one on.
        if (c.consentedEarlier) {
            consent.storeAnswer(true);
        }
        consent.setUpdateError(sdk::ConsentError{2, c.errorText});
        std::vector<bool> heard;
        OpenAdHelper::shared().requestOpenAd(ADEnterType::NotFristStart,
                                             [&](bool ok) { heard.push_back(ok); });
        settle();
        EXPECT_EQ(heard, c.heard) << c.what;
        EXPECT_EQ(!events("t000_ad_get").empty(), c.requested) << c.what;
        // The flag is set only where consent was stored. Going on because of the busy text does
        // not count as consent, so a later request asks again.
        EXPECT_EQ(AdmobGDPRManager::shared().didShowGDPRAlert, c.consentedEarlier) << c.what;
    }
}

// While the photo prompt is up, the delayed show does nothing, even after its half second. Once
// the prompt is gone a new call is needed, which waits its own half second: nothing at 0.4, the ad
// at 0.5.
TEST_F(FullScreenAdsTest, DelayedShowWaitsHalfASecondAndForThePrompts) {
    auto& helper = OpenAdHelper::shared();
    helper.requestOpenAd(ADEnterType::NotFristStart);
    settle();
    AdManager::shared().isShowPhotoAuth = true;
    ActiveAdHelper::shared().showOpenAdAfterDelay();
    advance(0.5);
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    AdManager::shared().isShowPhotoAuth = false;
    ActiveAdHelper::shared().showOpenAdAfterDelay();
    advance(0.4);
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    advance(0.1);
    EXPECT_TRUE(sdk::presentedFullScreenAd());
    closePresentedAd();
}

}  // namespace
