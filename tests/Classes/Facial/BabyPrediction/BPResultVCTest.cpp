// The baby result screen in the headless host on the manual clock, against the services' stand-in
// (the generation reply) and a local picture host (the result picture): the locked and unlocked
// starts, the unlock by a fully watched rewarded ad, template picks with and without the token and
// the cache, failures, the countdown panel, and the placements, back and like; then the share card,
// save and share with the photo permission, and the hand-offs to face ageing and back to the choice.

#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/ShareTail.h"
#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyGenderType.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPShareViewWithPersonality.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Photo/AlbumHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/ReportConfigHelper.h"
#include "analytics/StatisticsAttribution.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/photos/Asset.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/photos/PhotosTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

using nlohmann::json;

namespace {

// Runs the result screen as a user would meet it: open() builds host, navigation and screen, a
// test then taps, posts or picks, settle() lets replies arrive and moves the clock, and the checks
// read views, stored events and requests. Tokens, cached results and hooks live in process-wide
// singletons, so tests that loop over cases clear them by hand between rows. The second fixture
// starts from a result already shown out of the cache and adds photo permission, share sheet and
// alerts. Whatever decides how the screen starts has to be set before open().
constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

// Ids count up from 146813, so index 1 is "146814" with code "white_girl_1". The cache checks
// below rely on this mapping.
std::vector<std::shared_ptr<AIBabyDataSourceModel>> modules(int count) {
    std::vector<std::shared_ptr<AIBabyDataSourceModel>> out;
    for (int i = 0; i < count; ++i) {
        auto module = std::make_shared<AIBabyDataSourceModel>(json{{"id", i}});
        module->moduleId = std::to_string(146813 + i);
        module->extraParam = json{{"baby_template_code", "white_girl_" + std::to_string(i)}};
        out.push_back(module);
    }
    return out;
}

// Looks at the view's own flag; a hidden ancestor or a view outside the tree still counts as
// shown.
bool shown(const std::shared_ptr<ui::View>& view) {
    return view && !view->isHidden();
}

class BPResultVCTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        setScreenHeight(812);
        startStandIn();
        // The screen's texts and artwork from the built bundle beside the test bundle's settings.
        useBuiltResources();
        // The width of 200 pixels is how later checks recognise this picture, wherever it turns
        // up.
        picture = gfx::Image::filled(gfx::Color{0.95, 0.7, 0.6, 1}, {200, 200});
        pictures.reply("GET", "/baby.png", 200,
                       std::string(reinterpret_cast<const char*>(picture->encodePNG()->data()),
                                   picture->encodePNG()->size()),
                       "image/png");
    }
    void TearDown() override {
        // Tests that loop over cases have already let go of their host, so there may be nothing to
        // take down.
        if (host) {
            // Timed work of the screen runs out while the screen and its window still exist; after
            // that the references go, and the host goes last.
            host->advance(5);
            screen.reset();
            navigation.reset();
            host->window().setRootViewController(nullptr);
            host->advance(1);
            host.reset();
        }
        testsupport::runUntilIdle();
    }
    // Width and scale are fixed at 375 and 3, so a card image is 1125 pixels wide unless a test
    // sets its own facts. Call it before open(), so that the screen is built with the new height.
    static void setScreenHeight(double height) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = height;
            facts.screenScale = 3;
        });
    }

    // A screen pushed over a plain one, as the prediction screen pushes it.
    void open(bool token, std::optional<BabyReportModel> report = std::nullopt, int templates = 3) {
        // The token has to be there before the screen is pushed, because with it the screen starts
        // unlocked and requests a result by itself.
        if (token) {
            RewardADManager::shared().unlockIds.push_back(BPResultVC::kUnlockToken);
        }
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        screen = ui::make<BPResultVC>();
        // The inputs go in between making the screen and pushing it, as the push brings up the
        // view that uses them.
        screen->fatherModel = std::make_shared<FaceInfoModel>(json::object());
        screen->motherModel = std::make_shared<FaceInfoModel>(json::object());
        screen->aiBabyDataSource = modules(templates);
        // Takes the first template, so templates must be at least 1.
        screen->extraParam = screen->aiBabyDataSource->front()->extraParam;
        screen->aiBabyRaceID = "146811";
        screen->tempEnterType = FacialEnterType::HomeList;
        screen->babyReportModel = std::move(report);
        navigation->pushViewController(screen, false);
        host->pump();
    }
    void scriptResult(const std::string& url) {
        services::ScriptedReply reply;
        reply.json = json{{"data", {{"result_url", url}}}};
        // Answers a single request, so a test that expects a second one has to script it too.
        reply.times = 1;
        standIn->script(kPath, reply);
    }
    // Counts by path, so other calls the screen makes to the services do not disturb the number.
    int generationRequests() const {
        const auto all = standIn->exchanges();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const auto& e) { return e.request.path() == kPath; }));
    }
    // Lets the stand-ins answer, then moves the clock.
    void settle(double seconds = 0) {
        // Replies come first, because they may start delays that the advance should then cover.
        // The second idle run finishes what those timers set off, and the pump brings the layout
        // up to date.
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    static std::vector<std::string> tabs(const std::string& operateCode) {
        // Events may still be on their way to the store. The result runs over the whole test, so
        // expected lists grow with each action.
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record).tab);
        }
        return out;
    }
    // Counts duplicates too, so a token added twice or spent too often would show.
    static int tokens() {
        const auto& ids = RewardADManager::shared().unlockIds;
        return static_cast<int>(std::count(ids.begin(), ids.end(), BPResultVC::kUnlockToken));
    }
    std::string toastText() const {
        // Looks in the window; toasts placed in the screen's own view are read by screenToast() of
        // the later fixture.
        auto toast = ui::Toast::activeToast(host->window());
        return toast ? toast->message().value_or("") : "";
    }

    testsupport::LocalHttpServer pictures;
    std::optional<gfx::Image> picture;
    // Members are destroyed in reverse order, so the screen and the navigation go before the host
    // that carries them, as in TearDown.
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<BPResultVC> screen;
};

