// The capture session over stand-in sources: frames scaled to the preset, delivered on the output's
// queue as the clock steps, a folder's photos held in turn, a looped clip, the still photo mirrored
// on a mirrored connection, the preview layer fed on the main thread, the metadata output's types.

#include "platform/media/CaptureSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Keeps each delivered sample with the label of the queue it came on. Both lists grow in the same
// call, so equal indexes belong together. The callback runs on the output's queue; the tests read
// the lists without the lock only after the queues have gone idle.
class Recorder : public media::CaptureVideoDataOutputSampleBufferDelegate {
public:
    void captureOutput(media::CaptureVideoDataOutput&,
                       const media::SampleBuffer& sample,
                       media::CaptureConnection&) override {
        std::lock_guard lock(mutex);
        samples.push_back(sample);
        queues.push_back(foundation::DispatchQueue::current() ? foundation::DispatchQueue::current()->label()
                                                              : "");
    }
    std::mutex mutex;
    std::vector<media::SampleBuffer> samples;
    std::vector<std::string> queues;
};

// A photo whose left half is `left` and right half `right`, so a mirror shows.
void writeMarkedPhoto(const std::filesystem::path& path, gfx::Color left, gfx::Color right, gfx::Size size) {
    auto image = gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        canvas.fillRect({0, 0, size.width / 2, size.height}, left);
        canvas.fillRect({size.width / 2, 0, size.width / 2, size.height}, right);
    });
    // A failed assertion returns from this helper without writing the file, and the caller carries
    // on.
    ASSERT_TRUE(image);
    auto png = image->encodePNG();
    ASSERT_TRUE(png);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
}

class CaptureSessionTest : public testsupport::AppTest {
protected:
    // Stops the session first and then drains the queues, so that frames already under way are
    // delivered while the fixture still exists.
    void TearDown() override {
        if (session) {
            session->stopRunning();
        }
        testsupport::runUntilIdle();
        AppTest::TearDown();
    }
    // The first photo is wide and in two colours, the second tall and green all over, so one pixel
    // is enough to tell which is showing. The tests count on a.png being shown first.
    media::CaptureDevice folderDevice(media::CaptureDevicePosition position) {
        const auto folder = home.path() / "faces";
        std::filesystem::create_directories(folder);
        writeMarkedPhoto(folder / "a.png", gfx::colors::red, gfx::colors::blue, {300, 200});
        writeMarkedPhoto(folder / "b.png", gfx::colors::green, gfx::colors::green, {200, 300});
        return {"folder", "folder", position, folder.string(), false};
    }
    // Builds a whole new session each time, so a test that calls it again stops the old session
    // beforehand. The recorder is shared between them and keeps its samples until they are
    // cleared.
    void start(const media::CaptureDevice& device, media::CaptureSessionPreset preset) {
        session = media::CaptureSession::make();
        session->setSessionPreset(preset);
        input = media::CaptureDeviceInput::make(device);
        ASSERT_TRUE(input);
        session->addInput(input);
        output = media::CaptureVideoDataOutput::make();
        // The label is what the recorder notes for each sample, which proves that delivery happens
        // on this queue.
        output->setSampleBufferDelegate(recorder, foundation::DispatchQueue::makeSerial("sample"));
        session->addOutput(output);
        session->startRunning();
    }
    // Goes one frame interval at a time and waits for idle after each, so that every frame is
    // delivered before the next is due.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            time.advance(media::CaptureSession::kFrameInterval);
            testsupport::runUntilIdle();
        }
    }

    // Declared before the session and the output, so it is destroyed after them.
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<media::CaptureSession> session;
    std::shared_ptr<media::CaptureDeviceInput> input;
    std::shared_ptr<media::CaptureVideoDataOutput> output;
};

TEST_F(CaptureSessionTest, FramesFillThePresetAndFollowTheClock) {
    struct Case {
        media::CaptureSessionPreset preset;
        int width, height;
    };
    const Case cases[] = {{media::CaptureSessionPreset::photo, 1080, 1440},
                          {media::CaptureSessionPreset::high, 1080, 1920}};
    for (const auto& c : cases) {
        // Samples of the preset before would spoil both the check for emptiness and the count of
        // 3.
        recorder->samples.clear();
        recorder->queues.clear();
        start(folderDevice(media::CaptureDevicePosition::front), c.preset);
        EXPECT_TRUE(recorder->samples.empty()) << "nothing before the clock moves";
        step(3);
        ASSERT_EQ(recorder->samples.size(), 3u);
        const auto& frame = *recorder->samples.back().imageBuffer;
        EXPECT_EQ(frame.width(), c.width);
        EXPECT_EQ(frame.height(), c.height);
        EXPECT_EQ(frame.format(), gfx::PixelFormat::bgra32);
        EXPECT_EQ(recorder->queues.back(), "sample");
        EXPECT_GT(recorder->samples[2].presentationTimeStamp, recorder->samples[1].presentationTimeStamp);
        // The 3:2 photo fills the portrait frame: its centre line is the frame's centre line.
        EXPECT_EQ(frame.pixelAt(c.width / 2 - 20, c.height / 2)->r, 255);
        // For the photo preset the 300 × 200 picture is scaled by 7.2 to 2160 × 1440, and 540
        // pixels are cut from each side. The border between red and blue stays at x = 540, so 520
        // is red and 560 is blue.
        EXPECT_EQ(frame.pixelAt(c.width / 2 + 20, c.height / 2)->b, 255);
        // Two seconds on, the folder's second photo.
        step(static_cast<int>(media::CaptureDeviceInput::kPhotoHoldSeconds * 30));
        // With a hold of two seconds that was 60 steps on top of the first 3, which falls within
        // the second photo's turn. It is green everywhere, so a pixel near the corner will do.
        EXPECT_EQ(recorder->samples.back().imageBuffer->pixelAt(10, 10)->g, 255);
        session->stopRunning();
        // Counted after the stop; the two steps that follow would bring two more frames from a
        // running session.
        const auto count = recorder->samples.size();
        step(2);
        EXPECT_EQ(recorder->samples.size(), count) << "a stopped session delivers nothing";
    }
}

