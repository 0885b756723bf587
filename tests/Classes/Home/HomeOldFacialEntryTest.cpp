// The home's ways into face ageing (a list row, a banner page) and the face-ageing home's camera
// flow: the camera opens in face-ageing mode with the home as delegate, and a finished edit opens the
// edit screen.

#include <gtest/gtest.h>

#include <memory>

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Home/HomeViewController.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

class EditScreen : public ui::ViewController {};

class HomeOldFacialEntryTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The home's ads would hold a tap for their interstitial; these cases are the entry's.
        ConfigAdHelper::shared().isSwitch = false;
        host = std::make_unique<shell::HeadlessHost>();
        home = ui::make<HomeViewController>();
        navigation = ui::make<ui::NavigationController>(home);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        OldFacialHomeVC::editScreenFactory() = nullptr;
        host->window().setRootViewController(nullptr);
        navigation.reset();
        home.reset();
        host->advance(1);
        host.reset();
        ScreenTest::TearDown();
    }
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
    home->bannerDataSource = {item};
    const std::pair<std::function<void()>, FacialEnterType> cases[] = {
        {[&] {
             home->didSelectRowAt(*home->tableView(), ui::IndexPath{0, 0});
         },
         FacialEnterType::HomeList},
        {[&] { home->openBannerItem(0); }, FacialEnterType::Banner},
    };
    for (const auto& [open, kind] : cases) {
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
    EXPECT_EQ(camera->delegate.lock(), screen);
    const std::size_t depth = navigation->viewControllers().size();

    // Without an edit screen installed the flow stays where it is, the photo kept.
    const gfx::Image photo = *gfx::PixelBuffer::create(4, 4, gfx::PixelFormat::rgba32)->toImage();
    screen->didFinishEditing(photo, nullptr);
    host->advance(1);
    EXPECT_EQ(navigation->viewControllers().size(), depth);
    EXPECT_TRUE(screen->editedImage());

    auto edit = ui::make<EditScreen>();
    FacialEnterType given = FacialEnterType::Reset;
    OldFacialHomeVC::editScreenFactory() = [&](const gfx::Image&, const std::shared_ptr<FaceInfoModel>&,
                                               FacialEnterType kind) -> std::shared_ptr<ui::ViewController> {
        given = kind;
        return edit;
    };
    screen->didFinishEditing(photo, nullptr);
    host->advance(1);
    EXPECT_EQ(navigation->viewControllers().back(), edit);
    EXPECT_EQ(given, FacialEnterType::HomeList);
}

}  // namespace
