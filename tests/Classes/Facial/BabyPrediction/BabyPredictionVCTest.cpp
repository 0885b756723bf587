// The baby prediction screen in the headless host on the manual clock against the services'
// stand-in: parents through the tiles, "Next", predict with and without the unlock token, back.

#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"
#include "Classes/Facial/Camera/TakePhotoVC.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

using nlohmann::json;

namespace {

// Used both to script the generation's answers and to count the requests for it.
constexpr const char* kPath = "/api/public/v1/graphics/portrait_zeroshot_baby";

class BabyPredictionVCTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        // The screen size is fixed before the host and the views are made. The tests rely on it:
        // 812 is the lower edge at which the sheet ends when open and starts when closed.
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        startStandIn();
        useBuiltResources();
        host = std::make_unique<shell::HeadlessHost>();
        navigation = ui::make<ui::NavigationController>(ui::make<ui::ViewController>());
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
        screen = ui::make<BabyPredictionVC>();
        navigation->pushViewController(screen, false);
        settle();
    }
    void TearDown() override {
        // Five seconds on the manual clock let a bar or a delay that a test left running finish
        // while the screen is still there. The views are released after that, and the host goes
        // last.
        host->advance(5);
        screen.reset();
        navigation.reset();
        host->window().setRootViewController(nullptr);
        host->advance(1);
        host.reset();
        testsupport::runUntilIdle();
    }
    // Drains the queue on both sides of the clock step: answers already waiting are handled before
    // time moves, and work started by timers is handled after it. The default of 0 moves no time
    // and just runs what is queued.
    void settle(double seconds = 0) {
        testsupport::runUntilIdle();
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // A tap on the tile, then the photo the camera flow accepted.
    void fill(const std::shared_ptr<BPSelectView>& tile) {
        tile->clickAddPic();
        settle(1);
        // The camera screen is checked for the right parent and mode and then popped unused. The
        // tap matters all the same, because it decides under which parent the photo is filed.
        auto camera = std::dynamic_pointer_cast<TakePhotoVC>(navigation->viewControllers().back());
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->parentType, tile->type);
        EXPECT_TRUE(camera->isAIBabyMode);
        (void)navigation->popToViewController(*screen, false);
        settle();
        // Hands the tile a plain 120 by 120 picture and an empty face model, as an accepted photo
        // would arrive. No face check runs and nothing is uploaded, so the tests that use this
        // helper don't need the face services.
        tile->didFinishEditing(*gfx::Image::filled(gfx::Color{0.9, 0.7, 0.6, 1}, {120, 120}),
                               std::make_shared<FaceInfoModel>(json::object()));
    }
    // Counts generation requests since the fixture started, not since the last call. A test that
    // makes two predictions therefore expects 2 at its end.
    int generationRequests() const {
        const auto all = standIn->exchanges();
        return static_cast<int>(
            std::count_if(all.begin(), all.end(), [](const auto& e) { return e.request.path() == kPath; }));
    }
    static std::vector<std::string> positions(const std::string& operateCode) {
        // Drains the queue before reading the store, so an event from the step just made is
        // included and back() is the latest one.
        testsupport::runUntilIdle();
        std::vector<std::string> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record).position);
        }
        return out;
    }

    // The sheet's rows as a tap on them would leave them.
    void choose(int gender, int ethnicity) {
        // Gender 0 is girl, 1 boy and 2 surprise; the second number is 0 for white, 1 for yellow,
        // 2 for Latin and 3 for black. The indexes are set directly, so cells already on screen
        // may need a reload to show the choice.
        screen->babyCustomView()->genderView()->setSelectIndex(gender);
        screen->babyCustomView()->ethnicityView()->setSelectIndex(ethnicity);
    }
    static std::vector<analyticstest::EventFields> fields(const std::string& operateCode) {
        testsupport::runUntilIdle();
        std::vector<analyticstest::EventFields> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(analyticstest::fieldsOf(record));
        }
        return out;
    }
    // The module id isn't set here, because the test finds templates by the key of their group.
    // The template code is what tells the models apart.
    static std::shared_ptr<AIBabyDataSourceModel> templateOf(const std::string& code) {
        auto model = std::make_shared<AIBabyDataSourceModel>(json{{"id", 1}});
        model->extraParam = json{{"baby_template_code", code}};
        return model;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::NavigationController> navigation;
    std::shared_ptr<BabyPredictionVC> screen;
};

