#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/media/AudioPCMBuffer.h"
#include "platform/system/Permissions.h"

namespace foundation {
class DispatchQueue;
}

namespace media {

namespace detail {
class RecognitionSession;
}

// Why a recognition task ended without a result.
struct SpeechError {
    enum class Code {
        // The recogniser's model or grammar could not be loaded.
        notAvailable,
        // The audio ended and nothing in it matched the grammar.
        noSpeech,
        // A buffer that is not mono 16 kHz audio.
        unsupportedAudio,
        // The decoder refused the audio.
        decodingFailed,
    };
    Code code;
    std::string message;
};

// One reading of what was said.
struct Transcription {
    // The words, lower case, separated by single spaces.
    std::string formattedString;
};

// A recognition task's reading so far: partial while audio still comes, final once it ended.
struct SpeechRecognitionResult {
    Transcription bestTranscription;
    bool isFinal = false;
};

// Where the recogniser's models are, read from the settings file's "speechRecognition" section:
//   "grammar"  the JSGF grammar of the answers the app expects (relative: in the main bundle)
//   "models"   per language code ("en"): {"acousticModel": folder, "dictionary": file}
struct SpeechRecognizerSettings {
    struct Model {
        std::filesystem::path acousticModel;
        std::filesystem::path dictionary;
    };
    std::filesystem::path grammar;
    std::vector<std::pair<std::string, Model>> models;

    [[nodiscard]] static SpeechRecognizerSettings fromMainBundle();
    [[nodiscard]] const Model* modelForLocale(std::string_view localeIdentifier) const;
};

// Audio to recognise, handed over buffer by buffer (from an input tap) until endAudio(). Each
// buffer is turned into 16-bit samples on the appending thread and decoded later on the
// recogniser's own serial queue, so the audio thread never waits for the decoder. Buffers appended
// before a task takes the request wait for it. Thread-safe.
class SpeechAudioBufferRecognitionRequest {
public:
    [[nodiscard]] static std::shared_ptr<SpeechAudioBufferRecognitionRequest> make();

    // With partial results (the default) every change of the reading while audio comes is a result.
    void setShouldReportPartialResults(bool report) { reportPartialResults_ = report; }
    [[nodiscard]] bool shouldReportPartialResults() const { return reportPartialResults_; }
    // The format the recogniser decodes: the microphone's.
    [[nodiscard]] static AudioFormat nativeAudioFormat();

    void append(const AudioPCMBuffer& buffer);
    // No more audio: the task gives its final result, or a no-speech error.
    void endAudio();
    [[nodiscard]] bool isAudioEnded() const;

private:
    friend class SpeechRecognizer;
    SpeechAudioBufferRecognitionRequest() = default;
    void attach(const std::shared_ptr<detail::RecognitionSession>& session);

    std::atomic<bool> reportPartialResults_{true};
    mutable std::mutex mutex_;
    std::weak_ptr<detail::RecognitionSession> session_;
    bool attached_ = false;
    bool audioEnded_ = false;
    std::vector<std::vector<std::int16_t>> waiting_;
    std::optional<SpeechError> formatError_;
};

enum class SpeechRecognitionTaskState { running, finishing, canceling, completed };

// A running recognition of one request. Its result handler runs on the recogniser's queue; after
// cancel() it runs no more (not even with an error), so a caller that cancels and starts anew never
// hears from the old task. cancel() and finish() on the main thread; a handler call already under
// way on another result queue finishes.
class SpeechRecognitionTask {
public:
    void cancel();
    // Ends the audio of its request: the final result (or no-speech error) follows.
    void finish();
    [[nodiscard]] SpeechRecognitionTaskState state() const;
    [[nodiscard]] bool isCancelled() const;

private:
    friend class SpeechRecognizer;
    explicit SpeechRecognitionTask(std::shared_ptr<detail::RecognitionSession> session)
        : session_(std::move(session)) {}
    std::shared_ptr<detail::RecognitionSession> session_;
};

class SpeechRecognizer;

// Told on the recogniser's queue when the recogniser becomes usable or stops being so (its model
// failed to load).
class SpeechRecognizerDelegate {
public:
    virtual ~SpeechRecognizerDelegate() = default;
    virtual void availabilityDidChange(SpeechRecognizer& recognizer, bool available) = 0;
};

// Speech recognition for one locale, over pocketsphinx with the settings' JSGF grammar: what is
// heard is read as the closest answer of the grammar, and a reading that changes while audio comes
// is a partial result. English locales use the settings' English model; a locale whose language has
// no model gets no recogniser.
//
// The decoders are loaded on first use, on the recogniser's serial queue, and kept for the
// environment's life; one decoder per running task. Results and delegate calls run on `queue()`,
// the main queue unless set. Main thread only.
class SpeechRecognizer : public std::enable_shared_from_this<SpeechRecognizer> {
public:
    using ResultHandler =
        std::function<void(std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error)>;

    // The device's current locale (foundation::DeviceInfo); null when it has no model.
    [[nodiscard]] static std::shared_ptr<SpeechRecognizer> make();
    // "en_US", "en-GB", "en"; null when the language has no model.
    [[nodiscard]] static std::shared_ptr<SpeechRecognizer> make(std::string_view localeIdentifier);
    // The language codes with a model.
    [[nodiscard]] static std::vector<std::string> supportedLanguages();

    // The speech-recognition permission (sys::Permissions). The request's answer runs on the main
    // queue, on a later turn.
    [[nodiscard]] static sys::AuthorizationStatus authorizationStatus();
    static void requestAuthorization(std::function<void(sys::AuthorizationStatus)> handler);

    [[nodiscard]] const std::string& localeIdentifier() const { return locale_; }
    [[nodiscard]] bool isAvailable() const;
    void setDelegate(std::weak_ptr<SpeechRecognizerDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] foundation::DispatchQueue& queue() const { return *queue_; }
    void setQueue(foundation::DispatchQueue& queue) { queue_ = &queue; }

    // Starts recognising the request's audio. A request serves one task: a second task on it ends
    // at once with a not-available error.
    [[nodiscard]] std::shared_ptr<SpeechRecognitionTask> recognitionTask(
        const std::shared_ptr<SpeechAudioBufferRecognitionRequest>& request,
        ResultHandler handler);

    // Tests: the model breaking or coming back, as the delegate hears of it.
    void setAvailableForTesting(bool available);

private:
    friend class detail::RecognitionSession;
    SpeechRecognizer(std::string locale,
                     SpeechRecognizerSettings::Model model,
                     std::filesystem::path grammar);
    // Any thread: a decoder failed to load; told to the delegate once, on the queue.
    void markUnavailable();
    void notifyAvailability(bool available);

    std::string locale_;
    SpeechRecognizerSettings::Model model_;
    std::filesystem::path grammar_;
    std::atomic<bool> available_{true};
    std::weak_ptr<SpeechRecognizerDelegate> delegate_;
    foundation::DispatchQueue* queue_;
};

}  // namespace media
