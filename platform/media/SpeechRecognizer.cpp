/*
 * Carries audio from a caller's buffers to a recognition session and gives the caller a task to
 * control it. A recogniser is built from the main bundle's settings for one locale;
 * recognitionTask() then makes a session, ties the request to it and wraps it in a task. The
 * request keeps samples, a format error and the end mark until attach() replays them, so audio may
 * be appended before or after the task starts. The request's mutex orders that replay against
 * appends from other threads, and decoding happens later on the session's queue.
 */
#include "platform/media/SpeechRecognizer.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/internal/SpeechDecoding.h"

namespace media {

namespace {

// Keeps what stands before the first '_' or '-', in lower case: "en_US" and "EN-gb" both give
// "en". Without a separator the search returns npos and substr keeps the whole string.
std::string languageOf(std::string_view locale) {
    const auto end = locale.find_first_of("_-");
    std::string language(locale.substr(0, end));
    std::transform(language.begin(), language.end(), language.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return language;
}

std::filesystem::path inBundle(const std::string& path) {
    const std::filesystem::path p(path);
    return p.is_relative() ? foundation::Bundle::main()->bundlePath() / p : p;
}

// Gives nullopt for a rate other than 16000, for no channels, or for data that is neither float
// nor 16-bit. Only channel 0 is read; further channels are ignored, not mixed in.
std::optional<std::vector<std::int16_t>> toDecoderSamples(const AudioPCMBuffer& buffer) {
    const auto& format = buffer.format();
    if (format.sampleRate != 16000 || format.channelCount == 0) {
        return std::nullopt;
    }
    std::vector<std::int16_t> samples(buffer.frameLength());
    if (const auto* floats = buffer.floatChannelData()) {
        // Clamping comes before scaling so that the product fits 16 bits: 0.5 becomes 16384, while
        // 1.5 is cut to 1.0 and becomes 32767 instead of overflowing.
        std::transform(floats[0], floats[0] + buffer.frameLength(), samples.begin(), [](float sample) {
            return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        });
    } else if (const auto* integers = buffer.int16ChannelData()) {
        std::copy_n(integers[0], buffer.frameLength(), samples.begin());
    } else {
        return std::nullopt;
    }
    return samples;
}

}  // namespace

// ---- settings

SpeechRecognizerSettings SpeechRecognizerSettings::fromMainBundle() {
    SpeechRecognizerSettings settings;
    const auto& all = foundation::Bundle::main()->settings();
    const auto section = all.find("speechRecognition");
    // Without a usable section the settings stay empty, so no locale finds a model and make()
    // returns null.
    if (section == all.end() || !section->is_object()) {
        return settings;
    }
    if (const auto grammar = section->find("grammar"); grammar != section->end() && grammar->is_string()) {
        settings.grammar = inBundle(grammar->get<std::string>());
    }
    if (const auto models = section->find("models"); models != section->end() && models->is_object()) {
        for (const auto& [language, model] : models->items()) {
            // A malformed entry is skipped by itself; the other languages still load.
            if (!model.is_object() || !model.contains("acousticModel") || !model.contains("dictionary") ||
                !model["acousticModel"].is_string() || !model["dictionary"].is_string()) {
                continue;
            }
            // The key is reduced in the same way as a locale, so an entry named "en-US" serves
            // "en_GB" too.
            settings.models.emplace_back(languageOf(language),
                                         Model{inBundle(model["acousticModel"].get<std::string>()),
                                               inBundle(model["dictionary"].get<std::string>())});
        }
    }
    return settings;
}

// The pointer refers into this object's models, so it is valid only while the settings live and
// the list is unchanged. If two entries reduce to the same language, the first in the list wins.
const SpeechRecognizerSettings::Model* SpeechRecognizerSettings::modelForLocale(
    std::string_view locale) const {
    const auto language = languageOf(locale);
    for (const auto& [code, model] : models) {
        if (code == language) {
            return &model;
        }
    }
    return nullptr;
}

// ---- request

std::shared_ptr<SpeechAudioBufferRecognitionRequest> SpeechAudioBufferRecognitionRequest::make() {
    return std::shared_ptr<SpeechAudioBufferRecognitionRequest>(new SpeechAudioBufferRecognitionRequest());
}

AudioFormat SpeechAudioBufferRecognitionRequest::nativeAudioFormat() {
    return AudioFormat{.commonFormat = AudioCommonFormat::pcmFloat32, .sampleRate = 16000, .channelCount = 1};
}

void SpeechAudioBufferRecognitionRequest::append(const AudioPCMBuffer& buffer) {
    // Converted before the lock is taken, so other threads using the request do not wait for the
    // conversion.
    auto samples = toDecoderSamples(buffer);
    std::lock_guard lock(mutex_);
    if (audioEnded_) {
        return;
    }
    // A null session has two meanings, told apart by attached_: before a task takes the request,
    // audio is kept for it; once the session has gone, audio is dropped.
    auto session = session_.lock();
    if (!samples) {
        SpeechError error{SpeechError::Code::unsupportedAudio, "the recogniser takes 16 kHz audio only"};
        if (session) {
            session->enqueueFailure(std::move(error));
        } else if (!attached_) {
            formatError_ = std::move(error);
        }
        return;
    }
    if (session) {
        // Enqueued while the lock is held, so samples keep the order of the appends and stay
        // behind the ones attach() replays.
        session->enqueueSamples(std::move(*samples));
    } else if (!attached_) {
        waiting_.push_back(std::move(*samples));
    }
}

void SpeechAudioBufferRecognitionRequest::endAudio() {
    std::lock_guard lock(mutex_);
    if (audioEnded_) {
        return;
    }
    // With no session yet the flag alone records the end, and attach() passes it on.
    audioEnded_ = true;
    if (auto session = session_.lock()) {
        session->enqueueEnd();
    }
}

bool SpeechAudioBufferRecognitionRequest::isAudioEnded() const {
    std::lock_guard lock(mutex_);
    return audioEnded_;
}

void SpeechAudioBufferRecognitionRequest::attach(const std::shared_ptr<detail::RecognitionSession>& session) {
    std::lock_guard lock(mutex_);
    attached_ = true;
    session_ = session;
    // The replay order matters because the session handles its work serially: first the audio,
    // then a format failure, then the end. A failure completes the session, so the end after it
    // does nothing and the handler hears of the format, not of missing speech.
    for (auto& samples : waiting_) {
        session->enqueueSamples(std::move(samples));
    }
    waiting_.clear();
    if (formatError_) {
        session->enqueueFailure(std::move(*formatError_));
        formatError_.reset();
    }
    if (audioEnded_) {
        session->enqueueEnd();
    }
}

// ---- task

void SpeechRecognitionTask::cancel() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    session_->cancel();
}

void SpeechRecognitionTask::finish() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Going through the request also marks its audio as ended, so later appends are dropped.
    // Without a request the session is told directly.
    if (auto request = session_->request()) {
        request->endAudio();
    } else {
        session_->enqueueEnd();
    }
}