TEST_F(BPResultVCTest, LockedStartThenAFullyWatchedAdShowsTheResult) {
    open(false);
    auto card = screen->infoCard();
    EXPECT_EQ(card->states, BPResultViewStates::initialize);
    EXPECT_EQ(screen->extensionHeight.constant(), 0);
    EXPECT_EQ(screen->unlockBtn->superview(), screen->view().get());
    // Whether the entry can be seen depends on the ad manager, so the expectation asks it instead
    // of assuming an answer.
    EXPECT_EQ(screen->unlockBtn->isHidden(), !RewardADManager::shared().isCanShowRewardEnter());
    settle(2);
    EXPECT_EQ(card->states, BPResultViewStates::normal);
    EXPECT_EQ(screen->summaryView()->allowStates, AysResultStates::aysResultStatesNomal);
    EXPECT_TRUE(shown(card->effectView()));
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"1"}));
    // A locked screen sends no generation request by itself.
    EXPECT_EQ(generationRequests(), 0);

    // Scripted ahead of the post, because the notification starts the request at once.
    scriptResult(pictures.url("/baby.png"));
    // Takes the place of a fully watched ad; no ad is played in the test.
    foundation::NotificationCenter::defaultCenter().post(BPResultVC::kRewardNotification);
    EXPECT_EQ(screen->unlockBtn->superview(), nullptr);
    EXPECT_TRUE(screen->isRequesting);
    settle(0.1);
    EXPECT_EQ(generationRequests(), 1);
    // The picture has arrived; the result shows a second later, and is revealed half a second after.
    EXPECT_EQ(card->states, BPResultViewStates::normal);
    settle(1);
    // After one second the token is spent and the request is over, though the reveal still needs
    // another half second.
    EXPECT_EQ(tokens(), 0);
    EXPECT_FALSE(screen->isRequesting);
    settle(0.5);
    EXPECT_EQ(card->states, BPResultViewStates::vip);
    EXPECT_TRUE(screen->hasShowResult);
    EXPECT_EQ(screen->extensionHeight.constant(), BPResultVC::kExtensionHeight);
    EXPECT_EQ(screen->extensionViewBottom.constant(), 129);
    EXPECT_TRUE(shown(screen->bottomV()));
    EXPECT_EQ(screen->summaryView()->allowStates, AysResultStates::aysResultStatesVip);
    ASSERT_TRUE(card->babyIcon()->image());
    EXPECT_EQ(card->babyIcon()->image()->pixelWidth(), 200);
    // Stored under the id of the first template, which open() left selected.
    EXPECT_TRUE(BPResultCacheHelper::shared().cachedResult("146813"));
    EXPECT_EQ(LoadingIndicator::shared()->superview(), nullptr);
    // The locked start reported tab "1"; the reveal adds a single "3".
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(generationRequests(), 1);
}

// After an unlock whose load starts no request (a cached result, or a parent missing) the overlay
// has nothing to wait for: it never comes up.
TEST_F(BPResultVCTest, UnlockOverlayOnlyWhileItsRequestRuns) {
    struct Case {
        const char* name;
        bool cached;
        bool parents;
    };
    // The first row needs no request because the result is cached, and ends unlocked. In the
    // second the mother is missing, so nothing can be asked and the card stays as it was.
    for (const auto& c : {Case{"cached", true, true}, Case{"no parents", false, false}}) {
        open(false);
        settle(2);
        if (c.cached) {
            BPResultCacheHelper::shared().addResult("146813", *picture, "http://x/1.png");
        }
        if (!c.parents) {
            screen->motherModel.reset();
        }
        foundation::NotificationCenter::defaultCenter().post(BPResultVC::kRewardNotification);
        settle(0.1);
        EXPECT_EQ(LoadingIndicator::shared()->superview(), nullptr) << c.name;
        EXPECT_EQ(generationRequests(), 0) << c.name;
        EXPECT_EQ(screen->infoCard()->states, c.cached ? BPResultViewStates::vip : BPResultViewStates::normal)
            << c.name;
        // Long enough for an overlay timer to fire while its screen is still there.
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        host.reset();
        // Tokens and cached results outlive the screen and would make the next row start from
        // another state.
        RewardADManager::shared().unlockIds.clear();
        BPResultCacheHelper::shared().caches.clear();
    }
}

TEST_F(BPResultVCTest, PicksWithAndWithoutTokenAndCache) {
    open(false);
    settle(2);
    // A cached module shows at once without a token and takes the entry away.
    BPResultCacheHelper::shared().addResult("146814", *picture, pictures.url("/baby.png"));
    // Index 1 is module "146814", the one just cached.
    screen->infoCard()->selectTemplate(1);
    host->pump();
    EXPECT_EQ(screen->infoCard()->states, BPResultViewStates::vip);
    EXPECT_EQ(screen->unlockBtn->superview(), nullptr);
    EXPECT_EQ(screen->extensionHeight.constant(), BPResultVC::kExtensionHeight);
    // An uncached one without a token locks again and asks nothing.
    screen->infoCard()->selectTemplate(2);
    host->pump();
    EXPECT_TRUE(shown(screen->infoCard()->effectView()));
    EXPECT_EQ(screen->extensionHeight.constant(), 0);
    EXPECT_FALSE(shown(screen->bottomV()));
    EXPECT_EQ(screen->unlockBtn->superview(), screen->view().get());
    EXPECT_EQ(generationRequests(), 0);
    // Both picks report "2", whether or not a result could be shown.
    EXPECT_EQ(tabs("c000_face_result_cli"), (std::vector<std::string>{"2", "2"}));
}

