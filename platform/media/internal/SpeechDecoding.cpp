/*
 * Runs pocketsphinx for recognition sessions and reports what it hears. Calls on a session post
 * work to one serial queue per environment, where the decoder is taken, fed and handed back;
 * results then move to the session's result queue, where the handler runs. Decoders are costly to
 * load, so a small pool keeps idle ones for the next session with the same model and grammar. A
 * session ends once, by its final reading, a failure or a cancel, and work still queued after that
 * does nothing.
 */
#include "platform/media/internal/SpeechDecoding.h"

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

#include <utility>

#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"

namespace media::detail {

namespace {

// The line breaks keep the parts apart, so that different paths do not join into the same key.
std::string decoderKey(const SpeechRecognizerSettings::Model& model, const std::filesystem::path& grammar) {
    return model.acousticModel.string() + '\n' + model.dictionary.string() + '\n' + grammar.string();
}

ps_decoder_t* ps(void* decoder) {
    return static_cast<ps_decoder_t*>(decoder);
}

// How many unused decoders stay loaded; those in use by sessions are not counted.
constexpr std::size_t kIdleDecoders = 2;

}  // namespace

// ---- decoder

std::unique_ptr<PocketsphinxDecoder> PocketsphinxDecoder::load(const SpeechRecognizerSettings::Model& model,
                                                               const std::filesystem::path& grammar) {
    // A missing file or folder gives null here, before pocketsphinx is called at all.
    if (!foundation::FileManager::isDirectory(model.acousticModel) ||
        !foundation::FileManager::fileExists(model.dictionary) ||
        !foundation::FileManager::fileExists(grammar)) {
        return nullptr;
    }
    // The decoder reports every step of its set-up and each utterance; none of it, transcripts
    // included, belongs in the app's output.
    err_set_logfp(nullptr);
    std::unique_ptr<PocketsphinxDecoder> decoder(new PocketsphinxDecoder());
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.acousticModel.c_str(), "-dict",
                                   model.dictionary.c_str(), "-jsgf", grammar.c_str(), "-samprate", "16000",
                                   "-logfn", "/dev/null", nullptr);
    if (config == nullptr) {
        return nullptr;
    }
    // Stored before ps_init() so that the destructor frees the configuration when the decoder
    // cannot be created.
    decoder->config_ = config;
    decoder->decoder_ = ps_init(config);
    if (decoder->decoder_ == nullptr) {
        return nullptr;
    }
    return decoder;
}

PocketsphinxDecoder::~PocketsphinxDecoder() {
    if (decoder_ != nullptr) {
        // A task still open when its environment ends leaves an utterance running; ps_free does not
        // release the search's per-utterance state, so the utterance is ended first.
        if (inUtterance_) {
            ps_end_utt(ps(decoder_));
        }
        ps_free(ps(decoder_));
    }
    if (config_ != nullptr) {
        cmd_ln_free_r(static_cast<cmd_ln_t*>(config_));
    }
}

bool PocketsphinxDecoder::startUtterance() {
    // A failed start leaves the flag false, so neither endUtterance() nor the destructor ends an
    // utterance that never began.
    inUtterance_ = ps_start_utt(ps(decoder_)) >= 0;
    return inUtterance_;
}

bool PocketsphinxDecoder::process(const std::vector<std::int16_t>& samples) {
    // The two FALSE arguments ask for the search to run now, not later, and say that this block is
    // only part of the utterance.
    return ps_process_raw(ps(decoder_), samples.data(), samples.size(), FALSE, FALSE) >= 0;
}

std::string PocketsphinxDecoder::hypothesis() const {
    int32 score = 0;
    const char* text = ps_get_hyp(ps(decoder_), &score);
    // pocketsphinx returns null while it has no reading; callers see that as an empty string.
    return text != nullptr ? std::string(text) : std::string();
}

std::string PocketsphinxDecoder::endUtterance() {
    // Makes a second call harmless: end() closes the utterance itself, and giveBack() then calls
    // this again.
    if (!inUtterance_) {
        return {};
    }
    ps_end_utt(ps(decoder_));
    inUtterance_ = false;
    // Read after the utterance has ended, because ending it completes the search over the
    // remaining audio and may change the reading.
    return hypothesis();
}

