// One baby prediction the way a user makes it, in the headless host on the manual clock against the
// local stand-ins: each tile opens the camera screen, the shot goes through the photo edit screen's
// face check (uploaded to the OSS stand-in) and comes back to the tile; "Next" brings up the sheet,
// a tap on each row picks the gender and the skin tone, and a tap on predict with the unlock token
// sends the generation and opens the result with the report. A photo without a face leaves its tile
// as it was. The screen's events are read back from the statistics store.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"
#include "Classes/Facial/Camera/PhotoEditViewController.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/facial/FaceCheckTestSupport.h"

using nlohmann::json;

namespace {

constexpr const char* kBabyPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

class BabyPredictionRoadTest : public facialtest::FaceCheckTest<analyticstest::AnalyticsTest> {
protected:
    BabyPredictionRoadTest() {
        // The folder must exist before the services start, because their settings name it as the
        // camera's source of pictures.
        front = home.path() / "front";
        std::filesystem::create_directories(front);
        startFaceServices([&](json&, json& settings) {
            // Both cameras read the same folder, so the photo is found whichever side the camera
            // screen opens with.
            settings["camera"] = {{"front", front.string()}, {"back", front.string()}};
        });
        const auto app = foundation::Bundle::main()->bundlePath();
        // Links the application's texts, images and animations into the fixture's own bundle. This
        // comes before the launch, so the screens find them when they are built.
        for (const char* entry : {"en.lproj", "images", "animations"}) {
            std::filesystem::create_directory_symlink(app / entry, bundle->path() / entry);
        }
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
        // A plain controller lies at the bottom of the stack, so the prediction screen can be
        // pushed and returned to as in the application.
        nav = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        nav->setNavigationBarHidden(true);
        host->window().setRootViewController(nav);
        host->window().makeKeyAndVisible();
        settle();
        screen = ui::make<BabyPredictionVC>();
        nav->pushViewController(screen, false);
        settle(1);
    }
    // The unlock list belongs to a shared manager, so the token is taken out first. Twenty seconds
    // of manual time then let running bars and timers end while the screen still exists. The
    // screen and the navigation go before the window's root, and the host goes last.
    ~BabyPredictionRoadTest() override {
        RewardADManager::shared().unlockIds.clear();
        settle(20);
        screen.reset();
        nav.reset();
        host->window().setRootViewController(nullptr);
        settle(1);
        host.reset();
        testsupport::runUntilIdle();
    }
    // Moves the manual clock, runs the work this queued and then pumps the host. Without such a
    // call no time passes for animations and delays.
    void settle(double seconds = 0.1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Tap the tile, let the camera show `photo`, shoot and confirm; the face check runs for real.
    void takeParent(const std::shared_ptr<BPSelectView>& tile, const char* photo) {
        // Empties the folder first, so that the picture copied next is the only one the camera can
        // show. Without this the second parent could get the first parent's photo.
        for (const auto& entry : std::filesystem::directory_iterator(front)) {
            std::filesystem::remove(entry.path());
        }
        std::filesystem::copy_file(testsupport::testPhotoPath(photo), front / photo);
        ASSERT_TRUE(host->tap(*tile));
        settle(1);
        auto camera = std::dynamic_pointer_cast<TakePhotoVC>(nav->topViewController());
        // A failed assertion leaves this helper but not the test that called it. The tests
        // therefore check the top screen and the parent's model again after each accepted photo.
        ASSERT_TRUE(camera);
        EXPECT_TRUE(camera->isAIBabyMode);
        EXPECT_EQ(camera->parentType, tile->type);
        // The tips are closed only if they are on screen, so the helper works for a first and for
        // a later visit to the camera.
        if (camera->tipsView()->superview()) {
            camera->tipsView()->clickClose();
            settle();
        }
        // The permission question is answered only while it is showing. Once access is granted,
        // later shots go on without it.
        if (sys::Permissions::shared().isPromptShowing()) {
            sys::Permissions::shared().answerPrompt(sys::AuthorizationStatus::authorized);
        }
        settle(1);
        camera->clickShot();
        settle(1);
        auto edit = std::dynamic_pointer_cast<PhotoEditViewController>(nav->topViewController());
        ASSERT_TRUE(edit);
        edit->onConfirmButtonClick();
        waitFor([&] { return !edit->isScanningPhoto; });
        settle(1);
        // Kept so that a test can read the edit screen's alert type after the helper has returned.
        lastEdit = edit;
        // Stops the capture session by hand if there is one, so it doesn't go on running behind
        // the next steps.
        if (camera->takePhoto && camera->takePhoto->captureSession) {
            camera->takePhoto->captureSession->stopRunning();
        }
    }
    // Returns the screen's three kinds of event in stored order. The queue is drained first,
    // because an event that is still queued wouldn't be in the store yet.
    static std::vector<analyticstest::EventFields> screenEvents() {
        testsupport::runUntilIdle();
        std::vector<analyticstest::EventFields> out;
        for (const auto& record : storedRecords()) {
            const auto fields = analyticstest::fieldsOf(record);
            if (fields.operateCode == "f000_baby_photo_show" || fields.operateCode == "c000_baby_photo_cli" ||
                fields.operateCode == "f000_finish_photoshow") {
                out.push_back(fields);
            }
        }
        return out;
    }

    std::filesystem::path front;
    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<BabyPredictionVC> screen;
    std::shared_ptr<PhotoEditViewController> lastEdit;
};

TEST_F(BabyPredictionRoadTest, BothParentsThroughTheCameraThenTheSheetAndAnUnlockedPrediction) {
    // A photo without a face: the edit screen answers it, the tile stays empty.
    takeParent(screen->fatherV(), "coffee.png");
    // A refused photo must change neither the picture, nor the add sign, nor the parent's model.
    // The alert type read below shows that the refusal came from the face check.
    EXPECT_FALSE(screen->fatherV()->parentIv()->image());
    EXPECT_FALSE(screen->fatherV()->addPicView()->isHidden());
    EXPECT_FALSE(screen->predictionHelper->fatherModel);
    ASSERT_TRUE(lastEdit);
    EXPECT_EQ(lastEdit->currentAlertType, FACE_ALERT_TYPE::FACE_ALERT_TYPE_CANNOT_DETECT);
    (void)nav->popToViewController(*screen, false);
    settle(1);

    takeParent(screen->fatherV(), "grace_hopper.jpg");
    ASSERT_EQ(nav->topViewController(), screen);
    ASSERT_TRUE(screen->predictionHelper->fatherModel);
    // One parent isn't enough; Next becomes usable after the second.
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    takeParent(screen->motherV(), "astronaut.png");
    ASSERT_EQ(nav->topViewController(), screen);
    ASSERT_TRUE(screen->predictionHelper->motherModel);
    EXPECT_TRUE(screen->fatherV()->parentIv()->image() && screen->motherV()->parentIv()->image());
    EXPECT_TRUE(screen->fatherV()->addPicView()->isHidden() && screen->motherV()->titleL()->isHidden());
    ASSERT_TRUE(screen->nextBtn()->isEnabled());
    EXPECT_DOUBLE_EQ(screen->nextButtonRoot()->alpha(), 1);

    // The token has to be in the list before the tap on predict. Without it the result opens
    // locked and no generation is sent.
    RewardADManager::shared().unlockIds.push_back(BabyPredictionVC::kUnlockToken);
    ASSERT_TRUE(host->tap(*screen->nextBtn()));
    // One second is past the delay after which the screen's own button appears over the sheet, so
    // its alpha has reached 1.
    settle(1);
    EXPECT_FALSE(screen->babyCustomView()->isHidden());
    EXPECT_DOUBLE_EQ(screen->buttonRoot()->alpha(), 1);
    auto& sheet = *screen->babyCustomView();
    // Row 1 of the first list is boy and row 3 of the second is black, which together name module
    // 146843, expected below in the result and in the event.
    ASSERT_TRUE(host->tap(*sheet.genderView()->collectionView()->cellForItem(ui::IndexPath::forItem(1, 0))));
    ASSERT_TRUE(
        host->tap(*sheet.ethnicityView()->collectionView()->cellForItem(ui::IndexPath::forItem(3, 0))));
    settle(0.5);

    ASSERT_TRUE(host->tap(*screen->predictB()));
    settle(0.5);
    EXPECT_DOUBLE_EQ(sheet.predictB()->alpha(), 0) << "the sheet's caption hides while the bar runs";
    // Long enough for the bar's slow part and its run to the end once the answer is in; the result
    // opens after that.
    settle(14);
    auto result = std::dynamic_pointer_cast<BPResultVC>(nav->viewControllers().back());
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->babyReportModel);
    EXPECT_FALSE(result->babyReportModel->babyImageUrl.empty());
    EXPECT_EQ(result->aiBabyRaceID, "146843");
    EXPECT_EQ(selectedBabyGender(), babyGenderType::boy);
    // The same object is expected here, not an equal copy: the result screen works with the model
    // that the face check delivered.
    EXPECT_EQ(result->fatherModel, screen->predictionHelper->fatherModel);
    EXPECT_DOUBLE_EQ(sheet.predictB()->alpha(), 1);
    // The extra parameters are the first template of the group that holds the module.
    ASSERT_TRUE(result->extraParam);
    EXPECT_EQ((*result->extraParam)["baby_template_code"], "black_boy_classic");

