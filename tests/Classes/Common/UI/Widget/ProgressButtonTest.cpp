/*
 * Drives one button through simulated time and checks what its bar and label show, when its link
 * is dropped and which delegate call ends a run. Tests begin a fill through the fixture, count
 * frames until a progress value or an idle button, and compare the count with the arithmetic of
 * the step sizes. Steady, request and backwards fills are covered, as are stopping and destruction
 * in mid-fill.
 */
#include "Classes/Common/UI/Widget/ProgressButton.h"

#include <functional>

#include <gtest/gtest.h>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Keeps a separate count for each callback, so a test can tell which kind of end was reported and
// that it came once.
class RecordingDelegate : public ProgressButtonDelegate {
public:
    void progressButtonDidClick() override { ++clicks; }
    void progressButtonDidFinish() override { ++finished; }
    void progressButtonRequestDidFinish() override { ++requestFinished; }
    int clicks = 0;
    int finished = 0;
    int requestFinished = 0;
};

class ProgressButtonTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        button = ui::make<ProgressButton>(gfx::Rect(0, 0, 300, 50));
        button->setDelegate(delegate);
        button->setNormalString("Start");
        button->setAnimationString("Go");
        // Applies the resting look, which puts "Start" in the label; a backwards bar also needs
        // this call to become full.
        button->finishProgress();
    }
    // Starts a fill half-way between two screen frames, so that each step below runs one frame.
    void start() {
        button->startAnimation();
        // With the half-frame offset, later advances of one frame end midway between two ticks, so
        // rounding in the clock cannot make a step catch zero ticks or two.
        time.advance(kFrame / 2);
    }
    // Frames until the condition holds (-1 when it never does within `limit`).
    int framesUntil(const std::function<bool()>& done, int limit = 2000) {
        // Time moves before the condition is tested, so the result is at least 1 even if the
        // condition held on entry.
        for (int frames = 1; frames <= limit; ++frames) {
            time.advance(kFrame);
            if (done()) {
                return frames;
            }
        }
        return -1;
    }
    int framesUntilProgress(double target) {
        // Progress is a sum of many small steps and may land just under the target. The tolerance
        // is far smaller than a step, so it cannot make the count one frame short.
        return framesUntil([&] { return button->progressV()->progress() >= target - 1e-9; });
    }
    int framesUntilIdle() {
        return framesUntil([&] { return !button->isButtonAnimation(); });
    }
    std::string label() const { return button->progressL()->text(); }
    // Sends the control event straight to the inner button, without a touch going through a
    // window.
    void tap() { inner()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside); }
    std::shared_ptr<ui::Button> inner() const {
        // Relies on the subview order of the layout: the button must be the third child of the
        // root. The static cast checks nothing, so reordering those children would give a pointer
        // of the wrong type.
        return std::static_pointer_cast<ui::Button>(button->subviews()[0]->subviews()[2]);
    }

    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    std::shared_ptr<ProgressButton> button;
};

TEST_F(ProgressButtonTest, IsBuiltWithItsLayoutFileContent) {
    ASSERT_EQ(button->subviews().size(), 1u);
    const auto& root = button->subviews()[0];
    EXPECT_EQ(root->frame(), button->bounds());
    ASSERT_TRUE(button->progressL());
    ASSERT_TRUE(button->progressV());
    EXPECT_EQ(button->progressV()->frame(), button->bounds());
    EXPECT_EQ(label(), "Start");
    EXPECT_EQ(button->progressL()->font(), gfx::Font::system(18));
    EXPECT_DOUBLE_EQ(button->normalStep(), 1.0 / 360);
    EXPECT_DOUBLE_EQ(button->menberStepFirst(), 0.005);
    EXPECT_DOUBLE_EQ(button->menberStepSecond(), 0.005);
    EXPECT_EQ(button->type(), ProgressType::Progress_Normal);

    // A tap while idle reaches the delegate; the screen starts the fill, and further taps do not.
    tap();
    EXPECT_EQ(delegate->clicks, 1);
    start();
    tap();
    EXPECT_EQ(delegate->clicks, 1);
    // The fill runs its six seconds (one step of 1/360 a frame) and reports its end.
    time.advance(7);
    EXPECT_EQ(delegate->finished, 1);
}

