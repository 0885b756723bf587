// The rewarded-video loader through the network stand-ins: which networks it tries in which order,
// the walk over the AdMob units, what it tells its screen, and the events it leaves in the
// statistics store.

#include "Classes/RewardAd/ADLoader.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/DeviceInfo.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using testsupport::setCountry;
using testsupport::setSystem;

using nlohmann::json;

// Stands in for the reward screen on the loader's delegate side. Callbacks land in one list, so a
// test checks their order as well as their number; `willing` is the answer given to isShowADRight.
struct Screen : ADLoaderDelegate {
    void adDidLoad() override { calls.push_back("adDidLoad"); }
    void callDidLoadFailure() override { calls.push_back("failure"); }
    [[nodiscard]] bool isShowADRight() const override { return willing; }
    void loadTimeout() override { calls.push_back("timeout"); }
    std::vector<std::string> calls;
    bool willing = true;
};

class ADLoaderTest : public testsupport::AppTest {
protected:
    // The starting point is the US on 17.0, where AdMob is tried before Pangle. Tests that need
    // Pangle first switch the country themselves before they load.
    void SetUp() override {
        setCountry("US");
        setSystem("17.0");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        screen = std::make_shared<Screen>();
        ADLoader::shared().deleage = screen;
    }
    static sdk::AdScript noFill() {
        sdk::AdScript s;
        s.fill = false;
        return s;
    }
    // Covers the regular rewarded units and the regular Pangle slot only. The first-pop entry uses
    // other ids, so a test of that entry has to script its own failure.
    static void failEverything() {
        const auto& ids = AdUnitIdTables::shared().current();
        for (const auto& id : ids.rewardedAdmob) {
            sdk::AdScripts::shared().setScript(id, noFill());
        }
        sdk::AdScripts::shared().setScript(RewardADManager::shared().currentSlotID, noFill());
    }
    // Moves the manual clock, then drains the queued work. The default 5 s leaves ample room for a
    // full failing walk: two AdMob units and Pangle at 0.3 s each take 0.9 s.
    void settle(double seconds = 5) {
        time.advance(seconds);
        testsupport::runUntilIdle();
    }
    // Reads back what the loader reported. Queued work is drained first so that pending events are
    // in the store, and the records are sorted by their row id because the tests compare event
    // order.
    static std::vector<json> stored(const std::string& type) {
        testsupport::runUntilIdle();
        auto records = ATFMDBTool::shareManager().selectType(type);
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
        std::vector<json> out;
        for (const auto& r : records) {
            out.push_back(json::parse(r->getJsonString()));
        }
        return out;
    }
    // "op position" ("ac") of each usage event, in order.
    static std::vector<std::string> usage() {
        std::vector<std::string> out;
        for (const auto& r : stored("AT104Model")) {
            out.push_back(r.value("op", "") + " " + r.value("ac", ""));
        }
        return out;
    }
    // "se sr sa" of each ad event, in order.
    static std::vector<std::string> adEvents() {
        std::vector<std::string> out;
        for (const auto& r : stored("AT105Model")) {
            // An empty field keeps its separator. A request has no `sr`, so it reads "f_ad_r  2"
            // with two spaces, while a result reads "f_ad_f Failed 2".
            out.push_back(r.value("se", "") + " " + r.value("sr", "") + " " + r.value("sa", ""));
        }
        return out;
    }

    std::shared_ptr<Screen> screen;
};

TEST_F(ADLoaderTest, NetworksByCountryAndSystemWhenEveryoneFails) {
    struct Case {
        const char* country;
        const char* system;
        std::vector<std::string> loadList;
        std::vector<std::string> requests;  // sa of each request, in order
        std::vector<std::string> told;
        bool stillLoading;
    };
    // In the first row Pangle (64) fails, then both AdMob units (2, 2), and the screen hears
    // "failure" followed by "timeout". The US rows show the version boundary: 13.1 gets Pangle
    // alone, 13.1.1 gets both networks. Brazil gets an empty list, so nothing is requested or
    // told. The lower-case rows check that the country's case does not matter.
    const Case cases[] = {
        {"cn", "17.0", {"BUAD", "ADMOB"}, {"64", "2", "2"}, {"failure", "timeout"}, false},
        {"CN", "13.1", {"BUAD", "ADMOB"}, {"64", "2", "2"}, {"failure", "timeout"}, false},
        {"US", "17.0", {"ADMOB", "BUAD"}, {"2", "2", "64"}, {"failure", "timeout"}, false},
        {"US", "13.1.1", {"ADMOB", "BUAD"}, {"2", "2", "64"}, {"failure", "timeout"}, false},
        // The Pangle-only systems outside China end the load silently and stay "loading".
        {"US", "13.1", {"BUAD"}, {"64"}, {}, true},
        {"DE", "12.1.0", {"BUAD"}, {"64"}, {}, true},
        {"BR", "17.0", {}, {}, {}, false},
        {"br", "17.0", {}, {}, {}, false},
    };
    failEverything();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + c.system);
        setCountry(c.country);
        setSystem(c.system);
        auto& loader = ADLoader::shared();
        // The loader is shared by all rows, and a Pangle-only row leaves isLoadingAD true. A load
        // that still counts as running would keep the next row from sending requests.
        loader.isLoadingAD = false;
        loader.loadList.clear();
        screen->calls.clear();
        // Removes the previous row's events, and the drain after it completes the removal before
        // the new load starts writing.
        ATFMDBTool::shareManager().deleteWithType("AT105Model", {});
        testsupport::runUntilIdle();
        loader.loadRewardVideoAd();
        // Compared before the clock moves, because the list is filled during the call itself.
        EXPECT_EQ(loader.loadList, c.loadList);
        settle();
        std::vector<std::string> requests;
        for (const auto& r : stored("AT105Model")) {
            // Only requests count here; the f_ad_f results are skipped. No entry was set on the
            // loader, which is why `ac` carries "unknow".
            if (r.value("se", "") == "f_ad_r") {
                requests.push_back(r.value("sa", ""));
                EXPECT_EQ(r.value("ac", ""), "unknow");
            }
        }
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(screen->calls, c.told);
        EXPECT_EQ(loader.isLoadingAD, c.stillLoading);
        EXPECT_FALSE(loader.isAdReady());
    }
}