TEST_F(CaptureSessionTest, AClipLoops) {
    const auto clip = testsupport::testDataPath("media/clip.mp4");
    start({"clip", "clip", media::CaptureDevicePosition::back, clip.string(), false},
          media::CaptureSessionPreset::high);
    // Three seconds at 30 frames a second, while the clip lasts only one, so more than 60 samples
    // cannot come from a single pass.
    step(90);
    ASSERT_GT(recorder->samples.size(), 60u);
    // The clip's small picture is scaled up to the preset's height, as photos are.
    EXPECT_EQ(recorder->samples.back().imageBuffer->height(), 1920);
}

TEST_F(CaptureSessionTest, InputsThatCannotOpen) {
    std::filesystem::create_directories(home.path() / "empty");
    // A folder without photos, a missing file and a device node that is not expected on the test
    // machine. Each has to yield no input and give a reason.
    const media::CaptureDevice devices[] = {
        {"e", "e", media::CaptureDevicePosition::front, (home.path() / "empty").string(), false},
        {"m", "m", media::CaptureDevicePosition::front, (home.path() / "missing.mkv").string(), false},
        {"v", "v", media::CaptureDevicePosition::back, "/dev/video99", true},
    };
    for (const auto& device : devices) {
        std::string error;
        EXPECT_FALSE(media::CaptureDeviceInput::make(device, &error)) << device.source;
        EXPECT_FALSE(error.empty()) << device.source;
    }
}

TEST_F(CaptureSessionTest, StillPhotoMirrorsOnAMirroredConnection) {
    start(folderDevice(media::CaptureDevicePosition::front), media::CaptureSessionPreset::photo);
    auto still = media::CaptureStillImageOutput::make();
    // Added while the session is already running; the step after it lets one frame through before
    // the first capture.
    session->addOutput(still);
    step(1);
    for (bool mirrored : {false, true}) {
        auto* connection = still->connectionWithMediaType();
        ASSERT_TRUE(connection);
        EXPECT_TRUE(connection->isActive());
        // Set on every round, since the connection belongs to the output and keeps the value of
        // the round before.
        connection->setVideoMirrored(mirrored);
        std::optional<gfx::Image> photo;
        // The callback writes to photo by reference, so it has to run within this round; the
        // runUntilIdle() below sees to that. An ASSERT that fails inside only leaves the callback,
        // and the check of photo afterwards catches it.
        still->captureStillImageAsynchronously(
            *connection, [&](std::optional<media::SampleBuffer> sample, std::string) {
                ASSERT_TRUE(sample);
                auto jpeg = media::CaptureStillImageOutput::jpegStillImageNSDataRepresentation(*sample);
                ASSERT_TRUE(jpeg);
                photo = gfx::Image::decode(*jpeg);
            });
        testsupport::runUntilIdle();
        ASSERT_TRUE(photo);
        // x = 100 lies well inside the left half, which is red as taken and blue when mirrored.
        // The bound is 200 and not 255 because JPEG does not keep colours exactly.
        const auto left = photo->pixelAt(100, 700);
        EXPECT_GT(mirrored ? left->b : left->r, 200) << mirrored;
    }
}

TEST_F(CaptureSessionTest, PreviewAndMetadata) {
    start(folderDevice(media::CaptureDevicePosition::front), media::CaptureSessionPreset::photo);
    auto metadata = media::CaptureMetadataOutput::make();
    EXPECT_TRUE(metadata->availableMetadataObjectTypes().empty()) << "not attached";
    session->addOutput(metadata);
    EXPECT_EQ(metadata->availableMetadataObjectTypes(),
              std::vector<std::string>{media::CaptureMetadataOutput::kMetadataObjectTypeFace});
    EXPECT_FALSE(session->canAddOutput(metadata)) << "an output belongs to one session";
    auto preview = media::CaptureVideoPreviewLayer::make(session);
    preview->setVideoGravity(media::VideoGravity::resizeAspectFill);
    // The preview joined a running session before any step, so two steps mean exactly two frames
    // shown.
    step(2);
    EXPECT_EQ(preview->framesShown(), 2);
    ASSERT_TRUE(preview->contents());
    // The front camera's mirroring is carried by the image's orientation.
    EXPECT_EQ(preview->contents()->orientation(), gfx::ImageOrientation::upMirrored) << "front camera";
}

}  // namespace
