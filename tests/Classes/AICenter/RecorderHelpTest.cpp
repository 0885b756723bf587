// The recorder's level from each buffer, speech heard through the file microphone, the session's
// failures, and the wave's geometry and drift.

#include "Classes/AICenter/RecorderHelp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Classes/AICenter/WaveView.h"
#include "platform/media/AudioSession.h"
#include "platform/ui/InterfaceFile.h"
#include "tests/Classes/AICenter/PolygraphTestSupport.h"

namespace {

// Keeps what the recorder reports. One callback appends to both recognitions and recognizedAt, so
// equal indexes in the two describe the same event.
class Listener : public AudioRecordPortocol {
public:
    void recordDidRecognize(bool recognized) override {
        recognitions.push_back(recognized);
        recognizedAt.push_back(foundation::nowSeconds());
    }
    void recordLevelDidChange(float level) override { levels.push_back(level); }
    std::vector<bool> recognitions;
    std::vector<double> recognizedAt;
    std::vector<float> levels;
};

class RecorderHelpTest : public polygraphtest::PolygraphTest {
protected:
    void SetUp() override {
        PolygraphTest::SetUp();
        grantPermissions();
        // The recorder is one shared object, so each test has to point it at its own new listener
        // before anything is recorded.
        RecorderHelp::shared().delegate = listener;
    }
    void TearDown() override {
        // A failed ASSERT leaves a test before its own stopRecording(), so the shared recorder is
        // stopped here as well, while the base fixture is still up.
        RecorderHelp::shared().stopRecording();
        PolygraphTest::TearDown();
    }
    // One attempt of `seconds` with a recogniser for English.
    void record(double seconds) {
        // play() runs between start and stop, so buffers and partial results arrive during it.
        // settle() then lets what stopping queued reach the listener before the caller looks.
        auto& recorder = RecorderHelp::shared();
        recorder.speechRecognizer = media::SpeechRecognizer::make("en_US");
        recorder.startRecording();
        play(seconds);
        recorder.stopRecording();
        settle();
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(RecorderHelpTest, TheLevelFollowsTheSmoothedPowerOfHalfTheBuffer) {
    auto& recorder = RecorderHelp::shared();
    // The smoothed power is carried from one call to the next, so the blocks of this test depend
    // on their order.
    const std::vector<float> silent(1024, 0.0f);
    // A silent first buffer after launch: power -100, smoothed to -50, level 5/55.
    EXPECT_FLOAT_EQ(recorder.levelForSamples(silent.data(), silent.size()), 5.0f / 55.0f);
    // Smoothing is the mean of the previous value and the new power: (0 + -100) / 2 = -50.
    EXPECT_FLOAT_EQ(recorder.averagePowerForChannel0(), -50.0f);
    EXPECT_FLOAT_EQ(recorder.minLevel(), 0.0f);  // the extremes start at 0 and are never reset

    // Only the first half counts: loud samples behind it change nothing.
    std::vector<float> loudTail(1024, 0.0f);
    // The first 512 samples stay silent, so the buffer again measures -100 and the smoothed power
    // becomes (-50 + -100) / 2 = -75. The level is then -20/55, which shows that levels below 0
    // are not clamped.
    std::fill(loudTail.begin() + 512, loudTail.end(), 1.0f);
    EXPECT_FLOAT_EQ(recorder.levelForSamples(loudTail.data(), loudTail.size()), (-75.0f + 55.0f) / 55.0f);

    // Full scale drives the level towards 1, never above.
    const std::vector<float> full(1024, 1.0f);
    float level = 0;
    // Full scale has a power of 0, so each round halves the distance from 0: -75, -37.5, -18.75
    // and so on. After 40 rounds the remainder is far below the tolerance.
    for (int i = 0; i < 40; ++i) {
        level = recorder.levelForSamples(full.data(), full.size());
        EXPECT_LE(level, 1.0f);
    }
    EXPECT_NEAR(level, 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(recorder.maxLevel(), level);
    // The minimum still holds the -20/55 of the half-silent buffer, since the loud rounds only
    // raise the level.
    EXPECT_LT(recorder.minLevel(), 0.0f);
    EXPECT_FLOAT_EQ(recorder.averagePowerForChannel1(), 0.0f);
}

TEST_F(RecorderHelpTest, SpeechIsHeardBeforeTheClipEndsAndSilenceIsNot) {
    struct Case {
        const char* clip;
        bool heard;
    };
    for (const Case c : {Case{"truth.wav", true}, Case{"silence.wav", false}}) {
        playAsMicrophone(polygraphtest::clipPath(c.clip));
        // Both cases share one listener, so the events of the first clip must go before the second
        // is played.
        listener->recognitions.clear();
        listener->levels.clear();
        const double start = foundation::nowSeconds();
        record(3.0);
        EXPECT_EQ(!listener->recognitions.empty(), c.heard) << c.clip;
        if (c.heard) {
            EXPECT_TRUE(listener->recognitions.front());
            // The attempt lasts 3 s, so a result within 2.5 s of the start cannot be one that was
            // delivered only because recording stopped.
            EXPECT_LT(listener->recognizedAt.front() - start, 2.5)
                << "the first partial comes while speaking";
        }
        // About 47 buffers of 64 ms in 3 s, each with its level.
        EXPECT_GT(listener->levels.size(), 40u) << c.clip;
        // Stopping gives up the engine, and the next attempt starts without one.
        EXPECT_EQ(RecorderHelp::shared().audioEngine(), nullptr);
    }
    EXPECT_EQ(media::AudioSession::shared().category(), media::AudioSessionCategory::record);
    EXPECT_EQ(media::AudioSession::shared().mode(), media::AudioSessionMode::measurement);
}

TEST_F(RecorderHelpTest, ASessionThatRefusesStartsNothing) {
    struct Case {
        const char* name;
        // A pointer to the session's scripting method lets one loop run all three failures: a text
        // makes that step fail, and nullopt takes the failure away again.
        void (media::AudioSession::*script)(std::optional<std::string>);
    };
    const Case cases[] = {
        {"category", &media::AudioSession::scriptSetCategoryFailure},
        {"mode", &media::AudioSession::scriptSetModeFailure},
        {"activation", &media::AudioSession::scriptSetActiveFailure},
    };
    for (const auto& c : cases) {
        auto& session = media::AudioSession::shared();
        (session.*c.script)("busy");
        listener->levels.clear();
        auto& recorder = RecorderHelp::shared();
        recorder.startRecording();
        play(0.5);
        EXPECT_TRUE(listener->levels.empty()) << c.name;
        // The engine is created even when the session refuses, but it is not started. The check is
        // an ASSERT because the next line dereferences the pointer.
        ASSERT_TRUE(recorder.audioEngine()) << c.name;
        EXPECT_FALSE(recorder.audioEngine()->isRunning()) << c.name;
        recorder.stopRecording();
        (session.*c.script)(std::nullopt);
    }
}

TEST_F(RecorderHelpTest, AMissingSoundFileStillRecordsNothing) {
    // The missing file replaces the microphone before the start. The session itself is willing
    // here, unlike in the test above.
    playAsMicrophone(home.path() / "missing.wav");
    auto& recorder = RecorderHelp::shared();
    recorder.startRecording();
    play(0.5);
    EXPECT_TRUE(listener->levels.empty());
    recorder.stopRecording();
    // Stopping again, without an engine, only writes its diagnostics.
    recorder.stopRecording();
    EXPECT_EQ(recorder.audioEngine(), nullptr);
}

// Builds the view through an interface file builder and gives it a frame. awakeFromNib() is left
// to the caller, so that properties can be set before it.
std::shared_ptr<WaveView> makeWave(double width, double height) {
    ui::InterfaceFileBuilder file("WaveView", nullptr);
    auto wave = file.make<WaveView>();
    wave->setFrame({0, 0, width, height});
    return wave;
}

TEST_F(RecorderHelpTest, TheWavesFollowPhaseAmplitudeAndWidth) {
    auto wave = makeWave(100, 54);
    wave->phase = 0.3;
    wave->_amplitude = 0.2;
    struct Case {
        int index;
        double x;
        double expectedY;
    };
    // The expected curve, written out independently of the view. The factor a is 0.2 for wave 0
    // and (0.8 * 1.5 - 0.5) * 0.2 = 0.14 for wave 1. The term 1 - t * t is 0 at both edges and 1
    // in the middle, and 27 is half the height.
    const auto y = [&](int i, double x) {
        const double a = ((1 - 0.2 * i) * 1.5 - 0.5) * 0.2;
        const double angle = 0.3 + -1.2 * (x / 100) * 2 * M_PI;
        const double s = i == 0 ? std::sin(angle) : std::cos(angle);
        const double t = x / 50 - 1;
        return a * (1 - t * t) * 50 * s + 27;
    };
    // At x = 0 the envelope is 0, so the point lies on the middle line whatever the phase is.
    const Case cases[] = {{0, 0, 27}, {0, 24, y(0, 24)}, {1, 24, y(1, 24)}, {1, 60, y(1, 60)}};
    for (const auto& c : cases) {
        const auto points = wave->wavePoints(c.index);
        // Points are 1.2 apart, so x = 24 is point 20 and x = 60 is point 50. Rounding guards
        // against a quotient that lands just under the whole number. The 88 points expected below
        // end at 87 * 1.2 = 104.4, past the right edge.
        const auto k = static_cast<std::size_t>(std::lround(c.x / 1.2));
        ASSERT_LT(k, points.size());
        EXPECT_NEAR(points[k].y, c.expectedY, 1e-9) << c.index << " " << c.x;
    }
    // One point per 1.2 points of width, up to the width plus the density.
    EXPECT_EQ(wave->wavePoints(0).size(), 88u);
    EXPECT_TRUE(makeWave(-10, 54)->wavePoints(0).empty());
}

TEST_F(RecorderHelpTest, HeardSpeechBunchesTheWavesUpForAFewHundredFrames) {
    auto wave = makeWave(375, 150);
    wave->awakeFromNib();
    wave->updateFrequency = true;
    int frequencyFrames = 0;
    int shiftFrames = 0;
    for (int frame = 0; frame < 400; ++frame) {
        // The values are read before the update and compared after it, so each counter grows by
        // one only on frames that moved its value. Both stop well before frame 400, which shows
        // that the effect ends by itself.
        const double f = wave->frequency;
        const double p = wave->phaseShift;
        wave->updateWave();
        frequencyFrames += wave->frequency != f;
        shiftFrames += wave->phaseShift != p;
    }
    EXPECT_NEAR(frequencyFrames, 280, 1);
    EXPECT_NEAR(shiftFrames, 14, 1);
    EXPECT_EQ(wave->lines.size(), 2u);
    EXPECT_TRUE(wave->lines[0]->path().has_value());

    auto none = makeWave(375, 150);
    // Set before awakeFromNib(), which creates the lines and colour layers from this number.
    none->numberOfWaves = 0;
    none->awakeFromNib();
    EXPECT_TRUE(none->lines.empty());
    EXPECT_TRUE(none->colorLayers.empty());
}

}  // namespace