TEST_F(BPResultVCTest, TwoQuickPicksWithATokenSendOneRequest) {
    // Must precede open(), which already sends the request when a token is present.
    scriptResult(pictures.url("/baby.png"));
    open(true);
    // The unlocked start without a report requests itself; two picks meanwhile add nothing.
    screen->infoCard()->selectTemplate(1);
    screen->infoCard()->selectTemplate(2);
    settle(0.1);
    // Three occasions to ask, the start and two picks, lead to one request.
    EXPECT_EQ(generationRequests(), 1);
    settle(3);
    // The running request's picture is cached under the module picked meanwhile.
    EXPECT_TRUE(BPResultCacheHelper::shared().cachedResult("146815"));
    EXPECT_FALSE(BPResultCacheHelper::shared().cachedResult("146813"));
    // One result costs one token, whatever was picked while it was loading.
    EXPECT_EQ(tokens(), 0);
}

TEST_F(BPResultVCTest, FailuresEndTheRequestWithTheirToast) {
    struct Case {
        std::optional<std::string> error;
        std::string address;
        const char* toastKey;
    };
    // The toast depends on where it went wrong. The connection error text and a picture that
    // cannot be fetched give the network toast; service codes, an empty address and an address
    // that is not for the web give the general one.
    const Case cases[] = {
        {"NSURLErrorDomain -1009", "", "BP_Network_Disconnected"},
        {"1003", "", "BP_Error_Occurred"},
        {"500", "", "BP_Error_Occurred"},
        {std::nullopt, "", "BP_Error_Occurred"},
        {std::nullopt, "ftp://example.org/baby.png", "BP_Error_Occurred"},
        {std::nullopt, "missing", "BP_Network_Disconnected"},
    };
    for (const auto& c : cases) {
        // A locked screen that asked nothing of its own, then a request of it ending as in the row.
        open(false);
        settle(2);
        // Added after the locked start, so that the screen does not send a request of its own
        // first.
        RewardADManager::shared().unlockIds.push_back(BPResultVC::kUnlockToken);
        auto report = BabyReportModel::initWithDict(json::object());
        // "missing" is a marker and no address: it becomes a path for which the picture host has
        // no reply.
        report.babyImageUrl = c.address == "missing" ? pictures.url("/missing.png") : c.address;
        // Raised by hand, as no request was sent here; handleRequestResult() has to lower it
        // again.
        screen->isRequesting = true;
        screen->handleRequestResult(report, c.error);
        settle(0.1);
        const auto name = c.error.value_or(c.address);
        EXPECT_FALSE(screen->isRequesting) << name;
        EXPECT_EQ(toastText(), localizedString(c.toastKey)) << name;
        EXPECT_EQ(screen->infoCard()->states, BPResultViewStates::fail) << name;
        EXPECT_TRUE(shown(screen->infoCard()->failedV())) << name;
        EXPECT_EQ(screen->summaryView()->allowStates, AysResultStates::aysResultStatesFail) << name;
        EXPECT_EQ(screen->extensionHeight.constant(), 0) << name;
        EXPECT_EQ(LoadingIndicator::shared()->superview(), nullptr) << name;
        // The token stays for a retry.
        EXPECT_EQ(tokens(), 1) << name;
        settle(5);
        // Takes the screen out of the window before the references are dropped, so that the next
        // row opens on a new host.
        host->window().setRootViewController(nullptr);
        screen.reset();
        host.reset();
        RewardADManager::shared().unlockIds.clear();
    }
}

TEST_F(BPResultVCTest, RunningCountdownTakesTheResultAreaUntilItEnds) {
    StatisticsAttribution::Provider provider;
    // User type, switch and countdown length are set before open(), so that they are in force when
    // the result arrives.
    provider.userType = [] { return std::int64_t{2}; };
    StatisticsAttribution::setProvider(provider);
    ReportConfigHelper::shared().reportSwitch = true;
    ReportConfigHelper::shared().countdown = 1;
    scriptResult(pictures.url("/baby.png"));
    open(true);
    // The short settle brings in the reply and the picture; the next one covers the second before
    // the result and the half second to its reveal.
    settle(0.1);
    settle(2);
    ASSERT_TRUE(CountDownHelper::shared().isCountingDown(false));
    ASSERT_TRUE(screen->expertView);
    EXPECT_EQ(screen->expertView->superview(), screen->resultLayout().get());
    // The panel is made 199 × width / 375 high; its content decides the rest.
    EXPECT_EQ(screen->expertView->expertImageView()->frame().height(), 199);
    // The result area takes its height from the panel while the summary is out of the tree.
    EXPECT_EQ(screen->resultLayout()->bounds().height(), screen->expertView->frame().height());
    EXPECT_EQ(screen->summaryView()->superview(), nullptr);
    EXPECT_EQ(screen->extensionViewBottom.constant(), 129);
    EXPECT_EQ(tabs("f000_face_result_show").back(), "2");
    // The countdown of 1 is still running about two seconds in and is over after 61 more; the
    // summary then returns to the same place.
    settle(61);
    EXPECT_FALSE(CountDownHelper::shared().isCountingDown(false));
    EXPECT_EQ(screen->expertView->superview(), nullptr);
    EXPECT_EQ(screen->summaryView()->superview(), screen->resultLayout().get());
    EXPECT_TRUE(shown(screen->summaryView()));
    EXPECT_EQ(screen->summaryView()->allowStates, AysResultStates::aysResultStatesVip);
    EXPECT_EQ(tabs("f000_face_result_show").back(), "3");
}

