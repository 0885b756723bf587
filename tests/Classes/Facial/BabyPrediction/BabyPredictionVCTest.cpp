// The baby prediction screen in the headless host on the manual clock against the services'
// stand-in: parents through the tiles, "Next", predict with and without the unlock token, back.

#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

class BabyPredictionVCTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        startStandIn();
        if (const char* built = std::getenv("ZENTROVA_RESOURCES")) {
            for (const char* part : {"en.lproj", "images", "animations"}) {
                std::filesystem::create_directory_symlink(std::filesystem::path(built) / part,
                                                          bundle->path() / part);
            }
            foundation::Bundle::resetMainForTesting(bundle->path());
        }
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        screen = ui::make<BabyPredictionVC>();
        navigation->pushViewController(screen, false);
        settle();
    }
    void TearDown() override {
        host->advance(5);
        screen.reset();
        navigation.reset();
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        testsupport::runUntilIdle();
    }
    void settle(double seconds = 0) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // A tap on the tile, then the photo the camera flow accepted.
    void fill(const std::shared_ptr<BPSelectView>& tile) {
        tile->clickAddPic();
        settle(1);
        auto camera = std::dynamic_pointer_cast<TakePhotoVC>(navigation->viewControllers().back());
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->parentType, tile->type);
        EXPECT_TRUE(camera->isAIBabyMode);
        (void)navigation->popToViewController(*screen, false);
        settle();
        tile->didFinishEditing(*gfx::Image::filled(gfx::Color{0.9, 0.7, 0.6, 1}, {120, 120}),
                               std::make_shared<FaceInfoModel>(json::object()));
    }
    int generationRequests() const {
        const auto all = standIn->exchanges();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const auto& e) { return e.request.path() == kPath; }));
    }
    static std::vector<std::string> positions(const std::string& operateCode) {
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record).position);
        }
        return out;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<BabyPredictionVC> screen;
};

TEST_F(BabyPredictionVCTest, BothParentsThenPredictWithoutTheTokenOpensALockedResult) {
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    fill(screen->motherV());
    EXPECT_TRUE(BPResultHelper::shared().motherImg);
    EXPECT_TRUE(screen->predictionHelper->motherModel);
    EXPECT_FALSE(screen->predictionHelper->fatherModel);
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    fill(screen->fatherV());
    EXPECT_TRUE(screen->nextBtn()->isEnabled());

    screen->nextClick();
    screen->babyCustomView()->genderView()->setSelectIndex(2);
    screen->babyCustomView()->ethnicityView()->setSelectIndex(1);
    screen->random = [](std::uint32_t) { return 0U; };
    screen->clickPrediction();
    settle(1);
    EXPECT_EQ(navigation->viewControllers().back(), screen) << "the locked bar fills in 120 frames";
    settle(1.1);
    auto result = std::dynamic_pointer_cast<BPResultVC>(navigation->viewControllers().back());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->babyReportModel);
    EXPECT_EQ(result->aiBabyRaceID, "146819");
    EXPECT_EQ(selectedBabyGender(), babyGenderType::boy);
    EXPECT_TRUE(result->fatherImage && result->motherImage);
    EXPECT_EQ(generationRequests(), 0);
    const auto started = positions("c000_baby_photo_cli");
    EXPECT_NE(std::find(started.begin(), started.end(), "146819_surprise"), started.end());
}

TEST_F(BabyPredictionVCTest, BackLeavesAtOnceOnlyWithoutParents) {
    for (const bool withParent : {false, true}) {
        if (withParent) {
            fill(screen->fatherV());
        }
        screen->backClick();
        settle(1);
        const bool alertShown = screen->alertView()->superview() != nullptr;
        EXPECT_EQ(alertShown, withParent);
        if (alertShown) {
            screen->onAlertPositive();
            settle(1);
        }
        EXPECT_EQ(navigation->viewControllers().size(), 1U);
        navigation->pushViewController(screen, false);
        settle();
    }
}

TEST_F(BabyPredictionVCTest, WithTheTokenTheGenerationRunsAndAFailureOffersRetry) {
    RewardADManager::shared().unlockIds.push_back(BabyPredictionVC::kUnlockToken);
    fill(screen->fatherV());
    fill(screen->motherV());
    screen->nextClick();

    services::ScriptedReply failure;
    failure.json = json{{"error_code", 1003}};
    failure.times = 1;
    standIn->script(kPath, failure);
    screen->clickPrediction();
    settle(1);
    EXPECT_EQ(generationRequests(), 1);
    EXPECT_EQ(screen->currentType, BabyPredictionAlertType::Baby_Prediction_Alert_Type_Failed);
    EXPECT_EQ(screen->alertView()->superview(), screen->view().get());
    EXPECT_EQ(navigation->viewControllers().back(), screen);

    services::ScriptedReply success;
    success.json = json{{"data", {{"result_url", "http://127.0.0.1:9/baby.png"}}}};
    success.times = 1;
    standIn->script(kPath, success);
    screen->onAlertPositive();
    // The bar crawls to 60 % (about 11 s), then runs on to the end once the answer is in.
    settle(14);
    EXPECT_EQ(generationRequests(), 2);
    auto result = std::dynamic_pointer_cast<BPResultVC>(navigation->viewControllers().back());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->babyReportModel);
    EXPECT_EQ(result->aiBabyRaceID, "146825");
}

TEST_F(BabyPredictionVCTest, BothPhotosShownIsCountedOnceOverAppearances) {
    fill(screen->fatherV());
    fill(screen->motherV());
    for (int i = 0; i < 3; ++i) {
        screen->viewWillAppear(false);
    }
    EXPECT_EQ(positions("f000_finish_photoshow").size(), 1U);
}

}  // namespace
