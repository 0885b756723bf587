// The rewarded-video screen in the headless host, opened over a plain screen as an opener does: the
// loading overlay, the drawn rewarded ad of each network, the watch outcome through the closures,
// the notifications and the day's count, the give-up with its toast and the app-open ad queued at the
// end, on the manual clock; and the watch-a-video buttons that open it.

#include "Classes/RewardAd/ADShowViewController.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "Classes/RewardAd/ActivityButton.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/RewardAd/RewardEnterView.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/Toast.h"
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

// A minimal opener that gives the ad screen a parent controller and a view to sit in. loadView
// installs its own white root, so view() is usable as soon as the window asks for it.
class PlainScreen : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{1, 1, 1, 1});
        setView(root);
    }
};

// Notifications and closures write into the same `told` list, which lets the tests check the order
// between the two kinds and not just within each.
class ADShowViewControllerTest : public testsupport::ScreenTest {
protected:
    // The opener becomes the root of a visible window before any test runs, because ads, taps and
    // toasts all go through this host. The observers are added last and their tokens kept in the
    // fixture.
    void SetUp() override {
        ScreenTest::SetUp();
        setCountry("US");
        setSystem("17.0");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<PlainScreen>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        host->pump();
        for (const char* name :
             {"RewardVideoDidFinishedAndCloseNoti", "kRewardVideoDidFinishedAndSuccessCloseNoti",
              "kRewardVideoNoWatchFinishedAndCloseNoti"}) {
            // The lambda keeps `name` as a pointer. That is sound because it points to a string
            // literal, which outlives the loop.
            tokens.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const foundation::Notification&) { told.push_back(name); }));
        }
    }
    void TearDown() override {
        settle(10);  // toasts, the delayed app-open show and the drawn ad's countdowns end
        ScreenTest::TearDown();
    }
    static sdk::AdScript noFill() {
        sdk::AdScript s;
        s.fill = false;
        return s;
    }
    // Scripts every regular AdMob unit alike. With only the first one scripted, the loader would
    // move on to the second and could still get a fill.
    static void scriptAdmob(const sdk::AdScript& s) {
        for (const auto& id : AdUnitIdTables::shared().current().rewardedAdmob) {
            sdk::AdScripts::shared().setScript(id, s);
        }
    }
    static void scriptPangle(const sdk::AdScript& s) {
        sdk::AdScripts::shared().setScript(RewardADManager::shared().currentSlotID, s);
    }
    // Advances the host's clock, drains the queued work, then pumps so that the window reflects
    // the result. The default second covers one 0.3 s load and the overlay tick that presents the
    // ad.
    void settle(double seconds = 1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Opens the screen as the entry views do, with closures that say what they heard.
    std::shared_ptr<ADShowViewController> open(RewardEnter enter) {
        // The entry, its copy in the loader and the four closures are set before view() is first
        // called. An ad that is already loaded is presented during opening, so anything set later
        // could come too late.
        auto ad = ui::make<ADShowViewController>();
        ad->enter = enter;
        ad->syncEnterToLoader();
        ad->didFinishedAndCloseBlock = [this] { told.push_back("didFinishedAndClose"); };
        ad->didFinishedAndSuccessCloseBlock = [this] { told.push_back("didFinishedAndSuccessClose"); };
        ad->noWatchFinishedAndCloseBlock = [this] { told.push_back("noWatchFinishedAndClose"); };
        ad->didLoadFailureBlock = [this] { told.push_back("didLoadFailure"); };
        // Follows the usual containment order: add the child, attach its view, then tell it that
        // the move is complete. The closing checks look at both halves, the parent controller and
        // the superview.
        screen->addChildViewController(ad);
        screen->view()->addSubview(ad->view());
        ad->didMoveToParentViewController(screen.get());
        host->pump();
        return ad;
    }
    static std::vector<std::string> ops(const std::string& prefix) {
        testsupport::runUntilIdle();
        auto records = ATFMDBTool::shareManager().selectType("AT104Model");
        std::sort(records.begin(), records.end(),
                  [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
        std::vector<std::string> out;
        for (const auto& r : records) {
            const auto op = json::parse(r->getJsonString()).value("op", "");
            // A match at position 0 means "starts with". The prefix "t000_ad_unlock" therefore
            // takes get, display, fill and close, but leaves out "u000_ad_unlock_getfail".
            if (op.rfind(prefix, 0) == 0) {
                out.push_back(op);
            }
        }
        return out;
    }
    // Looks at direct subviews only, so it must be given the view that holds the toast itself,
    // which for the give-up is the window.
    static bool toastShows(ui::View& view, const std::string& text) {
        for (const auto& sub : view.subviews()) {
            if (auto toast = std::dynamic_pointer_cast<ui::ToastView>(sub);
                toast && toast->message() == text) {
                return true;
            }
        }
        return false;
    }

    // The screen's end, watched or given up, queues the show of a held app-open ad half a second
    // later.
    void expectAppOpenAdAfterTheEnd(bool watched) {
        // Loads an app-open ad and checks that it is held, not presented. Without a held ad the
        // end of the reward screen would have nothing to show.
        OpenAdHelper::shared().requestOpenAd(ADEnterType::NotFristStart);
        settle();
        ASSERT_FALSE(sdk::presentedFullScreenAd());
        if (!watched) {
            // Scripted only now, after the app-open ad has loaded, and only for the rewarded ids.
            // The reward screen then fails on both networks and gives up.
            scriptAdmob(noFill());
            scriptPangle(noFill());
        }
        auto ad = open(RewardEnter::Article);
        if (watched) {
            settle();
            // `shown` lives only inside this block. The presented ad is held weakly, so a
            // reference kept longer could make the check at 0.4 s find the closed rewarded ad.
            auto shown = sdk::presentedFullScreenAd();
            ASSERT_TRUE(shown);
            settle(5);
            ASSERT_TRUE(host->tap(*shown->closeButton()));
            host->pump();
        } else {
            // Steps of 0.1 s stop the clock close to the moment the screen leaves its parent,
            // since the half second is counted from there. The limit is 3 s, while three failing
            // loads need about 0.9 s.
            for (int step = 0; step < 30 && ad->parentViewController(); ++step) {
                host->advance(0.1);
                testsupport::runUntilIdle();
            }
        }
        ASSERT_FALSE(ad->parentViewController());
        // At 0.4 s after the end nothing may be presented; another 0.1 s reaches the half second
        // and the app-open ad must be there.
        host->advance(0.4);
        testsupport::runUntilIdle();
        EXPECT_FALSE(sdk::presentedFullScreenAd());
        host->advance(0.1);
        testsupport::runUntilIdle();
        auto openAd = sdk::presentedFullScreenAd();
        ASSERT_TRUE(openAd);
        settle(5);
        ASSERT_TRUE(host->tap(*openAd->closeButton()));
        settle(3);
        openAd.reset();  // the presented ad is held weakly
        EXPECT_FALSE(sdk::presentedFullScreenAd());
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<PlainScreen> screen;
    std::vector<std::string> told;
    std::vector<foundation::ObserverToken> tokens;
};

TEST_F(ADShowViewControllerTest, ArticleUnlockWatchedToTheEndThroughAdmob) {
    auto ad = open(RewardEnter::Article);
    // The flag is set by opening the screen, not by presenting an ad: at this point the overlay is
    // still waiting for the load.
    EXPECT_TRUE(RewardADManager::shared().isShowing);
    ASSERT_TRUE(ad->loadingView);
    EXPECT_TRUE(ad->loadingView->superview());
    EXPECT_EQ(ad->loadingView->lottieView()->superview(), ad->loadingView.get());
    EXPECT_EQ(ad->loadingView->lottieView()->frame().size, (gfx::Size{90, 90}));
    settle();  // the stand-in fills and the overlay's first tick shows it
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(ad->loadingView->superview());
    // The close button stays hidden until the ad's countdown ends, so a tap only makes sense after
    // the 5 s below.
    EXPECT_TRUE(shown->closeButton()->isHidden());
    settle(5);
    EXPECT_TRUE(ad->isFullWatchRE);  // the countdown's end granted the reward
    ASSERT_TRUE(host->tap(*shown->closeButton()));
    settle();
    // For AdMob each notification comes directly before its closure, and one full watch produces
    // both pairs. Pangle swaps the second pair, as the outcome table in the next test shows.
    EXPECT_EQ(told, (std::vector<std::string>{"RewardVideoDidFinishedAndCloseNoti", "didFinishedAndClose",
                                              "kRewardVideoDidFinishedAndSuccessCloseNoti",
                                              "didFinishedAndSuccessClose"}));
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatchVDFullTime"), 1);
    // The loader tells its screen before it reports the fill, so the display comes first.
    EXPECT_EQ(ops("t000_ad_unlock"),
              (std::vector<std::string>{"t000_ad_unlock_get", "t000_ad_unlock_display", "t000_ad_unlock_fill",
                                        "t000_ad_unlock_close"}));
    EXPECT_FALSE(RewardADManager::shared().isShowing);
    // Closing must undo both halves of the containment and use up the ad, so the loader is no
    // longer ready for another screen.
    EXPECT_FALSE(ad->parentViewController());
    EXPECT_FALSE(ad->view()->superview());
    EXPECT_FALSE(ADLoader::shared().isAdReady());
}

// Runs each way an ad can end through the same opener. AdMob counts as watched only when the
// reward was given; for Pangle a playback error or a skip ends like a full watch. Only the
// unwatched outcome calls its closure before its notification.
TEST_F(ADShowViewControllerTest, WatchOutcomesPerNetwork) {
    const std::vector<std::string> admobFull = {"RewardVideoDidFinishedAndCloseNoti", "didFinishedAndClose",
                                                "kRewardVideoDidFinishedAndSuccessCloseNoti",
                                                "didFinishedAndSuccessClose"};
    const std::vector<std::string> pangleFull = {"RewardVideoDidFinishedAndCloseNoti", "didFinishedAndClose",
                                                 "didFinishedAndSuccessClose",
                                                 "kRewardVideoDidFinishedAndSuccessCloseNoti"};
    const std::vector<std::string> none = {"noWatchFinishedAndClose",
                                           "kRewardVideoNoWatchFinishedAndCloseNoti"};
    enum class End { waitAndClose, closeEarly, skip };
    struct Case {
        const char* what;
        const char* country;
        bool admobReward;
        std::optional<sdk::AdError> playError;
        End end;
        std::vector<std::string> told;
        std::int64_t count;
    };
    // The first two rows reach the same outcome by different routes: one closes before the
    // countdown ends, the other waits it out with rewardGiven false. Neither raises the day's
    // count.
    const Case cases[] = {
        {"AdMob closed before the reward", "US", true, std::nullopt, End::closeEarly, none, 0},
        {"AdMob without a reward", "US", false, std::nullopt, End::waitAndClose, none, 0},
        {"Pangle to the end", "CN", true, std::nullopt, End::waitAndClose, pangleFull, 1},
        {"Pangle playback error", "CN", true, sdk::AdError{5, "Playback failed."}, End::waitAndClose,
         pangleFull, 1},
        {"Pangle skipped", "CN", true, std::nullopt, End::skip, pangleFull, 1},
        {"AdMob to the end", "US", true, std::nullopt, End::waitAndClose, admobFull, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setCountry(c.country);
        sdk::AdScript admob;
        admob.rewardGiven = c.admobReward;
        scriptAdmob(admob);
        sdk::AdScript pangle;
        pangle.playError = c.playError;
        scriptPangle(pangle);
        // The count and the record are cleared so that each row states absolute values. Otherwise
        // the second full watch would read 2 instead of 1.
        RewardADManager::shared().setWatchVDFullTimes(0);
        told.clear();
        auto ad = open(RewardEnter::Hand);
        settle();
        auto shown = sdk::presentedFullScreenAd();
        ASSERT_TRUE(shown);
        // About one second has passed here, well short of the 5 s countdown, and the close button
        // is still hidden. The ad is therefore closed by a direct call instead of a tap.
        if (c.end == End::closeEarly) {
            shown->close();
        } else if (c.end == End::skip) {
            ADLoader::shared().rewardVideoAD->clickSkip();
        } else {
            settle(5);
            shown->close();
        }
        settle();
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(RewardADManager::shared().watchVDFullTimes(), c.count);
        EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatchVDFullTime"), c.count);
        EXPECT_FALSE(RewardADManager::shared().isShowing);
        EXPECT_FALSE(ad->parentViewController());
        // Both networks loaded in China; the other network's ad is left for the next screen.
        ADLoader::shared().isBUReady = false;
        ADLoader::shared().admobAD.reset();
        // Lets delayed work from this row run out on the clock before the next row opens its own
        // screen.
        settle(10);
    }
}

// Checks the choice between two loaded ads. Both are made ready under the same conditions, and
// only then is the country changed, so the difference in what is shown comes from the choice
// alone.
TEST_F(ADShowViewControllerTest, ChinaPrefersALoadedPangleAdElsewhereAdmob) {
    for (const char* country : {"CN", "US"}) {
        SCOPED_TRACE(country);
        setCountry("CN");  // loads both networks
        auto& loader = ADLoader::shared();
        loader.loadRewardVideoAd();
        settle();
        // The first load brought the Pangle ad. AdMob is then loaded by a direct call with a list
        // of its own, so that both are ready together; the assertion below guards that setup.
        loader.loadList = {"ADMOB"};
        loader.loadAdmob(loader.admobUnitIDs());
        settle();
        ASSERT_TRUE(loader.isBUReady && loader.admobAD);
        setCountry(country);
        auto ad = open(RewardEnter::Baby);
        EXPECT_FALSE(ad->loadingView);  // ready on opening: no overlay
        auto shown = sdk::presentedFullScreenAd();
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->creativeButton()->currentTitle().value_or("").find(
                      std::string(country) == "CN" ? "Pangle" : "AdMob"),
                  std::string::npos);
        shown->close();
        settle();
        // Only one of the two ads was shown. The leftover and the success flag are cleared so that
        // the second country starts from an empty loader.
        loader.isBUReady = false;
        loader.admobAD.reset();
        loader.isLoadADSuccess = false;
    }
}

// With every network failing, the loader calls both callDidLoadFailure and loadTimeout on its
// screen. The opener must still hear didLoadFailure once, and well before the sixteen ticks of a
// slow load.
TEST_F(ADShowViewControllerTest, EveryNetworkFailingGivesUpAtOnceAndTellsTheOpenerOnce) {
    scriptAdmob(noFill());
    scriptPangle(noFill());
    auto ad = open(RewardEnter::Question);
    settle(2);  // two AdMob units and Pangle, 0.3 s each
    EXPECT_EQ(told, std::vector<std::string>{"didLoadFailure"});
    EXPECT_FALSE(ad->parentViewController());
    EXPECT_FALSE(RewardADManager::shared().isShowing);
    EXPECT_TRUE(toastShows(host->window(), localizedString("RewardAds_loading_fail")));
}

// The first unit answers after 20 s, later than the screen is willing to wait. At 15.5 s the
// screen is still open; at 16.1 s it has given up, told its opener and shown the toast.
TEST_F(ADShowViewControllerTest, SlowLoadGivesUpAtTheSixteenthTickAndServesTheNextScreen) {
    sdk::AdScript slow;
    slow.latencySeconds = 20;
    scriptAdmob(slow);
    auto ad = open(RewardEnter::Polygraph);
    settle(15.5);
    EXPECT_TRUE(ad->parentViewController());
    EXPECT_TRUE(told.empty());
    settle(0.6);
    EXPECT_FALSE(ad->parentViewController());
    EXPECT_EQ(told, std::vector<std::string>{"didLoadFailure"});
    EXPECT_TRUE(toastShows(host->window(), localizedString("RewardAds_loading_fail")));
    // The clock is now at 21.1 s, past the 20 s latency. The late ad is kept even though its
    // screen has gone.
    settle(5);  // the load ends after its screen gave up
    EXPECT_TRUE(ADLoader::shared().isAdReady());
    auto next = open(RewardEnter::Polygraph);
    EXPECT_FALSE(next->loadingView);
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    shown->close();
    settle();
    // One request served both screens: the second found the late ad ready, so it opened without an
    // overlay and asked for nothing.
    EXPECT_EQ(ops("t000_ad_unlock_get").size(), 1u);
}

// Outside China 12.1 gets Pangle alone, and its failure is not passed on to the screen. The
// overlay therefore runs to its sixteenth tick although the request failed after 0.3 s.
TEST_F(ADShowViewControllerTest, PangleOnlySystemsWaitOutEveryScreenWithoutANewRequest) {
    setSystem("12.1");
    scriptPangle(noFill());
    for (int screenNumber = 0; screenNumber < 2; ++screenNumber) {
        SCOPED_TRACE(screenNumber);
        told.clear();
        auto ad = open(RewardEnter::Hand);
        settle(15.5);
        EXPECT_TRUE(ad->parentViewController());
        settle(0.6);
        EXPECT_FALSE(ad->parentViewController());
        EXPECT_EQ(told, std::vector<std::string>{"didLoadFailure"});
        settle(3);
    }
    // The first load never left the loading state, so the second screen sent no request and only
    // waited. That gives one request for two screens.
    EXPECT_EQ(ops("t000_ad_unlock_get").size(), 1u);
    EXPECT_TRUE(ADLoader::shared().isLoadingAD);
}

// The load succeeds but presenting fails. The screen leaves without a closure, a notification or
// the load-failure toast, and the ad still counts as ready because it was not displayed.
TEST_F(ADShowViewControllerTest, AFailureToPresentClosesSilently) {
    sdk::AdScript s;
    s.showError = sdk::AdError{3, "Cannot present."};
    scriptAdmob(s);
    auto ad = open(RewardEnter::OldFacial);
    settle();
    EXPECT_FALSE(ad->parentViewController());
    EXPECT_FALSE(RewardADManager::shared().isShowing);
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(ADLoader::shared().isAdReady());
    EXPECT_FALSE(toastShows(host->window(), localizedString("RewardAds_loading_fail")));
}

TEST_F(ADShowViewControllerTest, AnAdLoadedInTheBackgroundShowsOneSecondAfterTheReturn) {
    auto& center = foundation::NotificationCenter::defaultCenter();
    auto ad = open(RewardEnter::Article);
    // The notifications are posted by hand, as the headless host has no real app switch. The ad
    // arrives 0.3 s later while the app counts as being in the background, so it must wait.
    center.post(foundation::UIApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(ad->enterBackIsLoading);
    settle(2);
    EXPECT_TRUE(ADLoader::shared().isAdReady());
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    center.post(foundation::UIApplicationWillEnterForegroundNotification);
    // The delay starts with the return, not with the load: nothing at 0.9 s, the ad at 1.1 s.
    settle(0.9);
    EXPECT_FALSE(sdk::presentedFullScreenAd());
    settle(0.2);
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    shown->close();
    settle();
}

// activityShowType is "2" throughout, but only the activity entry may pass it on as assStr. The
// Hand row follows directly, so it also proves that syncEnterToLoader clears the "2" left by the
// row before.
TEST_F(ADShowViewControllerTest, SyncEnterToLoaderSendsTheActivityShowTypeForActivityEntries) {
    RewardADManager::shared().activityShowType = "2";
    struct Case {
        RewardEnter enter;
        const char* ass;
        const char* raw;
    };
    for (const auto& c : {Case{RewardEnter::ActivityHand, "2", "7"}, Case{RewardEnter::Hand, "", "2"},
                          Case{RewardEnter::Unknow, "", ""}, Case{RewardEnter::FirstPop, "", "11"}}) {
        ADShowViewController ad;
        ad.enter = c.enter;
        ad.syncEnterToLoader();
        EXPECT_EQ(ADLoader::shared().assStr, c.ass);
        EXPECT_EQ(rawValue(ADLoader::shared().enter), c.raw);
    }
}

// An entry view placed as an embedder places it, its size and closures set right after creation.
std::shared_ptr<RewardEnterView> placeEntry(ui::View& parent,
                                            RewardEnter enter,
                                            std::vector<std::string>& told) {
    // The properties are set after creation but before the next pump, which is when the entry
    // builds its button. The closures hold `told` by reference, so the list must outlive the
    // entry; the tests pass the fixture's own.
    auto entry = ui::make<RewardEnterView>(gfx::Rect{15, 300, 345, 60});
    entry->enter = enter;
    entry->fullWatchBlock = [&told] { told.push_back("fullWatch"); };
    entry->notFullWatchBlock = [&told] { told.push_back("notFullWatch"); };
    parent.addSubview(entry);
    return entry;
}

// The same path as the direct opening, but started by a tap on the entry's button. The entry has
// to find the controller around it, add the ad screen as its child and hand over its closures.
TEST_F(ADShowViewControllerTest, ATapOnAnArticleEntryUnlocksThroughTheAdmobVideo) {
    auto entry = placeEntry(*screen->view(), RewardEnter::Article, told);
    host->pump();
    ASSERT_TRUE(entry->watchButton());
    ASSERT_TRUE(host->tap(*entry->watchButton()));
    host->pump();
    ASSERT_EQ(screen->childViewControllers().size(), 1u);
    auto ad = std::dynamic_pointer_cast<ADShowViewController>(screen->childViewControllers().front());
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->enter, RewardEnter::Article);
    EXPECT_EQ(ad->view()->superview(), screen->view().get());
    ASSERT_TRUE(ad->loadingView);
    EXPECT_TRUE(ad->loadingView->superview());
    EXPECT_EQ(ad->loadingView->lottieView()->superview(), ad->loadingView.get());
    settle();
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    settle(5);
    EXPECT_TRUE(ad->isFullWatchRE);
    ASSERT_TRUE(host->tap(*shown->closeButton()));
    settle();
    // The entry's closure takes the place of didFinishedAndClose and fires once. Nothing is heard
    // between the success notification and the end, as the entry passes no closure of its own
    // there.
    EXPECT_EQ(told, (std::vector<std::string>{"RewardVideoDidFinishedAndCloseNoti", "fullWatch",
                                              "kRewardVideoDidFinishedAndSuccessCloseNoti"}));
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatchVDFullTime"), 1);
    EXPECT_EQ(ops("t000_ad_unlock"),
              (std::vector<std::string>{"t000_ad_unlock_get", "t000_ad_unlock_display", "t000_ad_unlock_fill",
                                        "t000_ad_unlock_close"}));
    EXPECT_TRUE(screen->childViewControllers().empty());
    EXPECT_EQ(entry->superview(), screen->view().get());  // the embedder decides what becomes of it
    entry->removeFromSuperview();
}

TEST_F(ADShowViewControllerTest, AnEntryTakesTheButtonSizeSetRightAfterCreation) {
    struct Case {
        float w, h;
    };
    // The button is centred across the 375-wide entry and sits at its top: width 315 gives x = 30,
    // 255 gives 60 and 345 gives 15.
    for (const auto& c : {Case{315, 60}, Case{255, 54}, Case{345, 60}}) {
        SCOPED_TRACE(c.w);
        auto entry = ui::make<RewardEnterView>(gfx::Rect{0, 100, 375, 60});
        entry->btnW = c.w;
        entry->btnH = c.h;
        screen->view()->addSubview(entry);
        EXPECT_FALSE(entry->watchButton());  // built on the next turn
        host->pump();
        ASSERT_TRUE(entry->watchButton());
        // The button exists after the pump, but its frame is only read once layout has been
        // forced.
        entry->layoutIfNeeded();
        const auto frame = entry->watchButton()->frame();
        EXPECT_EQ(frame.size, (gfx::Size{c.w, c.h}));
        EXPECT_DOUBLE_EQ(frame.x(), (375 - c.w) / 2);
        EXPECT_DOUBLE_EQ(frame.y(), 0);
        entry->removeFromSuperview();
    }
}

TEST_F(ADShowViewControllerTest, AnEntryTapWithoutAScreenOpensNothing) {
    // Without a root controller, and with the entry in a loose view, there is no controller to
    // open the ad on. The button is still built, but the tap must end without a child screen or a
    // presented ad.
    host->window().setRootViewController(nullptr);
    host->pump();
    auto loose = ui::make<ui::View>(gfx::Rect{0, 0, 375, 200});
    auto entry = placeEntry(*loose, RewardEnter::Hand, told);
    host->pump();
    ASSERT_TRUE(entry->watchButton());
    // Called directly because the loose view is in no window, so the host has nothing to tap.
    entry->clickWatchAd();
    settle();
    EXPECT_TRUE(screen->childViewControllers().empty());
    EXPECT_FALSE(RewardADManager::shared().isShowing);
    EXPECT_FALSE(sdk::presentedFullScreenAd());
}

// The countdown runs to its end but no reward is given, so the unwatched outcome follows: closure
// first, then notification, with the day's count still 0.
TEST_F(ADShowViewControllerTest, AnEntryHandsItsNoWatchClosureToTheScreen) {
    sdk::AdScript admob;
    admob.rewardGiven = false;
    scriptAdmob(admob);
    auto entry = placeEntry(*screen->view(), RewardEnter::Polygraph, told);
    entry->fullWatchBlock = nullptr;  // the lie detector may leave one out; the screen still opens
    host->pump();
    entry->clickWatchAd();
    host->pump();
    ASSERT_EQ(screen->childViewControllers().size(), 1u);
    settle();
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    settle(5);
    ASSERT_TRUE(host->tap(*shown->closeButton()));
    settle();
    EXPECT_EQ(told, (std::vector<std::string>{"notFullWatch", "kRewardVideoNoWatchFinishedAndCloseNoti"}));
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("WatchVDFullTime"), 0);
    entry->removeFromSuperview();
}

// The screen's end, watched or given up, queues the show of a held app-open ad half a second later.

TEST_F(ADShowViewControllerTest, AWatchedVideoAsksForTheWaitingAppOpenAd) {
    expectAppOpenAdAfterTheEnd(true);
}

TEST_F(ADShowViewControllerTest, AGiveUpAsksForTheWaitingAppOpenAd) {
    expectAppOpenAdAfterTheEnd(false);
}

TEST_F(ADShowViewControllerTest, ActivityButtonLooksTheSameInBothStates) {
    // Both types must give the same images, font, colour and title, so one set of expectations
    // serves for the two; only the stored type differs.
    for (const auto type : {ActivityButtonType::normal, ActivityButtonType::completed}) {
        auto button = ui::make<ActivityButton>(type);
        EXPECT_EQ(button->type, type);
        EXPECT_TRUE(button->isAnimation());
        EXPECT_EQ(button->highlightImage()->superview(), button.get());
        ASSERT_TRUE(button->highlightImage()->image());
        EXPECT_EQ(button->highlightImage()->image()->size(), (gfx::Size{183, 36}));  // "activity_highlight"
        const auto background = button->backgroundImage(ui::ControlState::normal);
        ASSERT_TRUE(background);
        EXPECT_EQ(background->size(), (gfx::Size{120, 36}));  // "ativity_Button_BG"
        EXPECT_EQ(button->titleColor(ui::ControlState::normal), gfx::colors::white);
        EXPECT_EQ(button->titleLabel()->font().size(), 13);
        EXPECT_EQ(button->title(ui::ControlState::normal), localizedString("Activity_Watch_Ad"));
    }
    // The loop compares the title with the same lookup and would accept any text. This line pins
    // the actual wording.
    EXPECT_EQ(localizedString("Activity_Watch_Ad"), "Watch video");
}

}  // namespace
