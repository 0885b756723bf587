// The face camera screen in the headless host: tips before the permission on the first opening,
// the help icon's tips asking nothing, the shutter's and the switch's tap intervals, the title and
// mask by mode, the bar by screen height, the refusal alert once, and the photo edit screen it
// opens for a taken or a picked photo. The tips overlay's row height and its double close too.

#include "Classes/Facial/Camera/TakePhotoVC.h"

#include <gtest/gtest.h>

#include "Classes/Facial/Camera/CameraTipsViews.h"
#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/Classes/Facial/Camera/CameraTestSupport.h"

namespace {

class TakePhotoVCTest : public cameratest::CameraTest {
protected:
    void TearDown() override {
        // The screen is closed before the base fixture goes, since its camera session may still be
        // running.
        closeCameraScreen(camera, nav);
        CameraTest::TearDown();
    }
    // Makes a new screen as the root of its own stack. The mode and the parent are set before the
    // navigation controller is built, so they are in place when the view loads. The two mode flags
    // are opposites.
    void open(bool oldFacial = true, ParentType parent = ParentType::father) {
        camera = ui::make<TakePhotoVC>();
        camera->isOldFacialMode = oldFacial;
        camera->isAIBabyMode = !oldFacial;
        camera->parentType = parent;
        nav = ui::make<ui::NavigationController>(camera);
        nav->setNavigationBarHidden(true);  // as the app's stack is, from the splash on
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        settle();
    }
    // The tips view may not exist yet or may have been taken off the screen; both count as not
    // shown.
    [[nodiscard]] bool tipsShown() const {
        return camera->tipsView() && camera->tipsView()->superview() == camera->view().get();
    }
    // Null when nothing is presented, and also when what is presented is no alert.
    [[nodiscard]] std::shared_ptr<ui::AlertController> alert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(nav->presentedViewController());
    }
    [[nodiscard]] int cameraPrompts() const {
        return sys::Permissions::shared().promptCount(sys::PermissionKind::camera);
    }

    std::shared_ptr<TakePhotoVC> camera;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(TakePhotoVCTest, FirstOpeningShowsTipsAndAsksOnlyWhenTheyClose) {
    open();
    EXPECT_TRUE(tipsShown());
    // A whole second passes with the tips up and still no prompt, which shows that closing them is
    // the trigger and not some delay.
    settle(1);
    EXPECT_FALSE(sys::Permissions::shared().isPromptShowing());
    camera->tipsView()->clickClose();
    settle();
    EXPECT_FALSE(tipsShown());
    ASSERT_TRUE(sys::Permissions::shared().isPromptShowing());
    sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized);
    settle(0.2);
    ASSERT_TRUE(camera->takePhoto->previewLayer) << "a grant starts the camera";
    // The last sublayer is drawn on top, so the preview must be last or other layers would cover
    // the picture.
    EXPECT_EQ(camera->cameraReview()->layer().sublayers().back(), camera->takePhoto->previewLayer);
    EXPECT_GT(camera->takePhoto->previewLayer->framesShown(), 0);

    // Help later: the tips again, and closing them asks nothing.
    const int prompts = cameraPrompts();
    camera->cameraNavDidTapHelp();
    EXPECT_TRUE(tipsShown());
    settle(1);
    camera->tipsView()->clickClose();
    settle(1);
    EXPECT_FALSE(tipsShown());
    EXPECT_EQ(cameraPrompts(), prompts);
    EXPECT_FALSE(alert());
}

TEST_F(TakePhotoVCTest, ShutterAndSwitchIgnoreQuickRepeats) {
    // With this flag set the tips do not open, so nothing holds back the start of the camera.
    foundation::UserDefaults::standard().set(TakePhotoVC::kShowCameraTipsKey, true);
    authorise();
    open();
    settle(1);
    // A shot opens the edit screen; going back rebuilds the session for the next one.
    const auto shoot = [&] {
        camera->clickShot();
        settle(0.1);
        const bool opened =
            std::dynamic_pointer_cast<PhotoEditViewController>(nav->topViewController()) != nullptr;
        if (opened) {
            nav->popToViewController(*camera, false);
            settle(0.1);
        }
        return opened;
    };
    // Moves the clock to a fixed moment instead of by a fixed amount. A shot itself takes up to
    // 0.2 s of test time, which would otherwise add to the waits.
    const auto at = [&](double when) { time.advance(when - time.clock().now()); };
    const double start = time.clock().now();
    EXPECT_TRUE(shoot());
    at(start + 1.5);
    EXPECT_FALSE(shoot()) << "1.5 s after the accepted one";
    // 2.1 s after the accepted shot but only 0.6 s after the ignored one. It is accepted, so an
    // ignored tap does not start the interval again.
    at(start + 2.1);
    // Pressed directly and not through shoot, which would pop the edit screen before its flags
    // could be read.
    camera->clickShot();
    settle(0.1);
    auto edit = std::dynamic_pointer_cast<PhotoEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isFromeCamera);
    EXPECT_TRUE(edit->isOldFacialMode);
    nav->popToViewController(*camera, false);
    settle();

    const auto first = camera->takePhoto->input->device().position;
    camera->clickChangCamera();
    settle(0.3);
    // The second tap comes 0.3 s after the first and is dropped. Had both counted, the camera
    // would be back at its first position and the comparison below would fail.
    camera->clickChangCamera();
    settle(1);
    EXPECT_NE(camera->takePhoto->input->device().position, first) << "one switch, not two";

    camera->albumHelperDidPickImage(*gfx::Image::filled(gfx::colors::red, {30, 40}));
    settle(1);
    edit = std::dynamic_pointer_cast<PhotoEditViewController>(nav->topViewController());
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->isFromeCamera);
}

