// The home's ways into baby similarity against the local stand-ins: the feature list's row and the
// banner's page open the entry screen with the home's templates; and the road from the home's row
// through both parents' camera flows to the result screen that generate opens.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Classes/BannerAds/ConfigAdHelper.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarResultVC.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/Home/HomeViewController.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tools/objectstore/OSSStandIn.h"

using nlohmann::json;

namespace {

class HomeBabySimilarEntryTest : public analyticstest::AnalyticsTest {
protected:
    ~HomeBabySimilarEntryTest() override {
        if (!host) {
            return;
        }
        host->advance(5);
        homeScreen.reset();
        navigation.reset();
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        testsupport::runUntilIdle();
    }
    // The home at the root of the stack, with the object store and a camera that sees `photo`.
    void start(const char* photo = "astronaut.png") {
        oss = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
        const auto app = foundation::Bundle::main()->bundlePath();
        const auto cameraFolder = home.path() / "camera";
        std::filesystem::create_directories(cameraFolder);
        std::filesystem::copy_file(testsupport::testPhotoPath(photo), cameraFolder / photo);
        startStandIn([&](json&, json& settings) {
            const std::string base = oss->baseURL();
            settings["objectStore"]["oss"]["endpoint"] = base;
            settings["faceCDN"]["domestic"] =
                base + "/" + settings["objectStore"]["oss"]["china"]["bucket"].get<std::string>() + "/";
            settings["faceCDN"]["overseas"] =
                base + "/" + settings["objectStore"]["oss"]["other"]["bucket"].get<std::string>() + "/";
            settings["camera"] = {{"front", cameraFolder.string()}, {"back", cameraFolder.string()}};
        });
        standIn->setFaceStores(services::FaceStores::fromMainBundle());
        for (const char* entry : {"en.lproj", "images", "animations"}) {
            std::filesystem::create_directory_symlink(app / entry, bundle->path() / entry);
        }
        ui::Application::shared().launch(nullptr);
        // The home's ads would hold a row's tap for their interstitial; these cases are the entry's.
        ConfigAdHelper::shared().isSwitch = false;
        host = std::make_unique<shell::HeadlessHost>();
        homeScreen = ui::make<HomeViewController>();
        navigation = ui::make<ui::NavigationController>(homeScreen);
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        settle();
        waitFor([&] { return homeScreen->babySimilarModules->babySimilarDataSource.size() == 8; });
    }
    void settle(double seconds = 0.1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    std::shared_ptr<BabySimilarVC> openRow() {
        HomeItemModel item;
        item.type = HomeItemType::BabySimilar;
        homeScreen->dataSource = {item};
        homeScreen->didSelectRowAt(*homeScreen->tableView(), ui::IndexPath{0, 0});
        settle(1);
        return std::dynamic_pointer_cast<BabySimilarVC>(navigation->topViewController());
    }
    // One parent through the camera: the tile opens it, the shutter opens the photo edit screen, and
    // confirming runs the real face check, which returns to the entry screen by its class name.
    void takePhoto(const std::shared_ptr<BabySimilarVC>& entry, const std::shared_ptr<BPSelectView>& tile) {
        tile->clickAddPic();
        settle(1);
        auto camera = std::dynamic_pointer_cast<TakePhotoVC>(navigation->topViewController());
        ASSERT_TRUE(camera);
        ASSERT_TRUE(camera->isAIBabyMode);
        camera->clickShot();
        settle(1);
        auto edit = std::dynamic_pointer_cast<PhotoEditViewController>(navigation->topViewController());
        ASSERT_TRUE(edit);
        edit->onConfirmButtonClick();
        ASSERT_TRUE(edit->isScanningPhoto);
        waitFor([&] { return !edit->isScanningPhoto; });
        settle(1);
        EXPECT_EQ(navigation->topViewController(), entry);
        if (camera->takePhoto && camera->takePhoto->captureSession) {
            camera->takePhoto->captureSession->stopRunning();
        }
        settle(3);
    }

    std::unique_ptr<objectstore::OSSStandIn> oss;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeViewController> homeScreen;
    std::shared_ptr<ui::NavigationController> navigation;
};

TEST_F(HomeBabySimilarEntryTest, TheRowAndTheBannerPageOpenTheScreenWithTheHomesTemplates) {
    start();
    const auto& templates = homeScreen->babySimilarModules->babySimilarDataSource;
    struct Case {
        bool banner;
        FacialEnterType enter;
    };
    for (const Case c : {Case{false, FacialEnterType::HomeList}, Case{true, FacialEnterType::Banner}}) {
        std::shared_ptr<BabySimilarVC> screen;
        if (c.banner) {
            HomeItemModel item;
            item.type = HomeItemType::BabySimilar;
            homeScreen->bannerDataSource = {item};
            homeScreen->bannerDidClick(0);
            settle(1);
            screen = std::dynamic_pointer_cast<BabySimilarVC>(navigation->topViewController());
        } else {
            screen = openRow();
        }
        ASSERT_TRUE(screen) << c.banner;
        EXPECT_EQ(screen->facialEnterType, c.enter);
        ASSERT_EQ(screen->dataSource.size(), templates.size());
        EXPECT_EQ(screen->dataSource.front(), templates.front()) << "the home's own list is handed on";
        (void)navigation->popToRootViewController(false);
        settle(3);
    }
    const auto entered = storedEvents("c000_face_ent");
    ASSERT_EQ(entered.size(), 2U);
    for (std::size_t i = 0; i < entered.size(); ++i) {
        const auto fields = analyticstest::fieldsOf(entered[i]);
        EXPECT_EQ(fields.enter, std::to_string(rawValue(FacialType::BabySimilar)));
        EXPECT_EQ(fields.associate,
                  std::to_string(rawValue(i == 0 ? FacialEnterType::HomeList : FacialEnterType::Banner)));
    }
    const auto banner = storedEvents("c000_home_tab");
    ASSERT_EQ(banner.size(), 1U);
    EXPECT_EQ(analyticstest::fieldsOf(banner.front()).enter, "5");
    EXPECT_EQ(analyticstest::fieldsOf(banner.front()).tab, "babysimilar");
}

TEST_F(HomeBabySimilarEntryTest, FromTheHomeThroughBothCameraFlowsToTheResultScreen) {
    start();
    foundation::UserDefaults::standard().set(TakePhotoVC::kShowCameraTipsKey, true);
    sys::Permissions::shared().setStatus(sys::PermissionKind::camera, sys::AuthorizationStatus::authorized);
    const auto entry = openRow();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->dataSource.size(), 8U);