TEST_F(ProgressButtonTest, SteadyFillTakes360FramesAndShowsThePercentage) {
    start();
    EXPECT_TRUE(button->isButtonAnimation());
    struct Step {
        int frames;
        std::string text;
    };
    // Frames counted from the start: 1/360 each.
    const Step steps[] = {
        {1, "Go(0%)"}, {36, "Go(10%)"}, {151, "Go(41%)"}, {180, "Go(50%)"}, {359, "Go(99%)"}};
    // Carries over from one row to the next, so rows must be in rising frame order: the second row
    // runs 35 more frames, not 36.
    int elapsed = 0;
    for (const auto& s : steps) {
        for (; elapsed < s.frames; ++elapsed) {
            EXPECT_TRUE(button->isButtonAnimation());
            time.advance(kFrame);
        }
        // The percentage is cut, not rounded: 151 / 360 is 41.94 % and reads 41, and 359 / 360 is
        // 99.7 % and reads 99.
        EXPECT_EQ(label(), s.text) << s.frames;
        EXPECT_NEAR(button->progressV()->progress(), s.frames / 360.0, 1e-9);
        EXPECT_DOUBLE_EQ(button->progressV()->Progress_ShapeLayer()->strokeEnd(),
                         button->progressV()->progress());
    }
    EXPECT_EQ(delegate->finished, 0);
    EXPECT_EQ(framesUntilIdle(), 1);  // the 360th frame ends it
    EXPECT_EQ(label(), "Go(100%)");
    EXPECT_EQ(button->link(), nullptr);
    EXPECT_EQ(delegate->finished, 1);
    time.advance(5);
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_EQ(delegate->requestFinished, 0);
}

TEST_F(ProgressButtonTest, RequestFillCrawlsParksAtSixtyAndFinishesAfterTheAnswer) {
    button->setType(ProgressType::Progress_Request);
    start();
    // The first stage adds 0.005 a frame, so 0.4 takes 80 frames.
    EXPECT_EQ(framesUntilProgress(0.4), 80);
    EXPECT_EQ(label(), "Go(40%)");
    // From 0.4 the bar crawls: the remaining 0.2 is spread over 600 frames, or 1/3000 a frame.
    EXPECT_EQ(framesUntilIdle(), 600);
    EXPECT_NEAR(button->progressV()->progress(), 0.6, 1e-9);
    EXPECT_EQ(label(), "Go(60%)");
    EXPECT_EQ(button->link(), nullptr);

    // Parked: the bar waits and taps reach the delegate again; nobody is told it finished.
    time.advance(10);
    EXPECT_NEAR(button->progressV()->progress(), 0.6, 1e-9);
    tap();
    EXPECT_EQ(delegate->clicks, 1);
    EXPECT_EQ(delegate->requestFinished, 0);

    // The flag alone does not move a parked bar; a new start must follow. The last 0.4 then runs
    // at 0.005 a frame, again 80 frames.
    button->setStartSecondAnimation(true);
    start();
    EXPECT_EQ(framesUntilIdle(), 80);
    EXPECT_EQ(label(), "Go(100%)");
    EXPECT_EQ(delegate->requestFinished, 1);
    EXPECT_EQ(delegate->finished, 0);
}

TEST_F(ProgressButtonTest, AnEarlyAnswerStillCrawlsToSixtyFirst) {
    button->setType(ProgressType::Progress_Request);
    start();
    EXPECT_EQ(framesUntilProgress(0.15), 30);

    // The answer only: the bar still crawls to 60 % and parks there.
    button->setStartSecondAnimation(true);
    // From 0.15 the bar needs 50 frames to reach 0.4 and 600 more to reach 0.6.
    EXPECT_EQ(framesUntilIdle(), 650);
    time.advance(3);
    EXPECT_NEAR(button->progressV()->progress(), 0.6, 1e-9);
    EXPECT_EQ(delegate->requestFinished, 0);
    start();
    EXPECT_EQ(framesUntilIdle(), 80);
    EXPECT_EQ(delegate->requestFinished, 1);

    // The answer with a new start while the first stage runs: the bar crawls to 60 % and then
    // goes straight on to the end.
    button->stopAnimation();
    start();
    framesUntilProgress(0.15);
    button->setStartSecondAnimation(true);
    // Starting again in mid-fill does not reset the bar: the 650 frames below are counted on from
    // 0.15.
    button->startAnimation();
    EXPECT_EQ(framesUntilProgress(0.6), 650);
    EXPECT_TRUE(button->isButtonAnimation());
    EXPECT_EQ(framesUntilIdle(), 80);
    EXPECT_EQ(delegate->requestFinished, 2);
}