TEST_F(BabyPredictionVCTest, TheSheetsChoiceNamesTheModuleAndItsTemplates) {
    // Both parents are filled in first, so that the click on predict starts a prediction in every
    // case.
    fill(screen->fatherV());
    fill(screen->motherV());
    // The first group lacks the yellow girl's module; the second has it.
    screen->aiBabyDataSource = {
        {{"146825", {templateOf("w")}}},
        {{"146813", {templateOf("y1"), templateOf("y2")}}, {"146849", {templateOf("l")}}}};
    struct Case {
        int gender, ethnicity;
        // What the random source answers. It matters in the two surprise rows: 1 gives a girl, 0 a
        // boy.
        unsigned draw;
        const char* id;
        babyGenderType chosen;
        const char* position;
        const char* extraCode;  // none: the earlier values stay
    };
    const Case cases[] = {
        {0, 0, 0, "146825", babyGenderType::girl, "146825", "w"},
        {1, 0, 0, "146831", babyGenderType::boy, "146831", nullptr},
        {0, 1, 0, "146813", babyGenderType::girl, "146813", "y1"},
        {1, 1, 0, "146819", babyGenderType::boy, "146819", nullptr},
        {0, 2, 0, "146849", babyGenderType::girl, "146849", "l"},
        {1, 2, 0, "146855", babyGenderType::boy, "146855", nullptr},
        {0, 3, 0, "146837", babyGenderType::girl, "146837", nullptr},
        {1, 3, 0, "146843", babyGenderType::boy, "146843", nullptr},
        // Outside the rows' tables: girl and white, the default module.
        {7, 9, 0, "146825", babyGenderType::girl, "146825", "w"},
        {2, 1, 1, "146813", babyGenderType::girl, "146813_surprise", "y1"},
        {2, 1, 0, "146819", babyGenderType::boy, "146819_surprise", nullptr},
    };
    // The cases build on one another. White boy has no templates, so the "w" of the case before
    // stays; yellow boy likewise keeps "y1". The first case must bring a code, as there is nothing
    // earlier to keep. Rows can't be reordered without changing the expected codes.
    std::string lastCode;
    for (const auto& c : cases) {
        choose(c.gender, c.ethnicity);
        // Set anew for each case, with the draw copied into the function. Whenever the screen
        // draws, it must ask for one of two values.
        screen->random = [draw = c.draw](std::uint32_t bound) {
            EXPECT_EQ(bound, 2U);
            return draw;
        };
        screen->clickPrediction();
        EXPECT_EQ(screen->predictionHelper->aiBabyRaceID, c.id) << c.position;
        EXPECT_EQ(selectedBabyGender(), c.chosen) << c.position;
        // The click on predict is the latest event of this kind, so the last position belongs to
        // the current case.
        EXPECT_EQ(positions("c000_baby_photo_cli").back(), c.position);
        if (c.extraCode) {
            lastCode = c.extraCode;
        }
        ASSERT_TRUE(screen->predictionHelper->extraParam) << c.position;
        EXPECT_EQ((*screen->predictionHelper->extraParam)["baby_template_code"], lastCode) << c.position;
        // Stops the bar before the next case. The clock isn't moved inside the loop, so no bar
        // gets to its end and no result screen is pushed.
        screen->predictB()->stopAnimation();
    }
    // The token was never added, so eleven predictions led to no request at all.
    EXPECT_EQ(generationRequests(), 0);
}

