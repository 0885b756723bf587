// The style-A palm report in the headless host against the services' stand-in (the palm reading,
// its upload through the OSS stand-in) and the rewarded layer's notification: the locked start, the
// unlock and the reading, the report without the gate, a second unlock, the failure panel, back; and
// the base page's retest confirmation and its place on the navigation stack.

#include "Classes/Facial/PalmRecognition/PAResultForPlanA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAPhotoAnalyseVC.h"
#include "Classes/Facial/PalmRecognition/PAResultHelper.h"
#include "Classes/Facial/PalmRecognition/PalmLineAnalyzer.h"
#include "Classes/Facial/PalmRecognition/PalmRecognizeManager.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/ReportConfigHelper.h"
#include "analytics/StatisticsAttribution.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tools/objectstore/OSSStandIn.h"
#include "tools/palmmodel/PalmModel.h"
#include "tools/palmmodel/SyntheticPalm.h"

using nlohmann::json;

namespace {

constexpr const char* kIdentity = "/api/v1/hand/identity";

PalmInfoList reading() {
    return palmInfosFromJSON(json::array({
        {{"hand_line", "heart"}, {"score", 81}, {"contents", {"Warm,Loyal*Heart", "81*Kind"}}},
        {{"hand_line", "head"}, {"score", 70}, {"contents", {"Clear*Head", "120*Sharp"}}},
        {{"hand_line", "life"}, {"score", 66}, {"contents", {"Calm*Life", "66*Well", "x", "66*Later"}}},
    }));
}

class PAResultForPlanATest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        oss = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
        startStandIn([this](json&, json& settings) {
            const std::string base = oss->baseURL();
            settings["objectStore"]["oss"]["endpoint"] = base;
        });
        standIn->setFaceStores(services::FaceStores::fromMainBundle());
        if (const char* built = std::getenv("ZENTROVA_RESOURCES")) {
            for (const char* part : {"en.lproj", "images", "animations"}) {
                std::filesystem::create_directory_symlink(std::filesystem::path(built) / part,
                                                          bundle->path() / part);
            }
            foundation::Bundle::resetMainForTesting(bundle->path());
        }
        palm = palmmodel::drawSyntheticPalm(7).image.toImage();
        ASSERT_TRUE(palm);
        RewardADManager::shared().unlockIds.clear();
    }
    void TearDown() override {
        if (host) {
            host->advance(5);
            page.reset();
            navigation.reset();
            host->window().setRootViewController(nullptr);
            host->advance(1);
            host.reset();
        }
        RewardADManager::shared().unlockIds.clear();
        testsupport::runUntilIdle();
    }
    // The page pushed over `below` plain screens (or an analysis screen when asked).
    void open(bool token, std::optional<PalmInfoList> infos, bool overAnalysis = false) {
        if (token) {
            RewardADManager::shared().unlockIds.emplace_back(PAHomeVC::kUnlockOnceId);
        }
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        if (overAnalysis) {
            navigation->pushViewController(ui::make<PAPhotoAnalyseVC>(), false);
        }
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        page = ui::make<PAResultForPlanA>();
        page->handImage = palm;
        page->handInfos = std::move(infos);
        page->tempEnterType = FacialEnterType::HomeList;
        navigation->pushViewController(page, false);
        host->pump();
    }
    void settle(double seconds = 0) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Lets the reading run to its end.
    void waitForReading() {
        waitFor([&] {
            settle(0.1);
            return !page->loveView->isPlaceholder() || !page->failedPanel->isHidden();
        });
    }
    static std::vector<std::string> tabs(const std::string& operateCode) {
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record).tab);
        }
        return out;
    }
    [[nodiscard]] std::size_t readings() const { return standIn->exchangeCount(kIdentity); }
    static bool hasToken() {
        const auto& ids = RewardADManager::shared().unlockIds;
        return std::find(ids.begin(), ids.end(), PAHomeVC::kUnlockOnceId) != ids.end();
    }

    std::unique_ptr<objectstore::OSSStandIn> oss;
    std::optional<gfx::Image> palm;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<PAResultForPlanA> page;
};

TEST_F(PAResultForPlanATest, LockedThenAWatchedVideoReadsThePalm) {
    open(false, std::nullopt);
    settle(0.5);
    EXPECT_EQ(page->unlockBtn->superview(), page->view().get());
    EXPECT_TRUE(page->bottomV->isHidden());
    EXPECT_TRUE(page->loveView->isPlaceholder());
    EXPECT_EQ(readings(), 0U);
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"1"}));

    foundation::NotificationCenter::defaultCenter().post("kRewardVideoDidFinishedAndSuccessCloseNoti");
    EXPECT_TRUE(hasToken());
    EXPECT_EQ(page->unlockBtn->superview(), nullptr);
    waitForReading();
    EXPECT_EQ(readings(), 1U);
    ASSERT_FALSE(page->loveView->isPlaceholder());
    EXPECT_FALSE(page->wisdomView->isPlaceholder());
    EXPECT_FALSE(page->healthView->isPlaceholder());
    EXPECT_GT(page->wisdomView->sliderValue(), 0);
    EXPECT_LE(page->wisdomView->sliderValue(), 1);
    EXPECT_TRUE(page->hasShowResult);
    EXPECT_FALSE(page->bottomV->isHidden());
    EXPECT_EQ(LoadingIndicator::shared()->superview(), nullptr);
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(storedEvents("a000_hand_result").size(), 1U);
    ASSERT_TRUE(PAResultHelper().handInfos);
    EXPECT_EQ(PAResultHelper().handInfos->size(), 3U) << "the reading is kept for a restart";

    // A second unlock after the report shows reads nothing more.
    page->rewardVideoWatchSuccess();
    settle(1);
    EXPECT_EQ(readings(), 1U);
}

