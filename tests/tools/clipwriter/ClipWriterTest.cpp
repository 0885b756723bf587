// The clip writer's Matroska MJPEG read back by the capture layer: the frames' count and size, a
// drawn colour that survives the encoding, the palm clip's first frame, and sizes it refuses.

#include "tools/clipwriter/ClipWriter.h"

#include <gtest/gtest.h>

#include "platform/graphics/Canvas.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/internal/VideoDecoder.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"

namespace {

class ClipWriterTest : public testsupport::AppTest {};

TEST_F(ClipWriterTest, WritesAClipTheDecoderReads) {
    const auto path = home.path() / "tiny.mkv";
    const clipwriter::Options options{.width = 64, .height = 96, .framesPerSecond = 30, .frames = 12};
    std::string error;
    ASSERT_TRUE(clipwriter::writeClip(
        path, options,
        [&](int index) {
            // Frames 0 to 5 are green and 6 to 11 blue, so the green expected at time 0 also shows
            // that the clip starts with its first frame.
            return gfx::Image::render({64, 96}, 1, [&](gfx::Canvas& canvas) {
                canvas.fillRect({0, 0, 64, 96}, index < 6 ? gfx::colors::green : gfx::colors::blue);
            });
        },
        &error))
        << error;
    auto decoder = media::internal::VideoDecoder::open(path.string(), &error);
    ASSERT_TRUE(decoder) << error;
    EXPECT_EQ(decoder->size(), gfx::Size(64, 96));
    // 12 frames at 30 per second last 0.4 seconds; the margin of 0.05 is about one and a half
    // frames.
    EXPECT_NEAR(decoder->duration(), 12.0 / 30, 0.05);
    // Frames must be requested and the pending work run to its end before one can be taken.
    decoder->requestMore();
    testsupport::runUntilIdle();
    auto frame = decoder->takeFrameDueAt(0);
    ASSERT_TRUE(frame);
    // The centre is sampled, far from the edges, and only bounds are checked because JPEG does not
    // keep colours exactly.
    const auto pixel = frame->image.pixelAt(32, 48);
    EXPECT_GT(pixel->g, 200);
    EXPECT_LT(pixel->r, 40);
    decoder->cancel();

    // The same file also has to be accepted as the source of a capture device's input.
    const media::CaptureDevice device{"clip", "clip", media::CaptureDevicePosition::back, path.string(),
                                      false};
    EXPECT_TRUE(media::CaptureDeviceInput::make(device));
}

TEST_F(ClipWriterTest, PalmFramesAndRefusedSizes) {
    const clipwriter::Options options;
    const auto frame = clipwriter::drawPalmFrame(options, 0);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->pixelWidth(), options.width);
    EXPECT_EQ(frame->pixelHeight(), options.height);
    // Each case changes one field and leaves the others at their defaults, so the refusal comes
    // from that field. The error string is new in each round, so a message left by the first case
    // cannot satisfy the second.
    for (const auto& bad : {clipwriter::Options{.width = 63}, clipwriter::Options{.frames = 0}}) {
        std::string error;
        EXPECT_FALSE(clipwriter::writeClip(
            home.path() / "bad.mkv", bad, [](int) { return std::nullopt; }, &error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
