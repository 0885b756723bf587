// One result screen opened for two parents uploaded to the local stand-ins, as the prediction screen
// opens it without an unlock: locked, then unlocked by a fully watched rewarded ad of the ad stand-in,
// then showing the picture the services' stand-in made from the two faces (the golden image of a
// shown result); back empties the tokens and the cache. Then the same result saved into the photo
// library after the permission prompt, shared through the share sheet, and handed to face ageing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/Helper/BPResultHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"
#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"
#include "Classes/Facial/Common/FacialCheckHelper.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/Classes/Facial/BabyPrediction/BabyTestSupport.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/core/ObjectStoreTestSupport.h"
#include "tests/support/facial/FaceCheckTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

using nlohmann::json;

namespace {

class Templates : public AIBabyDataSourceListener {
public:
    void aiBabyModulesDidLoad(const std::vector<AIBabyDataSourceGroup>& delivered, bool fromCache) override {
        if (!fromCache) {
            groups = delivered;
            done = true;
        }
    }
    void babySimilarModulesDidLoad(const AIBabyDataSourceList&, bool) override {}
    void modulesDidFail(const std::string&, int, bool fromCache) override { done = done || !fromCache; }

    std::vector<AIBabyDataSourceGroup> groups;
    bool done = false;
};

class BabyResultEndToEndTest : public facialtest::FaceCheckTest<analyticstest::AnalyticsTest> {
protected:
    BabyResultEndToEndTest() { startFaceServices(); }

    // Both parents checked, the templates loaded, the result screen pushed locked and unlocked by the
    // stand-in's rewarded ad watched to its end: the made picture shows.
    void openUnlockedResult() {
        const auto father = checkedParent("grace_hopper.jpg", ParentType::father);
        const auto mother = checkedParent("astronaut.png", ParentType::mother);
        ASSERT_TRUE(father && mother);
        auto helper = AIBabyDataSourceHelper::make();
        auto templates = std::make_shared<Templates>();
        helper->delegate = templates;
        helper->loadModules();
        waitFor([&] { return templates->done; });
        const auto group = std::find_if(templates->groups.begin(), templates->groups.end(),
                                        [](const AIBabyDataSourceGroup& g) { return g.contains("146825"); });
        ASSERT_NE(group, templates->groups.end());
        list = group->at("146825");

        // The screen's texts and artwork from the built bundle beside the test bundle's settings.
        useBuiltResources();
        BPResultHelper::shared().drawIndexes([](std::uint32_t bound) { return bound / 2; });
        testsupport::setCountry("US");
        testsupport::setSystem("17.0");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        screen = ui::make<BPResultVC>();
        screen->fatherModel = father;
        screen->motherModel = mother;
        screen->fatherImage = gfx::Image::fromFile(testsupport::testPhotoPath("grace_hopper.jpg"));
        screen->motherImage = gfx::Image::fromFile(testsupport::testPhotoPath("astronaut.png"));
        screen->aiBabyDataSource = list;
        screen->extraParam = list.front()->extraParam;
        screen->aiBabyRaceID = "146825";
        navigation->pushViewController(screen, false);
        settle(2);
        card = screen->infoCard();
        ASSERT_EQ(card->states, BPResultViewStates::normal);
        ASSERT_EQ(screen->unlockBtn->superview(), screen->view().get());

        // The entry's watch button opens the stand-in's rewarded ad; watched to its end and closed.
        screen->unlockBtn->clickWatchAd();
        settle(1);
        auto shown = sdk::presentedFullScreenAd();
        ASSERT_TRUE(shown);
        settle(5);
        ASSERT_TRUE(host->tap(*shown->closeButton()));
        for (int i = 0; i < 100 && card->states != BPResultViewStates::vip; ++i) {
            settle(0.5);
        }
        ASSERT_EQ(card->states, BPResultViewStates::vip);
    }