TEST_F(BPResultVCTest, PlacementsByScreenHeightAndBanner) {
    struct Case {
        double height;
        double bar, nav, entry, entryWithBanner;
    };
    // The tall screen has larger bars, and the banner lifts its entry by 50 points, from 50 to
    // 100. On the short one the lift is 36, from 30 to 66.
    for (const auto& c : {Case{812, 85, 88, 50, 100}, Case{667, 65, 64, 30, 66}}) {
        setScreenHeight(c.height);
        open(false);
        settle(2);
        EXPECT_EQ(screen->bottomVH.constant(), c.bar) << c.height;
        EXPECT_EQ(screen->navHeight.constant(), c.nav) << c.height;
        // Shown by hand, since its visibility otherwise depends on whether an ad is available.
        screen->unlockBtn->setHidden(false);
        screen->layoutForHiddenBanner();
        // Set to true so that the false checked at the end of the row is known to come from
        // layoutForHiddenBanner().
        screen->canRequestBannerAds = true;
        host->pump();
        const auto& root = *screen->view();
        // Measures the gap between the bottom of the screen and the bottom edge of the entry.
        EXPECT_EQ(root.bounds().height() - screen->unlockBtn->frame().maxY(), c.entry) << c.height;
        // Puts a banner in place and reports it as loaded, so the placement is tested without any
        // ad being fetched.
        screen->bannerV = ui::make<BannerView>(BannerADType::InsidePage);
        screen->view()->addSubview(screen->bannerV);
        screen->bannerAdDidLoad();
        host->pump();
        EXPECT_EQ(root.bounds().height() - screen->unlockBtn->frame().maxY(), c.entryWithBanner) << c.height;
        EXPECT_EQ(screen->extensionViewBottom.constant(), 159) << c.height;
        // Must undo the lift completely: the entry returns to its first gap and the extension goes
        // from 159 to 105.
        screen->layoutForHiddenBanner();
        host->pump();
        EXPECT_EQ(root.bounds().height() - screen->unlockBtn->frame().maxY(), c.entry) << c.height;
        EXPECT_EQ(screen->extensionViewBottom.constant(), 105) << c.height;
        EXPECT_FALSE(screen->canRequestBannerAds) << c.height;
        EXPECT_EQ(screen->unlockBtnImageBg->superview(), nullptr) << c.height;
        screen->bannerClosed();
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        host.reset();
    }
}

TEST_F(BPResultVCTest, ClosedBannerComesBackButASelfHiddenOneNever) {
    // Country, system and consent state are settled before open(), because the screen asks for its
    // banner while starting.
    testsupport::setCountry("US");
    testsupport::setSystem("17.0");
    AdmobGDPRManager::shared().didShowGDPRAlert = true;
    open(false);
    settle(2);
    ASSERT_TRUE(screen->bannerV);
    const auto& root = *screen->view();
    // The bar is hidden while locked: the banner sits 34 points above the bottom of a tall screen.
    EXPECT_EQ(root.bounds().height() - screen->bannerV->frame().maxY(), 34);
    // With the bar visible the banner has to rest on its top edge instead of the bottom of the
    // screen.
    screen->bottomV()->setHidden(false);
    screen->layoutBanner();
    host->pump();
    EXPECT_EQ(screen->bannerV->frame().maxY(), screen->bottomV()->frame().minY());

    screen->bannerClosed();
    EXPECT_FALSE(screen->bannerV);
    EXPECT_TRUE(screen->canRequestBannerAds);
    // Appearing again is what brings a closed banner back, as long as canRequestBannerAds is still
    // true.
    screen->viewDidAppear(false);
    settle(1);
    ASSERT_TRUE(screen->bannerV);

    // The banner hiding itself turns further requests off. The same close and reappearance as
    // above then leave the screen without one.
    screen->bannerV->toggleHiddenCallBack(true);
    EXPECT_FALSE(screen->canRequestBannerAds);
    screen->bannerClosed();
    screen->viewDidAppear(false);
    settle(1);
    EXPECT_FALSE(screen->bannerV);
}

TEST_F(BPResultVCTest, BackEmptiesTokensAndCacheAndAsksForARatingOnlyAfterAResult) {
    struct Case {
        bool shownResult;
        int guides;
    };
    for (const auto& c : {Case{false, 0}, Case{true, 1}}) {
        int guides = 0;
        // The hook is process-wide and refers to the local counter, so it is cleared at the end of
        // the row.
        BabyResultRatingHooks::shared().canShowGradeGuide = [&](const std::string& tab) {
            EXPECT_EQ(tab, "1");
            ++guides;
        };
        open(false);
        settle(2);
        // The other feature's token is there to show that going back empties the whole list and
        // not just this screen's entry.
        RewardADManager::shared().unlockIds = {"unlock_palm_once", BPResultVC::kUnlockToken};
        BPResultCacheHelper::shared().addResult("146813", *picture, "http://x/1.png");
        screen->hasShowResult = c.shownResult;
        screen->backBtnClick();
        EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
        EXPECT_TRUE(BPResultCacheHelper::shared().caches.empty());
        EXPECT_TRUE(BPResultCacheHelper::shared().imageUrlCaches.empty());
        // The rating question comes with a delay: nothing at 0.4 seconds, asked by 0.6. Tokens and
        // cache are already empty right after the click.
        host->advance(0.4);
        EXPECT_EQ(guides, 0);
        settle(0.2);
        EXPECT_EQ(guides, c.guides) << c.shownResult;
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        host.reset();
        BabyResultRatingHooks::shared().canShowGradeGuide = nullptr;
    }
}

