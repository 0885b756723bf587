/*
 * Feeds an audio engine from a sound file, from SDL's disk driver or from no device at all, and
 * checks what a tap on bus 0 receives. Tests write their settings first, since the engine picks
 * its input from them, then make the engine, install the recording's tap and start it. With a
 * sound file, moving the manual clock makes buffers due and settle() lets them arrive; the SDL
 * capture runs on a thread of its own and is waited for instead. Buffers come on another thread
 * than the test's, so the recording takes a lock around its list.
 */
#include "platform/media/AudioEngine.h"

#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/internal/MicrophoneSource.h"
#include "tests/platform/media/MediaTestSupport.h"

namespace media {
namespace {

using mediatest::clipPath;

// What a tap saw: every buffer with its time and the thread it came on.
struct Recording {
    struct Entry {
        std::shared_ptr<AudioPCMBuffer> buffer;
        AudioTime when;
        std::thread::id thread;
    };
    // Guards entries, which the tap appends to from another thread. Direct reads of entries in the
    // tests come after settle(), when no buffer is still on its way, or take this lock themselves.
    std::mutex mutex;
    std::vector<Entry> entries;

    // The block captures this, so the recording has to stay where it is and outlive the deliveries
    // of the engine it is installed on.
    AudioInputNode::TapBlock block() {
        return [this](std::shared_ptr<AudioPCMBuffer> buffer, AudioTime when) {
            std::lock_guard lock(mutex);
            entries.push_back({std::move(buffer), when, std::this_thread::get_id()});
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return entries.size();
    }
    // Channel 0 of every buffer, in order.
    std::vector<float> samples() {
        std::lock_guard lock(mutex);
        std::vector<float> all;
        for (const auto& e : entries) {
            // Reads the samples as floats, so it suits only a pcmFloat32 tap; frameLength() gives
            // how many of them are valid.
            const float* data = e.buffer->floatChannelData()[0];
            all.insert(all.end(), data, data + e.buffer->frameLength());
        }
        return all;
    }
};

class AudioEngineTest : public mediatest::MediaTest {
protected:
    void TearDown() override {
        // Null when a test made its own engine or has already reset this one. Stopping comes
        // first, so that no buffer is delivered while the fixture is being taken down.
        if (engine) {
            engine->stop();
        }
        MediaTest::TearDown();
    }
    // The tap goes in before start(), so the recording begins with the very first frame. A failed
    // ASSERT leaves only this helper; the calling test carries on.
    void startWithTap(std::uint32_t bufferSize) {
        engine = AudioEngine::make();
        auto& input = engine->inputNode();
        ASSERT_TRUE(input.installTap(0, bufferSize, input.outputFormat(0), recording.block()));
        engine->prepare();
        ASSERT_EQ(engine->start(), std::nullopt);
    }

