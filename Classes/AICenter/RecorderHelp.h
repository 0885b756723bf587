#pragma once

#include <atomic>
#include <memory>

#include "platform/foundation/WeakFactory.h"
#include "platform/media/AudioEngine.h"
#include "platform/media/SpeechRecognizer.h"

// The receiver of the recorder's news: speech was heard, and a new input level (at most 1). Both
// arrive on the main queue.
class AudioRecordPortocol {
public:
    virtual ~AudioRecordPortocol() = default;
    virtual void recordDidRecognize(bool recognized) = 0;
    virtual void recordLevelDidChange(float level) = 0;
};

// The app's single recorder: captures the microphone through an audio engine, feeds it to live speech
// recognition and turns each 1024-frame buffer into a smoothed input level. What is recognised only
// counts as "voice heard"; the words never reach a log.
//
// One shared instance per environment. Main thread, except the tap, which runs on the audio thread and
// touches only the level atomics and the request (which takes buffers from any thread).
class RecorderHelp : public media::SpeechRecognizerDelegate {
public:
    static RecorderHelp& shared();

    static constexpr std::uint32_t kTapBufferSize = 1024;

    std::weak_ptr<AudioRecordPortocol> delegate;
    // Set by the hold-to-test panel before each recording.
    std::shared_ptr<media::SpeechRecognizer> speechRecognizer;

    void startRecording();
    void stopRecording();

    // Written on the audio thread, read on main: atomics, never reset.
    [[nodiscard]] float averagePowerForChannel0() const { return levels_->averagePowerForChannel0.load(); }
    [[nodiscard]] float averagePowerForChannel1() const { return levels_->averagePowerForChannel1.load(); }
    [[nodiscard]] float minLevel() const { return levels_->minLevel.load(); }
    [[nodiscard]] float maxLevel() const { return levels_->maxLevel.load(); }

    [[nodiscard]] const std::shared_ptr<media::SpeechAudioBufferRecognitionRequest>& recognitionRequest()
        const {
        return recognitionRequest_;
    }
    [[nodiscard]] const std::shared_ptr<media::SpeechRecognitionTask>& recognitionTask() const {
        return recognitionTask_;
    }
    [[nodiscard]] const std::shared_ptr<media::AudioEngine>& audioEngine() const { return audioEngine_; }

    // The level one buffer's samples give, updating the smoothed power and the extremes.
    float levelForSamples(const float* samples, std::size_t frameLength);

    void availabilityDidChange(media::SpeechRecognizer& recognizer, bool available) override;

private:
    struct Levels {
        std::atomic<float> averagePowerForChannel0{0};
        std::atomic<float> averagePowerForChannel1{0};
        std::atomic<float> minLevel{0};
        std::atomic<float> maxLevel{0};
        float apply(const float* samples, std::size_t frameLength);
    };

    void handleRecognitionResult(const std::optional<media::SpeechRecognitionResult>& result,
                                 const std::optional<media::SpeechError>& error);

    std::shared_ptr<Levels> levels_ = std::make_shared<Levels>();
    std::shared_ptr<media::SpeechAudioBufferRecognitionRequest> recognitionRequest_;
    std::shared_ptr<media::SpeechRecognitionTask> recognitionTask_;
    std::shared_ptr<media::AudioEngine> audioEngine_;
    foundation::WeakFactory<RecorderHelp> weakFactory_{this};
};
