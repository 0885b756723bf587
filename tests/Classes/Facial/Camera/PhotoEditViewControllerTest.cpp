// The photo edit screen: the bars by screen size, the fit of a picked photo, the pinch's cap and
// snap-back, the clamp, the crop's size, the check outcomes and the alerts' buttons, one check for a
// double confirm, back during the scan, and no check when the crop cannot be written.

#include "Classes/Facial/Camera/PhotoEditViewController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/foundation/FileManager.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/Classes/Facial/Camera/CameraTestSupport.h"

namespace {

// Keeps what the edit screen hands over, so a test can count deliveries. Both vectors grow in the
// same call, so entry n of one belongs to entry n of the other. A test that opens several screens
// with one receiver has to clear it between them.
class Receiver : public TakePhotoViewControllerDelegate {
public:
    void didFinishEditing(const gfx::Image& image, const std::shared_ptr<FaceInfoModel>& face) override {
        images.push_back(image);
        faces.push_back(face);
    }
    std::vector<gfx::Image> images;
    std::vector<std::shared_ptr<FaceInfoModel>> faces;
};

// Built from an empty JSON object, with the fields filled in by hand. Only the glasses flag varies
// between cases; gender and age are the same for each face.
std::shared_ptr<FaceInfoModel> face(bool glasses) {
    auto f = std::make_shared<FaceInfoModel>(nlohmann::json::object());
    f->hasGlass = glasses;
    f->gender = "F";
    f->age = 30;
    return f;
}

TEST(PhotoEditLayout, BarsByScreen) {
    struct Case {
        gfx::Size screen;
        double nav, camera;
    };
    // The 812-point screen gets the taller bar, and the two shorter ones share 65. The camera area
    // stays at 500 until the 568-point screen, where it drops to 401.
    const Case cases[] = {
        {{375, 812}, 89, 500},
        {{375, 667}, 65, 500},
        {{320, 568}, 65, 401},
    };
    for (const auto& c : cases) {
        const auto bars = PhotoEditViewController::layoutBars(c.screen);
        EXPECT_EQ(bars.navVH, c.nav) << c.screen.height;
        EXPECT_EQ(bars.cameraVH, c.camera) << c.screen.height;
    }
}

// The allowed origin is a range on each axis. Across, a 750-wide photo over a 375-wide mask may
// sit from 375 − 750 = −375 to 0. Down, the crop window is inset by cropTop at both ends: with
// cropTop 10 and a 600-high photo the top may be at most 10 and the bottom at least 490, so y runs
// from 490 − 600 = −110 to 10.
TEST(PhotoEditLayout, ClampKeepsTheCropWindowCovered) {
    struct Case {
        gfx::Rect photo;
        double cropTop;
        gfx::Point origin;
    };
    const gfx::Size mask{375, 500};
    const Case cases[] = {
        {{40, 0, 750, 500}, 0, {0, 0}},           // dragged right past the left edge
        {{-500, 0, 750, 500}, 0, {-375, 0}},      // past the right edge
        {{-100, -50, 750, 600}, 0, {-100, -50}},  // inside: unchanged
        {{-100, 30, 750, 600}, 10, {-100, 10}},   // below the crop window's top
        {{-100, -200, 750, 600}, 10, {-100, -110}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhotoEditViewController::clampImage(c.photo, mask, c.cropTop).origin, c.origin)
            << c.photo.x() << "," << c.photo.y();
    }
}

TEST(PhotoEditLayout, AlertTypesFromRawValues) {
    // 0 and 6 lie just outside the accepted range and must give an empty optional; 1 and 5 are its
    // two ends.
    for (int raw : {0, 1, 5, 6}) {
        EXPECT_EQ(faceAlertTypeFromRawValue(raw).has_value(), raw >= 1 && raw <= 5) << raw;
    }
    EXPECT_EQ(faceAlertEventCode(FACE_ALERT_TYPE::FACE_ALERT_TYPE_EXIT), "-1");
    EXPECT_EQ(faceAlertEventCode(FACE_ALERT_TYPE::FACE_ALERT_TYPE_NETWORK), "4");
}

class PhotoEditViewControllerTest : public cameratest::CameraTest {
protected:
    void TearDown() override {
        // Time runs on for a second while the controllers still exist, so pending animations and
        // pops end before the pointers are released. The base fixture is torn down last.
        settle(1);
        nav.reset();
        edit.reset();
        CameraTest::TearDown();
    }
    // Builds a fresh stack with a plain root below the edit screen, so that leaving the screen has
    // somewhere to go. The photo and the mode flags are set before the push, to be in place when
    // the screen appears. Calling it again replaces nav and edit but keeps the same receiver.
    void open(gfx::Size photo, bool fromCamera = false, bool baby = false) {
        auto root = ui::make<ui::ViewController>();
        nav = ui::make<ui::NavigationController>(root);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        settle();
        edit = ui::make<PhotoEditViewController>();
        edit->sourceImage = gfx::Image::filled(gfx::colors::red, photo);
        edit->isFromeCamera = fromCamera;
        edit->isAIBabyMode = baby;
        // The two modes exclude each other, so one parameter sets both flags.
        edit->isOldFacialMode = !baby;
        edit->delegate = receiver;
        nav->pushViewController(edit, false);
        settle();
    }
    [[nodiscard]] gfx::Rect photoFrame() const { return edit->editIv()->frame(); }
    // One view serves the exit question and all the check alerts, so this tells only that an alert
    // is up; currentAlertType tells which. Being attached to the screen's view is what counts as
    // shown.
    [[nodiscard]] bool alertShown() const {
        return edit->exitConfirmView()->superview() == edit->view().get();
    }
    [[nodiscard]] bool onStack() const { return nav->topViewController() == edit; }

    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<PhotoEditViewController> edit;
};

TEST_F(PhotoEditViewControllerTest, FitPinchAndPan) {
    open({3000, 2000});
    // The photo fills the 375 × 500 mask by the larger ratio: 500 / 2000 = 0.25 beats 375 / 3000 =
    // 0.125. That gives 750 × 500, and centring puts x at (375 − 750) / 2 = −187.5.
    EXPECT_EQ(photoFrame(), gfx::Rect(-187.5, 0, 750, 500));

    // Ten times 750 would be 7500 points, far over the cap.
    edit->onPinch(10, false);
    EXPECT_DOUBLE_EQ(photoFrame().width(), 1000) << "never wider than 1000 points";
    // A tenth of 1000 would leave the photo 100 wide, with the mask uncovered. The call with true
    // ends in the snap-back: height 500 again, and at 3 : 2 a width of 750 around the mask's
    // middle.
    edit->onPinch(0.1, true);
    EXPECT_GE(photoFrame().width(), 375);
    EXPECT_DOUBLE_EQ(photoFrame().height(), 500) << "snapped back over the mask";
    EXPECT_DOUBLE_EQ(photoFrame().midX(), 187.5);
    EXPECT_EQ(edit->imgScale, "2.00");

    // From −187.5 the drag would put x at 312.5 and bare the mask's left side, so the clamp brings
    // it back to 0.
    edit->onPan({500, 0}, true);
    EXPECT_EQ(photoFrame().x(), 0) << "dragged past the mask's left edge";
    EXPECT_TRUE(edit->imgMove);
}

TEST_F(PhotoEditViewControllerTest, ATakenPhotoFillsTheMask) {
    // 1080 : 1440 is the same 3 : 4 as the 375 × 500 mask, so the photo covers it with nothing
    // hanging over.
    open({1080, 1440}, true);
    EXPECT_EQ(photoFrame(), edit->maskV()->frame());
}

TEST_F(PhotoEditViewControllerTest, ConfirmCropsOnceAndBackAbandonsTheCheck) {
    open({3000, 2000});
    edit->onConfirmButtonClick();
    ASSERT_TRUE(edit->isScanningPhoto);
    ASSERT_TRUE(edit->editImage);
    EXPECT_EQ(edit->editImage->size(), gfx::Size(373, 496)) << "crop window − 2 wide, − 4 high";
    EXPECT_TRUE(std::filesystem::exists(*edit->filePath));
    EXPECT_TRUE(edit->confirmButton()->isHidden());
    EXPECT_FALSE(edit->identifyTips()->isHidden());
    EXPECT_TRUE(edit->scanView()->hasLink());
    // The first helper is held here because the screen replaces its own pointer later; the copy
    // lets the test compare identities and see that the old check lost its delegate.
    const auto first = edit->facialCheckHelper;
    edit->onConfirmButtonClick();
    EXPECT_EQ(edit->facialCheckHelper, first) << "a second confirm during the scan starts nothing";

    // Back during a scan does not leave at once. It asks first and cuts the running check's
    // delegate, so a late answer cannot reach the screen while the question is up.
    edit->cameraNavDidTapBack();
    EXPECT_TRUE(alertShown());
    EXPECT_EQ(edit->currentAlertType, FACE_ALERT_TYPE::FACE_ALERT_TYPE_EXIT);
    EXPECT_FALSE(first->delegate.lock()) << "the running check is abandoned";
    EXPECT_FALSE(edit->isScanningPhoto);
    edit->onAlertNegative();
    EXPECT_TRUE(edit->isScanningPhoto) << "stay: a new check";
    EXPECT_NE(edit->facialCheckHelper, first);
    EXPECT_FALSE(alertShown());
    // The new check is cut off and the scan stopped, so that no answer arrives and no animation
    // runs on during teardown.
    edit->facialCheckHelper->delegate.reset();
    edit->stopScan(false);
}

TEST_F(PhotoEditViewControllerTest, OutcomesAndAlertButtons) {
    using T = FACE_ALERT_TYPE;
    enum class Outcome { faces, notFound, badFace, failed };
    struct Case {
        const char* name;
        Outcome outcome;
        // One entry for each face found, telling whether it wears glasses; empty for the outcomes
        // that deliver no faces.
        std::vector<bool> glasses;
        bool baby;
        std::optional<T> alert;
        bool closeButton;
        // The expected size of aiBabyFaceArray while the alert is up, that is, the faces held back
        // for a later hand-over.
        std::size_t kept;
        // After the confirm (or close) button: handed over, and whether the screen is still there.
        bool handedOver;
        bool stays;
    };
    // More than one face gives its alert whatever the mode, and keeps none. A single face with
    // glasses is refused in the old facial mode, but in baby mode it is kept and handed over once
    // the user confirms. A bad face shares the alert of no face. The close button goes with baby
    // mode, and only the network failure leaves the user on the screen.
    const Case cases[] = {
        {"one face", Outcome::faces, {false}, false, std::nullopt, false, 0, true, false},
        {"two faces",
         Outcome::faces,
         {false, false},
         false,
         T::FACE_ALERT_TYPE_MORE_FACE,
         false,
         0,
         false,
         false},
        {"two faces, baby",
         Outcome::faces,
         {false, false},
         true,
         T::FACE_ALERT_TYPE_MORE_FACE,
         true,
         0,
         false,
         false},
        {"glasses", Outcome::faces, {true}, false, T::FACE_ALERT_TYPE_WEAR_GLASS, false, 0, false, false},
        {"glasses, baby", Outcome::faces, {true}, true, T::FACE_ALERT_TYPE_WEAR_GLASS, true, 1, true, false},
        {"no face", Outcome::notFound, {}, false, T::FACE_ALERT_TYPE_CANNOT_DETECT, false, 0, false, false},
        {"bad face", Outcome::badFace, {}, true, T::FACE_ALERT_TYPE_CANNOT_DETECT, true, 0, false, false},
        {"failure", Outcome::failed, {}, false, T::FACE_ALERT_TYPE_NETWORK, false, 0, false, true},
    };
    for (const auto& c : cases) {
        // The receiver outlives each row, and the counts below are compared with exactly 0 or 1.
        receiver->images.clear();
        open({3000, 2000}, false, c.baby);
        edit->onConfirmButtonClick();
        ASSERT_TRUE(edit->isScanningPhoto) << c.name;
        // The real check loses its delegate, so the callback made by hand below is the only
        // outcome the screen gets.
        edit->facialCheckHelper->delegate.reset();
        std::vector<std::shared_ptr<FaceInfoModel>> faces;
        for (bool g : c.glasses) {
            faces.push_back(face(g));
        }
        switch (c.outcome) {
            case Outcome::faces:
                edit->facialCheckDidSucceed(faces);
                break;
            case Outcome::notFound:
                edit->facialCheckFaceNotFound();
                break;
            case Outcome::badFace:
                edit->facialCheckBadFace();
                break;
            case Outcome::failed:
                edit->facialCheckDidFail("500");
                break;
        }
        settle();
        EXPECT_FALSE(edit->isScanningPhoto) << c.name;
        if (!c.alert) {
            EXPECT_EQ(receiver->images.size(), 1u) << c.name;
            // Without an alert there is no button to press, so the row ends with the hand-over.
            continue;
        }
        EXPECT_TRUE(alertShown()) << c.name;
        EXPECT_EQ(edit->currentAlertType, *c.alert) << c.name;
        EXPECT_EQ(!edit->exitConfirmView()->closeButton()->isHidden(), c.closeButton) << c.name;
        EXPECT_EQ(edit->aiBabyFaceArray.size(), c.kept) << c.name;
        EXPECT_TRUE(edit->confirmButton()->isHidden()) << c.name;
        // On a network failure the negative button is pressed, which gives up the check and brings
        // the confirm button back. In the other alerts the confirm button is pressed, and it
        // leaves the screen.
        if (c.alert == T::FACE_ALERT_TYPE_NETWORK) {
            edit->onAlertNegative();
            EXPECT_FALSE(edit->confirmButton()->isHidden()) << "give up: back to editing";
        } else {
            edit->onAlertConfirm();
        }
        // The alert's removal and the pop take time, so both are checked only after a second.
        settle(1);
        EXPECT_FALSE(alertShown()) << c.name;
        EXPECT_EQ(receiver->images.size(), c.handedOver ? 1u : 0u) << c.name;
        EXPECT_EQ(onStack(), c.stays) << c.name;
    }
}

TEST_F(PhotoEditViewControllerTest, AnUnwritableCropStartsNoCheck) {
    open({3000, 2000});
    const auto documents = foundation::FileManager::homeDirectory() / "Documents";
    // The folder has to go first, since a plain file cannot be created under a name a folder
    // holds. With a file in its place, a write to a path below it must fail. The temporary stream
    // closes at the end of its statement, so the file is there before the confirm.
    std::filesystem::remove_all(documents);
    std::ofstream(documents) << "not a folder";
    edit->onConfirmButtonClick();
    EXPECT_FALSE(edit->isScanningPhoto);
    EXPECT_FALSE(edit->facialCheckHelper);
    EXPECT_FALSE(edit->filePath);
    // Frees the name again, so that the folder can be created later.
    std::filesystem::remove(documents);
}

}  // namespace