    void settle(double seconds) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<BPResultVC> screen;
    std::shared_ptr<BPResultView> card;
    std::vector<std::shared_ptr<AIBabyDataSourceModel>> list;
};

TEST_F(BabyResultEndToEndTest, LockedResultUnlockedByAWatchedAdShowsTheMadePicture) {
    ASSERT_NO_FATAL_FAILURE(openUnlockedResult());
    ASSERT_TRUE(card->babyIcon()->image());
    EXPECT_EQ(card->babyIcon()->image()->size().width, 512);
    EXPECT_TRUE(BPResultCacheHelper::shared().cachedResult(list.front()->moduleId));
    EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
    EXPECT_EQ(screen->unlockBtn->superview(), nullptr);
    EXPECT_EQ(screen->extensionHeight.constant(), BPResultVC::kExtensionHeight);
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "baby_result_shown"));

    screen->backBtnClick();
    EXPECT_TRUE(RewardADManager::shared().unlockIds.empty());
    EXPECT_TRUE(BPResultCacheHelper::shared().caches.empty());
    settle(10);
    host->window().setRootViewController(nullptr);
    screen.reset();
    navigation.reset();
    settle(1);
    host.reset();
}

TEST_F(BabyResultEndToEndTest, TheShownResultIsSavedSharedAndHandedToFaceAgeing) {
    ASSERT_NO_FATAL_FAILURE(openUnlockedResult());
    settle(1);
    const auto moduleId = list.front()->moduleId;
    const auto madeAt = BPResultCacheHelper::shared().imageUrlCaches.at(moduleId);

    // The first save asks for the photos; allowed, the card goes into the library.
    ASSERT_TRUE(host->tap(*screen->bottomV()->saveButton()));
    settle(0.1);
    ASSERT_TRUE(sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized));
    settle(0.5);
    EXPECT_EQ(photos::Asset::fetchAssetsWithOptions().count(), 1u);

    sys::ActivityViewController::setScriptedOutcome({std::string(sys::ActivityType::mail), true}, 0.3);
    ASSERT_TRUE(host->tap(*screen->bottomV()->shareButton()));
    settle(1);
    sys::ActivityViewController::clearScriptedOutcome();
    ASSERT_EQ(sys::ActivityViewController::history().size(), 1u);
    EXPECT_EQ(sys::ActivityViewController::history().front().chosen, std::string(sys::ActivityType::mail));
    settle(3);

    screen->extensionView()->timeMachineBlock();
    ASSERT_TRUE(host->tap(*screen->timeMachineAlert->positiveB()));
    settle(1);
    const auto& stack = navigation->viewControllers();
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_TRUE(std::dynamic_pointer_cast<OldFacialHomeVC>(stack[2]));
    auto edit = std::dynamic_pointer_cast<OldFacialEditVC>(stack[3]);
    ASSERT_TRUE(edit);
    ASSERT_TRUE(edit->sourceImage);
    EXPECT_EQ(edit->sourceImage->size().width, 512);
    // The stand-in's address of the made picture: ageing needs no new upload.
    EXPECT_EQ(edit->srcImageUrl, madeAt);
    EXPECT_EQ(madeAt.rfind("http", 0), 0u);
    EXPECT_TRUE(BPResultCacheHelper::shared().caches.empty());

    // On the edit screen the baby is aged by the stand-in once a rewarded video unlocks it.
    settle(1);
    ASSERT_EQ(edit->unlockBtn->superview(), edit->view().get());
    edit->unlockBtn->clickWatchAd();
    for (int i = 0; i < 20 && !sdk::presentedFullScreenAd(); ++i) {
        settle(0.5);
    }
    auto shown = sdk::presentedFullScreenAd();
    ASSERT_TRUE(shown);
    settle(6);
    ASSERT_TRUE(host->tap(*shown->closeButton()));
    for (int i = 0; i < 100 && !(edit->resultImage && !edit->isDowloading); ++i) {
        settle(0.5);
    }
    ASSERT_TRUE(edit->resultImage) << "the aged baby";
    EXPECT_NE(edit->resultImage->toRGBA(), edit->sourceImage->toRGBA());
    settle(10);
    host->window().setRootViewController(nullptr);
    screen.reset();
    navigation.reset();
    settle(1);
    host.reset();
}

}  // namespace
