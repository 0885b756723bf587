/*
 * Plays short clips under the manual clock and checks the frame on show, the item's time, the end
 * and failure notifications, the layer's contents and the queued sound; two further tests cover
 * the shared audio session. An item opens its file when made and decodes on a queue, so its status
 * can be read at once but its first frame only after the queue is idle. Tests that count
 * notifications call listen() before they play, then move the clock with advance() and read the
 * results. The session tests expect the shared session in its starting state.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSession.h"
#include "platform/media/Player.h"
#include "platform/media/PlayerLayer.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"

namespace {

// The checked-in clip: 64 × 48, ten frames a second for one second, with sound. The truncated copy
// keeps the index (written first) and the first half of the data.
std::string clip() {
    return testsupport::testDataPath("media/clip.mp4").string();
}
std::string truncatedClip() {
    return testsupport::testDataPath("media/truncated.mp4").string();
}

class PlayerTest : public testsupport::AppTest {
protected:
    // Moves the clock and lets the decoding queue catch up with it.
    void advance(double seconds) {
        // The order matters: the new time makes frames due, and only the wait for idle lets them
        // be decoded. Reading an item in between could still give the old frame.
        foundation::RunLoop::main().advance(seconds);
        testsupport::runUntilIdle();
    }

    // Counts the two item notifications per object.
    struct Heard {
        // Addresses of the items that sent the notifications, kept only for comparison and never
        // followed. Each failure also adds one entry to reasons.
        std::vector<const void*> ends;
        std::vector<const void*> failures;
        std::vector<std::string> reasons;
    };
    // The observers name no object, so they hear every item, and tests compare addresses to tell
    // items apart. The callbacks share ownership of the result, which therefore lives as long as
    // they do.
    std::shared_ptr<Heard> listen() {
        auto heard = std::make_shared<Heard>();
        auto& center = foundation::NotificationCenter::defaultCenter();
        tokens_.push_back(center.addObserver(
            media::AVPlayerItemDidPlayToEndTimeNotification,
            [heard](const foundation::Notification& n) { heard->ends.push_back(n.object); }));
        tokens_.push_back(center.addObserver(
            media::AVPlayerItemFailedToPlayToEndTimeNotification, [heard](const foundation::Notification& n) {
                heard->failures.push_back(n.object);
                heard->reasons.push_back(
                    n.userInfo.value(std::string(media::AVPlayerItemFailedToPlayToEndTimeErrorKey), ""));
            }));
        return heard;
    }

    // Holds the observers' tokens for the length of a test, or until a test clears them.
    std::vector<foundation::ObserverToken> tokens_;
};

TEST_F(PlayerTest, OpensTheFileAndShowsTheFirstFrameBeforePlaying) {
    auto item = media::PlayerItem::make("file://" + clip());
    ASSERT_EQ(item->status(), media::PlayerItemStatus::readyToPlay) << item->errorDescription();
    EXPECT_NEAR(item->duration(), 1.0, 0.05);
    EXPECT_EQ(item->presentationSize(), (gfx::Size{64, 48}));
    EXPECT_TRUE(item->hasAudio());
    // No player is involved: the item decodes its first frame by itself once the queue gets to
    // run.
    testsupport::runUntilIdle();
    ASSERT_TRUE(item->currentFrame());
    EXPECT_EQ(item->currentFrame()->pixelWidth(), 64);
    EXPECT_EQ(item->currentFrameTime(), 0.0);
    EXPECT_EQ(item->currentTime(), 0.0);
}

// The frame on show is the last one due at the clock's time, however far the clock jumped.
TEST_F(PlayerTest, ShowsTheFrameDueAtTheClocksTime) {
    auto heard = listen();
    auto player = std::make_shared<media::Player>();
    auto item = media::PlayerItem::make(clip());
    player->replaceCurrentItem(item);
    player->play();
    testsupport::runUntilIdle();

    struct Step {
        double advanceBy;
        double frameTime;
    };
    // The steps add up to 0.05, 0.15, 0.53 and 0.73 s. With a frame every 0.1 s, those due are at
    // 0.0, 0.1, 0.5 and 0.7; the third step jumps over the frames at 0.2, 0.3 and 0.4.
    for (const Step& step : {Step{0.05, 0.0}, Step{0.1, 0.1}, Step{0.38, 0.5}, Step{0.2, 0.7}}) {
        advance(step.advanceBy);
        ASSERT_TRUE(item->currentFrameTime());
        EXPECT_NEAR(*item->currentFrameTime(), step.frameTime, 1e-6) << "after " << step.advanceBy;
    }
    EXPECT_TRUE(heard->ends.empty());

    player->pause();
    // Far beyond the clip's one second, so a player still running would have reached the end and
    // told of it.
    advance(5);
    EXPECT_NEAR(*item->currentFrameTime(), 0.7, 1e-6) << "paused: the picture stands";
    EXPECT_NEAR(item->currentTime(), 0.73, 1e-6);
    EXPECT_TRUE(heard->ends.empty());
}

TEST_F(PlayerTest, StopsAtTheEndOnItsLastFrameAndTellsOnce) {
    auto heard = listen();
    media::Player player;
    auto item = media::PlayerItem::make(clip());
    player.replaceCurrentItem(item);
    player.play();
    // Overshoots the end by two seconds. The item's time must still stop at exactly the duration,
    // and the picture at the tenth frame, which is due at 0.9 s.
    advance(item->duration() + 2);
    EXPECT_EQ(heard->ends, std::vector<const void*>{item.get()});
    EXPECT_EQ(player.rate(), 0);
    EXPECT_EQ(item->currentTime(), item->duration());
    EXPECT_NEAR(*item->currentFrameTime(), 0.9, 1e-6);

    // Playing again needs a seek; a seek to the start plays the file once more.
    player.play();
    advance(2);
    // The play() without a seek did not reach the end a second time: the count is still 1.
    EXPECT_EQ(heard->ends.size(), 1u);
    item->seekToTime(0);
    player.play();
    // The seek makes the item decode from the start again, so the first frame is there only after
    // the queue is idle, before the clock moves.
    testsupport::runUntilIdle();
    EXPECT_EQ(*item->currentFrameTime(), 0.0);
    advance(item->duration());
    EXPECT_EQ(heard->ends.size(), 2u);
    EXPECT_TRUE(heard->failures.empty());
}

TEST_F(PlayerTest, BrokenFilesTellOnceThatTheyFailed) {
    struct Case {
        const char* name;
        std::string url;
        media::PlayerItemStatus status;
    };
    // The first two fail on opening, yet still send their failure notification when played. The
    // truncated file opens as ready, since its index is whole, and fails only during playback.
    const std::vector<Case> cases = {
        {"missing", testsupport::testDataPath("media/none.mp4").string(), media::PlayerItemStatus::failed},
        {"not a video", testsupport::testDataPath("lottie").string(), media::PlayerItemStatus::failed},
        // The index promises a second; the data stops half-way.
        {"truncated", truncatedClip(), media::PlayerItemStatus::readyToPlay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record each round, so that a single failure is expected every time.
        auto heard = listen();
        media::Player player;
        auto item = media::PlayerItem::make(c.url);
        EXPECT_EQ(item->status(), c.status);
        player.replaceCurrentItem(item);
        player.play();
        advance(3);
        EXPECT_EQ(heard->failures, std::vector<const void*>{item.get()});
        EXPECT_FALSE(heard->reasons.front().empty());
        player.pause();
        // Ends this round's listening before the next registers its own observers.
        tokens_.clear();
    }
}

// The end of an item that was replaced never arrives.
TEST_F(PlayerTest, AReplacedItemStopsWhereItWas) {
    auto heard = listen();
    media::Player player;
    auto first = media::PlayerItem::make(clip());
    player.replaceCurrentItem(first);
    player.play();
    advance(0.5);
    auto second = media::PlayerItem::make(clip());
    player.replaceCurrentItem(second);
    EXPECT_EQ(player.rate(), 1) << "a playing player plays the new item";
    // Long enough for either clip to end, so a single notification, from the second item, shows
    // that the first had stopped for good.
    advance(2);
    EXPECT_EQ(heard->ends, std::vector<const void*>{second.get()});
    // The time at which it was replaced; the later two seconds did not count for it.
    EXPECT_NEAR(first->currentTime(), 0.5, 1e-6);
}

TEST_F(PlayerTest, TheLayerShowsTheCurrentFrameOfItsPlayersItem) {
    auto player = std::make_shared<media::Player>();
    auto layer = media::PlayerLayer::make(player);
    layer->setVideoGravity(media::VideoGravity::resizeAspectFill);
    EXPECT_EQ(layer->contentsGravity(), gfx::ContentMode::scaleAspectFill);
    EXPECT_FALSE(layer->contents());
    auto item = media::PlayerItem::make(clip());
    player->replaceCurrentItem(item);
    testsupport::runUntilIdle();
    // The layer shows the first frame as soon as it is decoded, without play().
    ASSERT_TRUE(layer->contents());
    player->play();
    advance(0.45);
    // Compares pixels, so it holds whether or not layer and item share one image.
    EXPECT_TRUE(layer->contents()->toRGBA() == item->currentFrame()->toRGBA());
    // Taking the item away empties the layer at once, with no wait for the queue.
    player->replaceCurrentItem(nullptr);
    EXPECT_FALSE(layer->contents());
}

// Sound reaches the output only while playing; the output stays silent (off) in tests.
TEST_F(PlayerTest, SoundIsQueuedWhilePlaying) {
    auto& output = media::AudioOutput::shared();
    media::Player player;
    player.replaceCurrentItem(media::PlayerItem::make(clip()));
    testsupport::runUntilIdle();
    EXPECT_EQ(output.queuedSeconds(), 0) << "the first frame comes without sound";
    player.play();
    // Runs past the clip's end, so all of its sound, about one second, has been queued. The upper
    // bound of 1.1 would catch sound queued twice.
    advance(1.5);
    EXPECT_GT(output.queuedSeconds(), 0.5);
    EXPECT_LE(output.queuedSeconds(), 1.1);
    EXPECT_FALSE(output.isEnabled());
}

TEST_F(PlayerTest, TheAudioSessionKeepsItsCategoryWhenASetFails) {
    auto& session = media::AudioSession::shared();
    EXPECT_EQ(session.category(), media::AudioSessionCategory::soloAmbient);
    EXPECT_TRUE(session.setCategory(media::AudioSessionCategory::ambient));
    // Scripted after a successful set, so the category to be kept is ambient and not the one the
    // session began with.
    session.scriptSetCategoryFailure("the hardware is busy");
    std::string error;
    EXPECT_FALSE(session.setCategory(media::AudioSessionCategory::playback, &error));
    EXPECT_EQ(error, "the hardware is busy");
    EXPECT_EQ(session.category(), media::AudioSessionCategory::ambient);
    session.scriptSetCategoryFailure(std::nullopt);
    EXPECT_TRUE(session.setCategory(media::AudioSessionCategory::playback));
    EXPECT_EQ(session.category(), media::AudioSessionCategory::playback);
    // The refused call counts as well: ambient, the failed playback and the playback that
    // succeeded make 3.
    EXPECT_EQ(session.setCategoryCalls(), 3);
}

TEST_F(PlayerTest, TheAudioSessionKeepsItsModeAndStateWhenASetFails) {
    auto& session = media::AudioSession::shared();
    EXPECT_EQ(session.mode(), media::AudioSessionMode::defaultMode);
    EXPECT_FALSE(session.isActive());
    EXPECT_TRUE(session.setMode(media::AudioSessionMode::measurement));
    EXPECT_TRUE(session.setActive(true));
    // Both failures come after successful sets, so the state to be kept, measurement and active,
    // differs from the starting one.
    session.scriptSetModeFailure("no measurement here");
    session.scriptSetActiveFailure("another app holds the input");
    std::string error;
    EXPECT_FALSE(session.setMode(media::AudioSessionMode::defaultMode, &error));
    EXPECT_EQ(error, "no measurement here");
    EXPECT_FALSE(
        session.setActive(false, media::AudioSessionSetActiveOptions::notifyOthersOnDeactivation, &error));
    EXPECT_EQ(error, "another app holds the input");
    EXPECT_EQ(session.mode(), media::AudioSessionMode::measurement);
    EXPECT_TRUE(session.isActive());
    // Lifts only the failure of setActive(); the one scripted for setMode() is left in place.
    session.scriptSetActiveFailure(std::nullopt);
    EXPECT_TRUE(session.setActive(false, media::AudioSessionSetActiveOptions::notifyOthersOnDeactivation));
    EXPECT_FALSE(session.isActive());
    EXPECT_EQ(session.lastDeactivationOptions(),
              media::AudioSessionSetActiveOptions::notifyOthersOnDeactivation);
}

// The launch video of the bundle: a three-second loop of the phone's proportions, with sound.
TEST_F(PlayerTest, TheBundlesLaunchVideoPlays) {
    auto path = foundation::Bundle::main()->pathForResource("launch", "mp4");
    ASSERT_TRUE(path);
    // Opened without a player: an item alone is enough to check the duration, size and sound, and
    // to decode the first frame.
    auto item = media::PlayerItem::make(path->string());
    ASSERT_EQ(item->status(), media::PlayerItemStatus::readyToPlay) << item->errorDescription();
    EXPECT_NEAR(item->duration(), 3.0, 0.1);
    EXPECT_EQ(item->presentationSize(), (gfx::Size{360, 780}));
    EXPECT_TRUE(item->hasAudio());
    testsupport::runUntilIdle();
    EXPECT_TRUE(item->currentFrame());
}

}  // namespace
