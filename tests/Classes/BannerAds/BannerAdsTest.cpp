// Banners through the network stand-ins: the placement gate, one load pass, the late-fill cache, the
// dislike reasons and the close button.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/BannerView.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/Consent.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/Classes/BannerAds/StoredRecords.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using testsupport::setCountry;

using nlohmann::json;

// Notes each delegate call as a word in arrival order. Comparing the whole vector therefore
// catches a missing report as well as a second one.
class Screen : public ui::ViewController, public BannerViewDelegate {
public:
    void bannerAdDidLoad() override { calls.push_back("load"); }
    void bannerAdDidFailAll() override { calls.push_back("failAll"); }
    std::vector<std::string> calls;
};

class BannerAdsTest : public testsupport::ScreenTest {
protected:
    // The base set-up comes first. The country and the consent flag are then settled before a case
    // asks for a banner, since both can turn the request away.
    void SetUp() override {
        ScreenTest::SetUp();
        setCountry("US");
        // Marks the consent step as done, so that showBannerAd goes straight to the ad. The last
        // case of this file sets it back to false and then gets no banner on its first call.
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        window = ui::make<ui::Window>();
        screen = ui::make<Screen>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
    }
    // Moves the main run loop on by the given time, then runs what that set off until nothing is
    // left. Expectations after it can read final states and stored records.
    static void advance(double seconds) {
        foundation::RunLoop::main().advance(seconds);
        testsupport::runUntilIdle();
    }
    static std::vector<json> stored(const std::string& type) { return adstest::storedRecords(type); }
    // Joins op and tb of each AT104Model record. A missing field reads as empty text, so
    // "t000_ad_get/" is a request with no tb, while "u000_ad_getfail/No fill." carries the error's
    // text.
    static std::vector<std::string> ops() {
        std::vector<std::string> out;
        for (const auto& r : stored("AT104Model")) {
            out.push_back(r.value("op", "") + "/" + r.value("tb", ""));
        }
        return out;
    }
    // The same for AT105Model, with se, sa and sr. In "f_ad_f/2/2" the last part is sr, which is
    // empty on the request "f_ad_r/2/".
    static std::vector<std::string> positions() {
        std::vector<std::string> out;
        for (const auto& r : stored("AT105Model")) {
            out.push_back(r.value("se", "") + "/" + r.value("sa", "") + "/" + r.value("sr", ""));
        }
        return out;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Screen> screen;
};

// The rows pin which condition outranks which. Brazil refuses even VWPlan, while VWPlan elsewhere
// passes with plan style 3, the master switch off and every listed switch off. The other types
// need a plan style other than 3, the master switch on and their own switch not set to false.
TEST_F(BannerAdsTest, CanLoadBannerByCountryPlanAndSwitch) {
    struct Case {
        const char* what;
        const char* country;
        // Kept as json, not as a number, so that the "no plan style" row can write a null into the
        // settings.
        json planStyle;
        json switches;
        bool masterSwitch;
        BannerADType type;
        bool expected;
    };
    const Case cases[] = {
        {"Brazil, even VW", "BR", 0, json::object(), true, BannerADType::VWPlan, false},
        {"VW with every switch off",
         "US",
         3,
         {{"ab_banner_switch", false}, {"hp_banner_switch", false}, {"in_banner_switch", false}},
         false,
         BannerADType::VWPlan,
         true},
        {"plan style 3", "US", 3, json::object(), true, BannerADType::HomePage, false},
        {"no plan style", "US", nullptr, json::object(), true, BannerADType::InsidePage, false},
        {"missing switch counts as on", "US", 2, json::object(), true, BannerADType::HomePage, true},
        {"home switch off", "US", 0, {{"hp_banner_switch", false}}, true, BannerADType::HomePage, false},
        {"master switch off", "US", 0, json::object(), false, BannerADType::Ablum, false},
    };
    for (const auto& c : cases) {
        // Each row gets a bundle of its own with its plan style in the settings. Country and
        // switches are set after it, before the manager is asked.
        testsupport::TestBundle bundle(
            [&](json&, json& settings) { settings["ads"]["planStyle"] = c.planStyle; });
        setCountry(c.country);
        auto& config = ConfigAdHelper::shared();
        config.insideSwitchs = c.switches;
        config.isSwitch = c.masterSwitch;
        EXPECT_EQ(BannerAdsManager::shared().canLoadBanner(c.type), c.expected) << c.what;
    }
    // The raw value is matched with its exact capitals: "homepage" gives no type, "HomePage" does.
    EXPECT_FALSE(bannerADTypeFromRawValue("homepage"));
    EXPECT_EQ(bannerADTypeFromRawValue("HomePage"), BannerADType::HomePage);
}

// China takes Pangle on any of the tested systems, also with the country in lower case. In the US
// the exact version decides: 13.1 takes Pangle, but 13.1.1 already goes to AdMob, so comparing
// major and minor alone would be wrong.
TEST_F(BannerAdsTest, NetworkChoiceAndBannerSizes) {
    struct Case {
        const char* country;
        const char* system;
        bool pangle;
    };
    for (const Case c : {Case{"cn", "17.0", true}, Case{"US", "13.1", true}, Case{"US", "13.1.1", false},
                         Case{"US", "14.0", false}}) {
        setCountry(c.country);
        foundation::DeviceInfo::current().update(
            [&](foundation::DeviceFacts& f) { f.systemVersion = c.system; });
        auto banner = BannerView::addBanner(BannerADType::InsidePage, screen);
        screen->view()->addSubview(banner);
        // The network's view does not exist straight after addBanner; it is made once the run loop
        // has moved on.
        advance(0.1);
        EXPECT_EQ(banner->buadBannerV != nullptr, c.pangle) << c.country << " " << c.system;
        EXPECT_EQ(banner->admobBannerV != nullptr, !c.pangle) << c.country << " " << c.system;
        if (banner->admobBannerV) {
            EXPECT_EQ(banner->admobBannerV->adSize().width, 320);
            EXPECT_EQ(banner->admobBannerV->adSize().height, 50);
        } else {
            EXPECT_EQ(banner->buadBannerV->adSize().width, 375);
            // The 320 by 50 shape is kept at width 375: 375 * 50 / 320 = 58.59375. That value is
            // exact in binary, so comparing with EXPECT_EQ works.
            EXPECT_EQ(banner->buadBannerV->adSize().height, 375.0 * 50 / 320);
            EXPECT_EQ(banner->buadBannerV->interval(), 60);
        }
        banner->destroyBanner();
        // Gives the destroyed banner's load time to answer within this row, before the next row
        // changes country and system.
        advance(1);
    }
}

TEST_F(BannerAdsTest, OneFailingIdMakesOnePassAndTheSecondIsRefused) {
    const auto ids = admobUnitIds(BannerADType::InsidePage);
    // The case relies on the slot having a single id: one scripted failure then uses up the whole
    // list, and the pass ends in failAll.
    ASSERT_EQ(ids.size(), 1u);
    sdk::AdScript none;
    none.fill = false;
    none.loadError = sdk::AdError{1, "No fill."};
    sdk::AdScripts::shared().setScript(ids[0], none);
    auto banner = BannerAdsManager::shared().showBannerAd(screen, BannerADType::InsidePage);
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isHidden());
    // Set before any time passes, so that it is in place when the first pass writes its records.
    banner->enterType = ADEnterType::InsidePage_Banner;
    screen->view()->addSubview(banner);
    advance(1);
    EXPECT_EQ(ops(), (std::vector<std::string>{"t000_ad_get/", "u000_ad_getfail/No fill."}));
    EXPECT_EQ(positions(), (std::vector<std::string>{"f_ad_r/2/", "f_ad_f/2/2"}));
    EXPECT_EQ(screen->calls, std::vector<std::string>{"failAll"});
    // The two protocols code ac differently: "3" in AT104Model and "buy_banner" in AT105Model, for
    // the same banner.
    EXPECT_EQ(stored("AT104Model").at(0).value("et", ""), "14");
    EXPECT_EQ(stored("AT104Model").at(0).value("ac", ""), "3");
    EXPECT_EQ(stored("AT105Model").at(0).value("ac", ""), "buy_banner");
    EXPECT_EQ(stored("AT105Model").at(0).value("ad", ""), "1");
    // Ten more seconds bring no second pass: count stays at 1, and the request and its failure
    // remain the only AT104Model records.
    advance(10);
    EXPECT_EQ(banner->count, 1);
    EXPECT_EQ(ops().size(), 2u);  // no further request
}

