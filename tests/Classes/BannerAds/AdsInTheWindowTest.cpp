// The ads as a person meets them in the headless host, on a plain screen: a China cold start that
// falls back to AdMob and is closed by a tap, the first-start interstitial over its mask, banners in
// their slot, and text entry holding the warm-start ad back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/BannerView.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/TextField.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/Classes/BannerAds/StoredRecords.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

using testsupport::setCountry;

using nlohmann::json;

// Root controller and banner delegate in one. Its white background sets off the dark creative and
// the black mask in the pixel checks, and its slot takes the 60 points from y 700 to 760.
class PlainScreen : public ui::ViewController, public BannerViewDelegate {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{1, 1, 1, 1});
        slot = ui::make<ui::View>();
        slot->setFrame(gfx::Rect(0, 700, 375, 60));
        root->addSubview(slot);
        setView(root);
    }
    // Counting the calls lets a test tell one load from a repeated one, which a flag would hide.
    void bannerAdDidLoad() override { ++loads; }
    std::shared_ptr<ui::View> slot;
    int loads = 0;
};

class AdsInTheWindowTest : public testsupport::ScreenTest {
protected:
    // The country and the consent flag are set before the window appears, so the ad code finds
    // both when a test starts. US is the default; a case that needs another country sets it again
    // before requesting an ad.
    void SetUp() override {
        ScreenTest::SetUp();
        setCountry("US");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<PlainScreen>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    // The order matters: time moves first so that due timers fire, then the work they queued runs
    // dry, and the last pump lets the host take up the result. Checks on ads or views belong after
    // this call.
    void settle(double seconds = 1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    static std::vector<json> stored(const std::string& type) { return adstest::storedRecords(type); }
    // The networks named by the ad-position events.
    static std::set<std::string> networks() {
        // A set drops repeats, so the tests compare which networks were recorded, not how often. A
        // record without "sa" adds an empty string and makes the equality fail.
        std::set<std::string> out;
        for (const auto& r : stored("AT105Model")) {
            out.insert(r.value("sa", ""));
        }
        return out;
    }
    // Whether the screen's centre shows the full-screen creative's dark blue.
    bool creativeOnScreen() {
        const auto image = host->render();
        // The sample lies midway across and a third of the way down. White fails with its blue of
        // 255 and black with its blue of 0; a pixel such as red 20, blue 60 passes. No pixel
        // counts as no creative.
        const auto p = image->pixelAt(image->pixelWidth() / 2, image->pixelHeight() / 3);
        return p && p->r < 60 && p->b > 40 && p->b < 80;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<PlainScreen> screen;
};

TEST_F(AdsInTheWindowTest, ChinaColdStartFallsBackToAdmobAndCloses) {
    setCountry("CN");
    const auto& ids = AdUnitIdTables::shared().current();
    sdk::AdScript none;
    none.fill = false;
    none.loadError = sdk::AdError{20001, "No ad."};
    // Only this one Pangle unit is scripted to fail, and it has to be scripted before the cold
    // start asks for it.
    sdk::AdScripts::shared().setScript(ids.appOpenPangle.at(1).at(0), none);
    int closes = 0;
    // The observer captures closes by reference, so the counter is declared first and outlives the
    // token.
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "app_open_ad_closeKey", [&](const foundation::Notification&) { ++closes; });
    OpenAdHelper::shared().startColdOpenAd();
    settle();
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    EXPECT_EQ(topViewController(), ad);
    EXPECT_TRUE(creativeOnScreen());
    EXPECT_TRUE(ad->closeButton()->isHidden());  // the countdown runs first
    // One second has passed already; five more carry the ad beyond its countdown, after which the
    // close button must be visible.
    settle(5);
    ASSERT_FALSE(ad->closeButton()->isHidden());
    ASSERT_TRUE(host->tap(*ad->closeButton()));
    settle();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(topViewController(), screen);
    EXPECT_FALSE(creativeOnScreen());
    // Two networks are expected although one ad was shown, so the records must also cover the
    // network that did not fill.
    EXPECT_EQ(networks(), (std::set<std::string>{"2", "64"}));
}

TEST_F(AdsInTheWindowTest, FirstStartInterstitialOverItsMaskAndClosed) {
    int closes = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        "app_inters_ad_closeKey", [&](const foundation::Notification&) { ++closes; });
    ASSERT_TRUE(AdManager::shared().requestIntersAdIfAllowed(ADType::FristStart, ADEnterType::FristStart));
    settle();
    // This is only a reference into the cached entry, and the mask is read through it after the
    // close, so the entry has to stay in the cache until then. A missing key makes at() throw.
    auto& request = *IntersAdHelper::shared().adHelperCache.at("key_0");
    request.showIntersAd(screen);
    // Before the queued presentation runs, the mask alone covers the screen.
    host->window().layoutIfNeeded();
    // The window is drawn directly, without settling first, since settling would bring up the ad
    // and end the state under test.
    const auto masked = host->window().renderImage(0);
    const auto p = masked->pixelAt(masked->pixelWidth() / 2, masked->pixelHeight() / 2);
    ASSERT_TRUE(p);
    // The three channels are added up: 3 + 3 + 3 passes, while the white screen would give 765.
    EXPECT_LT(p->r + p->g + p->b, 10);  // black under the coming ad
    settle();
    auto ad = sdk::presentedFullScreenAd();
    ASSERT_TRUE(ad);
    settle(5);
    ASSERT_TRUE(host->tap(*ad->closeButton()));
    settle();
    EXPECT_EQ(closes, 1);
    // A mask left in the view tree would keep covering the screen after the ad has gone.
    EXPECT_FALSE(request.intersAdHelper->maskView->superview());
    EXPECT_EQ(networks(), std::set<std::string>{"2"});
}

TEST_F(AdsInTheWindowTest, InsidePageBannerFillsItsSlotAndALateOneWaitsForTheNextScreen) {
    auto& manager = BannerAdsManager::shared();
    ASSERT_TRUE(manager.canLoadBanner(BannerADType::InsidePage));
    // The view comes back before it is placed: the caller gives it its enter type, frame and
    // parent, and unhides it. The load is counted only after settling.
    auto banner = manager.showBannerAd(screen, BannerADType::InsidePage);
    ASSERT_TRUE(banner);
    banner->enterType = ADEnterType::InsidePage_Banner;
    banner->setFrame(screen->slot->bounds());
    screen->slot->addSubview(banner);
    banner->setHidden(false);
    settle();
    EXPECT_EQ(screen->loads, 1);
    EXPECT_EQ(manager.currentShowBannerView, banner);
    const auto image = host->render();
    const double scale = foundation::DeviceInfo::current().screenScale();
    // Points become pixels through the screen scale: at a scale of 2 this reads pixel (320, 1450),
    // 25 points below the slot's top edge.
    const auto p = image->pixelAt(static_cast<int>(160 * scale), static_cast<int>(725 * scale));
    ASSERT_TRUE(p);
    EXPECT_GT(p->b, 150);  // the AdMob creative's blue in the slot
    EXPECT_LT(p->r, 100);

    // The screen goes before its next banner's first pass; the late fill waits for the next screen.
    manager.currentShowBannerView->destroyBanner();
    // The manager's current banner is cleared as well, so the next request does not start with the
    // destroyed view still recorded as shown.
    manager.currentShowBannerView = nullptr;
    auto late = manager.showBannerAd(screen, BannerADType::InsidePage);
    screen->slot->addSubview(late);
    // Destroying it before any settling leaves its load outstanding, so the fill arrives when the
    // banner has already lost its screen.
    late->destroyBanner();
    settle();
    auto next = ui::make<PlainScreen>();
    host->window().setRootViewController(next);
    host->pump();
    auto shown = manager.showBannerAd(next, BannerADType::InsidePage);
    // The same object must come back, already visible and with no settling in between, which shows
    // that the late fill was kept and not requested anew.
    EXPECT_EQ(shown, late);
    EXPECT_FALSE(shown->isHidden());
    EXPECT_EQ(networks(), std::set<std::string>{"2"});
}

TEST_F(AdsInTheWindowTest, TextEntryHoldsTheWarmStartAdBack) {
    auto field = ui::make<ui::TextField>();
    field->setFrame(gfx::Rect(20, 100, 300, 40));
    screen->view()->addSubview(field);
    host->pump();
    // A real tap starts the editing, so isShowInput is set by the text entry path and not by the
    // test.
    ASSERT_TRUE(host->tap(*field));
    settle();
    // Without this precondition the missing ad below could have some other cause.
    ASSERT_TRUE(AdManager::shared().isShowInput);
    ActiveAdHelper::shared().showActiveAdIfNeeded();
    settle();
    // Loaded but not presented: text entry holds back the showing, not the request.
    EXPECT_TRUE(OpenAdHelper::shared().openAdRequest->openAdHelper->isAdLoaded());
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    // The loaded ad waits with its show step for the next return to the foreground.
    EXPECT_TRUE(OpenAdHelper::shared().openAdRequest->requestBlock);
    // Editing ends with the case, and the caret's blink with it.
    field->resignFirstResponder();
    field->removeFromSuperview();
    settle();
}

}  // namespace
