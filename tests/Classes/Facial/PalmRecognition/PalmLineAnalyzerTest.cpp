/*
 * Feeds drawn palms and blank frames to the analyzer and checks which frame it keeps, the count it
 * reports for each one and where the returned lines lie. The usual path is feed, which counts line
 * pixels, tells the delegate and may replace the best frame, then fetchBestResult, which hands the
 * best frame out and forgets it. Screen facts, model and crop have to be in place before the first
 * feed, since the scan area depends on them. One test runs feed and fetch on two threads.
 */
#include "Classes/Facial/PalmRecognition/PalmLineAnalyzer.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"
#include "tools/palmmodel/PalmGeometry.h"
#include "tools/palmmodel/PalmModel.h"
#include "tools/palmmodel/SyntheticPalm.h"

namespace {

// Stores the count of each analysed frame in feeding order. The callback runs on the thread that
// feeds, so the list is locked; the tests read it without the lock once no feeding is under way.
class CountRecorder : public PalmLineAnalyzerDelegate {
public:
    void onFeedResult(int pointCount) override {
        std::lock_guard lock(mutex);
        counts.push_back(pointCount);
    }
    std::mutex mutex;
    std::vector<int> counts;
};

// Fills every byte, alpha included, with one level, so the picture has no edge that could count as
// a line.
std::shared_ptr<const gfx::PixelBuffer> blankFrame(std::uint8_t level = 90) {
    auto buffer = gfx::PixelBuffer::create(192, 192, gfx::PixelFormat::bgra32);
    std::fill(buffer->data(), buffer->data() + buffer->byteCount(), level);
    return std::make_shared<const gfx::PixelBuffer>(std::move(*buffer));
}

// The same seed draws the same picture, yet each call returns a new buffer. Tests can therefore
// tell two equal frames apart by pointer.
std::shared_ptr<const gfx::PixelBuffer> palmFrame(std::uint32_t seed) {
    return std::make_shared<const gfx::PixelBuffer>(palmmodel::drawSyntheticPalm(seed).image);
}

// Frames of 192 × 192 on a 192 × 192 screen: the scan area is the whole frame, one buffer pixel per
// grid cell, so the lines come back in the picture's own pixels.
class PalmLineAnalyzerTest : public ::testing::Test {
protected:
    // The screen size is set before the analyzer gets its crop, because the scan area is worked
    // out from both.
    void SetUp() override {
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 192;
            facts.screenHeight = 192;
        });
        auto tfl = std::make_unique<TFLHelper>();
        ASSERT_TRUE(tfl->setupWithModelData(palmmodel::buildPalmLineModel()));
        analyzer_ = std::make_unique<PalmLineAnalyzer>(std::move(tfl));
        analyzer_->setCropTop(0, 1, {192, 192});
        analyzer_->setDelegate(recorder_);
    }

    struct Fetched {
        std::shared_ptr<const gfx::PixelBuffer> buffer;
        PalmLinePoints points;
        int direction = -1;
    };
    // The callback writes into a local by reference, so this helper relies on fetchBestResult
    // calling it before returning.
    Fetched fetch() {
        Fetched fetched;
        analyzer_->fetchBestResult([&](auto buffer, const PalmLinePoints& points, int direction) {
            fetched = {std::move(buffer), points, direction};
        });
        return fetched;
    }

    testsupport::TempHome home_;
    std::shared_ptr<CountRecorder> recorder_ = std::make_shared<CountRecorder>();
    std::unique_ptr<PalmLineAnalyzer> analyzer_;
};