TEST_F(ADLoaderTest, SecondAdmobUnitAfterTheFirstFailsAndItsFailureEventFollowsTheNextRequest) {
    const auto units = AdUnitIdTables::shared().current().rewardedAdmob;
    ASSERT_EQ(units.size(), 2u);
    sdk::AdScripts::shared().setScript(units[0], noFill());
    auto& loader = ADLoader::shared();
    loader.enter = RewardEnter::Article;
    loader.assStr = "";
    loader.loadRewardVideoAd();
    settle();
    // The walk asks for the second unit before it reports the first one's failure, so the getfail
    // for units[0] comes third, after both requests.
    EXPECT_EQ(usage(), (std::vector<std::string>{
                           "t000_ad_unlock_get " + units[0], "t000_ad_unlock_get " + units[1],
                           "u000_ad_unlock_getfail " + units[0], "t000_ad_unlock_fill " + units[1]}));
    EXPECT_EQ(adEvents(),
              (std::vector<std::string>{"f_ad_r  2", "f_ad_r  2", "f_ad_f Failed 2", "f_ad_f Success 2"}));
    const auto fill = stored("AT104Model").back();
    EXPECT_EQ(fill.value("et", ""), "5");
    EXPECT_EQ(fill.value("tb", ""), "0.6");  // both units' latencies since the network's start
    EXPECT_EQ(stored("AT105Model").back().value("ac", ""), "article_unlock");
    EXPECT_EQ(screen->calls, std::vector<std::string>{"adDidLoad"});
    EXPECT_TRUE(loader.isAdReady());
    EXPECT_FALSE(loader.isLoadingAD);
}

TEST_F(ADLoaderTest, AnAdThatArrivesWithoutAScreenStaysReady) {
    auto& loader = ADLoader::shared();
    loader.loadRewardVideoAd();
    // Both references go while the request is still running, so the fill finds nobody to tell. The
    // ad must then stay in admobAD for a later screen.
    loader.deleage.reset();
    screen.reset();
    settle();
    EXPECT_TRUE(loader.isAdReady());
    EXPECT_TRUE(loader.admobAD);
}

TEST_F(ADLoaderTest, FirstPopUsesItsOwnSlotAndUnit) {
    // China puts Pangle first, so a single load passes through both first-pop ids: the Pangle slot
    // fails and the AdMob unit fills.
    setCountry("CN");
    const auto& ids = AdUnitIdTables::shared().current();
    sdk::AdScripts::shared().setScript(ids.rewardedFirstPopPangle, noFill());
    auto& loader = ADLoader::shared();
    loader.enter = RewardEnter::FirstPop;
    EXPECT_EQ(loader.pangleSlotID(), ids.rewardedFirstPopPangle);
    EXPECT_EQ(loader.admobUnitIDs(), ids.rewardedFirstPopAdmob);
    EXPECT_NE(loader.pangleSlotID(), RewardADManager::shared().currentSlotID);
    loader.loadRewardVideoAd();
    settle();
    // Between networks the failure is reported before the next request, unlike the walk inside
    // AdMob, where the next unit's request comes first.
    EXPECT_EQ(usage(), (std::vector<std::string>{"t000_ad_unlock_get " + ids.rewardedFirstPopPangle,
                                                 "u000_ad_unlock_getfail " + ids.rewardedFirstPopPangle,
                                                 "t000_ad_unlock_get " + ids.rewardedFirstPopAdmob.at(0),
                                                 "t000_ad_unlock_fill " + ids.rewardedFirstPopAdmob.at(0)}));
    EXPECT_EQ(stored("AT105Model").back().value("ac", ""), "jili_first");
}

TEST_F(ADLoaderTest, PangleModelCarriesBlankUserId) {
    setCountry("CN");
    auto& loader = ADLoader::shared();
    loader.loadRewardVideoAd();
    ASSERT_TRUE(loader.rewardVideoAD);
    // The user id is three spaces, not an empty string. It is read before the clock moves, so the
    // model must already be complete when the request goes out.
    EXPECT_EQ(loader.rewardVideoAD->rewardedVideoModel().userId, "   ");
    settle();
    EXPECT_TRUE(loader.isBUReady);
    // Pangle's success ends the walk: AdMob is second in China and gets no request.
    EXPECT_EQ(adEvents(), (std::vector<std::string>{"f_ad_r  64", "f_ad_f Success 64"}));
}

}  // namespace
