// The home's ways into face ageing (a list row, a banner page, the video-activity card's first row)
// and the face-ageing home's camera flow: the camera opens in face-ageing mode with the home as
// delegate, and a finished edit opens the edit screen with the photo, its face and the entry kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Home/VideoActivityHelp.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

// Drives the home screen, the face-ageing home and the activity card's cell by direct calls, then
// looks at what lies on top of the navigation stack. The fixture puts a real home at the root of a
// navigation controller in a headless window, so each push happens as in the app but on a clock
// the test moves. Every way in is checked for the screen it opens and the entry kind that screen
// carries. The camera case follows that kind on into the edit screen.
class HomeOldFacialEntryTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The home's ads would hold a tap for their interstitial; these cases are the entry's.
        ConfigAdHelper::shared().isSwitch = false;
        host = std::make_unique<shell::HeadlessHost>();
        home = ui::make<HomeViewController>();
        // The home is the root, so popping to the root brings each case back to the same start.
        navigation = ui::make<ui::NavigationController>(home);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        host->window().setRootViewController(nullptr);
        navigation.reset();
        home.reset();
        // The window has let go of the stack and the fixture of its screens; the host must still
        // exist here to run what they left scheduled.
        host->advance(1);
        host.reset();
        ScreenTest::TearDown();
    }
    // Gives null when another kind of screen is on top, so callers assert it before use. The stack
    // must not be empty, which holds while the home is its root.
    [[nodiscard]] std::shared_ptr<OldFacialHomeVC> top() const {
        return std::dynamic_pointer_cast<OldFacialHomeVC>(navigation->viewControllers().back());
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(HomeOldFacialEntryTest, ARowAndABannerPageOpenTheFaceAgeingHomeWithTheirEntryKind) {
    HomeItemModel item;
    item.type = HomeItemType::OldFacial;
    home->dataSource = {item};
    // The same item goes into both lists, so the entry kinds can differ only by the way in.
    home->bannerDataSource = {item};
    // The openings are stored as functions and run later, in the loop, after the stack has been
    // taken back to the home.
    const std::pair<std::function<void()>, FacialEnterType> cases[] = {
        {[&] {
             home->didSelectRowAt(*home->tableView(), ui::IndexPath{0, 0});
         },
         FacialEnterType::HomeList},
        {[&] { home->openBannerItem(0); }, FacialEnterType::Banner},
    };
    for (const auto& [open, kind] : cases) {
        // Without this the screen from the previous round would still be on top and satisfy the
        // check.
        navigation->popToRootViewController(false);
        host->advance(1);
        open();
        host->advance(1);
        const auto screen = top();
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->facialEnterType, kind);
    }
}

TEST_F(HomeOldFacialEntryTest, TheStartButtonOpensTheCameraAndAFinishedEditTheEditScreen) {
    HomeItemModel item;
    item.type = HomeItemType::OldFacial;
    home->dataSource = {item};
    // Entering by the list row sets HomeList, the kind the edit screen is expected to carry at the
    // end.
    home->didSelectRowAt(*home->tableView(), ui::IndexPath{0, 0});
    host->advance(1);
    const auto screen = top();
    ASSERT_TRUE(screen && screen->startButton());

    screen->startClick();
    host->advance(1);
    const auto camera = std::dynamic_pointer_cast<TakePhotoVC>(navigation->viewControllers().back());
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->isOldFacialMode);
    EXPECT_FALSE(camera->isAIBabyMode);
    // The camera holds its delegate weakly, so it is locked before the comparison.
    EXPECT_EQ(camera->delegate.lock(), screen);
    // Counted with the camera on top: one more afterwards means the edit screen was pushed above
    // the camera and did not replace it.
    const std::size_t depth = navigation->viewControllers().size();

    // Four by four pixels are enough, since only the size is compared later.
    const gfx::Image photo = *gfx::PixelBuffer::create(4, 4, gfx::PixelFormat::rgba32)->toImage();
    auto face = std::make_shared<FaceInfoModel>(nlohmann::json::object());
    screen->didFinishEditing(photo, face);
    host->advance(1);
    ASSERT_EQ(navigation->viewControllers().size(), depth + 1);
    const auto edit = std::dynamic_pointer_cast<OldFacialEditVC>(navigation->viewControllers().back());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->facialEnterType, FacialEnterType::HomeList);
    // Compares pointers: the edit screen must hold this very face object, not an equal one.
    EXPECT_EQ(edit->srcImageModel, face);
    ASSERT_TRUE(edit->sourceImage);
    EXPECT_EQ(edit->sourceImage->size(), photo.size());
    EXPECT_TRUE(screen->editedImage());
}

TEST_F(HomeOldFacialEntryTest, BackPopsOneScreenWhateverBackToHomeSays) {
    for (const bool backToHome : {false, true}) {
        navigation->popToRootViewController(false);
        // A screen between the home and the tested one is what tells the two outcomes apart;
        // without it, going back one screen and going back to the home would end in the same
        // place.
        auto middle = ui::make<ui::ViewController>();
        navigation->pushViewController(middle, false);
        auto screen = ui::make<OldFacialHomeVC>();
        screen->backToHome = backToHome;
        navigation->pushViewController(screen, false);
        host->advance(1);
        screen->backClick();
        host->advance(1);
        EXPECT_EQ(navigation->viewControllers().back(), middle) << backToHome;
    }
}

TEST_F(HomeOldFacialEntryTest, TheActivityCardsFirstRowUnlocksOnceAndOpensTheFaceAgeingHome) {
    // The unlock list is shared by the whole process, so it must start empty for the count of one
    // to mean this cell's grant.
    RewardADManager::shared().unlockIds.clear();
    auto cell = ui::make<VideoActivityCell>(VideoActivityHelp::kCellIdentifier);
    // The cell sits in no table, so its row is set by hand. The next call enters directly at the
    // end of the reward animation, with no video played.
    cell->indexPath = ui::IndexPath{0, 0};
    cell->AdSuccessAnimationFinish();
    host->advance(1);
    const auto screen = top();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->facialEnterType, FacialEnterType::Tab);
    const auto& ids = RewardADManager::shared().unlockIds;
    // Counting, where a search would only prove presence, also catches an id that was added twice.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), OldFacialEditVC::kUnlockOnceId), 1);
}

}  // namespace