TEST_F(PalmLineAnalyzerTest, KeepsTheFrameWithTheMostLinePixels) {
    const auto blank = blankFrame();
    const auto palm = palmFrame(3);
    const auto samePalm = palmFrame(3);
    const auto blankAgain = blankFrame();

    analyzer_->feed(blank);
    // The best count starts at -1, below any real count, so a frame with 0 line pixels still
    // becomes the best.
    EXPECT_EQ(analyzer_->maxPointCountForTesting(), 0) << "the first frame is the best, even with 0";
    analyzer_->feed(palm);
    const int palmCount = analyzer_->maxPointCountForTesting();
    EXPECT_GT(palmCount, 300);
    analyzer_->feed(samePalm);
    analyzer_->feed(blankAgain);
    // The delegate hears each frame's own count, not the best so far: the last blank frame reports
    // 0 although the palm is still kept.
    EXPECT_EQ(recorder_->counts, (std::vector<int>{0, palmCount, palmCount, 0}));

    const auto fetched = fetch();
    EXPECT_EQ(fetched.buffer, palm) << "an equal count does not replace the best";
    // Fetching puts the best count back to -1, which is what lets the blank frame below win again.
    EXPECT_EQ(analyzer_->maxPointCountForTesting(), -1);

    analyzer_->feed(blankAgain);
    EXPECT_EQ(fetch().buffer, blankAgain) << "after a fetch the next frame is the best again";
}

TEST_F(PalmLineAnalyzerTest, BestFramesLinesLieOnTheDrawnCreases) {
    const auto palm = palmmodel::drawSyntheticPalm(6);
    analyzer_->feed(blankFrame());
    analyzer_->feed(std::make_shared<const gfx::PixelBuffer>(palm.image));
    const auto fetched = fetch();
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        const auto crease = palmmodel::sampleCurve(palm.curves[line], 64);
        // One point a column or two: the life line runs more down than across.
        ASSERT_GT(fetched.points[line].size(), 25u);
        for (const auto& p : fetched.points[line]) {
            // Points name pixels by their index, while the crease is drawn in continuous
            // coordinates. Half a pixel moves each point to its pixel's centre before the distance
            // is taken.
            EXPECT_LT(palmmodel::distanceToPolyline({p.x + 0.5, p.y + 0.5}, crease), 4.0)
                << p.x << ", " << p.y;
        }
    }
}

TEST(PalmLineAnalyzer, LinesOfACameraFrameComeBackInBufferPixels) {
    testsupport::TempHome home;
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
    });
    auto tfl = std::make_unique<TFLHelper>();
    ASSERT_TRUE(tfl->setupWithModelData(palmmodel::buildPalmLineModel()));
    PalmLineAnalyzer analyzer(std::move(tfl));
    analyzer.setCropTop(89, 1, {540, 960});
    // The scan area of a 375 × 812 screen on a 540 × 960 frame: 443 pixels square at (96.6, 105.4).
    constexpr int kLeft = 96;
    constexpr int kTop = 105;
    const auto palm = palmmodel::drawSyntheticPalm(9, 443);
    auto frame = gfx::PixelBuffer::create(540, 960, gfx::PixelFormat::bgra32);
    std::fill(frame->data(), frame->data() + frame->byteCount(), 70);
    for (int y = 0; y < palm.image.height(); ++y) {
        // The palm is 443 pixels wide and 540 - 96 = 444 remain to the right of the offset, so it
        // fits whole; the minimum keeps the copy inside the row if the sizes change.
        const int width = std::min(palm.image.width(), frame->width() - kLeft);
        std::copy(palm.image.row(y), palm.image.row(y) + width * 4, frame->row(kTop + y) + kLeft * 4);
    }
    analyzer.feed(std::make_shared<const gfx::PixelBuffer>(std::move(*frame)));
    PalmLinePoints points;
    // A failed assertion in here leaves only the lambda. The points then stay empty and the size
    // check below fails too.
    analyzer.fetchBestResult([&](auto buffer, const PalmLinePoints& lines, int) {
        ASSERT_NE(buffer, nullptr);
        points = lines;
    });
    for (int line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        auto crease = palmmodel::sampleCurve(palm.curves[line], 64);
        // The curves are in the drawn palm's own pixels, so they get the same offset as the pasted
        // picture before they are compared.
        for (auto& p : crease) {
            p = {p.x + kLeft, p.y + kTop};
        }
        ASSERT_GT(points[line].size(), 25u);
        // Within four grid cells (2.3 buffer pixels each) of the drawn crease.
        for (const auto& p : points[line]) {
            EXPECT_LT(palmmodel::distanceToPolyline({p.x, p.y}, crease), 9.5) << p.x << ", " << p.y;
        }
    }
}

