/*
 * Captures the microphone for one recording at a time and turns it into two streams of news for
 * the delegate. Each start builds a fresh engine and request; the tap then hands each buffer to
 * the recogniser and to the level calculation, while recognition results return through a separate
 * callback. The smoothed power lives in a block that outlasts a recording, so the next one starts
 * from the previous average. The recogniser must be set before startRecording, whereas the
 * delegate is looked up at each delivery.
 */
#include "Classes/AICenter/RecorderHelp.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/media/AudioSession.h"
#include "platform/media/VectorMath.h"

RecorderHelp& RecorderHelp::shared() {
    return foundation::Environment::current().shared<RecorderHelp>(
        +[] { return std::unique_ptr<RecorderHelp>(new RecorderHelp()); });
}

// Only the first half of the frames is measured, 512 of 1024. With a mean magnitude of 0.1 the
// power is -20 dB; averaged with a previous 0 it gives -10, and (-10 + 55) / 55 is a level of
// about 0.82.
float RecorderHelp::Levels::apply(const float* samples, std::size_t frameLength) {
    const std::size_t n = frameLength / 2;
    const float mean = n == 0 ? 0.0f : media::meanMagnitude(std::span<const float>(samples, n));
    // Zero has no finite logarithm. An infinite power would stay in the running average for good,
    // so silence, or an empty buffer, counts as -100 dB.
    const float power = mean == 0 ? -100.0f : 20.0f * std::log10(mean);
    const float average = 0.5f * power + 0.5f * averagePowerForChannel0.load();
    averagePowerForChannel0.store(average);
    // No lower bound: silence drives the level towards -45/55.
    const float level = std::min((average + 55.0f) / 55.0f, 1.0f);
    // Both extremes start at 0, so the minimum moves only once a level falls below 0.
    minLevel.store(std::min(minLevel.load(), level));
    maxLevel.store(std::max(maxLevel.load(), level));
    return level;
}

float RecorderHelp::levelForSamples(const float* samples, std::size_t frameLength) {
    return levels_->apply(samples, frameLength);
}

void RecorderHelp::startRecording() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    audioEngine_ = media::AudioEngine::make();
    // A task left from the previous recording is cancelled first, so its results do not mix with
    // the new ones.
    if (recognitionTask_) {
        recognitionTask_->cancel();
        recognitionTask_.reset();
    }
    auto& session = media::AudioSession::shared();
    // The steps run in this order and the first refusal ends the start, before a new request, task
    // or tap exists.
    if (!session.setCategory(media::AudioSessionCategory::record) ||
        !session.setMode(media::AudioSessionMode::measurement) || !session.setActive(true)) {
        return;
    }
    recognitionRequest_ = media::SpeechAudioBufferRecognitionRequest::make();
    // Partial results let the delegate hear of speech while the user is still talking, not just at
    // the end.
    recognitionRequest_->setShouldReportPartialResults(true);
    // Without a recogniser the tap still runs, so levels arrive but no speech is reported.
    if (speechRecognizer) {
        recognitionTask_ = speechRecognizer->recognitionTask(
            recognitionRequest_,
            weakFactory_.bind(
                [this](std::optional<media::SpeechRecognitionResult> result,
                       std::optional<media::SpeechError> error) { handleRecognitionResult(result, error); }));
    }
    auto& input = audioEngine_->inputNode();
    // The tap keeps what it touches alive itself; the level goes to main, where the recorder is
    // looked up again.
    input.installTap(0, kTapBufferSize, input.outputFormat(0),
                     [levels = levels_, request = recognitionRequest_, weak = weakFactory_.getWeakPtr()](
                         std::shared_ptr<media::AudioPCMBuffer> buffer, media::AudioTime) {
                         // Appending comes before the channel check, so a buffer without float
                         // data still reaches recognition and only its level is skipped.
                         request->append(*buffer);
                         const auto* channels = std::as_const(*buffer).floatChannelData();
                         if (!channels || !channels[0]) {
                             return;
                         }
                         const float level = levels->apply(channels[0], buffer->frameLength());
                         foundation::DispatchQueue::main().async([weak, level] {
                             if (!weak) {
                                 return;
                             }
                             if (auto receiver = weak->delegate.lock()) {
                                 receiver->recordLevelDidChange(level);
                             }
                         });
                     });
    audioEngine_->prepare();
    if (audioEngine_->start()) {
        printLog("audioEngine couldn't start because of an error.");
    }
}

// A result wins over an error that comes with it. Since partial results count too, the delegate
// can be told several times in one recording and must accept repeats.
void RecorderHelp::handleRecognitionResult(const std::optional<media::SpeechRecognitionResult>& result,
                                           const std::optional<media::SpeechError>& error) {
    if (result) {
        // Diagnostics write nothing, so what was said stays on the device.
        printLog(result->bestTranscription.formattedString);
        if (auto receiver = delegate.lock()) {
            receiver->recordDidRecognize(true);
        }
        return;
    }
    if (error) {
        // The tap holds its own reference to the request, so dropping this one does not leave a
        // running tap with a dangling pointer.
        if (recognitionRequest_) {
            recognitionRequest_->endAudio();
            recognitionRequest_.reset();
        }
        if (recognitionTask_) {
            recognitionTask_->cancel();
            recognitionTask_.reset();
        }
    }
}

void RecorderHelp::stopRecording() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    printLog("minLevel:", minLevel());
    printLog("maxLevel:", maxLevel());
    // The tap comes off while the engine still exists. Without an engine this does nothing, so a
    // repeated stop is harmless. A task still held stays until an error or the next start cancels
    // it.
    if (audioEngine_) {
        audioEngine_->inputNode().removeTap(0);
    }
    audioEngine_.reset();
}

void RecorderHelp::availabilityDidChange(media::SpeechRecognizer&, bool available) {
    printLog("availabilityDidChange = ", available);
    printLog(available ? "语言识别可以用" : "语言识别不可以用");
}