TEST_F(PAResultForPlanATest, AnUnlockedReadingShowsWithoutTheGate) {
    open(true, reading());
    settle(0.5);
    EXPECT_EQ(page->unlockBtn->superview(), nullptr);
    EXPECT_FALSE(page->loveView->isPlaceholder());
    EXPECT_NEAR(page->wisdomView->sliderValue(), 120.0 / 150, 1e-9);
    EXPECT_TRUE(page->hasShowResult);
    EXPECT_FALSE(page->delayShowReport);
    EXPECT_EQ(readings(), 0U);
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"3"}));
}

TEST_F(PAResultForPlanATest, AFailedReadingShowsTheFailurePanel) {
    services::ScriptedReply failure;
    failure.json = json{{"status_result", {{"status_code", "FAIL"}}}};
    standIn->script(kIdentity, failure);
    open(true, std::nullopt);
    EXPECT_TRUE(page->delayShowReport) << "a page without a reading waits for one";
    waitForReading();
    EXPECT_FALSE(page->failedPanel->isHidden());
    EXPECT_TRUE(page->cardPanel->isHidden());
    EXPECT_FALSE(page->scrollV->isScrollEnabled());
    EXPECT_EQ(storedEvents("u000_face_result").size(), 1U);
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(LoadingIndicator::shared()->superview(), nullptr);
}

TEST_F(PAResultForPlanATest, BackEmptiesEveryUnlockAndClearsThePalm) {
    RewardADManager::shared().unlockIds.emplace_back("30");  // a face-ageing unlock goes too
    open(true, reading());
    PalmRecognizeManager::shared().palmType = PalmRecognizeManager::Left;
    page->backClick();
    settle(1);
    EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
    EXPECT_EQ(PalmRecognizeManager::shared().palmType, PalmRecognizeManager::Unset);
    EXPECT_EQ(navigation->viewControllers().size(), 1U) << "back to the entry (here the root)";
    EXPECT_EQ(tabs("c000_face_result_cli"), (std::vector<std::string>{"6"}));
}

TEST_F(PAResultForPlanATest, RetestCancelAndConfirm) {
    open(true, reading());
    page->showResetView();
    EXPECT_EQ(page->resetView()->superview(), page->view().get());
    page->onResetCancel();
    EXPECT_EQ(page->resetView()->superview(), nullptr);
    std::vector<std::pair<std::string, std::string>> retest;
    testsupport::runUntilIdle();
    for (const auto& record : storedRecords()) {
        const auto fields = analyticstest::fieldsOf(record);
        if (fields.operateCode.find("retest") != std::string::npos) {
            retest.emplace_back(fields.operateCode, fields.tab);
        }
    }
    EXPECT_EQ(retest, (std::vector<std::pair<std::string, std::string>>{
                          {"c000_retest_cli", ""}, {"f000_retest_pop", ""}, {"c000_retest_pop", "2"}}));

    page->showResetView();
    page->onResetSure();
    settle(0.5);
    auto home = std::dynamic_pointer_cast<PAHomeVC>(navigation->topViewController());
    ASSERT_TRUE(home) << "a new palm home is pushed, not a pop";
    EXPECT_EQ(home->enterType, FacialEnterType::Reset);
    EXPECT_EQ(navigation->viewControllers().size(), 3U);
    EXPECT_EQ(page->tempEnterType, FacialEnterType::HomeList);
}

TEST_F(PAResultForPlanATest, PushedFromAnalysisByTheControllerBelow) {
    auto alone = ui::make<PAResultForPlanA>();
    EXPECT_FALSE(alone->isPushedFromAnalysis()) << "no navigation controller";
    auto single = ui::make<PAResultForPlanA>();
    auto nav = ui::make<ui::NavigationController>(single);
    EXPECT_FALSE(single->isPushedFromAnalysis()) << "one controller";
    open(true, reading(), true);
    EXPECT_TRUE(page->isPushedFromAnalysis());
    EXPECT_TRUE(page->delayShowReport);
}

}  // namespace

