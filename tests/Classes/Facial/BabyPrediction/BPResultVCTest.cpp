// The baby result screen in the headless host on the manual clock, against the services' stand-in
// (the generation reply) and a local picture host (the result picture): the locked and unlocked
// starts, the unlock by a fully watched rewarded ad, template picks with and without the token and
// the cache, failures, the countdown panel, and the placements, back and like.

#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/ReportConfigHelper.h"
#include "analytics/StatisticsAttribution.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/net/LocalHttpServer.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

using nlohmann::json;

namespace {

constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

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

bool shown(const std::shared_ptr<ui::View>& view) {
    return view && !view->isHidden();
}

class BPResultVCTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        setScreenHeight(812);
        startStandIn();
        // The screen's texts and artwork from the built bundle beside the test bundle's settings.
        if (const char* built = std::getenv("ZENTROVA_RESOURCES")) {
            for (const char* part : {"en.lproj", "images", "animations"}) {
                std::filesystem::create_directory_symlink(std::filesystem::path(built) / part,
                                                          bundle->path() / part);
            }
            foundation::Bundle::resetMainForTesting(bundle->path());
        }
        picture = gfx::Image::filled(gfx::Color{0.95, 0.7, 0.6, 1}, {200, 200});
        pictures.reply("GET", "/baby.png", 200,
                       std::string(reinterpret_cast<const char*>(picture->encodePNG()->data()),
                                   picture->encodePNG()->size()),
                       "image/png");
    }
    void TearDown() override {
        if (host) {
            host->advance(5);
            screen.reset();
            navigation.reset();
            host->window().setRootViewController(nullptr);
            host->advance(1);
            host.reset();
        }
        testsupport::runUntilIdle();
    }
    static void setScreenHeight(double height) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = height;
            facts.screenScale = 3;
        });
    }

    // A screen pushed over a plain one, as the prediction screen pushes it.
    void open(bool token, std::optional<BabyReportModel> report = std::nullopt, int templates = 3) {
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
        screen->fatherModel = std::make_shared<FaceInfoModel>(json::object());
        screen->motherModel = std::make_shared<FaceInfoModel>(json::object());
        screen->aiBabyDataSource = modules(templates);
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
        reply.times = 1;
        standIn->script(kPath, reply);
    }
    int generationRequests() const {
        const auto all = standIn->exchanges();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const auto& e) { return e.request.path() == kPath; }));
    }
    // Lets the stand-ins answer, then moves the clock.
    void settle(double seconds = 0) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    static std::vector<std::string> tabs(const std::string& operateCode) {
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record).tab);
        }
        return out;
    }
    static int tokens() {
        const auto& ids = RewardADManager::shared().unlockIds;
        return static_cast<int>(std::count(ids.begin(), ids.end(), BPResultVC::kUnlockToken));
    }
    std::string toastText() const {
        auto toast = ui::Toast::activeToast(host->window());
        return toast ? toast->message().value_or("") : "";
    }

    testsupport::LocalHttpServer pictures;
    std::optional<gfx::Image> picture;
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
    EXPECT_EQ(screen->unlockBtn->isHidden(), !RewardADManager::shared().isCanShowRewardEnter());
    settle(2);
    EXPECT_EQ(card->states, BPResultViewStates::normal);
    EXPECT_EQ(screen->summaryView()->allowStates, AysResultStates::aysResultStatesNomal);
    EXPECT_TRUE(shown(card->effectView()));
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(generationRequests(), 0);

    scriptResult(pictures.url("/baby.png"));
    foundation::NotificationCenter::defaultCenter().post(BPResultVC::kRewardNotification);
    EXPECT_EQ(screen->unlockBtn->superview(), nullptr);
    EXPECT_TRUE(screen->isRequesting);
    settle(0.1);
    EXPECT_EQ(generationRequests(), 1);
    // The picture has arrived; the result shows a second later, and is revealed half a second after.
    EXPECT_EQ(card->states, BPResultViewStates::normal);
    settle(1);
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
    EXPECT_TRUE(BPResultCacheHelper::shared().cachedResult("146813"));
    EXPECT_EQ(LoadingIndicator::shared()->superview(), nullptr);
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
        settle(5);
        host->window().setRootViewController(nullptr);
        screen.reset();
        host.reset();
        RewardADManager::shared().unlockIds.clear();
        BPResultCacheHelper::shared().caches.clear();
    }
}

TEST_F(BPResultVCTest, PicksWithAndWithoutTokenAndCache) {
    open(false);
    settle(2);
    // A cached module shows at once without a token and takes the entry away.
    BPResultCacheHelper::shared().addResult("146814", *picture, pictures.url("/baby.png"));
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
    EXPECT_EQ(tabs("c000_face_result_cli"), (std::vector<std::string>{"2", "2"}));
}

TEST_F(BPResultVCTest, TwoQuickPicksWithATokenSendOneRequest) {
    scriptResult(pictures.url("/baby.png"));
    open(true);
    // The unlocked start without a report requests itself; two picks meanwhile add nothing.
    screen->infoCard()->selectTemplate(1);
    screen->infoCard()->selectTemplate(2);
    settle(0.1);
    EXPECT_EQ(generationRequests(), 1);
    settle(3);
    // The running request's picture is cached under the module picked meanwhile.
    EXPECT_TRUE(BPResultCacheHelper::shared().cachedResult("146815"));
    EXPECT_FALSE(BPResultCacheHelper::shared().cachedResult("146813"));
    EXPECT_EQ(tokens(), 0);
}