    takePhoto(entry, entry->fatherV());
    EXPECT_TRUE(entry->fatherV()->parentIv()->image());
    EXPECT_FALSE(entry->nextBtn()->isUserInteractionEnabled()) << "one parent is not enough";
    takePhoto(entry, entry->motherV());
    ASSERT_TRUE(entry->motherV()->parentIv()->image());
    ASSERT_TRUE(entry->predictionHelper->fatherModel && entry->predictionHelper->motherModel);
    EXPECT_TRUE(entry->nextBtn()->isUserInteractionEnabled());
    EXPECT_EQ(storedEvents("f000_finish_photoshow").size(), 1U) << "sent when the entry reappears";

    entry->nextBtn()->unlockClick();
    settle(1);
    auto result = std::dynamic_pointer_cast<BabySimilarResultVC>(navigation->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->facialEnterType, FacialEnterType::HomeList);
    const auto& model = result->paramModel;
    EXPECT_EQ(model.race_id, "151679");
    EXPECT_EQ(BPDataHelper::templateCode(model.extraParam), "similar_white_girl");
    ASSERT_TRUE(model.fatherFaceModel && model.motherFaceModel);
    EXPECT_EQ(model.fatherFaceModel, entry->predictionHelper->fatherModel);
    EXPECT_FALSE(model.fatherFaceModel->imageURL().empty()) << "the photo was uploaded";
    EXPECT_FALSE(model.motherFaceModel->imageURL().empty());
    ASSERT_TRUE(model.fatherImg && model.momImg);
    EXPECT_EQ(model.fatherImg->size(), entry->fatherV()->parentIv()->image()->size());
}

}  // namespace
