/*
 * Runs a LottiePlayer against a hand-driven clock, so that each expected position is plain
 * arithmetic on a two-second animation. The fixture holds the clock, the shared composition and a
 * log of completion results. A test starts a run, advances the clock, then compares progress,
 * frame or pixels and, where a run ends, what the log gained. The tests assert that the
 * composition loaded before they build a player from it.
 */
#include "platform/ui/lottie/LottiePlayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/Canvas.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/graphics/PixelProbe.h"

namespace ui {
namespace {

using gfx::testing::kRed;
using gfx::testing::kTransparent;
using gfx::testing::pixelNear;

// The fixture animation lasts 2 seconds (60 frames at 30 per second).
class LottiePlayerTest : public ::testing::Test {
protected:
    // Players are locals of a test body, so they are gone before this scope ends.
    testsupport::ManualClockScope time;
    std::shared_ptr<const LottieComposition> composition =
        LottieComposition::fromFile(testsupport::testDataPath("lottie/moving_square.json"));
    // One entry per completion call, in call order: true for a run that reached its end, false for
    // one cut short. A missing or doubled call shows up as a wrong length.
    std::vector<bool> completions;

    // The callback captures the fixture itself, and all callbacks append to the same log, so runs
    // are told apart by position only.
    LottiePlayer::Completion record() {
        return [this](bool finished) { completions.push_back(finished); };
    }
};

TEST_F(LottiePlayerTest, PlaysOnceAndCompletesOnce) {
    ASSERT_NE(composition, nullptr);
    LottiePlayer player(composition);
    player.play(record());
    EXPECT_TRUE(player.isPlaying());

    // 0.5 s of 2 s is progress 0.25, and 0.25 × 60 frames is frame 15.
    time.advance(0.5);
    EXPECT_DOUBLE_EQ(player.progress(), 0.25);
    EXPECT_EQ(player.currentFrame(), 15u);
    EXPECT_TRUE(completions.empty());

    // 2.1 s have now passed; progress stops at 1 instead of reaching 1.05.
    time.advance(1.6);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.progress(), 1);
    EXPECT_EQ(completions, std::vector<bool>{true});

    time.advance(5);
    EXPECT_EQ(completions, std::vector<bool>{true});

    // Played again from the end, a single run starts over.
    player.play(record());
    // Half of the 2 s gives 0.5 only if this run began at 0.
    time.advance(1);
    EXPECT_DOUBLE_EQ(player.progress(), 0.5);
}

TEST_F(LottiePlayerTest, FollowsEachLoopMode) {
    ASSERT_NE(composition, nullptr);
    struct Case {
        LottieLoopMode mode;
        double seconds;
        double progress;
        long long loops;
    };
    // A loop is one 2-second pass in either direction. With autoReverse, 2.5 s is one full pass
    // and a quarter of the way back, so progress is 0.75; at 4.5 s two passes are done and it
    // moves forward again at 0.25.
    const Case cases[] = {
        {LottieLoopMode::loop, 0.5, 0.25, 0},        {LottieLoopMode::loop, 2.5, 0.25, 1},
        {LottieLoopMode::loop, 4.5, 0.25, 2},        {LottieLoopMode::autoReverse, 1, 0.5, 0},
        {LottieLoopMode::autoReverse, 2.5, 0.75, 1}, {LottieLoopMode::autoReverse, 3.5, 0.25, 1},
        {LottieLoopMode::autoReverse, 4.5, 0.25, 2}, {LottieLoopMode::playOnce, 3, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The clock runs on from case to case, so a new player is needed for each to start at
        // progress 0.
        LottiePlayer player(composition);
        player.setLoopMode(c.mode);
        player.play();
        time.advance(c.seconds);
        EXPECT_NEAR(player.progress(), c.progress, 1e-9);
        EXPECT_EQ(player.loopsCompleted(), c.loops);
        EXPECT_EQ(player.isPlaying(), c.mode != LottieLoopMode::playOnce);
    }
}

TEST_F(LottiePlayerTest, LoopingRunsCompleteOnlyWhenStoppedOrPaused) {
    ASSERT_NE(composition, nullptr);
    LottiePlayer player(composition);
    player.setLoopMode(LottieLoopMode::loop);
    player.play(record());
    // Five whole passes, and the end of a pass is not a completion.
    time.advance(10);
    EXPECT_TRUE(completions.empty());

    // Unlike pause(), stop() also rewinds to 0.
    player.stop();
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.progress(), 0);
}

TEST_F(LottiePlayerTest, PauseKeepsTheFrameAndPlayResumesFromIt) {
    ASSERT_NE(composition, nullptr);
    LottiePlayer player(composition);
    player.play(record());
    time.advance(0.5);
    player.pause();
    EXPECT_EQ(completions, std::vector<bool>{false});
    // Time spent paused must not count, neither now nor after the next play().
    time.advance(1);
    EXPECT_DOUBLE_EQ(player.progress(), 0.25);

    // From 0.25, one second adds 0.5 to make 0.75; the next would pass 1, so the run ends and logs
    // true.
    player.play(record());
    time.advance(1);
    EXPECT_DOUBLE_EQ(player.progress(), 0.75);
    time.advance(1);
    EXPECT_EQ(completions, (std::vector<bool>{false, true}));
}

TEST_F(LottiePlayerTest, ANewPlayOrCompositionEndsTheRunningOne) {
    ASSERT_NE(composition, nullptr);
    LottiePlayer player(composition);
    player.play(record());
    time.advance(0.5);
    // The first run is reported as unfinished, yet the second goes on from its position, 0.25,
    // rather than from 0.
    player.play(record());
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_TRUE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.progress(), 0.25);