TEST_F(BPResultVCTest, FailuresEndTheRequestWithTheirToast) {
    struct Case {
        std::optional<std::string> error;
        std::string address;
        const char* toastKey;
    };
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
        RewardADManager::shared().unlockIds.push_back(BPResultVC::kUnlockToken);
        auto report = BabyReportModel::initWithDict(json::object());
        report.babyImageUrl = c.address == "missing" ? pictures.url("/missing.png") : c.address;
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
        host->window().setRootViewController(nullptr);
        screen.reset();
        host.reset();
        RewardADManager::shared().unlockIds.clear();
    }
}

TEST_F(BPResultVCTest, RunningCountdownTakesTheResultAreaUntilItEnds) {
    StatisticsAttribution::Provider provider;
    provider.userType = [] { return std::int64_t{2}; };
    StatisticsAttribution::setProvider(provider);
    ReportConfigHelper::shared().reportSwitch = true;
    ReportConfigHelper::shared().countdown = 1;
    scriptResult(pictures.url("/baby.png"));
    open(true);
    settle(0.1);
    settle(2);
    ASSERT_TRUE(CountDownHelper::shared().isCountingDown(false));
    ASSERT_TRUE(screen->expertView);
    EXPECT_EQ(screen->expertView->superview(), screen->resultLayout().get());
    // The panel is made 199 × width / 375 high; its content decides the rest.
    EXPECT_EQ(screen->expertView->expertImageView()->frame().height(), 199);
    EXPECT_EQ(screen->resultLayout()->bounds().height(), screen->expertView->frame().height());
    EXPECT_EQ(screen->summaryView()->superview(), nullptr);
    EXPECT_EQ(screen->extensionViewBottom.constant(), 129);
    EXPECT_EQ(tabs("f000_face_result_show").back(), "2");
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
    for (const auto& c : {Case{812, 85, 88, 50, 100}, Case{667, 65, 64, 30, 66}}) {
        setScreenHeight(c.height);
        open(false);
        settle(2);
        EXPECT_EQ(screen->bottomVH.constant(), c.bar) << c.height;
        EXPECT_EQ(screen->navHeight.constant(), c.nav) << c.height;
        screen->unlockBtn->setHidden(false);
        screen->layoutForHiddenBanner();
        screen->canRequestBannerAds = true;
        host->pump();
        const auto& root = *screen->view();
        EXPECT_EQ(root.bounds().height() - screen->unlockBtn->frame().maxY(), c.entry) << c.height;
        screen->bannerV = ui::make<BannerView>(BannerADType::InsidePage);
        screen->view()->addSubview(screen->bannerV);
        screen->bannerAdDidLoad();
        host->pump();
        EXPECT_EQ(root.bounds().height() - screen->unlockBtn->frame().maxY(), c.entryWithBanner) << c.height;
        EXPECT_EQ(screen->extensionViewBottom.constant(), 159) << c.height;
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
    testsupport::setCountry("US");
    testsupport::setSystem("17.0");
    AdmobGDPRManager::shared().didShowGDPRAlert = true;
    open(false);
    settle(2);
    ASSERT_TRUE(screen->bannerV);
    const auto& root = *screen->view();
    // The bar is hidden while locked: the banner sits 34 points above the bottom of a tall screen.
    EXPECT_EQ(root.bounds().height() - screen->bannerV->frame().maxY(), 34);
    screen->bottomV()->setHidden(false);
    screen->layoutBanner();
    host->pump();
    EXPECT_EQ(screen->bannerV->frame().maxY(), screen->bottomV()->frame().minY());

    screen->bannerClosed();
    EXPECT_FALSE(screen->bannerV);
    EXPECT_TRUE(screen->canRequestBannerAds);
    screen->viewDidAppear(false);
    settle(1);
    ASSERT_TRUE(screen->bannerV);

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
        BabyResultRatingHooks::shared().canShowGradeGuide = [&](const std::string& tab) {
            EXPECT_EQ(tab, "1");
            ++guides;
        };
        open(false);
        settle(2);
        RewardADManager::shared().unlockIds = {"unlock_palm_once", BPResultVC::kUnlockToken};
        BPResultCacheHelper::shared().addResult("146813", *picture, "http://x/1.png");
        screen->hasShowResult = c.shownResult;
        screen->backBtnClick();
        EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
        EXPECT_TRUE(BPResultCacheHelper::shared().caches.empty());
        EXPECT_TRUE(BPResultCacheHelper::shared().imageUrlCaches.empty());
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
    host->tap(*like);
    EXPECT_EQ(likes, 1);
    EXPECT_TRUE(like->isSelected());
    EXPECT_EQ(tabs("c000_face_result_cli"), (std::vector<std::string>{"2", "5"}));
    BabyResultRatingHooks::shared().uploadRateLikeClick = nullptr;
}

}  // namespace
