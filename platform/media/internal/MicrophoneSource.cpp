/*
 * Feeds an input node with 16 kHz mono float frames, from an SDL capture device or from a sound
 * file. Device frames go to the node straight from SDL's callback; file frames are cut into
 * periods by a timer on the main run loop and delivered on a serial queue. Both sources refer to
 * the node without owning it, so it must outlive them, and both destructors wait for a delivery
 * under way.
 */
#include "platform/media/internal/MicrophoneSource.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/foundation/Clock.h"

namespace media::detail {

namespace {

constexpr int kSampleRate = 16000;

struct WavDeleter {
    void operator()(Uint8* data) const { SDL_FreeWAV(data); }
};
struct StreamDeleter {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

class CaptureDeviceSource final : public MicrophoneSource {
public:
    explicit CaptureDeviceSource(AudioInputNode& node) : node_(node) {}
    ~CaptureDeviceSource() override {
        if (device_ != 0) {
            // Waits for a callback that is running, so the node is never reached afterwards.
            SDL_CloseAudioDevice(device_);
        }
        if (audioStarted_) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    [[nodiscard]] AudioInputKind kind() const override { return AudioInputKind::captureDevice; }

    // An absent or empty name opens SDL's default capture device. After a false return the object
    // may be half set up; its destructor undoes just what device_ and audioStarted_ record.
    bool open(const std::optional<std::string>& device) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return false;
        }
        // Set before the device is opened, so that a failed opening still balances the subsystem's
        // reference count.
        audioStarted_ = true;
        SDL_AudioSpec wanted{};
        wanted.freq = kSampleRate;
        wanted.format = AUDIO_F32SYS;
        wanted.channels = 1;
        wanted.samples = SoundFileSource::kPeriodFrames;
        wanted.callback = &CaptureDeviceSource::captured;
        wanted.userdata = this;
        SDL_AudioSpec obtained{};
        // No allowed changes: SDL converts whatever the device gives into this format.
        device_ = SDL_OpenAudioDevice(device && !device->empty() ? device->c_str() : nullptr, 1, &wanted,
                                      &obtained, 0);
        if (device_ == 0) {
            return false;
        }
        // SDL opens a device paused; the callback starts to run only after this call.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

private:
    static void SDLCALL captured(void* userdata, Uint8* stream, int length) {
        auto* self = static_cast<CaptureDeviceSource*>(userdata);
        // SDL gives the length in bytes: 4096 bytes are 1024 float frames.
        deliver(self->node_, reinterpret_cast<const float*>(stream),
                static_cast<std::size_t>(length) / sizeof(float));
    }

    AudioInputNode& node_;
    SDL_AudioDeviceID device_ = 0;
    bool audioStarted_ = false;
};

}  // namespace

std::optional<std::vector<float>> loadSoundFile(const std::filesystem::path& path) {
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &spec, &data, &length) == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<Uint8, WavDeleter> wav(data);
    const std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1, kSampleRate));
    // The flush makes the converter release the last samples it holds back; without it the end of
    // the sound could be lost.
    if (!stream || SDL_AudioStreamPut(stream.get(), data, static_cast<int>(length)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        return std::nullopt;
    }
    std::vector<float> frames(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())) /
                              sizeof(float));
    const int got =
        SDL_AudioStreamGet(stream.get(), frames.data(), static_cast<int>(frames.size() * sizeof(float)));
    if (got < 0) {
        return std::nullopt;
    }
    // The byte count actually read decides the final size, in case it is below what was announced.
    frames.resize(static_cast<std::size_t>(got) / sizeof(float));
    return frames;
}

std::unique_ptr<MicrophoneSource> openCaptureDevice(AudioInputNode& node,
                                                    const std::optional<std::string>& device) {
    auto source = std::make_unique<CaptureDeviceSource>(node);
    if (!source->open(device)) {
        return nullptr;
    }
    return source;
}

SoundFileSource::SoundFileSource(AudioInputNode& node, std::vector<float> frames)
    : frames_(std::move(frames)),
      queue_(foundation::DispatchQueue::makeSerial("media.microphone-file")),
      playback_(std::make_shared<Playback>()),
      startTime_(foundation::nowSeconds()) {
    // Queued blocks share this object instead of pointing at the source, so one that runs late
    // still finds a valid running flag.
    playback_->node = &node;
    scheduleNext();
}

SoundFileSource::~SoundFileSource() {
    // The order matters: cancelling the timer stops new periods, clearing the flag makes waiting
    // blocks skip the node, and the empty sync waits for the block already running.
    nextPeriod_.cancel();
    playback_->running = false;
    // A period already handed over finishes before the node may go.
    queue_->sync([] {});
}

// A period lasts 1024 / 16000 = 0.064 s, so period 3 is due 0.192 s after the start. Counting from
// the start keeps timer delays from adding up.
double SoundFileSource::deadlineOfPeriod(std::int64_t count) const {
    return startTime_ + static_cast<double>(count) * (double{kPeriodFrames} / kSampleRate);
}

// Each firing delivers what is due and then posts the next deadline, so one timer is pending at a
// time.
void SoundFileSource::scheduleNext() {
    nextPeriod_ = foundation::RunLoop::main().postAt(deadlineOfPeriod(periodsDelivered_ + 1), [this] {
        deliverDuePeriods();
        scheduleNext();
    });
}

void SoundFileSource::deliverDuePeriods() {
    // The period whose deadline fired, and any others a late turn of the loop left due. Deadlines
    // are compared as computed, never recomputed from the time, so rounding cannot stall a period.
    const double now = foundation::nowSeconds();
    // If the loop first turns 0.200 s after the start, periods 1 to 3 (due at 0.064, 0.128 and
    // 0.192) go out together, and period 4 waits for 0.256.
    do {
        std::vector<float> chunk(kPeriodFrames, 0.0f);
        const std::size_t first = static_cast<std::size_t>(periodsDelivered_) * kPeriodFrames;
        // The chunk starts as zeros, so a short tail is padded: 1500 frames give one full period,
        // then 476 frames and 548 zeros.
        if (first < frames_.size()) {
            const std::size_t count = std::min<std::size_t>(kPeriodFrames, frames_.size() - first);
            std::copy_n(frames_.begin() + static_cast<std::ptrdiff_t>(first), count, chunk.begin());
        }
        ++periodsDelivered_;
        queue_->async([playback = playback_, chunk = std::move(chunk)] {
            if (playback->running) {
                deliver(*playback->node, chunk.data(), chunk.size());
            }
        });
    } while (deadlineOfPeriod(periodsDelivered_ + 1) <= now);
}

}  // namespace media::detail
