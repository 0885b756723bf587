// The home's ways into baby prediction: the feature list's row and the banner's page, each with its
// entry kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/TestEnvironment.h"

namespace {

class HomeBabyPredictionEntryTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The home's ads would hold a row's tap for their interstitial; these cases are the entry's.
        ConfigAdHelper::shared().isSwitch = false;
        host = std::make_unique<shell::HeadlessHost>();
    }
    void TearDown() override {
        // Without a services stand-in the screen's module load fails into a two-second toast.
        host->advance(3);
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        ScreenTest::TearDown();
    }

    std::unique_ptr<shell::HeadlessHost> host;
};

TEST_F(HomeBabyPredictionEntryTest, TheRowAndTheBannerPageOpenTheScreen) {
    const struct {
        bool banner;
        FacialEnterType enter;
    } cases[] = {{false, FacialEnterType::HomeList}, {true, FacialEnterType::Banner}};
    for (const auto& c : cases) {
        auto home = ui::make<HomeViewController>();
        auto navigation = ui::make<ui::NavigationController>(home);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        HomeItemModel item;
        item.type = HomeItemType::Baby;
        if (c.banner) {
            home->bannerDataSource = {item};
            home->bannerDidClick(0);
        } else {
            home->dataSource = {item};
            home->didSelectRowAt(*home->tableView(), ui::IndexPath{0, 0});
        }
        host->advance(1);
        auto screen = std::dynamic_pointer_cast<BabyPredictionVC>(navigation->viewControllers().back());
        ASSERT_TRUE(screen) << c.banner;
        EXPECT_EQ(screen->facialEnterType, c.enter);
    }
}

// The video-activity card's baby row, after its rewarded video: the unlock token, then the screen
// on the top stack, entered from the card (Tab).
TEST_F(HomeBabyPredictionEntryTest, TheActivityCardsBabyRowOpensTheScreenWithTheToken) {
    auto home = ui::make<HomeViewController>();
    auto navigation = ui::make<ui::NavigationController>(home);
    host->window().setRootViewController(navigation);
    host->window().makeKeyAndVisible();
    host->pump();
    auto row = ui::make<VideoActivityCell>(VideoActivityHelp::kCellIdentifier);
    row->indexPath = ui::IndexPath{0, 1};
    row->AdSuccessAnimationFinish();
    host->advance(1);
    auto screen = std::dynamic_pointer_cast<BabyPredictionVC>(navigation->viewControllers().back());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->facialEnterType, FacialEnterType::Tab);
    const auto& ids = RewardADManager::shared().unlockIds;
    EXPECT_EQ(std::count(ids.begin(), ids.end(), BabyPredictionVC::kUnlockToken), 1);
    EXPECT_EQ(screen->predictB()->type(), ProgressType::Progress_Request);
}

}  // namespace