TEST_F(BPResultVCTest, LikeWorksOnce) {
    int likes = 0;
    BabyResultRatingHooks::shared().uploadRateLikeClick = [&](const std::string&) { ++likes; };
    open(false);
    settle(2);
    // A cached result: the bar shows and the unlock entry is gone.
    BPResultCacheHelper::shared().addResult("146814", *picture, "http://x/1.png");
    screen->infoCard()->selectTemplate(1);
    host->pump();
    auto like = screen->bottomV()->likeButton();
    ASSERT_TRUE(host->tap(*like));
    // The result of the second tap is not checked, since a button that takes no more taps is fine
    // here. What counts is that the likes stay at 1.
    host->tap(*like);
    EXPECT_EQ(likes, 1);
    EXPECT_TRUE(like->isSelected());
    // "2" is the pick and "5" the like; the second tap leaves no event.
    EXPECT_EQ(tabs("c000_face_result_cli"), (std::vector<std::string>{"2", "5"}));
    BabyResultRatingHooks::shared().uploadRateLikeClick = nullptr;
}

// ---- the share card, save and share, and the hand-offs

constexpr const char* kPictureUrl = "http://127.0.0.1:1/results/baby.png";

// Reuses the screen fixture and adds what presents something on top of it: share sheet, permission
// alert and the two question alerts.
class BPResultActionsTest : public BPResultVCTest {
protected:
    void TearDown() override {
        // The scripted outcome belongs to the whole process and would otherwise reach the next
        // test's share sheet.
        sys::ActivityViewController::clearScriptedOutcome();
        if (host && navigation && navigation->presentedViewController()) {
            // Whatever is still presented is dismissed first, before the base class drops the
            // navigation under it.
            navigation->presentedViewController()->dismissViewController(false);
        }
        BPResultVCTest::TearDown();
    }
    // A shown result of the first template, its picture cached with its address, as after an unlock.
    void openShownResult() {
        // Opened without a token: the result comes from the cache, no generation is asked for, and
        // the pick leaves one click event "2" that the expected lists below begin with.
        open(false);
        settle(2);
        BPResultCacheHelper::shared().addResult("146813", *picture, kPictureUrl);
        screen->infoCard()->selectTemplate(0);
        host->pump();
    }
    std::shared_ptr<ui::ViewController> presented() const {
        // The navigation's presented controller wins; the screen's own is the fallback.
        auto top = navigation->presentedViewController();
        return top ? top : screen->presentedViewController();
    }
    std::string screenToast() const {
        // Save and share put their toast into the screen's view, not the window, so toastText() is
        // not used for them.
        auto toast = ui::Toast::activeToast(*screen->view());
        return toast ? toast->message().value_or("") : "";
    }
    // The counterpart of tabs() for the position field, which holds the share target.
    static std::vector<std::string> positions(const std::string& operateCode) {
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record).position);
        }
        return out;
    }
    static std::size_t libraryCount() {
        // Counting needs access to the library, so it is granted for the fetch and then put back.
        // The tests can thus count even after a refusal without changing the state they are
        // testing.
        const auto status = sys::Permissions::shared().status(sys::PermissionKind::photoLibrary);
        photostest::setPhotoStatus(sys::AuthorizationStatus::authorized);
        const auto count = photos::Asset::fetchAssetsWithOptions().count();
        photostest::setPhotoStatus(status);
        return count;
    }
    // Counts direct subviews of the alert type, so an alert that was replaced but not removed
    // would raise the number.
    int alertsOnScreen() const {
        const auto& subviews = screen->view()->subviews();
        return static_cast<int>(std::count_if(subviews.begin(), subviews.end(), [](const auto& view) {
            return std::dynamic_pointer_cast<AIBabyAlertView>(view) != nullptr;
        }));
    }
};