TEST_F(BabyPredictionVCTest, AFailureStopsTheBarAndItsNegativeButtonStays) {
    RewardADManager::shared().unlockIds.push_back(BabyPredictionVC::kUnlockToken);
    fill(screen->fatherV());
    fill(screen->motherV());
    screen->nextClick();
    settle(1);
    // The script applies to one request. It answers with an error code and without any data, which
    // the screen has to take as a failure.
    services::ScriptedReply failure;
    failure.json = json{{"error_code", 1003}};
    failure.times = 1;
    standIn->script(kPath, failure);
    screen->clickPrediction();
    // Checked before any time passes: the bar starts with the click and doesn't wait for the
    // answer.
    EXPECT_TRUE(screen->predictB()->isButtonAnimation());
    settle(1);
    EXPECT_FALSE(screen->predictB()->isButtonAnimation());
    // After the failure the bar is back at 0 and not left where it stopped, so a later attempt
    // starts from the beginning.
    EXPECT_DOUBLE_EQ(screen->predictB()->progressV()->progress(), 0);
    EXPECT_EQ(screen->alertView()->superview(), screen->view().get());
    EXPECT_EQ(fields("u000_face_result").size(), 1U);
    EXPECT_EQ(fields("f000_face_result_fail").size(), 1U);

    // The negative button removes the alert, keeps the user on the screen with both parents, and
    // clears the request flag. The count below shows that it sends nothing: there is still one
    // request.
    screen->onAlertNegative();
    settle(1);
    EXPECT_EQ(screen->alertView()->superview(), nullptr);
    EXPECT_FALSE(screen->hasClickRequest);
    EXPECT_EQ(navigation->viewControllers().back(), screen);
    EXPECT_TRUE(screen->predictionHelper->fatherModel && screen->predictionHelper->motherModel);
    EXPECT_EQ(generationRequests(), 1);
    const auto stayed = fields("c000_face_result_fail");
    ASSERT_EQ(stayed.size(), 1U);
    // Staying after a failure is reported with the same tab as staying at the exit alert in the
    // next test.
    EXPECT_EQ(stayed.front().tab, "2");
    RewardADManager::shared().unlockIds.clear();
}

TEST_F(BabyPredictionVCTest, BackWithBothParentsAfterAPredictionRunsItAgainOnStay) {
    fill(screen->fatherV());
    fill(screen->motherV());
    // Before any prediction the exit alert's stay only stays.
    screen->backClick();
    // With parents filled in, back asks first and the screen stays where it is.
    EXPECT_EQ(screen->alertView()->superview(), screen->view().get());
    screen->onAlertNegative();
    EXPECT_EQ(screen->alertView()->superview(), nullptr);
    // No prediction has run yet, so there is nothing to repeat and the bar must stay still.
    EXPECT_FALSE(screen->predictB()->isButtonAnimation());
    EXPECT_EQ(navigation->viewControllers().back(), screen);
    ASSERT_EQ(fields("c000_face_result_fail").size(), 1U);
    EXPECT_EQ(fields("c000_face_result_fail").front().tab, "2");

    screen->nextClick();
    screen->clickPrediction();
    // There is no token, so this is the locked bar, which takes 120 frames. Two and a half seconds
    // are enough for it to fill and for the result to open.
    settle(2.5);
    ASSERT_TRUE(std::dynamic_pointer_cast<BPResultVC>(navigation->viewControllers().back()));
    (void)navigation->popToViewController(*screen, false);
    settle(1);

    // Holding the old state keeps it alive, so the new one can't turn up at the same address and
    // its parents can still be compared with the old ones.
    const auto before = screen->predictionHelper;
    screen->backClick();
    EXPECT_EQ(screen->currentType, BabyPredictionAlertType::Baby_Prediction_Alert_Type_Exit);
    EXPECT_EQ(screen->alertView()->superview(), screen->view().get());
    // The same button now behaves differently: after an earlier prediction, staying at the exit
    // alert starts the bar again on a new state that takes over both parents' models.
    screen->onAlertNegative();
    EXPECT_NE(screen->predictionHelper, before) << "a fresh request state with the same parents";
    EXPECT_EQ(screen->predictionHelper->fatherModel, before->fatherModel);
    EXPECT_EQ(screen->predictionHelper->motherModel, before->motherModel);
    EXPECT_TRUE(screen->predictB()->isButtonAnimation());
    settle(2.5);
    EXPECT_TRUE(std::dynamic_pointer_cast<BPResultVC>(navigation->viewControllers().back()));
    // Three screens are the plain root, the prediction screen and the new result. A leftover
    // earlier result would make four.
    EXPECT_EQ(navigation->viewControllers().size(), 3U) << "the earlier result was popped first";
}