// ---- the environment's decoders

std::shared_ptr<SpeechDecoders> SpeechDecoders::shared() {
    return foundation::Environment::current().sharedPointer<SpeechDecoders>(
        +[] { return std::shared_ptr<SpeechDecoders>(new SpeechDecoders()); });
}

SpeechDecoders::SpeechDecoders()
    : queue_(foundation::DispatchQueue::makeSerial("media.speech-recognition")) {}

SpeechDecoders::~SpeechDecoders() {
    // The queue's last tasks may still hand decoders back: let them finish first.
    queue_.reset();
    idle_.clear();
}

// A decoder leaves the pool while in use, so two running sessions with the same model get separate
// ones. The pool has no lock: take() and giveBack() rely on being called on the decoder queue.
// Null means that loading failed.
std::unique_ptr<PocketsphinxDecoder> SpeechDecoders::take(const SpeechRecognizerSettings::Model& model,
                                                          const std::filesystem::path& grammar) {
    const auto key = decoderKey(model, grammar);
    for (auto it = idle_.begin(); it != idle_.end(); ++it) {
        if (it->key == key) {
            auto decoder = std::move(it->decoder);
            idle_.erase(it);
            return decoder;
        }
    }
    return PocketsphinxDecoder::load(model, grammar);
}

void SpeechDecoders::giveBack(const SpeechRecognizerSettings::Model& model,
                              const std::filesystem::path& grammar,
                              std::unique_ptr<PocketsphinxDecoder> decoder) {
    // A session that ends before it ever needed a decoder hands back null.
    if (!decoder) {
        return;
    }
    // After a cancel or a failure the utterance may still be open; it must be closed before the
    // next session can start its own.
    decoder->endUtterance();
    idle_.push_back(Idle{decoderKey(model, grammar), std::move(decoder)});
    // The oldest idle decoder is at the front: with A and B waiting, handing back C destroys A.
    if (idle_.size() > kIdleDecoders) {
        idle_.erase(idle_.begin());
    }
}

// ---- one task's session

RecognitionSession::RecognitionSession(std::weak_ptr<SpeechRecognizer> recognizer,
                                       SpeechRecognizerSettings::Model model,
                                       std::filesystem::path grammar,
                                       foundation::DispatchQueue& resultQueue,
                                       SpeechRecognizer::ResultHandler handler,
                                       bool reportPartialResults)
    : recognizer_(std::move(recognizer)),
      model_(std::move(model)),
      grammar_(std::move(grammar)),
      decoders_(SpeechDecoders::shared()),
      resultQueue_(resultQueue),
      handler_(std::move(handler)),
      reportPartialResults_(reportPartialResults) {}

void RecognitionSession::enqueueSamples(std::vector<std::int16_t> samples) {
    // Only saves pointless work, since decode() checks again on the queue. The posted block holds
    // the session, which therefore lives until its last block has run.
    if (cancelled_ || state_ == SpeechRecognitionTaskState::completed) {
        return;
    }
    decoders_->queue().async(
        [self = shared_from_this(), samples = std::move(samples)] { self->decode(samples); });
}

void RecognitionSession::enqueueEnd() {
    auto expected = SpeechRecognitionTaskState::running;
    // Moves to finishing only from running, so a session already cancelled or completed keeps its
    // state.
    state_.compare_exchange_strong(expected, SpeechRecognitionTaskState::finishing);
    decoders_->queue().async([self = shared_from_this()] { self->end(); });
}

void RecognitionSession::enqueueFailure(SpeechError error) {
    decoders_->queue().async([self = shared_from_this(), error = std::move(error)] { self->fail(error); });
}