    // What the face service received: both uploaded parents and the template's parameters.
    const auto all = standIn->exchanges();
    std::vector<json> bodies;
    for (const auto& exchange : all) {
        if (exchange.request.path() == kBabyPath) {
            // Parsing with exceptions switched off turns a body that isn't JSON into a discarded
            // value. The searches below then fail with a readable message, and nothing is thrown.
            bodies.push_back(json::parse(exchange.request.body, nullptr, false));
        }
    }
    ASSERT_EQ(bodies.size(), 1u);
    // The body is searched as text, so the test doesn't depend on the names or the nesting of the
    // keys that carry the two URLs and the template code.
    const std::string body = bodies.front().dump();
    EXPECT_NE(body.find(screen->predictionHelper->fatherModel->imageURL()), std::string::npos) << body;
    EXPECT_NE(body.find(screen->predictionHelper->motherModel->imageURL()), std::string::npos) << body;
    EXPECT_NE(body.find("black_boy_classic"), std::string::npos) << body;

    using analyticstest::EventFields;
    const auto events = screenEvents();
    // Counts the events that agree in all four compared fields. A field left out of the wanted
    // value is empty, so it must be empty in the event as well: the first check also demands no
    // tab and no position.
    const auto has = [&](const EventFields& wanted) {
        return std::count_if(events.begin(), events.end(), [&](const EventFields& got) {
            return got.operateCode == wanted.operateCode && got.enter == wanted.enter &&
                   got.tab == wanted.tab && got.position == wanted.position;
        });
    };
    EXPECT_EQ(has({"f000_baby_photo_show", "", "1"}), 1);
    // The three taps are the refused photo and the accepted one on the father's tile, and one on
    // the mother's.
    EXPECT_EQ(has({"c000_baby_photo_cli", "", "1", "1"}), 3) << "three tile taps";
    EXPECT_EQ(has({"f000_finish_photoshow", "", "aibaby"}), 1);
    EXPECT_EQ(has({"c000_baby_photo_cli", "", "1", "4"}), 1);
    EXPECT_EQ(has({"f000_baby_photo_show", "", "2"}), 1);
    // The position carries the plain module id. A surprise draw would have added a suffix to it.
    EXPECT_EQ(has({"c000_baby_photo_cli", "", "2", "3", "146843"}), 1);
}

}  // namespace
