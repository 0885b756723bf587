/*
 * Opens the microphone input and passes its sound to one tap in buffers of a fixed size.
 * AudioEngine::start() chooses a source and connects it to the input node; deliver() regroups
 * incoming frames, whatever their count, into the size the tap asked for. The node's mutex guards
 * the tap, the partly filled buffer and the running sample time, while the tap's block runs
 * outside it. Starting, stopping and changing the tap belong to the main thread.
 */
#include "platform/media/AudioEngine.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/internal/MicrophoneSource.h"
#include "platform/system/Permissions.h"

namespace media {

namespace {

// A missing key, a value of another type and an empty string all count as not set, as does a
// section that is not an object.
std::optional<std::string> nonEmptyString(const nlohmann::json& section, const char* key) {
    if (!section.is_object()) {
        return std::nullopt;
    }
    const auto it = section.find(key);
    if (it == section.end() || !it->is_string() || it->get<std::string>().empty()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

// Relative paths are taken from the bundle and absolute ones kept, so settings do not depend on
// the working directory.
std::filesystem::path inBundle(const std::filesystem::path& path) {
    return path.is_relative() ? foundation::Bundle::main()->bundlePath() / path : path;
}

}  // namespace

MicrophoneSettings MicrophoneSettings::fromSettings(const nlohmann::json& section) {
    MicrophoneSettings settings;
    if (auto file = nonEmptyString(section, "file")) {
        settings.file = *file;
    }
    settings.device = nonEmptyString(section, "device");
    if (auto file = nonEmptyString(section, "fallbackFile")) {
        settings.fallbackFile = *file;
    }
    return settings;
}

MicrophoneSettings MicrophoneSettings::fromMainBundle() {
    const auto& all = foundation::Bundle::main()->settings();
    // The key is checked first because indexing a const JSON object with a missing key is
    // undefined. A null section leaves every setting unset.
    auto settings = fromSettings(all.contains("microphone") ? all["microphone"] : nlohmann::json());
    if (settings.file) {
        settings.file = inBundle(*settings.file);
    }
    if (settings.fallbackFile) {
        settings.fallbackFile = inBundle(*settings.fallbackFile);
    }
    return settings;
}

// ---- the input node

AudioFormat AudioInputNode::microphoneFormat() {
    return AudioFormat{.commonFormat = AudioCommonFormat::pcmFloat32, .sampleRate = 16000, .channelCount = 1};
}

// The bus number is ignored: input and output share one format, and nothing is converted between
// them.
AudioFormat AudioInputNode::outputFormat(int) const {
    return microphoneFormat();
}

AudioFormat AudioInputNode::inputFormat(int) const {
    return microphoneFormat();
}

// Returns false for a bus other than 0, a format other than the node's own, an empty block, or a
// tap already in place. Leaving the format out accepts the node's.
bool AudioInputNode::installTap(int bus,
                                std::uint32_t bufferSize,
                                std::optional<AudioFormat> format,
                                TapBlock block) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (bus != 0 || (format && *format != outputFormat(bus)) || !block) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (tap_) {
        return false;
    }
    // A size of 0 becomes 1, since deliver() compares sizes after adding a frame and would never
    // complete an empty buffer.
    tap_ = std::make_shared<Tap>(Tap{std::max<std::uint32_t>(bufferSize, 1), std::move(block)});
    pending_.clear();
    return true;
}

// Frames short of a full buffer are dropped. A delivery that has already copied the tap may still
// call its block after this returns.
void AudioInputNode::removeTap(int bus) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (bus != 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    tap_.reset();
    pending_.clear();
}

bool AudioInputNode::hasTap(int bus) const {
    std::lock_guard lock(mutex_);
    return bus == 0 && tap_ != nullptr;
}

// Restarts the sample count for a new capture; an installed tap stays in place.
void AudioInputNode::resetCapture() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    sampleTime_ = 0;
}

void AudioInputNode::deliver(const float* frames, std::size_t count) {
    const bool silenced = silenced_;
    std::vector<std::pair<std::shared_ptr<AudioPCMBuffer>, AudioTime>> ready;
    std::shared_ptr<Tap> tap;
    {
        std::lock_guard lock(mutex_);
        tap = tap_;
        if (!tap) {
            // Time advances without a tap too, so one installed later gets times counted from the
            // start of capture.
            sampleTime_ += static_cast<std::int64_t>(count);
            return;
        }
        const double now = foundation::nowSeconds();
        for (std::size_t i = 0; i < count; ++i) {
            // Silence replaces the samples but not the frames, so buffers keep their pace and
            // times.
            pending_.push_back(silenced ? 0.0f : frames[i]);
            if (pending_.size() == tap->bufferSize) {
                auto buffer = std::make_shared<AudioPCMBuffer>(microphoneFormat(), tap->bufferSize);
                std::copy(pending_.begin(), pending_.end(), buffer->floatChannelData()[0]);
                buffer->setFrameLength(tap->bufferSize);
                // The time is that of the buffer's first frame, which may have come in an earlier
                // delivery. With size 4, three frames pending and a count of 8, the first new
                // frame completes a buffer starting at 8 + 1 - 4 = 5.
                const AudioTime when{.sampleTime = sampleTime_ + static_cast<std::int64_t>(i + 1) -
                                                   static_cast<std::int64_t>(tap->bufferSize),
                                     .sampleRate = microphoneFormat().sampleRate,
                                     .hostTime = now};
                ready.emplace_back(std::move(buffer), when);
                pending_.clear();
            }
        }
        sampleTime_ += static_cast<std::int64_t>(count);
    }
    // Outside the lock, so a block may remove the tap or install another.
    for (auto& [buffer, when] : ready) {
        tap->block(std::move(buffer), when);
    }
}

// ---- the engine

std::shared_ptr<AudioEngine> AudioEngine::make() {
    return std::shared_ptr<AudioEngine>(new AudioEngine());
}

AudioEngine::AudioEngine() : inputNode_(new AudioInputNode()) {}

// stop() asserts the main thread, so the last reference must be dropped there.
AudioEngine::~AudioEngine() {
    stop();
}

// Tries the configured file, then the capture device, then the fallback file. An empty result
// means success, also when the engine is already running; changed settings take effect only after
// stop().
std::optional<AudioEngineError> AudioEngine::start() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (source_) {
        return std::nullopt;
    }
    const auto settings = MicrophoneSettings::fromMainBundle();
    inputNode_->resetCapture();
    // Without permission the engine still starts, and the tap receives zeros. This holds for sound
    // files as well as devices.
    inputNode_->setSilenced(sys::Permissions::shared().status(sys::PermissionKind::microphone) !=
                            sys::AuthorizationStatus::authorized);