void RecognitionSession::cancel() {
    // exchange() lets only the first cancel through, and a completed session stays completed.
    if (cancelled_.exchange(true) || state_ == SpeechRecognitionTaskState::completed) {
        return;
    }
    state_ = SpeechRecognitionTaskState::canceling;
    // The decoder is used on this queue alone, so its release is posted here, not done on the
    // caller's thread. Blocks queued earlier see cancelled_ and skip their work; the state becomes
    // completed once the decoder is back in the pool.
    decoders_->queue().async([self = shared_from_this()] {
        self->done_ = true;
        self->releaseDecoder();
        self->state_ = SpeechRecognitionTaskState::completed;
    });
    // Nothing reaches the handler any more; whatever it holds goes now.
    std::lock_guard lock(handlerMutex_);
    handler_ = nullptr;
}

// Loads on first need, whether that is the first samples or the end. When it returns false the
// failure has already been passed to fail(), so callers simply return.
bool RecognitionSession::ensureDecoder() {
    if (decoder_) {
        return true;
    }
    decoder_ = decoders_->take(model_, grammar_);
    if (!decoder_) {
        if (auto recognizer = recognizer_.lock()) {
            recognizer->markUnavailable();
        }
        fail(SpeechError{SpeechError::Code::notAvailable, "the speech model or grammar cannot be loaded"});
        return false;
    }
    if (!decoder_->startUtterance()) {
        fail(SpeechError{SpeechError::Code::decodingFailed, "the decoder did not start"});
        return false;
    }
    return true;
}

void RecognitionSession::decode(const std::vector<std::int16_t>& samples) {
    // done_ is tested before ensureDecoder(), otherwise samples arriving after the end would take
    // a decoder again.
    if (done_ || cancelled_ || !ensureDecoder()) {
        return;
    }
    if (!decoder_->process(samples)) {
        fail(SpeechError{SpeechError::Code::decodingFailed, "the decoder refused the audio"});
        return;
    }
    if (!reportPartialResults_) {
        return;
    }
    // A result for each change of the reading, not for each buffer: a word heard once is one
    // result, however long the silence after it.
    auto hypothesis = decoder_->hypothesis();
    // Readings of "", "yes", "yes" and "yes please" in turn give two partial results.
    if (!hypothesis.empty() && hypothesis != lastHypothesis_) {
        lastHypothesis_ = hypothesis;
        deliver(SpeechRecognitionResult{Transcription{std::move(hypothesis)}, false}, std::nullopt, false);
    }
}

void RecognitionSession::end() {
    // A request that ends without any audio still takes a decoder here, so it ends with a
    // no-speech error, or with the load failure if there is no decoder.
    if (done_ || cancelled_ || !ensureDecoder()) {
        return;
    }
    // The text is an own copy, so it stays valid after the decoder goes back to the pool.
    auto text = decoder_->endUtterance();
    done_ = true;
    releaseDecoder();
    if (text.empty()) {
        deliver(std::nullopt, SpeechError{SpeechError::Code::noSpeech, "no speech detected"}, true);
    } else {
        deliver(SpeechRecognitionResult{Transcription{std::move(text)}, true}, std::nullopt, true);
    }
}

void RecognitionSession::fail(SpeechError error) {
    // The first ending wins: a failure after the final result, or a second failure, is dropped.
    if (done_ || cancelled_) {
        return;
    }
    done_ = true;
    releaseDecoder();
    deliver(std::nullopt, std::move(error), true);
}

void RecognitionSession::releaseDecoder() {
    // The move leaves decoder_ null, so releasing twice does not put the same decoder in the pool
    // twice.
    decoders_->giveBack(model_, grammar_, std::move(decoder_));
}

void RecognitionSession::deliver(std::optional<SpeechRecognitionResult> result,
                                 std::optional<SpeechError> error,
                                 bool last) {
    resultQueue_.async(
        [self = shared_from_this(), result = std::move(result), error = std::move(error), last] {
            // Checked again here because cancel() may have been called after this block was
            // posted.
            if (self->cancelled_) {
                return;
            }
            auto handler = self->handler_;
            // The state is completed before the handler runs, so a handler that asks its task sees
            // it finished. The local copy keeps the function callable after the member is cleared,
            // and what it captured is let go with that copy.
            if (last) {
                self->handler_ = nullptr;
                self->state_ = SpeechRecognitionTaskState::completed;
            }
            if (handler) {
                handler(result, error);
            }
        });
}

}  // namespace media::detail