TEST_F(BabyPredictionVCTest, TheSheetComesAndGoesWithTheScreensOwnButtonInFront) {
    fill(screen->fatherV());
    fill(screen->motherV());
    const auto& sheet = screen->babyCustomView();
    EXPECT_TRUE(sheet->isHidden());
    screen->nextClick();
    EXPECT_FALSE(sheet->isHidden());
    // The last subview is drawn on top, so the screen's button lies over the sheet even while it
    // is still transparent.
    EXPECT_EQ(screen->view()->subviews().back(), screen->buttonRoot());
    // The two steps lie on either side of the reveal: 0.55 s is too early, 0.65 s in total is past
    // it.
    settle(0.55);
    EXPECT_DOUBLE_EQ(screen->buttonRoot()->alpha(), 0) << "revealed 0.6 s after Next";
    settle(0.1);
    EXPECT_DOUBLE_EQ(screen->buttonRoot()->alpha(), 1);
    // An open sheet ends at the lower edge of the screen, which the set-up made 812 high.
    EXPECT_EQ(sheet->bgView()->frame().maxY(), 812);
    // The two buttons sit in different parent views, so both frames are converted to one common
    // space before they are compared.
    EXPECT_EQ(screen->predictB()->convertRect(screen->predictB()->bounds(), nullptr),
              sheet->predictB()->convertRect(sheet->predictB()->bounds(), nullptr))
        << "the screen's button lies over the sheet's";

    ASSERT_TRUE(host->tap(*sheet->closeButton()));
    // The button disappears at the moment of the tap, before the sheet has moved; otherwise it
    // would hang over the empty place while the sheet slides away.
    EXPECT_DOUBLE_EQ(screen->buttonRoot()->alpha(), 0);
    EXPECT_FALSE(sheet->isHidden()) << "hidden when the slide ends";
    settle(1);
    EXPECT_TRUE(sheet->isHidden());
    // Closed means that the sheet's top has arrived at the screen's lower edge, so nothing of it
    // can be seen.
    EXPECT_EQ(sheet->bgView()->frame().minY(), 812);

    // Closed before the reveal: the button stays out of sight.
    screen->nextClick();
    // Closing after 0.2 s leaves the reveal still pending. The full second that follows runs past
    // its time, which shows that a late reveal doesn't bring the button back.
    settle(0.2);
    screen->closeSheet();
    settle(1);
    EXPECT_DOUBLE_EQ(screen->buttonRoot()->alpha(), 0);

    const auto clicks = fields("c000_baby_photo_cli");
    const auto count = [&](const char* enter, const char* tab) {
        return std::count_if(clicks.begin(), clicks.end(),
                             [&](const auto& f) { return f.enter == enter && f.tab == tab; });
    };
    // Next was pressed twice, which gives enter 1 with tab 4. The sheet was closed twice, once by
    // a tap and once by a direct call, and both count as enter 2 with tab 2.
    EXPECT_EQ(count("1", "4"), 2);
    EXPECT_EQ(count("2", "2"), 2);
    const auto shows = fields("f000_baby_photo_show");
    // One event for the screen itself and one for each of the two openings of the sheet. Coming
    // back from the camera, as happened twice while the tiles were filled, adds none.
    ASSERT_EQ(shows.size(), 3U);
    EXPECT_EQ(shows[0].enter, "1");
    EXPECT_EQ(shows[1].enter, "2");
}

TEST_F(BabyPredictionVCTest, NextsOutlineIsOneLayerRefittedAtEveryPass) {
    // Counts just the gradient layers of the button, so its other sublayers don't disturb the
    // result.
    const auto gradients = [&] {
        return std::count_if(
            screen->nextBtn()->layer().sublayers().begin(), screen->nextBtn()->layer().sublayers().end(),
            [](const auto& layer) { return std::dynamic_pointer_cast<ui::GradientLayer>(layer); });
    };
    // The width shrinks and then returns to 375, so the outline has to follow in both directions.
    // The extra call after the layout stands for a repeated pass: an outline added anew on each
    // pass would raise the count above 1.
    for (const double width : {375.0, 320.0, 375.0}) {
        screen->view()->setFrame({0, 0, width, 812});
        screen->view()->setNeedsLayout();
        screen->view()->layoutIfNeeded();
        screen->viewDidLayoutSubviews();
        host->pump();
        EXPECT_EQ(gradients(), 1) << width;
        EXPECT_EQ(screen->nextOutline()->frame(), screen->nextBtn()->bounds()) << width;
        EXPECT_DOUBLE_EQ(screen->nextBtn()->alpha(), 0.8);
    }
}