    // source_ is set only once the file has loaded, so a failure leaves the engine stopped.
    auto playFile = [this](const std::filesystem::path& path) -> bool {
        auto frames = detail::loadSoundFile(path);
        if (!frames) {
            return false;
        }
        source_ = std::make_unique<detail::SoundFileSource>(*inputNode_, std::move(*frames));
        return true;
    };
    if (settings.file) {
        if (!playFile(*settings.file)) {
            // A configured file that cannot be read is an error in itself; the device and the
            // fallback are not tried.
            return AudioEngineError{AudioEngineError::Code::unreadableSoundFile,
                                    "the microphone's sound file cannot be read: " + settings.file->string()};
        }
        return std::nullopt;
    }
    source_ = detail::openCaptureDevice(*inputNode_, settings.device);
    if (source_) {
        return std::nullopt;
    }
    if (settings.fallbackFile && playFile(*settings.fallbackFile)) {
        return std::nullopt;
    }
    return AudioEngineError{AudioEngineError::Code::noInput,
                            "no capture device opened and no sound file plays instead"};
}

void AudioEngine::stop() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    source_.reset();
}

// Reports none before a successful start and after stop().
AudioInputKind AudioEngine::inputKind() const {
    return source_ ? source_->kind() : AudioInputKind::none;
}

}  // namespace media