    std::shared_ptr<AudioEngine> engine;
    // Declared after engine and therefore destroyed before it. The tap points into this object, so
    // the stop in TearDown() has to end the deliveries first.
    Recording recording;
};

TEST_F(AudioEngineTest, ASoundFilePlaysInRealTimeInBuffersOfTheTapsSize) {
    playAsMicrophone(clipPath("truth.wav"));
    // After 1.0 s, 15 whole periods of 64 ms have passed (0.96 s), which is 15 × 1024 = 15360
    // frames. That makes 15 buffers of 1024, 30 of 512, or 9 of 1600 with 960 frames left waiting
    // for a tenth. At 0.063 s the first period is still 1 ms short, so nothing has come.
    struct Case {
        std::uint32_t bufferSize;
        double seconds;
        std::size_t buffers;
    };
    // 1024 frames are due every 64 ms; a tap of another size gets the same frames cut to its size.
    const Case cases[] = {
        {1024, 0.063, 0}, {1024, 0.064, 1}, {1024, 1.0, 15}, {512, 1.0, 30}, {1600, 1.0, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bufferSize << " frames, " << c.seconds << " s");
        // No lock is needed here: the engine of the round before was stopped and dropped.
        recording.entries.clear();
        startWithTap(c.bufferSize);
        EXPECT_EQ(engine->inputKind(), AudioInputKind::soundFile);
        time.advance(c.seconds);
        settle();
        ASSERT_EQ(recording.count(), c.buffers);
        for (std::size_t i = 0; i < recording.entries.size(); ++i) {
            const auto& e = recording.entries[i];
            EXPECT_EQ(e.buffer->format(), (AudioFormat{AudioCommonFormat::pcmFloat32, 16000, 1}));
            EXPECT_EQ(e.buffer->frameLength(), c.bufferSize);
            // sampleTime counts frames from the start, not buffers: with 1600 frames a buffer, the
            // third one (i = 2) begins at 3200.
            EXPECT_EQ(e.when.sampleTime, static_cast<std::int64_t>(i * c.bufferSize));
            EXPECT_NE(e.thread, std::this_thread::get_id());
        }
        // Each case needs a new engine, because the tap's size is fixed when it is installed and
        // the frame count has to begin at 0 again.
        engine->stop();
        engine.reset();
    }
}

TEST_F(AudioEngineTest, TheFilesFramesArriveAsTheyAreThenSilenceUntilTheStop) {
    // The same file read directly, as the reference that the tap's samples are compared with.
    const auto file = detail::loadSoundFile(clipPath("truth.wav"));
    ASSERT_TRUE(file);
    // espeak-ng speaks this answer in about two seconds.
    ASSERT_GT(file->size(), 16000u);
    // Between one and four seconds at 16000 frames a second. Five seconds of clock give 78 whole
    // periods, or 79872 frames, so even the longest file allowed here is followed by more than
    // 15000 frames of silence.
    ASSERT_LT(file->size(), 16000u * 4);
    playAsMicrophone(clipPath("truth.wav"));
    startWithTap(1024);
    time.advance(5.0);
    settle();
    const auto heard = recording.samples();
    // Has to hold before the comparisons below: std::equal reads file->size() samples from heard,
    // and the check for silence would pass on an empty range.
    ASSERT_GT(heard.size(), file->size());
    EXPECT_TRUE(std::equal(file->begin(), file->end(), heard.begin()));
    EXPECT_TRUE(std::all_of(heard.begin() + static_cast<std::ptrdiff_t>(file->size()), heard.end(),
                            [](float s) { return s == 0.0f; }));

    // Stopped, the microphone hands over nothing more; started again, the file plays from the top.
    engine->stop();
    EXPECT_FALSE(engine->isRunning());
    const auto before = recording.count();
    time.advance(1.0);
    settle();
    EXPECT_EQ(recording.count(), before);
    EXPECT_EQ(engine->start(), std::nullopt);
    // Two periods of 64 ms, hence two more buffers. The tap was not installed again: it outlasts
    // the stop.
    time.advance(0.128);
    settle();
    ASSERT_EQ(recording.count(), before + 2);
    EXPECT_EQ(recording.entries[before].when.sampleTime, 0);
    const float* first = recording.entries[before].buffer->floatChannelData()[0];
    EXPECT_TRUE(std::equal(first, first + 1024, file->begin()));
}

TEST_F(AudioEngineTest, WithoutMicrophonePermissionTheInputIsSilent) {
    // SetUp() granted the permission, so it is withdrawn here, before the engine starts.
    sys::Permissions::shared().setStatus(sys::PermissionKind::microphone, sys::AuthorizationStatus::denied);
    playAsMicrophone(clipPath("truth.wav"));
    startWithTap(1024);
    time.advance(1.0);
    settle();
    const auto heard = recording.samples();
    // Denied permission changes the content, not the pace: 15 buffers come in a second, as they
    // would with sound.
    ASSERT_EQ(heard.size(), 15u * 1024);
    EXPECT_TRUE(std::all_of(heard.begin(), heard.end(), [](float s) { return s == 0.0f; }));
}

TEST_F(AudioEngineTest, ARemovedTapHearsNothingMore) {
    playAsMicrophone(clipPath("truth.wav"));
    startWithTap(1024);
    // Three whole periods fit into 0.2 s (0.192 s).
    time.advance(0.2);
    settle();
    EXPECT_EQ(recording.count(), 3u);
    engine->inputNode().removeTap(0);
    EXPECT_FALSE(engine->inputNode().hasTap(0));
    // A tap still in place would have 10 buffers by 0.7 s, so an unchanged count of 3 shows that
    // the removal took effect on a running engine.
    time.advance(0.5);
    settle();
    EXPECT_EQ(recording.count(), 3u);
    // One tap per bus, on bus 0, in the node's own format.
    auto& input = engine->inputNode();
    EXPECT_FALSE(input.installTap(1, 1024, std::nullopt, recording.block()));
    EXPECT_FALSE(
        input.installTap(0, 1024, AudioFormat{AudioCommonFormat::pcmInt16, 16000, 1}, recording.block()));
    // Accepted again once the old tap is gone, and with no format given. The next call is the same
    // and fails only because the bus is now taken.
    EXPECT_TRUE(input.installTap(0, 1024, std::nullopt, recording.block()));
    EXPECT_FALSE(input.installTap(0, 1024, std::nullopt, recording.block()));
}

TEST_F(AudioEngineTest, WithoutACaptureDeviceTheFallbackFilePlaysOrTheStartFails) {
    // The disk driver with no input file opens no capture device.
    testsupport::EnvironmentScope env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILEIN", (home.path() / "absent.raw").c_str());
    // An empty error means that the start succeeds.
    struct Case {
        nlohmann::json microphone;
        std::optional<AudioEngineError::Code> error;
        AudioInputKind kind;
    };
    // An unreadable fallback file counts as no input at all (noInput), while an unreadable "file",
    // which was asked for outright, has its own code. A failed start leaves the kind at none.
    const Case cases[] = {
        {{{"fallbackFile", clipPath("no.wav").string()}}, std::nullopt, AudioInputKind::soundFile},
        {nlohmann::json::object(), AudioEngineError::Code::noInput, AudioInputKind::none},
        {{{"fallbackFile", (home.path() / "absent.wav").string()}},
         AudioEngineError::Code::noInput,
         AudioInputKind::none},
        {{{"file", (home.path() / "absent.wav").string()}},
         AudioEngineError::Code::unreadableSoundFile,
         AudioInputKind::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.microphone.dump());
        useSettings(c.microphone);
        // A local engine, because startWithTap() asserts a successful start and three of these
        // four cases fail.
        auto e = AudioEngine::make();
        const auto error = e->start();
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, c.error);
        EXPECT_EQ(e->isRunning(), !c.error);
        EXPECT_EQ(e->inputKind(), c.kind);
    }
}

TEST_F(AudioEngineTest, SDLCaptureDeliversTheDevicesAudioOnItsOwnThread) {
    // SDL's disk driver captures from a raw float file; without a delay it reads as fast as it can.
    std::vector<float> file(std::filesystem::file_size(clipPath("truth.f32")) / sizeof(float));
    std::ifstream(clipPath("truth.f32"), std::ios::binary)
        .read(reinterpret_cast<char*>(file.data()),
              static_cast<std::streamsize>(file.size() * sizeof(float)));
    // The comparison below reads 20 buffers of 1024 samples from this vector.
    ASSERT_GT(file.size(), 20u * 1024);

    testsupport::EnvironmentScope env;
    env.set("SDL_AUDIODRIVER", "disk");
    env.set("SDL_DISKAUDIOFILEIN", clipPath("truth.f32").c_str());
    env.set("SDL_DISKAUDIODELAY", "0");
    // The fallback file exists and could be played, so the captureDevice kind below shows that a
    // device that opens comes before it.
    useSettings({{"fallbackFile", clipPath("no.wav").string()}});
    startWithTap(1024);
    EXPECT_EQ(engine->inputKind(), AudioInputKind::captureDevice);
    // The clock is not advanced here, as the capture thread runs on its own. The loop waits until
    // 20 buffers are in, or gives up after 30 seconds.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return recording.count() >= 20; }, 30.0));
    engine->stop();
    const auto heard = recording.samples();
    // More than 20 buffers may have come before the stop; only the first 20 are compared.
    EXPECT_TRUE(std::equal(heard.begin(), heard.begin() + 20 * 1024, file.begin()));
    // Taken only after samples() has returned, since that locks the same mutex and a std::mutex
    // cannot be locked twice by one thread.
    std::lock_guard lock(recording.mutex);
    for (const auto& e : recording.entries) {
        EXPECT_EQ(e.buffer->format(), (AudioFormat{AudioCommonFormat::pcmFloat32, 16000, 1}));
        EXPECT_EQ(e.buffer->frameLength(), 1024u);
        EXPECT_NE(e.thread, std::this_thread::get_id());
    }
}

}  // namespace
}  // namespace media
