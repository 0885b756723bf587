// The whole road of a face photo against the local stand-ins: the camera screen in face-ageing mode
// shows its tips, then the camera prompt, then the front source live; the shutter opens the photo
// edit screen, and confirming runs the scan while the real face check answers. A face reaches the
// screen that opened the camera; a photo without one gets the no-face alert.

#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "platform/foundation/Bundle.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tools/objectstore/OSSStandIn.h"

using nlohmann::json;

namespace {

// Stands where the face-ageing home will: it opens the camera and takes the result.
class FeatureScreen : public ui::ViewController, public TakePhotoViewControllerDelegate {
public:
    // Keeps what the camera flow hands back. A face that is still null afterwards tells the test
    // that no result with a face arrived.
    void didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) override {
        photo = image;
        this->face = face;
    }
    std::optional<gfx::Image> photo;
    std::shared_ptr<FaceInfoModel> face;
};

// Builds the app around one photo in start(), and road() then walks from the tips to the result.
// Clean-up sits in the destructor, which runs before the base fixture's own members, such as the
// home folder, are destroyed.
class FaceCameraRoadTest : public testsupport::SignedServicesTest {
protected:
    // The session stops first, and the host then gets a second to finish pending work while the
    // screens still exist. The null checks matter because a test can end before start() has made
    // everything.
    ~FaceCameraRoadTest() override {
        if (camera && camera->takePhoto && camera->takePhoto->captureSession) {
            camera->takePhoto->captureSession->stopRunning();
        }
        settle(1);
        nav.reset();
        camera.reset();
        feature.reset();
        host.reset();
    }
    void start(const char* photo) {
        // The object store comes up first because its base URL goes into the settings below.
        oss = std::make_unique<objectstore::OSSStandIn>(objectstore::OSSStandInConfig::fromMainBundle());
        // Taken before the test bundle is set up: the links made later must lead from that bundle
        // to the app's own texts and images, not back to itself.
        const auto app = foundation::Bundle::main()->bundlePath();
        const auto front = home.path() / "front";
        std::filesystem::create_directories(front);
        std::filesystem::copy_file(testsupport::testPhotoPath(photo), front / photo);
        startStandIn([&](json&, json& settings) {
            const std::string base = oss->baseURL();
            settings["objectStore"]["oss"]["endpoint"] = base;
            // The address is the store's base, the bucket name and a closing slash, so a bucket
            // named "b" gives base/b/. Reading the bucket as a string throws if the setting is
            // absent.
            settings["faceCDN"]["domestic"] =
                base + "/" + settings["objectStore"]["oss"]["china"]["bucket"].get<std::string>() + "/";
            settings["faceCDN"]["overseas"] =
                base + "/" + settings["objectStore"]["oss"]["other"]["bucket"].get<std::string>() + "/";
            // Replaces the whole camera entry, so the front folder is the sole source configured.
            settings["camera"] = {{"front", front.string()}};
        });
        // Has to follow startStandIn, so that the face stores are read from the settings just
        // rewritten.
        standIn->setFaceStores(services::FaceStores::fromMainBundle());
        for (const char* entry : {"en.lproj", "images"}) {
            std::filesystem::create_directory_symlink(app / entry, bundle->path() / entry);
        }
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
        feature = ui::make<FeatureScreen>();
        nav = ui::make<ui::NavigationController>(feature);
        nav->setNavigationBarHidden(true);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        settle();
        camera = ui::make<TakePhotoVC>();
        // Mode and delegate are set before the push, so they are in place when the screen comes
        // up.
        camera->isOldFacialMode = true;
        camera->delegate = feature;
        nav->pushViewController(camera, true);
        settle(1);
    }
    void road(const char* photo, bool face);
    void settle(double seconds = 0.1) {
        if (!host) {
            return;
        }
        // Time moves first, then the work it released runs, and the last pump lets the host take
        // up the outcome.
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }

    // Declared before the host and the screens, so it is destroyed after them and still answers
    // while they shut down.
    std::unique_ptr<objectstore::OSSStandIn> oss;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<FeatureScreen> feature;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<TakePhotoVC> camera;
};

// One launch per case: the camera's source is the one photo.
void FaceCameraRoadTest::road(const char* photo, bool face) {
    start(photo);
    ASSERT_TRUE(camera->tipsView()->superview());
    // The permission prompt must wait until the tips are closed; asking earlier would put it over
    // them.
    EXPECT_FALSE(sys::Permissions::shared().isPromptShowing());
    camera->tipsView()->clickClose();
    settle();
    ASSERT_TRUE(sys::Permissions::shared().isPromptShowing());
    sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized);
    settle(0.5);
    ASSERT_TRUE(camera->takePhoto->previewLayer);
    EXPECT_GT(camera->takePhoto->previewLayer->framesShown(), 0) << "the front source is live";

    camera->clickShot();
    settle(1);
    // The cast gives null if the shot did not open the edit screen, and the check below then ends
    // the case before edit is used.
    auto edit = std::dynamic_pointer_cast<PhotoEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    edit->onConfirmButtonClick();
    // The flag must already be set when the tap returns. Otherwise the wait below could pass
    // before the scan had begun.
    ASSERT_TRUE(edit->isScanningPhoto);
    // The answer comes from the face check and not from the host's clock, so the test waits on the
    // flag instead of advancing a fixed time.
    waitFor([&] { return !edit->isScanningPhoto; });
    settle(1);
    if (face) {
        ASSERT_TRUE(feature->face);
        ASSERT_TRUE(feature->photo);
        EXPECT_EQ(feature->photo->size(), gfx::Size(373, 496));
        // Success takes both the edit and the camera screen off the stack.
        EXPECT_EQ(nav->topViewController(), feature);
    } else {
        // Without a face the delegate gets none, and the alert appears inside the edit screen's
        // own view.
        EXPECT_FALSE(feature->face);
        EXPECT_EQ(edit->currentAlertType, FACE_ALERT_TYPE::FACE_ALERT_TYPE_CANNOT_DETECT);
        EXPECT_EQ(edit->exitConfirmView()->superview(), edit->view().get());
    }
}

TEST_F(FaceCameraRoadTest, AFaceReachesTheFeature) {
    road("astronaut.png", true);
}

TEST_F(FaceCameraRoadTest, NoFaceGetsTheNoFaceAlert) {
    road("coffee.png", false);
}

}  // namespace
