// The camera helper over the test's camera sources: the preset by the preview's shape, one preview
// layer per setup and one running session after two, frames on "sample", the front photo mirrored
// and the back one not, the switch with its flip by side, and the permission road (the system
// prompt the first time, the go-to-settings alert later).

#include "Classes/Facial/Camera/TakePhotoHelper.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "core/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"
#include "tests/Classes/Facial/Camera/CameraTestSupport.h"

namespace {

// Records what the helper reports. Frames arrive on another queue than the test's, which is why
// the counter and the last frame's size are atomic.
class Receiver : public TakePhotoProtocol {
public:
    void didCreatePreviewLayer(const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer) override {
        layers.push_back(layer);
    }
    void didTakePhoto(const gfx::Image& photo) override { photos.push_back(photo); }
    void didOutputSampleBuffer(media::CaptureVideoDataOutput&,
                               const media::SampleBuffer& sample,
                               media::CaptureConnection&) override {
        // The current queue can be null, so it is tested before its label is read.
        if (foundation::DispatchQueue::current() &&
            foundation::DispatchQueue::current()->label() == "sample") {
            ++framesOnSample;
        }
        lastWidth = sample.imageBuffer->width();
        lastHeight = sample.imageBuffer->height();
    }
    std::vector<std::shared_ptr<media::CaptureVideoPreviewLayer>> layers;
    std::vector<gfx::Image> photos;
    std::atomic<int> framesOnSample{0};
    std::atomic<int> lastWidth{0}, lastHeight{0};
};

// The flip on the layer, whatever key the layer gave it.
std::shared_ptr<const ui::Transition> flipOn(const ui::Layer& layer) {
    for (const auto& key : layer.animationKeys()) {
        // Animations of other kinds fail the cast and are passed over. The result is null when the
        // layer carries no transition.
        if (auto t = std::dynamic_pointer_cast<const ui::Transition>(layer.animationForKey(key))) {
            return t;
        }
    }
    return nullptr;
}

class TakePhotoHelperTest : public cameratest::CameraTest {
protected:
    void TearDown() override {
        // The count of running sessions is shared by the whole process, so a session left running
        // here would be counted by a later test. Tests that call only the static openCamera never
        // create one, hence the null check.
        if (helper && helper->captureSession) {
            helper->captureSession->stopRunning();
        }
        helper.reset();
        CameraTest::TearDown();
    }
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    // Declared after receiver because members are initialised in order and this one needs it.
    std::shared_ptr<TakePhotoHelper> helper = TakePhotoHelper::make(receiver);
};

TEST_F(TakePhotoHelperTest, PresetFollowsThePreviewShape) {
    struct Case {
        gfx::Rect preview;
        int height;
    };
    // 500 / 375 is about 1.33, the shape of 1440 × 1080. 844 / 390 is about 2.16, taller than
    // either preset, and gets 1920 × 1080. The width is 1080 in both, so the height alone tells
    // the presets apart.
    const Case cases[] = {{{0, 0, 375, 500}, 1440}, {{0, 0, 390, 844}, 1920}};
    EXPECT_EQ(helper->defaultPreviewFrame, gfx::Rect(0, 0, 375, 500));
    for (const auto& c : cases) {
        helper->defaultPreviewFrame = c.preview;
        helper->setupCaptureSession();
        // The wait of one frame interval lets the new session deliver a frame, from which
        // lastWidth and lastHeight are read.
        settle(media::CaptureSession::kFrameInterval);
        settle(0);
        EXPECT_EQ(receiver->lastWidth, 1080);
        EXPECT_EQ(receiver->lastHeight, c.height);
        EXPECT_EQ(helper->previewLayer->frame(), c.preview);
    }
    EXPECT_GT(receiver->framesOnSample, 0);
}

TEST_F(TakePhotoHelperTest, TwoSetupsLeaveOneRunningSession) {
    helper->setupCaptureSession();
    // Held so that the first session can still be asked whether it runs after the helper has moved
    // on to the second.
    auto first = helper->captureSession;
    helper->setupCaptureSession();
    EXPECT_EQ(receiver->layers.size(), 2u);
    EXPECT_NE(receiver->layers[0], receiver->layers[1]);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(helper->captureSession->isRunning());
    EXPECT_EQ(media::CaptureSession::runningCount(), 1);
}

TEST_F(TakePhotoHelperTest, FrontPhotoIsMirroredBackPhotoIsNot) {
    struct Case {
        media::CaptureDevicePosition position;
        bool leftIsBlue;
    };
    // The test scene is red on its left and blue on its right. Mirrored, the blue side comes to
    // the left, so one pixel near the left edge tells whether the photo was flipped.
    const Case cases[] = {{media::CaptureDevicePosition::front, true},
                          {media::CaptureDevicePosition::back, false}};
    for (const auto& c : cases) {
        receiver->photos.clear();
        // The position is read during the setup, so it has to be set before it.
        helper->defaultDevicePosition = c.position;
        helper->setupCaptureSession();
        settle(media::CaptureSession::kFrameInterval);
        helper->capturePhoto();
        settle(0);
        ASSERT_EQ(receiver->photos.size(), 1u);
        const auto left = receiver->photos[0].pixelAt(50, 700);
        EXPECT_GT(c.leftIsBlue ? left->b : left->r, 200) << static_cast<int>(c.position);
    }
}

TEST_F(TakePhotoHelperTest, SwitchFlipsBySideAndNeedsTwoCameras) {
    helper->setupCaptureSession();
    struct Step {
        media::CaptureDevicePosition from, to;
        ui::Transition::Subtype subtype;
    };
    // The steps build on each other: the second starts from the camera the first switched to,
    // which the assertion at the top of the loop makes sure of.
    const Step steps[] = {
        {media::CaptureDevicePosition::front, media::CaptureDevicePosition::back,
         ui::Transition::Subtype::fromLeft},
        {media::CaptureDevicePosition::back, media::CaptureDevicePosition::front,
         ui::Transition::Subtype::fromRight},
    };
    for (const auto& s : steps) {
        ASSERT_EQ(helper->input->device().position, s.from);
        helper->switchCamera();
        EXPECT_EQ(helper->input->device().position, s.to);
        auto flip = flipOn(*helper->previewLayer);
        ASSERT_TRUE(flip);
        EXPECT_EQ(flip->type(), ui::Transition::Type::oglFlip);
        EXPECT_EQ(flip->subtype(), s.subtype);
        EXPECT_DOUBLE_EQ(flip->duration(), 0.5);
        // Longer than the flip's half second, so the next round finds its own transition on the
        // layer and not this one.
        settle(1);
    }
    EXPECT_EQ(helper->captureDevice->position, media::CaptureDevicePosition::front) << "the setup's camera";

    // With one camera left, the setup is run again to get a fresh input and a new preview layer
    // that carries no flip from the steps above.
    useCameras(false);
    helper->setupCaptureSession();
    helper->switchCamera();
    EXPECT_EQ(helper->input->device().position, media::CaptureDevicePosition::front);
    EXPECT_FALSE(flipOn(*helper->previewLayer)) << "one camera: no flip either";
}

// The first call goes to the system prompt and passes its answer on. After a refusal the system
// does not ask again, so later calls put up the app's own alert after the given delay.
TEST_F(TakePhotoHelperTest, OpenCameraAsksOnceThenGuides) {
    auto screen = ui::make<ui::ViewController>();
    host->window().setRootViewController(screen);
    host->window().makeKeyAndVisible();
    host->pump();
    std::vector<bool> answers;
    const auto completion = [&](bool granted) { answers.push_back(granted); };

    TakePhotoHelper::openCamera(0.1, completion);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(TakePhotoHelper::kFirstTimeOpenCameraKey))
        << "set before the answer";
    ASSERT_TRUE(sys::Permissions::shared().isPromptShowing());
    sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::denied);
    settle();
    EXPECT_EQ(answers, std::vector<bool>{false});

    struct Case {
        const char* button;
        std::vector<bool> answers;
    };
    // Settings answers at once with the status of the moment; cancel answers nothing.
    const Case cases[] = {{"Second_Alert_Right_Title", {false}}, {"Second_Alert_Left_Title", {}}};
    for (const auto& c : cases) {
        answers.clear();
        TakePhotoHelper::openCamera(0.1, completion);
        // 0.05 s is half the delay of 0.1, so nothing may be up yet. The next 0.06 s bring the
        // total to 0.11 and past it.
        settle(0.05);
        EXPECT_FALSE(screen->presentedViewController()) << "the guide waits for the delay";
        settle(0.06);
        auto alert = std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
        ASSERT_TRUE(alert) << c.button;
        EXPECT_FALSE(sys::Permissions::shared().isPromptShowing());
        bool tapped = false;
        // The button is found by its localised title, so the order of the actions does not matter.
        // The tapped flag makes a missing button fail the test; otherwise the cancel row would
        // pass with nothing pressed.
        for (const auto& action : alert->actions()) {
            if (action->title() == localizedString(c.button)) {
                alert->chooseAction(action);
                tapped = true;
            }
        }
        ASSERT_TRUE(tapped) << c.button;
        settle(1);
        EXPECT_EQ(answers, c.answers) << c.button;
        // Each round begins by expecting nothing presented, so whatever is still up is taken down
        // first.
        if (screen->presentedViewController()) {
            screen->dismissViewController(false);
            settle();
        }
    }
}

}  // namespace
