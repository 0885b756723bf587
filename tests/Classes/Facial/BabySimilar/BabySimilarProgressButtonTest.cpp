// The similarity progress bar frame by frame on the manual clock: the two request phases, the
// second phase set early, one link per run, taps during a run, a backwards normal run, and the bar's
// drawing through the shared line mask.

#include "Classes/Facial/BabySimilar/View/BabySimilarProgressButton.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class Recorder : public ProgressButtonDelegate {
public:
    void progressButtonDidClick() override { ++clicks; }
    void progressButtonDidFinish() override { ++finished; }
    void progressButtonRequestDidFinish() override { ++requestFinished; }

    int clicks = 0;
    int finished = 0;
    int requestFinished = 0;
};

class BabySimilarProgressButtonTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        button = ui::make<BabySimilarProgressButton>();
        recorder = std::make_shared<Recorder>();
        button->delegate = recorder;
    }
    void TearDown() override {
        button.reset();
        ScreenTest::TearDown();
    }
    // Frames until the link stops (at most `limit`), each one delivered by the clock.
    int framesUntilStopped(int limit = 5000) {
        int frames = 0;
        while (button->link() && frames < limit) {
            time.advance(kFrame);
            ++frames;
        }
        return frames;
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            time.advance(kFrame);
        }
    }
    // Starts a run half-way between two frames of its link's grid, so each step below is one frame.
    void start() {
        button->startProgressTimer();
        time.advance(kFrame / 2);
    }
    [[nodiscard]] double progress() const { return button->progressV()->progress; }
    [[nodiscard]] std::string text() const { return button->progressL()->text(); }

    std::shared_ptr<BabySimilarProgressButton> button;
    std::shared_ptr<Recorder> recorder;
};

TEST_F(BabySimilarProgressButtonTest, RequestRunClimbsCreepsAndStopsAtEightyWithoutTellingAnyone) {
    button->type = ProgressType::Progress_Request;
    EXPECT_EQ(text(), "");  // the prepare step shows normalString, not "0%"
    start();
    frames(90);
    EXPECT_NEAR(progress(), 0.6, 1e-9);
    EXPECT_EQ(text(), "60%");
    frames(300);
    EXPECT_NEAR(progress(), 0.7, 1e-9);
    EXPECT_TRUE(button->isButtonAnimation);
    EXPECT_EQ(framesUntilStopped(), 300);
    EXPECT_NEAR(progress(), 0.8, 1e-9);
    EXPECT_EQ(text(), "80%");
    EXPECT_FALSE(button->isButtonAnimation);
    testsupport::runUntilIdle();
    EXPECT_EQ(recorder->requestFinished + recorder->finished + recorder->clicks, 0);

    // The screen's answer: a new link runs on from 80 % in steps of 1/200 and reports once.
    button->startSecondAnimation = true;
    start();
    ASSERT_TRUE(button->link());
    EXPECT_EQ(framesUntilStopped(), 40);
    EXPECT_EQ(text(), "100%");
    testsupport::runUntilIdle();
    EXPECT_EQ(recorder->requestFinished, 1);
    EXPECT_EQ(recorder->finished, 0);
}

TEST_F(BabySimilarProgressButtonTest, SecondPhaseSetEarlyStillCreepsBetweenSixtyAndEighty) {
    button->type = ProgressType::Progress_Request;
    start();
    frames(30);  // 0.2
    const auto* link = button->link();
    button->startSecondAnimation = true;
    button->startProgressTimer();  // a second start while the link runs makes no second link
    EXPECT_EQ(button->link(), link);
    // 0.2 to 0.6 by 1/200 (80 frames), 0.6 to 0.8 by 1/3000 (600), then to 1 by 1/200 (40).
    frames(80);
    EXPECT_NEAR(progress(), 0.6, 1e-9);
    frames(300);
    EXPECT_NEAR(progress(), 0.7, 1e-9);
    EXPECT_EQ(framesUntilStopped(), 340);
    EXPECT_EQ(text(), "100%");
    testsupport::runUntilIdle();
    EXPECT_EQ(recorder->requestFinished, 1);
}

TEST_F(BabySimilarProgressButtonTest, TapsReachTheDelegateOnlyWhileIdle) {
    button->type = ProgressType::Progress_Normal;
    button->onClick();
    EXPECT_EQ(recorder->clicks, 1);
    start();
    frames(10);
    button->onClick();
    EXPECT_EQ(recorder->clicks, 1);
    EXPECT_EQ(framesUntilStopped(), 350);  // 360 frames of 1/360
    testsupport::runUntilIdle();
    EXPECT_EQ(recorder->finished, 1);
    button->onClick();
    EXPECT_EQ(recorder->clicks, 2);
}

TEST_F(BabySimilarProgressButtonTest, BackwardsRunIsFastAtBothEndsAndEndsAtZero) {
    button->type = ProgressType::Progress_Normal;
    button->isBackflow = true;
    button->normalStep = 1.0 / 100;
    button->prepareProgress();
    EXPECT_EQ(progress(), 1);
    EXPECT_EQ(button->progressV()->Progress_ShapeLayer()->strokeEnd(), 1);
    start();
    // Above 0.9 by 1/300: 30 frames to 0.9; then by 1/100 down to 0.12: 78 frames.
    frames(30);
    EXPECT_NEAR(progress(), 0.9, 1e-9);
    frames(78);
    EXPECT_NEAR(progress(), 0.12, 1e-9);
    EXPECT_EQ(button->progressV()->Progress_ShapeLayer()->strokeEnd(), progress());
    // At or below 0.12 by 1/300 again: 36 frames to 0.
    EXPECT_EQ(framesUntilStopped(), 36);
    EXPECT_LE(progress(), 1e-9);
    EXPECT_EQ(text(), "0%");
    testsupport::runUntilIdle();
    EXPECT_EQ(recorder->finished, 1);
    EXPECT_EQ(recorder->requestFinished, 0);
}

TEST_F(BabySimilarProgressButtonTest, TheReadOutCanHideThePercentage) {
    button->animationString = "Making ";
    EXPECT_EQ(button->progressText(0.4567), "Making 45%");
    button->isHideProcessChangeLabel = true;
    EXPECT_EQ(button->progressText(0.4567), "Making ");
}

TEST_F(BabySimilarProgressButtonTest, TheBarShowsTheFillUpToTheProgressOverAFaintTrack) {
    shell::HeadlessHost host;
    auto root = ui::make<ui::View>(gfx::Rect(0, 0, 375, 812));
    root->setBackgroundColor(gfx::colors::black);
    button->setFrame({50, 100, 252, 40});
    root->addSubview(button);
    host.setRootView(root);
    host.pump();
    button->type = ProgressType::Progress_Request;
    start();
    frames(44);
    host.pump();
    frames(1);  // 0.3: the fill covers the left 30 % of the bar
    const auto bar = button->progressV()->frame();
    ASSERT_GT(bar.width(), 0);
    const auto image = host.renderFromScratch(1);
    const int y = static_cast<int>(100 + bar.minY() + bar.height() / 2);
    EXPECT_TRUE(
        uitest::colorIs(image, static_cast<int>(50 + bar.width() * 0.15), y, {0x8A, 0xF4, 0xFF, 255}, 12));
    // Past the fill: only the track, 666666 at 10 % over black.
    EXPECT_TRUE(uitest::colorIs(image, static_cast<int>(50 + bar.width() * 0.7), y, {10, 10, 10, 255}, 6));
    framesUntilStopped();
}

}  // namespace