TEST_F(BabyPredictionVCTest, TheTileFilesThePhotoByTheTappedParentAndCountsSimilarityTaps) {
    // Made in code or from its interface file, the tile has the same parts.
    for (const auto& tile : {ui::make<BPSelectView>(), BPSelectView::loadFromNib()}) {
        ASSERT_TRUE(tile);
        EXPECT_TRUE(tile->maskV() && tile->parentIv() && tile->addPicView() && tile->titleL());
        EXPECT_FALSE(tile->clipsToBounds());
    }
    auto& stored = BPResultHelper::shared();
    // Both pictures in the shared store are cleared first, so that the checks below see what this
    // tap filed and nothing from earlier.
    stored.motherImg.reset();
    stored.fatherImg.reset();
    // Only the mother's tile is filled. Her picture, her model and the stored parent type must
    // change, and the father's side must stay empty.
    fill(screen->motherV());
    EXPECT_TRUE(stored.motherImg);
    EXPECT_FALSE(stored.fatherImg);
    EXPECT_EQ(stored.parentType, ParentType::mother);
    EXPECT_TRUE(screen->predictionHelper->motherModel);
    EXPECT_TRUE(screen->motherV()->addPicView()->isHidden());

    // A tap that brings no photo back (the face check refused it) leaves the tile as it was.
    screen->fatherV()->clickAddPic();
    settle(1);
    (void)navigation->popToViewController(*screen, false);
    settle();
    // No photo was handed to the tile this time, so picture, add sign and model are as before the
    // tap.
    EXPECT_FALSE(screen->fatherV()->parentIv()->image());
    EXPECT_FALSE(screen->fatherV()->addPicView()->isHidden());
    EXPECT_FALSE(screen->predictionHelper->fatherModel);

    const auto before = fields("c000_baby_photo_cli").size();
    // In this mode a tap sends a second event besides the usual one. The usual count is noted
    // before and may grow by one.
    screen->fatherV()->isBabySimilarMode = true;
    screen->fatherV()->clickAddPic();
    settle(1);
    (void)navigation->popToViewController(*screen, false);
    settle();
    testsupport::runUntilIdle();
    std::vector<std::string> order;
    // All records are read and not one kind at a time, because the order between two different
    // events is being tested.
    for (const auto& record : storedRecords()) {
        const auto f = analyticstest::fieldsOf(record);
        if (f.operateCode == "c000_babysimilar_piccli" || f.operateCode == "c000_baby_photo_cli") {
            order.push_back(f.operateCode + "/" + f.tab);
        }
    }
    // Without this check, stepping back two places from the end could leave the list.
    ASSERT_GE(order.size(), 2U);
    EXPECT_EQ(std::vector<std::string>(order.end() - 2, order.end()),
              (std::vector<std::string>{"c000_baby_photo_cli/1", "c000_babysimilar_piccli/camera"}));
    EXPECT_EQ(fields("c000_baby_photo_cli").size(), before + 1);
}

TEST_F(BabyPredictionVCTest, BothParentsThenPredictWithoutTheTokenOpensALockedResult) {
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    // The mother comes first here, which shows that Next waits for both parents whichever is
    // filled first.
    fill(screen->motherV());
    EXPECT_TRUE(BPResultHelper::shared().motherImg);
    EXPECT_TRUE(screen->predictionHelper->motherModel);
    EXPECT_FALSE(screen->predictionHelper->fatherModel);
    EXPECT_FALSE(screen->nextBtn()->isEnabled());
    fill(screen->fatherV());
    EXPECT_TRUE(screen->nextBtn()->isEnabled());

    screen->nextClick();
    // Index 2 is surprise and index 1 is yellow. The draw of 0 gives a boy, so the module is
    // 146819.
    screen->babyCustomView()->genderView()->setSelectIndex(2);
    screen->babyCustomView()->ethnicityView()->setSelectIndex(1);
    screen->random = [](std::uint32_t) { return 0U; };
    screen->clickPrediction();
    settle(1);
    EXPECT_EQ(navigation->viewControllers().back(), screen) << "the locked bar fills in 120 frames";
    // Brings the total to 2.1 s, just past the 120 frames, so the locked bar has filled and the
    // result is open.
    settle(1.1);
    auto result = std::dynamic_pointer_cast<BPResultVC>(navigation->viewControllers().back());
    ASSERT_TRUE(result);
    // A locked result has the parents' pictures and the module but no report, since no request was
    // sent.
    EXPECT_FALSE(result->babyReportModel);
    EXPECT_EQ(result->aiBabyRaceID, "146819");
    EXPECT_EQ(selectedBabyGender(), babyGenderType::boy);
    EXPECT_TRUE(result->fatherImage && result->motherImage);
    EXPECT_EQ(generationRequests(), 0);
    const auto started = positions("c000_baby_photo_cli");
    // The suffix for surprise appears in the event alone; the result above carries the plain id.
    EXPECT_NE(std::find(started.begin(), started.end(), "146819_surprise"), started.end());
}