TEST_F(TakePhotoVCTest, TitleAndMaskByMode) {
    struct Case {
        bool oldFacial;
        ParentType parent;
        const char* title;
        const char* mask;
    };
    // The first row passes mother in the old facial mode and still expects the neutral title and
    // mask: the parent counts only in baby mode.
    const Case cases[] = {
        {true, ParentType::mother, "OldFaical_HomeVC_Title", "camera_mask_people"},
        {false, ParentType::mother, "Baby_Prediction_Mother", "camera_mask_female"},
        {false, ParentType::father, "Baby_Prediction_Father", "camera_mask_male"},
    };
    foundation::UserDefaults::standard().set(TakePhotoVC::kShowCameraTipsKey, true);
    authorise();
    for (const auto& c : cases) {
        open(c.oldFacial, c.parent);
        EXPECT_EQ(camera->getNavVTitle(), c.title);
        EXPECT_EQ(camera->navV()->titleL()->text(), localizedString(c.title));
        EXPECT_EQ(camera->getMaskImage(), c.mask);
        EXPECT_TRUE(camera->maskV()->image()) << c.mask;
        // Each round replaces the screen, and the teardown closes only the last one, so the
        // session is stopped here.
        camera->takePhoto->captureSession->stopRunning();
    }
}

TEST_F(TakePhotoVCTest, BarHeightByScreenHeight) {
    struct Case {
        double height;
        double bar;
    };
    // 812 is the first height with the tall bar; one point less gives the short one. The camera
    // area is 500 in both.
    for (const auto& c : {Case{812, 89}, Case{811, 65}}) {
        setScreen(375, c.height, 3);
        // The host is built anew after the screen size has changed, so that its window is made for
        // the new size.
        host = std::make_unique<shell::HeadlessHost>();
        open();
        EXPECT_EQ(camera->navH().constant(), c.bar) << c.height;
        EXPECT_EQ(camera->cameraVH().constant(), 500) << c.height;
    }
}

TEST_F(TakePhotoVCTest, RefusalAlertOncePerInstall) {
    foundation::UserDefaults::standard().set(TakePhotoVC::kShowCameraTipsKey, true);
    authorise(sys::AuthorizationStatus::denied);
    // Marks the first request as already made, so opening the screen does not lead to the system
    // prompt.
    foundation::UserDefaults::standard().set(TakePhotoHelper::kFirstTimeOpenCameraKey, true);
    open();
    // The same refusal is reported twice. The first brings the alert, the second must stay silent.
    for (int attempt = 0; attempt < 2; ++attempt) {
        camera->onCameraAuthorization(false);
        settle(0.5);
        EXPECT_EQ(alert() != nullptr, attempt == 0) << attempt;
        if (alert()) {
            alert()->chooseAction(alert()->actions().front());
            settle(0.5);
            // Choosing an action may leave the alert presented. It has to be gone before the
            // second round, or it would be taken for a new one.
            if (nav->presentedViewController()) {
                nav->dismissViewController(false);
                settle();
            }
        }
    }
    // isShowAlertWhenRefuse holds the name of a stored setting, not a flag. The value under that
    // name is what keeps the alert from coming back.
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(camera->isShowAlertWhenRefuse));
}

// The fixture is its own delegate and counts the close calls that get through.
class CameraTipsViewsTest : public cameratest::CameraTest, public CameraTipsViewDelegate {
protected:
    void cameraTipsDidClose() override { ++closes; }
    int closes = 0;
};

TEST_F(CameraTipsViewsTest, RowHeightAndOneCloseForQuickTaps) {
    struct Case {
        double width;
        double row;
        double title;
    };
    // The title's font scales with the width against 414: 12 × 375 / 414 is about 10.87, while 414
    // gives the full 12. The row height goes from 127 down to the whole number 114.
    for (const auto& c : {Case{375, 114, 12 * 375.0 / 414}, Case{414, 127, 12}}) {
        setScreen(c.width, 812, 3);
        auto tips = CameraTipsViews::loadFromNib();
        ASSERT_TRUE(tips);
        tips->setFrame({0, 0, c.width, 812});
        // The layout pass has to run at the new width before the row height and the font are read.
        tips->layoutIfNeeded();
        EXPECT_EQ(tips->itemH().constant(), c.row) << c.width;
        EXPECT_NEAR(tips->items()->title(0)->font().size(), c.title, 1e-9) << c.width;
    }
    auto tips = CameraTipsViews::loadFromNib();
    // The test framework owns the fixture, so the pointer gets a deleter that does nothing; the
    // usual one would delete the fixture a second time.
    const std::shared_ptr<CameraTipsViewDelegate> self(this, [](CameraTipsViewDelegate*) {});
    tips->delegate = self;
    tips->clickClose();
    // The taps fall at 0, 0.3 and 0.6 s. The second is dropped and the third accepted, although it
    // comes just 0.3 s after the second: the interval runs from the last accepted tap.
    settle(0.3);
    tips->clickClose();
    EXPECT_EQ(closes, 1);
    settle(0.3);
    tips->clickClose();
    EXPECT_EQ(closes, 2);
}

}  // namespace

namespace {

// Opened with no stored flag, so the tips are up, and no permission has been given, so no live
// picture can make the frame vary. Time is settled further before the frame is compared with the
// stored image.
TEST_F(TakePhotoVCTest, LooksAsItShouldWithTheTips) {
    open();
    settle();
    settle();
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "camera-screen-tips"));
}

}  // namespace