TEST_F(BPResultActionsTest, GrantedSaveWritesTheCardIntoTheLibrary) {
    photostest::setPhotoStatus(sys::AuthorizationStatus::authorized);
    openShownResult();
    ASSERT_TRUE(host->tap(*screen->bottomV()->saveButton()));
    settle(0.1);
    // Permission was already granted, so no question may appear.
    EXPECT_EQ(sys::Permissions::shared().promptCount(sys::PermissionKind::photoLibrary), 0);
    EXPECT_EQ(tabs("c000_face_result_cli"), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(tabs("c000_face_result_save"), (std::vector<std::string>{"white_girl_0"}));
    EXPECT_EQ(libraryCount(), 1u);
    // Saved under the empty name: the documents copy is ".jpeg", the card at the screen's scale.
    const auto copy = foundation::FileManager::readFile(AlbumHelper::documentsCopyPath(""));
    ASSERT_TRUE(copy);
    const auto saved = gfx::Image::decode(*copy);
    ASSERT_TRUE(saved);
    // 375 points at scale 3 give 1125 pixels.
    EXPECT_EQ(saved->pixelWidth(), 375 * 3);
    EXPECT_EQ(screenToast(), localizedString("Save_Successfully_Slogan"));
    // The toast has to vanish by itself within this time.
    settle(3.5);
    EXPECT_EQ(screenToast(), "");
}

// Share asks for the photo permission as save does, although it writes nothing to the library.
TEST_F(BPResultActionsTest, RefusedPermissionEndsOnTheSettingsAlertForSaveAndShare) {
    struct Case {
        const char* what;
        bool save;
        const char* tab;
    };
    for (const auto& c : {Case{"save", true, "3"}, Case{"share", false, "4"}}) {
        SCOPED_TRACE(c.what);
        photostest::setPhotoStatus(sys::AuthorizationStatus::notDetermined);
        openShownResult();
        // The prompt count runs on from row to row, so the check below uses the difference.
        const int promptsBefore = sys::Permissions::shared().promptCount(sys::PermissionKind::photoLibrary);
        ASSERT_TRUE(host->tap(c.save ? *screen->bottomV()->saveButton() : *screen->bottomV()->shareButton()));
        settle(0.1);
        ASSERT_EQ(sys::Permissions::shared().promptKind(), sys::PermissionKind::photoLibrary);
        // The flag stays up from the prompt through the settings alert and is down once an action
        // has been chosen.
        EXPECT_TRUE(AdManager::shared().isShowPhotoAuth);
        ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::denied));
        settle(0.5);
        EXPECT_EQ(sys::Permissions::shared().promptCount(sys::PermissionKind::photoLibrary) - promptsBefore,
                  1);
        auto alert = std::dynamic_pointer_cast<ui::AlertController>(presented());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), localizedString("Request_photo_permission"));
        // Only the newest click is compared, because the store still holds the events of the row
        // before.
        EXPECT_EQ(tabs("c000_face_result_cli").back(), c.tab);
        // The tap itself is reported, but a refusal leaves no save or share event, no picture in
        // the library and no share sheet.
        EXPECT_TRUE(tabs("c000_face_result_save").empty());
        EXPECT_TRUE(tabs("c000_face_result_share").empty());
        EXPECT_EQ(libraryCount(), 0u);
        EXPECT_TRUE(sys::ActivityViewController::history().empty());
        EXPECT_EQ(screenToast(), "");
        alert->chooseAction(alert->actions()[0]);
        settle(1);
        EXPECT_FALSE(AdManager::shared().isShowPhotoAuth);
        host->window().setRootViewController(nullptr);
        screen.reset();
        navigation.reset();
        host.reset();
    }
}

TEST_F(BPResultActionsTest, ShareReportsACompletedTargetAndNothingElse) {
    struct Case {
        const char* what;
        sys::AuthorizationStatus status;
        sys::ShareOutcome outcome;
        std::vector<std::string> targets;
    };
    // The Facebook activity is reported under a short name, the pasteboard under its own type
    // text. A cancelled sheet reports no target.
    const Case cases[] = {
        {"completed",
         sys::AuthorizationStatus::authorized,
         {std::string(sys::ActivityType::postToFacebook), true},
         {"Facebook"}},
        {"cancelled", sys::AuthorizationStatus::authorized, {std::nullopt, false}, {}},
        {"granted at the prompt, then completed",
         sys::AuthorizationStatus::notDetermined,
         {std::string(sys::ActivityType::copyToPasteboard), true},
         {std::string(sys::ActivityType::copyToPasteboard)}},
    };
    // The event store keeps every case's events.
    std::size_t sheets = 0;
    std::vector<std::string> clicks, targets, codes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        photostest::setPhotoStatus(c.status);
        openShownResult();
        // The sheet answers 0.2 seconds after it appears; the one-second settle below covers that.
        sys::ActivityViewController::setScriptedOutcome(c.outcome, 0.2);
        ASSERT_TRUE(host->tap(*screen->bottomV()->shareButton()));
        settle(0.1);
        if (c.status != sys::AuthorizationStatus::authorized) {
            ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized));
            settle(0.1);
        }
        settle(1);
        // The history grows over the rows, so each one must add exactly one sheet, the cancelled
        // one included.
        ASSERT_EQ(sys::ActivityViewController::history().size(), ++sheets);
        const auto& items = sys::ActivityViewController::history().back().items;
        ASSERT_EQ(items.size(), 1u);
        ASSERT_TRUE(items.front().image);
        EXPECT_EQ(items.front().image->pixelWidth(), 375 * 3);
        clicks.insert(clicks.end(), {"2", "4"});
        targets.insert(targets.end(), c.targets.begin(), c.targets.end());
        // Adds the template code for new targets: the list has one entry after the first row,
        // still one after the cancelled row, and two at the end.
        codes.resize(targets.size(), "white_girl_0");
        EXPECT_EQ(tabs("c000_face_result_cli"), clicks);
        EXPECT_EQ(positions("c000_face_result_share"), targets);
        EXPECT_EQ(tabs("c000_face_result_share"), codes);
        EXPECT_EQ(screenToast(), c.targets.empty() ? "" : localizedString("Share_Successfully_Slogan"));
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        navigation.reset();
        host.reset();
    }
}

TEST_F(BPResultActionsTest, TheCardImageIsTheScreenWidthAtTheScreenScale) {
    struct Case {
        double width, height, scale;
    };
    // The first case gives 375 × 3 = 1125 pixels, the second 320 × 2 = 640. The height comes from
    // the card's design height and the scale, so the screen's height has no part in it.
    for (const auto& c : {Case{375, 812, 3}, Case{320, 568, 2}}) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = c.width;
            facts.screenHeight = c.height;
            facts.screenScale = c.scale;
        });
        open(false);
        settle(2);
        // Made from a locked screen: building the image does not need a result.
        const auto image = screen->makeShareImage();
        ASSERT_TRUE(image) << c.width;
        EXPECT_EQ(image->pixelWidth(), static_cast<int>(c.width * c.scale)) << c.width;
        EXPECT_EQ(image->pixelHeight(), static_cast<int>(BPShareViewNoPersonality::kDesignHeight * c.scale))
            << c.width;
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        navigation.reset();
        host.reset();
    }
}