// Follows one banner that is destroyed before its load begins. The load still runs, its fill goes
// into the cache, and the next screen gets that same view back at once.
TEST_F(BannerAdsTest, DestroyedBeforeItsFirstPassReappearsAtOnceOnTheNextScreen) {
    auto& manager = BannerAdsManager::shared();
    auto first = manager.showBannerAd(screen, BannerADType::InsidePage);
    ASSERT_TRUE(first);
    screen->view()->addSubview(first);
    first->destroyBanner();
    advance(1);
    // The key is the slot's raw value. Checking count first matters, because the subscript below
    // would itself add an empty entry if the key were missing.
    ASSERT_EQ(manager.cacheBannerViews.count("InsidePage"), 1u);
    EXPECT_EQ(manager.cacheBannerViews["InsidePage"], first);
    // The fill is recorded but no display, as the banner is on no screen. The display record
    // follows only when the cached view is handed out below.
    EXPECT_EQ(ops(), (std::vector<std::string>{"t000_ad_get/", "t000_ad_fill/0.3"}));

    auto next = ui::make<Screen>();
    window->setRootViewController(next);
    auto second = manager.showBannerAd(next, BannerADType::InsidePage);
    // The cached view is returned already visible and leaves the cache, so one fill serves one
    // later screen. No time needs to pass, since nothing is loaded.
    EXPECT_EQ(second, first);
    EXPECT_FALSE(second->isHidden());
    EXPECT_TRUE(manager.cacheBannerViews.empty());
    EXPECT_EQ(manager.currentShowBannerView, first);
    const auto events = ops();
    EXPECT_EQ(events.back(), "t000_ad_display/");
    EXPECT_EQ(positions().back(), "f_ad_d/2/");

    // A banner on screen fills in its slot and becomes the one shown.
    auto inside = ui::make<Screen>();
    window->setRootViewController(inside);
    // The cache is empty by now, so this call makes a new banner that has to load for itself.
    auto fresh = manager.showBannerAd(inside, BannerADType::InsidePage);
    inside->view()->addSubview(fresh);
    fresh->setHidden(false);
    advance(1);
    EXPECT_EQ(inside->calls, std::vector<std::string>{"load"});
    EXPECT_EQ(manager.currentShowBannerView, fresh);
    EXPECT_FALSE(fresh->closeBtn()->isHidden());
    // The ad view's frame is set by layout, so a pass is forced before it is compared with the
    // banner's bounds.
    window->layoutIfNeeded();
    EXPECT_EQ(fresh->admobBannerV->frame(), fresh->bounds());
}