TEST_F(ProgressButtonTest, BackwardsFillRunsFromFullToEmpty) {
    button->setIsBackflow(true);
    button->finishProgress();
    EXPECT_DOUBLE_EQ(button->progressV()->progress(), 1);
    EXPECT_DOUBLE_EQ(button->progressV()->Progress_ShapeLayer()->strokeEnd(), 1);
    start();
    // The ends run faster than the middle. The first 0.1 takes 30 frames, or 1/300 a frame, where
    // 1/360 would need 36. The last 0.1194 takes 36 frames, where 1/360 would need 43.
    EXPECT_EQ(framesUntil([&] { return button->progressV()->progress() <= 0.9 + 1e-9; }), 30);
    EXPECT_EQ(framesUntil([&] { return button->progressV()->progress() <= 0.12 + 1e-9; }), 281);
    EXPECT_EQ(label(), "Go(11%)");  // 0.9 - 281 / 360
    EXPECT_EQ(framesUntilIdle(), 36);
    EXPECT_EQ(label(), "Go(0%)");
    EXPECT_EQ(delegate->finished, 1);
}

TEST_F(ProgressButtonTest, HiddenPercentageAndStopping) {
    button->setIsHideProcessChangeLabel(true);
    start();
    for (int i = 0; i < 5; ++i) {
        // The wait makes the label be read at 10, 20, 30, 40 and 50 %, after many updates that
        // could have added the percentage.
        framesUntilProgress(0.1 * (i + 1));
        EXPECT_EQ(label(), "Go");
    }
    button->stopAnimation();
    EXPECT_FALSE(button->isButtonAnimation());
    EXPECT_EQ(button->link(), nullptr);
    EXPECT_EQ(label(), "Start");
    EXPECT_DOUBLE_EQ(button->progressV()->progress(), 0);
    EXPECT_DOUBLE_EQ(button->progressV()->Progress_ShapeLayer()->strokeEnd(), 0);
    time.advance(10);
    EXPECT_EQ(delegate->finished, 0);

    // A backwards bar stays empty after stopping until the resting look is applied again.
    button->setIsBackflow(true);
    button->setType(ProgressType::Progress_Request);
    button->setStartSecondAnimation(true);
    // No fill is running here, yet stopping still clears the answer flag and leaves the bar at 0
    // in spite of the backwards setting.
    button->stopAnimation();
    EXPECT_FALSE(button->startSecondAnimation());
    EXPECT_DOUBLE_EQ(button->progressV()->progress(), 0);
    button->finishProgress();
    EXPECT_DOUBLE_EQ(button->progressV()->progress(), 1);
}

TEST_F(ProgressButtonTest, ABackwardsRequestFillEndsWhenEmpty) {
    button->setIsBackflow(true);
    button->setType(ProgressType::Progress_Request);
    button->finishProgress();
    button->setStartSecondAnimation(true);
    start();
    // A fill that never ended would give -1, so this proves an end without fixing the number of
    // frames.
    EXPECT_GT(framesUntilIdle(), 0);
    EXPECT_LE(button->progressV()->progress(), 1e-9);
    EXPECT_EQ(delegate->requestFinished, 1);
}

TEST_F(ProgressButtonTest, DestroyingTheButtonStopsItsFill) {
    std::weak_ptr<ProgressButton> weak = button;
    start();
    framesUntilProgress(0.5);
    button.reset();
    // Expiry right after the reset shows that the running fill holds no owning pointer to the
    // button.
    EXPECT_TRUE(weak.expired());
    time.advance(10);
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), 0u);
    EXPECT_EQ(delegate->finished, 0);
}

}  // namespace