TEST_F(BPResultActionsTest, TheCardShowsWhatTheResultShows) {
    open(false);
    settle(2);
    // Locked: the screen's own analysis is under its cover; the card's is readable.
    ASSERT_EQ(screen->summaryView()->allowStates, AysResultStates::aysResultStatesNomal);
    // Each call builds a new card from the screen's present state, so later changes show up in a
    // new card and not in this one.
    auto card = screen->makeShareCard();
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->summaryView);
    EXPECT_EQ(card->summaryView->superview(), card->babyPersonView().get());
    EXPECT_EQ(card->summaryView->allowStates, AysResultStates::aysResultStatesVip);
    EXPECT_FALSE(card->summaryView->resultStrLabel()->isHidden());
    EXPECT_TRUE(card->summaryView->blurryImageView()->isHidden());
    auto& stored = BPResultHelper::shared();
    // The card has to use the entry chosen by the stored index; at() would throw if that index lay
    // outside the table.
    const auto& info = stored.babyDefaultData().at(static_cast<std::size_t>(stored.infoIndex));
    EXPECT_EQ(card->summaryView->resultStrLabel()->attributedText().text(), info.character);
    EXPECT_EQ(card->heightText()->text(), info.height);
    EXPECT_EQ(card->weightText()->text(), info.weight);
    // The chosen template has nothing cached: an empty baby picture.
    EXPECT_FALSE(card->babyIcon()->image());
    ASSERT_TRUE(card->tailContainer());
    ASSERT_EQ(card->tailContainer()->subviews().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareTail>(card->tailContainer()->subviews().front()));

    struct Case {
        std::optional<babyGenderType> gender;
        std::string text;
    };
    for (const auto& c : {Case{babyGenderType::boy, localizedString("BP_Boy")}, Case{std::nullopt, "-"}}) {
        screen->infoCard()->currentGender = c.gender;
        // The gender is set directly on the card view, which then has to refresh before the share
        // card can pick it up.
        screen->infoCard()->updateForState();
        EXPECT_EQ(screen->makeShareCard()->genderText()->text(), c.text);
    }

    // Only both parents' photos replace the file's pictures; the cached picture fills the baby's.
    const auto father = gfx::Image::filled(gfx::colors::blue, {30, 30});
    // The father's photo alone is not enough: the next card still has the picture from the file,
    // recognised by its width.
    screen->fatherImage = father;
    const auto placeholder = card->fatherIcon()->image();
    ASSERT_TRUE(placeholder) << "the file's father picture";
    EXPECT_EQ(screen->makeShareCard()->fatherIcon()->image()->pixelWidth(), placeholder->pixelWidth());
    // The three pictures have different widths, 30, 20 and 200, so a mix-up between father, mother
    // and baby would be noticed.
    screen->motherImage = gfx::Image::filled(gfx::colors::green, {20, 20});
    BPResultCacheHelper::shared().addResult("146813", *picture, kPictureUrl);
    auto filled = screen->makeShareCard();
    EXPECT_EQ(filled->fatherIcon()->image()->pixelWidth(), 30);
    EXPECT_EQ(filled->motherIcon()->image()->pixelWidth(), 20);
    ASSERT_TRUE(filled->babyIcon()->image());
    EXPECT_EQ(filled->babyIcon()->image()->pixelWidth(), 200);
}

TEST_F(BPResultActionsTest, TheCardWithPersonalityCarriesTheFooter) {
    // The card needs a host but no screen. The navigation stays null, which both TearDowns allow
    // for.
    host = std::make_unique<shell::HeadlessHost>();
    auto card = BPShareViewWithPersonality::loadFromNib();
    ASSERT_TRUE(card);
    ASSERT_EQ(card->tailContainer()->subviews().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<ShareTail>(card->tailContainer()->subviews().front()));
    card->fillInfo(BabyBuiltInInfoModel("50-52cm", "3.1-3.5kg", "Calm"));
    EXPECT_EQ(card->heightLabel()->text(), "50-52cm");
    EXPECT_EQ(card->personalityLabel()->text(), "Calm");
}

TEST_F(BPResultActionsTest, TimeMachineHandsThePictureAndItsAddressToFaceAgeing) {
    openShownResult();
    RewardADManager::shared().unlockIds.push_back(BPResultVC::kUnlockToken);
    // Calls the block that the extension view runs for its time-machine entry.
    screen->extensionView()->timeMachineBlock();
    // Held locally so that the alert can still be inspected after it has left the screen.
    auto alert = screen->timeMachineAlert;
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->superview(), screen->view().get());
    ASSERT_TRUE(host->tap(*alert->positiveB()));
    settle(1);
    EXPECT_EQ(tabs("c000_face_result_cli"), (std::vector<std::string>{"2", "9"}));
    const auto& stack = navigation->viewControllers();
    // The plain root, this screen, the face ageing start and its editor. The result screen stays
    // underneath, while the editor is on top.
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(stack[1], screen);
    auto start = std::dynamic_pointer_cast<OldFacialHomeVC>(stack[2]);
    auto edit = std::dynamic_pointer_cast<OldFacialEditVC>(stack[3]);
    ASSERT_TRUE(start);
    ASSERT_TRUE(edit);
    EXPECT_TRUE(start->backToHome);
    EXPECT_EQ(start->facialEnterType, FacialEnterType::HomeList);
    EXPECT_EQ(edit->facialEnterType, FacialEnterType::HomeList);
    ASSERT_TRUE(edit->sourceImage);
    EXPECT_EQ(edit->sourceImage->pixelWidth(), 200);
    // The address travels with the picture, so the editor receives both from the cache entry of
    // the chosen template.
    EXPECT_EQ(edit->srcImageUrl, kPictureUrl);
    EXPECT_EQ(alert->superview(), nullptr);
    // Tokens and cache are emptied on leaving; the picture checked above is already in the
    // editor's hands.
    EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
    EXPECT_TRUE(BPResultCacheHelper::shared().caches.empty());
    EXPECT_TRUE(BPResultCacheHelper::shared().imageUrlCaches.empty());
}