    // Even the same composition set again ends the run and rewinds.
    player.setComposition(composition);
    EXPECT_EQ(completions, (std::vector<bool>{false, false}));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_DOUBLE_EQ(player.progress(), 0);

    // With no composition nothing can run, so play() itself reports false without waiting for the
    // clock.
    LottiePlayer empty;
    empty.play(record());
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_EQ(completions, (std::vector<bool>{false, false, false}));
}

TEST_F(LottiePlayerTest, SpeedAndProgressMoveTheTimeline) {
    ASSERT_NE(composition, nullptr);
    LottiePlayer player(composition);
    player.setProgress(0.5);
    EXPECT_EQ(player.currentFrame(), 30u);

    player.setAnimationSpeed(2);
    player.play();
    // At double speed 0.25 s covers 0.5 s of animation, a quarter of its length: 0.5 becomes 0.75.
    time.advance(0.25);
    EXPECT_DOUBLE_EQ(player.progress(), 0.75);
    // A negative speed is raised to 0, which holds the position still.
    player.setAnimationSpeed(-3);
    EXPECT_DOUBLE_EQ(player.animationSpeed(), 0);
    time.advance(1);
    EXPECT_DOUBLE_EQ(player.progress(), 0.75);
}

TEST_F(LottiePlayerTest, AsksForAFrameSixtyTimesASecond) {
    ASSERT_NE(composition, nullptr);
    LottiePlayer player(composition);
    int frames = 0;
    player.setFrameCallback([&] { ++frames; });
    player.setLoopMode(LottieLoopMode::loop);
    player.play();
    time.advance(1);
    // The callback rate is independent of the animation's own 30 frames per second.
    EXPECT_EQ(frames, 60);
    player.pause();
    const int atPause = frames;
    time.advance(1);
    EXPECT_EQ(frames, atPause);
}

TEST_F(LottiePlayerTest, DrawsTheCurrentFrame) {
    ASSERT_NE(composition, nullptr);
    LottiePlayer player(composition);
    player.play();
    time.advance(1);

    gfx::Canvas canvas = gfx::Canvas::create({120, 100});
    // The target starts at x = 20, so (70, 50) is its centre, while (40, 50) lies inside it but
    // outside the red square at this frame.
    player.draw(canvas, gfx::Rect(20, 0, 100, 100));
    const gfx::Image image = gfx::testing::snapshot(canvas);
    EXPECT_TRUE(pixelNear(image, 70, 50, kRed));
    EXPECT_TRUE(pixelNear(image, 40, 50, kTransparent));

    // The same frame at the same size must reuse one bitmap, not be rendered twice.
    const auto first = player.currentImage({100, 100});
    const auto again = player.currentImage({100, 100});
    ASSERT_TRUE(first && again);
    EXPECT_TRUE(first->sharesBitmapWith(*again));
}

TEST_F(LottiePlayerTest, ACompletionMayDestroyThePlayer) {
    ASSERT_NE(composition, nullptr);
    auto player = std::make_unique<LottiePlayer>(composition);
    bool finished = false;
    player->play([&](bool done) {
        // Written before reset(), which destroys the player while its own callback is still
        // running.
        finished = done;
        player.reset();
    });
    time.advance(3);
    EXPECT_TRUE(finished);
    EXPECT_EQ(player, nullptr);
}

}  // namespace
}  // namespace ui
