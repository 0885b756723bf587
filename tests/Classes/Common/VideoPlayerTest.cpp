/*
 * Plays short clips in a VideoPlayer on a run loop that is moved by hand, and checks the playback
 * rate, the current item, the logged failures and the ends that reach the delegate. Most timing
 * goes through the fixture's advance(), which moves the clock and then lets the resulting work
 * settle before anything is checked. The full-screen test uses a headless host instead and looks
 * at rendered pixels. The audio session, the application and the main run loop are shared objects,
 * so what a test does to them can outlast it.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/VideoPlayer.h"
#include "CommonTest.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioSession.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "tests/support/Idle.h"

namespace {

std::string clip() {
    return testsupport::testDataPath("media/clip.mp4").string();
}

// Keeps the addresses in the order they arrive, so the size tells how many ends were heard and the
// content tells whose they were.
struct RecordingDelegate : VideoPlayerDelegate {
    std::vector<std::string> finished;
    void videoPlayerDidPlayFinishedWithUrl(VideoPlayer&, const std::string& url) override {
        finished.push_back(url);
    }
};

class VideoPlayerTest : public CommonTest {
protected:
    // The order matters: moving the clock can set off further work, and waiting for idle
    // afterwards lets that work finish before the caller looks at the result.
    void advance(double seconds) {
        foundation::RunLoop::main().advance(seconds);
        testsupport::runUntilIdle();
    }
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(VideoPlayerTest, SetsUpAmbientSoundAndFillsItsBounds) {
    // Starts from a different category, so that finding ambient afterwards shows that creating the
    // view changed it.
    media::AudioSession::shared().setCategory(media::AudioSessionCategory::playback);
    auto view = ui::make<VideoPlayer>(gfx::Rect{0, 0, 100, 200});
    EXPECT_EQ(media::AudioSession::shared().category(), media::AudioSessionCategory::ambient);
    EXPECT_TRUE(view->layer().masksToBounds());
    EXPECT_EQ(view->playerLayer()->videoGravity(), media::VideoGravity::resizeAspectFill);
    EXPECT_FALSE(view->loopPlayback());
    EXPECT_FALSE(view->pauseWhenEnterBackground());
    view->layoutIfNeeded();
    EXPECT_EQ(view->playerLayer()->frame(), (gfx::Rect{0, 0, 100, 200}));
    EXPECT_FALSE(view->playerLayer()->contents()) << "nothing before a file is set";

    // A failing category set leaves the view working.
    media::AudioSession::shared().scriptSetCategoryFailure("busy");
    // The factory starts playback by itself: the rate is 1 without a call to play, even though
    // setting the category was scripted to fail.
    auto second = VideoPlayer::videoPlayerWithUrl(clip());
    EXPECT_EQ(second->player()->rate(), 1);
    second->pause();
}

// Each setUrl replaces the item; only the current item's end reaches the view and its delegate,
// once per end.
TEST_F(VideoPlayerTest, OnlyTheCurrentItemsEndIsHeard) {
    // The first item plays for 0.5 seconds and is then replaced. After 0.6 more it would have
    // reached 1.1 and ended, while the second is only at 0.6. Another 0.5 takes the second to 1.1,
    // past its end, and the last 2 seconds show that the end is not reported again.
    auto view = VideoPlayer::videoPlayerWithUrl(clip());
    view->setDelegate(delegate);
    auto first = view->playerItem();
    advance(0.5);
    // The same clip under a different address, so the recorded string shows which of the two items
    // ended. The delegate is expected to get the address exactly as it was set.
    const std::string second = "file://" + clip();
    view->setUrl(second);
    EXPECT_NE(view->playerItem(), first);
    EXPECT_EQ(view->player()->rate(), 1);
    advance(0.6);
    EXPECT_TRUE(delegate->finished.empty()) << "the first item, had it played on, would have ended here";
    advance(0.5);
    EXPECT_EQ(delegate->finished, std::vector<std::string>{second});
    advance(2);
    EXPECT_EQ(delegate->finished.size(), 1u);
    EXPECT_TRUE(view->failures().empty());
}

TEST_F(VideoPlayerTest, LoopingPlaysEveryPassAndTellsEachEnd) {
    struct Case {
        bool loop;
        std::size_t ends;
        double rateAfter;
    };
    // Three clip lengths pass in both cases. Without looping, the first pass ends the clip and the
    // other two change nothing: one end, rate 0. With looping there are three ends and the rate is
    // still 1.
    for (const Case c : {Case{false, 1, 0}, Case{true, 3, 1}}) {
        SCOPED_TRACE(c.loop ? "looping" : "once");
        // Both cases share the fixture's delegate, so ends heard in the first would otherwise be
        // counted in the second.
        delegate->finished.clear();
        auto view = VideoPlayer::videoPlayerWithUrl(clip());
        view->setDelegate(delegate);
        view->setLoopPlayback(c.loop);
        for (int pass = 0; pass < 3; ++pass) {
            advance(view->playerItem()->duration());
        }
        EXPECT_EQ(delegate->finished.size(), c.ends);
        EXPECT_EQ(view->player()->rate(), c.rateAfter);
        if (!c.loop) {
            // The time is that of the last frame shown, not the clip's duration, and the layer
            // must still hold a picture rather than go blank.
            EXPECT_NEAR(*view->playerItem()->currentFrameTime(), 0.9, 1e-6) << "the last frame stays";
            EXPECT_TRUE(view->playerLayer()->contents());
        }
        view->pause();
    }
}

// Background pauses only when asked; becoming active plays in any case, also after a caller's
// pause.
TEST_F(VideoPlayerTest, BackgroundPausesAndBecomingActiveResumes) {
    auto& app = ui::Application::shared();
    app.launch(std::make_shared<ui::ApplicationDelegate>());
    for (bool pauseInBackground : {false, true}) {
        SCOPED_TRACE(pauseInBackground);
        auto view = VideoPlayer::videoPlayerWithUrl(clip());
        // With looping on, a rate of 0 can't come from the clip having reached its end.
        view->setLoopPlayback(true);
        view->setPauseWhenEnterBackground(pauseInBackground);
        app.enterBackground();
        EXPECT_EQ(view->player()->rate(), pauseInBackground ? 0 : 1);
        app.enterForeground();
        EXPECT_EQ(view->player()->rate(), 1);
        // A separate path from the one above: the caller pauses, and the app only loses and
        // regains active state without entering the background. The rate must still return to 1.
        view->pause();
        app.resignActive();
        app.becomeActive();
        EXPECT_EQ(view->player()->rate(), 1) << "the caller's pause does not hold";
        view->stop();
        EXPECT_EQ(view->player()->rate(), 0);
        EXPECT_TRUE(view->playerItem()) << "stop keeps the item";
    }
}

// The two seconds give the broken file time to fail. Exactly one entry is expected in the log, and
// the size is asserted first because front() needs an element.
TEST_F(VideoPlayerTest, ABrokenFileIsLoggedAsFailed) {
    auto view = VideoPlayer::videoPlayerWithUrl(testsupport::testDataPath("media/truncated.mp4").string());
    view->setDelegate(delegate);
    advance(2);
    ASSERT_EQ(view->failures().size(), 1u);
    EXPECT_NE(view->failures().front().find("AVPlayerItemFailedToPlayToEndTimeNotification"),
              std::string::npos);
    view->pause();
}

// The launch video full-screen in a window: the frame on screen is the video's.
TEST_F(VideoPlayerTest, TheLaunchVideoShowsFullScreen) {
    auto path = foundation::Bundle::main()->pathForResource("launch", "mp4");
    ASSERT_TRUE(path);
    shell::HeadlessHost host;
    auto root = ui::make<ui::View>();
    host.setRootView(root);
    // Uses the launch video from the main bundle rather than the test clip, and gives the view the
    // root's full bounds so that its picture has to reach the window's edges.
    auto view = VideoPlayer::videoPlayerWithUrl("file://" + path->string());
    view->setFrame(root->bounds());
    root->addSubview(view);
    // Playback time passes first, then pending work finishes, and the last pump lets the window
    // take up the result before it is rendered.
    host.advance(0.5);
    testsupport::runUntilIdle();
    host.pump();
    auto image = host.renderFromScratch(1);
    ASSERT_TRUE(image);
    // The video's dusk colours reach every corner: aspect fill leaves no bar.
    const auto pixels = image->toRGBA();
    const int w = image->pixelWidth();
    const int h = image->pixelHeight();
    // Samples one point near each corner, two pixels in from the edges; w - 3 mirrors 2 because
    // the last column is w - 1. A black bar has equal blue and green, so it would fail the strict
    // comparison.
    for (auto [x, y] : {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{2, h - 3}, std::pair{w - 3, h - 3}}) {
        // Rows are stored one after another with four bytes per pixel, so +1 is green and +2 is
        // blue. In an image 100 pixels wide, the point (2, 2) starts at (2 * 100 + 2) * 4 = 808.
        // The cast makes the multiplication run in size_t rather than int.
        const std::size_t at = (static_cast<std::size_t>(y) * w + x) * 4;
        EXPECT_GT(pixels[at + 2], pixels[at + 1]) << "blue over green at " << x << "," << y;
    }
    view->pause();
}

}  // namespace