TEST_F(BabyPredictionVCTest, BackLeavesAtOnceOnlyWithoutParents) {
    // The first round leaves with empty tiles and without a question. The second has one parent,
    // which is enough for the alert, and its positive button then leaves.
    for (const bool withParent : {false, true}) {
        if (withParent) {
            fill(screen->fatherV());
        }
        screen->backClick();
        settle(1);
        const bool alertShown = screen->alertView()->superview() != nullptr;
        EXPECT_EQ(alertShown, withParent);
        if (alertShown) {
            screen->onAlertPositive();
            settle(1);
        }
        // Just the plain root is left. The same screen object is pushed again afterwards, so the
        // second round and the tear-down find it on the stack.
        EXPECT_EQ(navigation->viewControllers().size(), 1U);
        navigation->pushViewController(screen, false);
        settle();
    }
}

TEST_F(BabyPredictionVCTest, WithTheTokenTheGenerationRunsAndAFailureOffersRetry) {
    RewardADManager::shared().unlockIds.push_back(BabyPredictionVC::kUnlockToken);
    fill(screen->fatherV());
    fill(screen->motherV());
    screen->nextClick();

    // Valid for one request, so the retry below can be given a different answer for the same path.
    services::ScriptedReply failure;
    failure.json = json{{"error_code", 1003}};
    failure.times = 1;
    standIn->script(kPath, failure);
    screen->clickPrediction();
    settle(1);
    EXPECT_EQ(generationRequests(), 1);
    EXPECT_EQ(screen->currentType, BabyPredictionAlertType::Baby_Prediction_Alert_Type_Failed);
    EXPECT_EQ(screen->alertView()->superview(), screen->view().get());
    EXPECT_EQ(navigation->viewControllers().back(), screen);

    services::ScriptedReply success;
    // The result address needs no picture behind it here: the test asks for a report to be
    // present, not for the image to load.
    success.json = json{{"data", {{"result_url", "http://127.0.0.1:9/baby.png"}}}};
    success.times = 1;
    standIn->script(kPath, success);
    // The positive button of the failure alert sends the request again without another click on
    // predict, which brings the count to 2.
    screen->onAlertPositive();
    // The bar crawls to 60 % (about 11 s), then runs on to the end once the answer is in.
    settle(14);
    EXPECT_EQ(generationRequests(), 2);
    auto result = std::dynamic_pointer_cast<BPResultVC>(navigation->viewControllers().back());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->babyReportModel);
    // The rows of the sheet weren't touched, so this is the module for girl and white.
    EXPECT_EQ(result->aiBabyRaceID, "146825");
}

TEST_F(BabyPredictionVCTest, BothPhotosShownIsCountedOnceOverAppearances) {
    fill(screen->fatherV());
    fill(screen->motherV());
    // The screen has also appeared again during the two fills. However often it comes back, the
    // event for both photos is stored once.
    for (int i = 0; i < 3; ++i) {
        screen->viewWillAppear(false);
    }
    EXPECT_EQ(positions("f000_finish_photoshow").size(), 1U);
}

// The golden: the entry screen with both parents' photos and the sheet up, boy and Latin chosen.
TEST_F(BabyPredictionVCTest, BothParentsAndTheOpenSheetLookAsTheyShould) {
    const struct {
        std::shared_ptr<BPSelectView> tile;
        const char* photo;
    } parents[] = {{screen->fatherV(), "grace_hopper.jpg"}, {screen->motherV(), "astronaut.png"}};
    for (const auto& parent : parents) {
        // The tap comes before the photo because it sets the parent under which the picture is
        // filed. Without it the second photo could be filed under the first parent.
        parent.tile->clickAddPic();
        settle(1);
        (void)navigation->popToViewController(*screen, false);
        settle();
        const auto photo = gfx::Image::fromFile(testsupport::testPhotoPath(parent.photo));
        ASSERT_TRUE(photo) << parent.photo;
        parent.tile->didFinishEditing(*photo, std::make_shared<FaceInfoModel>(json::object()));
    }
    settle(1);
    screen->nextClick();
    choose(1, 2);
    // The choice was set directly on the rows, so the cells are reloaded to show it in the
    // picture.
    screen->babyCustomView()->genderView()->collectionView()->reloadData();
    screen->babyCustomView()->ethnicityView()->collectionView()->reloadData();
    // One second takes the sheet to its place and passes the reveal of the button, so the picture
    // is taken at rest and not in the middle of a movement.
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "baby_prediction_sheet_open"));
}

}  // namespace
