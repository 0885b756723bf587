// The palm camera in the headless host on the manual clock: the tip for each count, tip updates at
// most twice a second, the capture after 0.8 s of high counts (once, and again after coming back),
// a drop that cancels it, one vibration of each kind, frames fed only from 2 s after the start, the
// refusal alert once, and the bar by screen height.

#include "Classes/Facial/PalmRecognition/PATakePhotoVC.h"

#include <gtest/gtest.h>

#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAPhotoAnalyseVC.h"
#include "Classes/Facial/PalmRecognition/PalmRecognizeManager.h"
#include "Extensions/LabelExtension.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Haptics.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/Classes/Facial/Camera/CameraTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"
#include "tools/palmmodel/PalmModel.h"

namespace {

class PATakePhotoVCTest : public cameratest::CameraTest {
protected:
    void TearDown() override {
        closeCameraScreen(camera, nav);
        CameraTest::TearDown();
    }
    // The screen with the real analyzer on the built line model, so the camera's frames are kept as
    // the best frame. With `countsByHand` the analyzer's counts of those frames are not heard: the
    // test gives the counts itself.
    void open(bool countsByHand = true) {
        camera = ui::make<PATakePhotoVC>();
        auto tfl = std::make_unique<TFLHelper>();
        ASSERT_TRUE(tfl->setupWithModelData(palmmodel::buildPalmLineModel()));
        camera->analyzer = std::make_shared<PalmLineAnalyzer>(std::move(tfl));
        nav = ui::make<ui::NavigationController>(camera);
        nav->setNavigationBarHidden(true);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        settle();
        if (countsByHand) {
            camera->analyzer->setDelegate({});
        }
    }
    // One count from the analyzer, then `after` seconds.
    void count(int points, double after = 0.6) {
        camera->onFeedResult(points);
        settle(after);
    }
    [[nodiscard]] std::shared_ptr<PAPhotoAnalyseVC> analysis() const {
        return std::dynamic_pointer_cast<PAPhotoAnalyseVC>(nav->topViewController());
    }
    [[nodiscard]] static int vibrations() {
        int n = 0;
        for (const auto& event : sys::Haptics::events()) {
            n += event.kind == sys::HapticEvent::Kind::systemSound && event.style == 1519 ? 1 : 0;
        }
        return n;
    }
    [[nodiscard]] static std::string text(const char* key) {
        return foundation::Bundle::main()->localizedString(key);
    }
    // Lets the camera feed a few frames to the analyzer (from 2 s on).
    void feedFrames() { settle(2.2); }

    std::shared_ptr<PATakePhotoVC> camera;
    std::shared_ptr<ui::NavigationController> nav;
};

TEST_F(PATakePhotoVCTest, TipForEachCount) {
    authorise();
    open();
    struct Case {
        int points;
        PATakePhotoTipsType tip;
        const char* text;
    };
    for (const auto& c : {Case{300, PATakePhotoTipsType::NoPalmprints, "Palm_Tips_NoPalmprints"},
                          Case{100, PATakePhotoTipsType::NoPalm, "Palm_Tips_NoPalm"},
                          Case{101, PATakePhotoTipsType::NoPalmprints, "Palm_Tips_NoPalmprints"},
                          Case{301, PATakePhotoTipsType::Normal, "Palm_Tips_Normal"}}) {
        count(c.points, 0.6);
        EXPECT_EQ(camera->type, c.tip) << c.points;
        EXPECT_EQ(camera->tipsLabelView()->type, c.tip) << c.points;
        EXPECT_EQ(camera->tipsLabelView()->label()->text(), text(c.text)) << c.points;
    }
}

TEST_F(PATakePhotoVCTest, CaptureScreenWithATipGolden) {
    authorise();
    open();
    count(200, 0.6);
    ASSERT_EQ(camera->type, PATakePhotoTipsType::NoPalmprints);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "palm-capture-tip"));
}

TEST_F(PATakePhotoVCTest, TipChangesAtMostTwiceASecond) {
    authorise();
    open();
    count(50, 0.6);
    ASSERT_EQ(camera->type, PATakePhotoTipsType::NoPalm);
    int changes = 0;
    auto last = camera->type;
    for (int i = 0; i < 10; ++i) {  // one second of counts, every 0.1 s, switching each time
        count(i % 2 == 0 ? 200 : 50, 0.1);
        changes += camera->type != last ? 1 : 0;
        last = camera->type;
    }
    EXPECT_LE(changes, 2);
    EXPECT_GE(changes, 1);
}