namespace {

// The analysis screen on the best frame of synthetic palms fed through the real analyzer.
// The scan area is the whole square frame on a square screen of its size, as the analyzer's own
// tests have it, so the lines come back in the frame's pixels.
PAPhotoAnalyseVC& fillWithSyntheticPalm(PAPhotoAnalyseVC& analysis) {
    const auto setScreen = [](double width, double height) {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = width;
            facts.screenHeight = height;
        });
    };
    setScreen(192, 192);
    auto tfl = std::make_unique<TFLHelper>();
    EXPECT_TRUE(tfl->setupWithModelData(palmmodel::buildPalmLineModel()));
    PalmLineAnalyzer analyzer(std::move(tfl));
    analyzer.setCropTop(0, 1, {192, 192});
    analyzer.feed(std::make_shared<const gfx::PixelBuffer>(palmmodel::drawSyntheticPalm(3).image));
    analyzer.fetchBestResult([&](auto best, const PalmLinePoints& points, int direction) {
        analysis.bf = std::move(best);
        analysis.sourceImage = points;
        analysis.dir = direction;
    });
    setScreen(375, 812);
    analysis.isFromeCamera = true;
    analysis.facialEnterType = FacialEnterType::HomeList;
    return analysis;
}

TEST_F(PAResultForPlanATest, AnalysisReadsThePalmAndOpensTheReport) {
    foundation::UserDefaults::standard().set("timeTypeHand", std::int64_t{3});
    open(true, reading());
    auto analysis = ui::make<PAPhotoAnalyseVC>();
    fillWithSyntheticPalm(*analysis);
    ASSERT_TRUE(analysis->bf);
    navigation->pushViewController(analysis, false);
    host->pump();
    EXPECT_EQ(analysis->lineLayers().size(), 3U);
    EXPECT_TRUE(analysis->isDrawing());
    waitFor([&] {
        settle(0.1);
        return navigation->topViewController() != analysis;
    });
    auto result = std::dynamic_pointer_cast<PAResultForPlanA>(navigation->topViewController());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->handInfos);
    EXPECT_TRUE(result->delayShowReport) << "opened from the analysis";
    EXPECT_EQ(result->tempEnterType, FacialEnterType::HomeList);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("timeTypeHand"), 0);
    const auto timed = storedEvents("a000_hand_result");
    ASSERT_EQ(timed.size(), 1U);
    EXPECT_EQ(analyticstest::fieldsOf(timed.front()).enter, "1");
}

TEST_F(PAResultForPlanATest, RatingAlertPausesTheDrawingAndHoldsAFailure) {
    services::ScriptedReply failure;
    failure.json = json{{"status_result", {{"status_code", "FAIL"}}}};
    standIn->script(kIdentity, failure);
    std::function<void()> closeRating;
    PalmRatingHooks::shared().showHandTypeGrade = [&](std::function<void()> closed) {
        closeRating = std::move(closed);
        return true;
    };
    open(true, reading());
    auto analysis = ui::make<PAPhotoAnalyseVC>();
    fillWithSyntheticPalm(*analysis);
    navigation->pushViewController(analysis, false);
    host->pump();
    EXPECT_TRUE(analysis->isShowGrade);
    EXPECT_FALSE(analysis->isDrawing());
    waitFor([&] {
        settle(0.1);
        return analysis->pengdingShowAlertView;
    });
    EXPECT_FALSE(analysis->alertView() && analysis->alertView()->superview()) << "held while rating";
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "palm-analysis-lines"));
    ASSERT_TRUE(closeRating);
    closeRating();
    settle(0.1);
    EXPECT_TRUE(analysis->isDrawing());
    ASSERT_TRUE(analysis->alertView());
    EXPECT_EQ(analysis->alertView()->superview(), analysis->view().get());
    analysis->onAlertNegative();
    settle(1);
    EXPECT_EQ(navigation->topViewController(), page) << "giving up goes back";
    PalmRatingHooks::shared().showHandTypeGrade = nullptr;
}

TEST_F(PAResultForPlanATest, ReportGolden) {
    open(true, reading());
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "palm-report"));
}

}  // namespace

namespace {

TEST_F(PAResultForPlanATest, PendingReportWaitsForItsCountdown) {
    StatisticsAttribution::Provider provider;
    provider.userType = [] { return std::int64_t{2}; };
    StatisticsAttribution::setProvider(provider);
    ReportConfigHelper::shared().reportSwitch = true;
    ReportConfigHelper::shared().countdown = 1;
    open(true, reading(), true);
    settle(1);
    ASSERT_TRUE(CountDownHelper::shared().isCountingDown(true));
    EXPECT_TRUE(page->loveView->isPlaceholder());
    EXPECT_TRUE(page->dividerView->isHidden());
    EXPECT_FALSE(page->loveView->expertView->isHidden());
    EXPECT_FALSE(page->hasShowResult);
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"2"}));
    EXPECT_TRUE(page->shareCardImage()) << "the pending card";

    settle(61);
    EXPECT_FALSE(CountDownHelper::shared().isCountingDown(true));
    EXPECT_FALSE(page->loveView->isPlaceholder()) << "the expert fills the report at the deadline";
    EXPECT_FALSE(page->dividerView->isHidden());
    EXPECT_TRUE(page->hasShowResult);
    EXPECT_EQ(tabs("f000_face_result_show"), (std::vector<std::string>{"2", "3"}));
}

}  // namespace