SpeechRecognitionTaskState SpeechRecognitionTask::state() const {
    return session_->state();
}

bool SpeechRecognitionTask::isCancelled() const {
    return session_->isCancelled();
}

// ---- recogniser

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::make() {
    return make(foundation::DeviceInfo::current().localeIdentifier());
}

std::shared_ptr<SpeechRecognizer> SpeechRecognizer::make(std::string_view localeIdentifier) {
    const auto settings = SpeechRecognizerSettings::fromMainBundle();
    const auto* model = settings.modelForLocale(localeIdentifier);
    if (model == nullptr) {
        return nullptr;
    }
    // The recogniser takes its own copy of the model, since the pointer refers into settings that
    // die with this call.
    return std::shared_ptr<SpeechRecognizer>(
        new SpeechRecognizer(std::string(localeIdentifier), *model, settings.grammar));
}

std::vector<std::string> SpeechRecognizer::supportedLanguages() {
    std::vector<std::string> languages;
    for (const auto& [language, model] : SpeechRecognizerSettings::fromMainBundle().models) {
        languages.push_back(language);
    }
    return languages;
}

sys::AuthorizationStatus SpeechRecognizer::authorizationStatus() {
    return sys::Permissions::shared().status(sys::PermissionKind::speechRecognition);
}

void SpeechRecognizer::requestAuthorization(std::function<void(sys::AuthorizationStatus)> handler) {
    sys::Permissions::shared().request(sys::PermissionKind::speechRecognition, std::move(handler));
}

SpeechRecognizer::SpeechRecognizer(std::string locale,
                                   SpeechRecognizerSettings::Model model,
                                   std::filesystem::path grammar)
    : locale_(std::move(locale)),
      model_(std::move(model)),
      grammar_(std::move(grammar)),
      queue_(&foundation::DispatchQueue::main()) {}

bool SpeechRecognizer::isAvailable() const {
    return available_;
}

std::shared_ptr<SpeechRecognitionTask> SpeechRecognizer::recognitionTask(
    const std::shared_ptr<SpeechAudioBufferRecognitionRequest>& request,
    ResultHandler handler) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto session = std::make_shared<detail::RecognitionSession>(weak_from_this(), model_, grammar_, *queue_,
                                                                std::move(handler),
                                                                request->shouldReportPartialResults());
    session->setRequest(request);
    // The flag is read in a scope of its own because attach() locks the same mutex, which is not
    // recursive. It cannot turn true in between: attach() is called just from here, on the main
    // thread.
    bool taken = false;
    {
        std::lock_guard lock(request->mutex_);
        taken = request->attached_;
    }
    // Both refusals travel through the session, so the caller still gets a task and the error
    // reaches the handler later, not from inside this call.
    if (taken) {
        session->enqueueFailure(
            SpeechError{SpeechError::Code::notAvailable, "the request already has a task"});
    } else if (!isAvailable()) {
        session->enqueueFailure(
            SpeechError{SpeechError::Code::notAvailable, "speech recognition is not available"});
    } else {
        request->attach(session);
    }
    return std::shared_ptr<SpeechRecognitionTask>(new SpeechRecognitionTask(std::move(session)));
}

void SpeechRecognizer::markUnavailable() {
    // exchange() returns the old value, so when several decoders fail to load only the call that
    // turns true into false posts a notice. The weak pointer keeps a waiting notice from
    // prolonging the recogniser's life.
    if (available_.exchange(false)) {
        queue_->async([weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                self->notifyAvailability(false);
            }
        });
    }
}

void SpeechRecognizer::setAvailableForTesting(bool available) {
    // Tells the delegate within the call, unlike markUnavailable(), and only when the value
    // changes.
    if (available_.exchange(available) != available) {
        notifyAvailability(available);
    }
}

void SpeechRecognizer::notifyAvailability(bool available) {
    if (auto delegate = delegate_.lock()) {
        delegate->availabilityDidChange(*this, available);
    }
}

}  // namespace media