TEST_F(PalmLineAnalyzerTest, FetchWithoutAFrameGivesNothing) {
    // Fetched starts out with a null buffer and empty lines, so this checks the values alone; that
    // the callback runs without a frame is checked with a flag in the test without a model.
    const auto fetched = fetch();
    EXPECT_EQ(fetched.buffer, nullptr);
    for (const auto& line : fetched.points) {
        EXPECT_TRUE(line.empty());
    }
}

TEST_F(PalmLineAnalyzerTest, IgnoresFramesFedDuringAFetch) {
    analyzer_->feed(blankFrame());
    // The feed comes from inside the fetch callback, on the same thread. It has to return without
    // waiting for the fetch and without reporting a count, so the recorder still holds one entry.
    analyzer_->fetchBestResult([&](auto, const PalmLinePoints&, int) { analyzer_->feed(palmFrame(1)); });
    EXPECT_EQ(recorder_->counts.size(), 1u);
    EXPECT_EQ(analyzer_->maxPointCountForTesting(), -1);
}

TEST(PalmLineAnalyzer, LoadsTheBundledModelUnderTheKeySetting) {
    testsupport::TempHome home;
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 192;
        facts.screenHeight = 192;
    });
    // The default constructor finds and loads its model by itself, unlike the fixture, which
    // passes in a helper that is already set up.
    PalmLineAnalyzer analyzer;
    analyzer.setCropTop(0, 1, {192, 192});
    analyzer.feed(palmFrame(7));
    EXPECT_GT(analyzer.maxPointCountForTesting(), 300);
}

TEST(PalmLineAnalyzer, WithoutAModelCountsEveryFrameZeroAndKeepsNone) {
    testsupport::TempHome home;
    // This helper never gets a model. Its frames report 0 like a blank one, but none becomes the
    // best, whereas with a model a count of 0 is enough for the first frame.
    PalmLineAnalyzer analyzer(std::make_unique<TFLHelper>());
    const auto recorder = std::make_shared<CountRecorder>();
    analyzer.setDelegate(recorder);
    analyzer.feed(blankFrame());
    analyzer.feed(palmFrame(2));
    EXPECT_EQ(recorder->counts, (std::vector<int>{0, 0}));
    bool called = false;
    analyzer.fetchBestResult([&](auto buffer, const PalmLinePoints&, int) {
        called = true;
        EXPECT_EQ(buffer, nullptr);
    });
    EXPECT_TRUE(called);
}

TEST_F(PalmLineAnalyzerTest, FeedsOnAQueueWhileTheMainThreadFetches) {
    const std::vector<std::shared_ptr<const gfx::PixelBuffer>> frames{blankFrame(), palmFrame(4),
                                                                      blankFrame(120)};
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        for (int i = 0; i < 30; ++i) {
            analyzer_->feed(frames[i % frames.size()]);
        }
        done = true;
    });
    int fetches = 0;
    // Runs until the feeder has finished and at least five fetches were made, so fetching is
    // exercised even if the feeder ends first. A null buffer is a normal result when nothing was
    // kept since the last fetch.
    while (!done || fetches < 5) {
        const auto fetched = fetch();
        if (fetched.buffer) {
            EXPECT_TRUE(std::find(frames.begin(), frames.end(), fetched.buffer) != frames.end());
        }
        ++fetches;
    }
    feeder.join();
    // Frames fed during a fetch are dropped without a count, so 30 is an upper limit and not the
    // expected number. The join above makes the unlocked read valid.
    EXPECT_LE(recorder_->counts.size(), 30u);
}

}  // namespace