TEST_F(BPResultActionsTest, TimeMachineWithoutAPictureOrItsAddressKeepsTheAlert) {
    struct Case {
        const char* what;
        bool picture, address;
        int selectedIndex;
    };
    // Each row lacks one thing the hand-over needs: the picture, its address, or a valid choice.
    // Index 7 lies outside the three templates.
    const Case cases[] = {
        {"nothing cached", false, false, 0},
        {"a picture without its address", true, false, 0},
        {"no template chosen", true, true, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(false);
        settle(2);
        if (c.picture) {
            // Written into the two maps separately, as addResult() takes picture and address
            // together and could not produce the middle row.
            BPResultCacheHelper::shared().caches.emplace("146813", *picture);
        }
        if (c.address) {
            BPResultCacheHelper::shared().imageUrlCaches.emplace("146813", kPictureUrl);
        }
        screen->selectedIndex = c.selectedIndex;
        RewardADManager::shared().unlockIds.push_back(BPResultVC::kUnlockToken);
        screen->timeMachineTapped();
        // Confirms through the handler itself. With something missing it must change nothing: same
        // alert, same stack of two, no click event, token kept.
        screen->alertConfirmed();
        settle(1);
        EXPECT_EQ(screen->timeMachineAlert->superview(), screen->view().get());
        EXPECT_FALSE(screen->timeMachineAlert->isHidden());
        EXPECT_EQ(navigation->viewControllers().size(), 2u);
        EXPECT_EQ(tabs("c000_face_result_cli"), std::vector<std::string>{});
        EXPECT_EQ(tokens(), 1);
        // The user can still say no.
        ASSERT_TRUE(host->tap(*screen->timeMachineAlert->negtiveB()));
        EXPECT_EQ(screen->timeMachineAlert->superview(), nullptr);
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        navigation.reset();
        host.reset();
        RewardADManager::shared().unlockIds.clear();
        BPResultCacheHelper::shared().caches.clear();
        BPResultCacheHelper::shared().imageUrlCaches.clear();
    }
}

TEST_F(BPResultActionsTest, ASecondTapReplacesTheAlert) {
    openShownResult();
    screen->timeMachineTapped();
    // Keeps the first alert alive, so that its removal can be checked after the second has taken
    // its place.
    auto first = screen->timeMachineAlert;
    screen->timeMachineTapped();
    EXPECT_EQ(first->superview(), nullptr);
    EXPECT_NE(screen->timeMachineAlert, first);
    EXPECT_EQ(alertsOnScreen(), 1);
    screen->customizationTapped();
    auto customization = screen->babyCustomizationAlert;
    screen->customizationTapped();
    EXPECT_EQ(customization->superview(), nullptr);
    // One alert of each kind: a repeated tap replaces its own kind and leaves the other in place.
    EXPECT_EQ(alertsOnScreen(), 2);
    // Every tap reports a show, also the one that replaces an alert: "5" for the time machine, "4"
    // for customization.
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"1", "5", "5", "4", "4"}));
}

// Customization goes back to the prediction screen, also when it follows a dismissed time-machine
// alert that timeMachineAlert still holds.
TEST_F(BPResultActionsTest, CustomizationGoesBackAndEmptiesTokensAndCache) {
    // Collects over both rows, because the stored events of the first are still there in the
    // second.
    std::vector<std::string> clicks;
    for (const bool afterTimeMachine : {false, true}) {
        SCOPED_TRACE(afterTimeMachine);
        openShownResult();
        RewardADManager::shared().unlockIds.push_back(BPResultVC::kUnlockToken);
        if (afterTimeMachine) {
            screen->timeMachineTapped();
            ASSERT_TRUE(host->tap(*screen->timeMachineAlert->negtiveB()));
            // Saying no removes the alert from the screen but leaves the pointer set, so the
            // pointer cannot tell which alert is being confirmed.
            ASSERT_TRUE(screen->timeMachineAlert);
        }
        screen->extensionView()->babyCustomizationBlock();
        auto alert = screen->babyCustomizationAlert;
        ASSERT_TRUE(alert);
        ASSERT_TRUE(host->tap(*alert->positiveB()));
        settle(1);
        // Both rows add the same two clicks: opening and declining the time machine leaves no
        // click event of its own.
        clicks.insert(clicks.end(), {"2", "8"});
        EXPECT_EQ(tabs("c000_face_result_cli"), clicks);
        // Back at the root, with this screen popped instead of covered as in the face ageing
        // hand-over.
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        EXPECT_EQ(alert->superview(), nullptr);
        EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
        EXPECT_TRUE(BPResultCacheHelper::shared().caches.empty());
        EXPECT_TRUE(BPResultCacheHelper::shared().imageUrlCaches.empty());
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        navigation.reset();
        host.reset();
    }
}

}  // namespace