TEST_F(PATakePhotoVCTest, HighCountsHeldCaptureOnceAndADropCancels) {
    authorise();
    open();
    feedFrames();
    count(400, 0.6);
    count(250, 0.6);  // within 0.8 s of the high count, and past the update interval
    settle(1);
    EXPECT_FALSE(analysis()) << "a drop to 300 or less cancels the capture";

    count(400, 0.79);
    EXPECT_FALSE(analysis());
    settle(0.5);  // the timer, then the 0.1 s flash each way
    auto first = analysis();
    ASSERT_TRUE(first) << "held 0.8 s, the photo is taken";
    EXPECT_TRUE(first->bf);
    EXPECT_TRUE(first->isFromeCamera);
    EXPECT_EQ(first->facialEnterType, FacialEnterType::Tab);
    EXPECT_FALSE(camera->hasShowTips.load());
    EXPECT_EQ(nav->viewControllers().size(), 2U);

    nav->popViewController(false);
    settle();
    feedFrames();
    count(400, 0.6);
    settle(1);
    ASSERT_TRUE(analysis()) << "coming back can capture again";
    EXPECT_NE(analysis(), first);
    EXPECT_EQ(nav->viewControllers().size(), 2U) << "one capture a visit";
}

TEST_F(PATakePhotoVCTest, OneVibrationOfEachKind) {
    authorise();
    open();
    sys::Haptics::resetForTesting();
    for (int points : {50, 60, 200, 250, 50, 200}) {
        count(points, 0.6);
    }
    EXPECT_EQ(vibrations(), 2);
}

TEST_F(PATakePhotoVCTest, FramesAreFedOnlyFromTwoSecondsOn) {
    authorise();
    open();
    settle(1.8);
    EXPECT_EQ(camera->analyzer->maxPointCountForTesting(), -1);
    settle(0.5);
    EXPECT_GE(camera->analyzer->maxPointCountForTesting(), 0);
}

TEST_F(PATakePhotoVCTest, RefusalAlertOncePerInstall) {
    authorise(sys::AuthorizationStatus::denied);
    foundation::UserDefaults::standard().set(TakePhotoHelper::kFirstTimeOpenCameraKey, true);
    open();
    settle(0.5);
    for (int attempt = 0; attempt < 2; ++attempt) {
        while (auto alert = std::dynamic_pointer_cast<ui::AlertController>(nav->presentedViewController())) {
            alert->chooseAction(alert->actions().front());
            settle(0.5);
            if (nav->presentedViewController()) {
                nav->dismissViewController(false);
                settle();
            }
        }
        camera->onCameraAuthorization(false);
        settle(0.5);
        EXPECT_EQ(nav->presentedViewController() != nullptr, attempt == 0) << attempt;
    }
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(camera->isShowAlertWhenRefuse));
}

TEST_F(PATakePhotoVCTest, BarByScreenHeightAndTitleByPalm) {
    authorise();
    for (const auto& [height, bar] : {std::pair{812.0, 89.0}, std::pair{811.0, 65.0}}) {
        setScreen(375, height, 3);
        PalmRecognizeManager::shared().palmType =
            height >= 812 ? PalmRecognizeManager::Left : PalmRecognizeManager::Unset;
        open();
        EXPECT_EQ(camera->navH().constant(), bar) << height;
        EXPECT_GE(camera->bottomH().constant(), 100) << height;
        EXPECT_EQ(camera->navV()->titleL()->text(),
                  text(height >= 812 ? "Palm_Analyse_Left_Palm" : "Palm_Analyse_Right_Palm"));
        camera->takePhoto->captureSession->stopRunning();
        settle(2.5);
    }
}

}  // namespace

namespace {

TEST_F(PATakePhotoVCTest, PalmHomeOpensTheCaptureForTheChosenPalm) {
    authorise();
    struct Case {
        void (PAHomeVC::*choose)();
        PalmRecognizeManager::PalmType palm;
    };
    for (const auto& c : {Case{&PAHomeVC::chooseLeft, PalmRecognizeManager::Left},
                          Case{&PAHomeVC::chooseRight, PalmRecognizeManager::Right}}) {
        auto palmHome = ui::make<PAHomeVC>();
        palmHome->enterType = FacialEnterType::HomeList;
        nav = ui::make<ui::NavigationController>(palmHome);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        settle();
        ((*palmHome).*c.choose)();
        settle(0.5);
        camera = std::dynamic_pointer_cast<PATakePhotoVC>(nav->topViewController());
        ASSERT_TRUE(camera);
        EXPECT_EQ(PalmRecognizeManager::shared().palmType, c.palm);
        EXPECT_EQ(camera->facialEnterType, FacialEnterType::HomeList);
        camera->cameraNavDidTapBack();
        settle(2.5);
        EXPECT_EQ(nav->topViewController(), palmHome);
    }
}

}  // namespace