// The reason's id picks the code. For "8:1" the words decide too: the one exact Chinese text,
// about content that does not display properly, gives "showfail", and other words give "quality".
// An unknown id, an empty id and an empty list all give empty text.
TEST_F(BannerAdsTest, DislikeReasonCodes) {
    struct Case {
        std::vector<sdk::DislikeWords> reasons;
        const char* code;
    };
    const Case cases[] = {
        {{{"4:1", "x"}}, "nointerest"},
        {{{"7:1", "x"}}, "closefail"},
        {{{"8:1", "内容无法正常展示（卡顿、黑白屏）"}}, "showfail"},
        {{{"8:1", "other"}}, "quality"},
        {{{"6:3", "x"}}, "quality"},
        {{{"9:1", "x"}}, ""},
        {{{"", "x"}}, ""},
        {{}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BannerView::dislikeReasonCode(c.reasons), c.code);
    }
}

TEST_F(BannerAdsTest, CloseButtonAndHiddenCallbacks) {
    auto banner = BannerView::addBanner(BannerADType::HomePage, screen);
    std::vector<bool> hidden;
    banner->toggleHiddenCallBack = [&](bool h) { hidden.push_back(h); };
    banner->setHidden(false);
    banner->setHidden(false);
    // The callback runs on each setHidden call, not only on a change: the same value set twice is
    // told twice.
    EXPECT_EQ(hidden, (std::vector<bool>{false, false}));
    std::vector<std::string> closed;
    banner->closeBtnActionCallBack = [&](const std::string& id) { closed.push_back(id); };
    banner->closeBtnAction();  // no AdMob view yet
    advance(0.1);
    ASSERT_TRUE(banner->admobBannerV);
    banner->closeBtnAction();
    // A tap before the AdMob view exists still reaches the callback, with empty text as the id.
    // Once the view is there, the callback gets its ad unit id.
    EXPECT_EQ(closed, (std::vector<std::string>{"", admobUnitIds(BannerADType::HomePage).at(0)}));
}

TEST_F(BannerAdsTest, ConsentFirstThenABannerOnTheNextAppearance) {
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& f) {
        f.preferredLanguages = {"de-DE"};
        f.regionCode = "DE";
    });
    ATDeviceInfo::overrideRawCountryCodeForTesting(std::string("DE"));
    AdmobGDPRManager::shared().didShowGDPRAlert = false;
    auto& manager = BannerAdsManager::shared();
    // With consent still open the call returns no banner and starts the consent step instead. The
    // banner is not delivered later by itself; the screen has to ask again, as it does further
    // down.
    EXPECT_FALSE(manager.showBannerAd(screen, BannerADType::HomePage));
    advance(1);
    auto form = sdk::ConsentForm::presentedForm();
    ASSERT_TRUE(form);
    form->choose(true);
    advance(1);
    EXPECT_TRUE(AdmobGDPRManager::shared().didShowGDPRAlert);
    const auto banner = manager.showBannerAd(screen, BannerADType::HomePage);
    ASSERT_TRUE(banner);
    banner->destroyBanner();
    advance(1);  // its first pass and that pass's answer
}

}  // namespace
