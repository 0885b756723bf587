#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/media/SpeechRecognizer.h"

namespace media::detail {

// One pocketsphinx decoder with its configuration: an acoustic model, a dictionary and a JSGF
// grammar. One thread at a time (the recogniser's queue).
class PocketsphinxDecoder {
public:
    [[nodiscard]] static std::unique_ptr<PocketsphinxDecoder> load(
        const SpeechRecognizerSettings::Model& model,
        const std::filesystem::path& grammar);
    ~PocketsphinxDecoder();
    PocketsphinxDecoder(const PocketsphinxDecoder&) = delete;
    PocketsphinxDecoder& operator=(const PocketsphinxDecoder&) = delete;

    [[nodiscard]] bool startUtterance();
    [[nodiscard]] bool process(const std::vector<std::int16_t>& samples);
    // The best reading so far; empty when nothing matched yet.
    [[nodiscard]] std::string hypothesis() const;
    // Ends the utterance and gives its final reading (possibly empty).
    std::string endUtterance();
    [[nodiscard]] bool inUtterance() const { return inUtterance_; }

private:
    PocketsphinxDecoder() = default;
    void* config_ = nullptr;   // cmd_ln_t
    void* decoder_ = nullptr;  // ps_decoder_t
    bool inUtterance_ = false;
};

// The environment's decoders and the serial queue they run on. Loading a decoder takes a while, so
// decoders whose task ended are kept for the next task with the same model and grammar.
class SpeechDecoders {
public:
    [[nodiscard]] static std::shared_ptr<SpeechDecoders> shared();
    ~SpeechDecoders();

    [[nodiscard]] foundation::DispatchQueue& queue() { return *queue_; }
    // On the queue: a decoder of that model and grammar, reused or loaded; null when it cannot load.
    [[nodiscard]] std::unique_ptr<PocketsphinxDecoder> take(const SpeechRecognizerSettings::Model& model,
                                                            const std::filesystem::path& grammar);
    // On the queue.
    void giveBack(const SpeechRecognizerSettings::Model& model,
                  const std::filesystem::path& grammar,
                  std::unique_ptr<PocketsphinxDecoder> decoder);

private:
    struct Idle {
        std::string key;
        std::unique_ptr<PocketsphinxDecoder> decoder;
    };
    SpeechDecoders();

    std::vector<Idle> idle_;
    std::shared_ptr<foundation::DispatchQueue> queue_;
};

// The shared state of one recognition task: the request feeds it, the task controls it, the
// decoding runs on the decoders' queue and the results go to the recogniser's queue.
class RecognitionSession : public std::enable_shared_from_this<RecognitionSession> {
public:
    RecognitionSession(std::weak_ptr<SpeechRecognizer> recognizer,
                       SpeechRecognizerSettings::Model model,
                       std::filesystem::path grammar,
                       foundation::DispatchQueue& resultQueue,
                       SpeechRecognizer::ResultHandler handler,
                       bool reportPartialResults);

    // Any thread.
    void enqueueSamples(std::vector<std::int16_t> samples);
    void enqueueEnd();
    void enqueueFailure(SpeechError error);
    // Main thread.
    void cancel();
    [[nodiscard]] SpeechRecognitionTaskState state() const { return state_; }
    [[nodiscard]] bool isCancelled() const { return cancelled_; }
    void setRequest(std::weak_ptr<SpeechAudioBufferRecognitionRequest> request) {
        request_ = std::move(request);
    }
    [[nodiscard]] std::shared_ptr<SpeechAudioBufferRecognitionRequest> request() const {
        return request_.lock();
    }

private:
    // On the decoders' queue.
    bool ensureDecoder();
    void decode(const std::vector<std::int16_t>& samples);
    void end();
    void fail(SpeechError error);
    void releaseDecoder();
    void deliver(std::optional<SpeechRecognitionResult> result, std::optional<SpeechError> error, bool last);

    std::weak_ptr<SpeechRecognizer> recognizer_;
    SpeechRecognizerSettings::Model model_;
    std::filesystem::path grammar_;
    std::shared_ptr<SpeechDecoders> decoders_;
    foundation::DispatchQueue& resultQueue_;
    std::weak_ptr<SpeechAudioBufferRecognitionRequest> request_;
    // Cleared by cancel() on the main thread and read on the result queue, which may be another.
    std::mutex handlerMutex_;
    SpeechRecognizer::ResultHandler handler_;
    const bool reportPartialResults_;
    std::atomic<bool> cancelled_{false};
    std::atomic<SpeechRecognitionTaskState> state_{SpeechRecognitionTaskState::running};

    // Only on the decoders' queue.
    std::unique_ptr<PocketsphinxDecoder> decoder_;
    std::string lastHypothesis_;
    bool done_ = false;
};

}  // namespace media::detail
