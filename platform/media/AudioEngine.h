#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/media/AudioPCMBuffer.h"

namespace media {

namespace detail {
class MicrophoneSource;
}

// Where the microphone's audio comes from, read from the settings file's "microphone" section:
//   "file"          a sound file (WAV) that plays as the microphone instead of the capture device;
//                   empty or absent: the capture device
//   "device"        the capture device's name as SDL lists it; empty or absent: the default one
//   "fallbackFile"  the sound file that plays when there is no capture device
// Relative paths are in the main bundle.
struct MicrophoneSettings {
    std::optional<std::filesystem::path> file;
    std::optional<std::string> device;
    std::optional<std::filesystem::path> fallbackFile;

    [[nodiscard]] static MicrophoneSettings fromSettings(const nlohmann::json& microphoneSection);
    // The main bundle's settings, with relative paths resolved in the bundle.
    [[nodiscard]] static MicrophoneSettings fromMainBundle();
};

// Why an engine did not start.
struct AudioEngineError {
    enum class Code {
        // No capture device opened and no sound file to play instead.
        noInput,
        // The sound file named as the microphone is missing or not a readable WAV.
        unreadableSoundFile,
    };
    Code code;
    std::string message;
};

// What feeds a running engine's input node.
enum class AudioInputKind { none, captureDevice, soundFile };

class AudioEngine;

// The microphone's end of an AudioEngine: its output on bus 0 is the captured audio in the
// microphone format (float32, 16 kHz, one channel), and a tap on that bus receives it in buffers of
// the tap's size. Owned by its engine. Installing and removing taps: main thread; tap blocks run on
// the audio thread (SDL's capture thread, or the sound file's playback queue), one buffer at a time,
// in capture order.
class AudioInputNode {
public:
    using TapBlock = std::function<void(std::shared_ptr<AudioPCMBuffer> buffer, AudioTime when)>;

    // The microphone format; every bus of the node has it.
    [[nodiscard]] static AudioFormat microphoneFormat();
    [[nodiscard]] AudioFormat outputFormat(int bus) const;
    [[nodiscard]] AudioFormat inputFormat(int bus) const;

    // Buffers of exactly `bufferSize` frames (at least 1) go to `block` while the engine runs. The
    // format, when given, must be the node's output format. One tap per bus: false (and nothing
    // installed) when the bus already has one, the bus is not 0, or the format differs.
    bool installTap(int bus, std::uint32_t bufferSize, std::optional<AudioFormat> format, TapBlock block);
    // After it returns no new buffer reaches the tap's block; a block already running finishes.
    void removeTap(int bus);
    [[nodiscard]] bool hasTap(int bus) const;

    AudioInputNode(const AudioInputNode&) = delete;
    AudioInputNode& operator=(const AudioInputNode&) = delete;

private:
    friend class AudioEngine;
    friend class detail::MicrophoneSource;
    struct Tap {
        std::uint32_t bufferSize = 0;
        TapBlock block;
    };
    AudioInputNode() = default;

    // Audio thread: captured frames, in any count; they are cut into the tap's buffers. Silenced
    // input delivers zeros of the same length, as a microphone without permission does.
    void deliver(const float* frames, std::size_t count);
    void setSilenced(bool silenced) { silenced_ = silenced; }
    // Drops the partly filled buffer and restarts the sample count: a new capture begins.
    void resetCapture();

    mutable std::mutex mutex_;
    std::shared_ptr<Tap> tap_;
    std::vector<float> pending_;
    std::int64_t sampleTime_ = 0;
    std::atomic<bool> silenced_{false};
};

// The audio engine of the microphone: its input node captures from SDL2 audio capture (the
// settings' device, or the default one) or, when the settings name a sound file or no capture
// device opens, plays that file as the microphone in real time: the file's frames are handed over
// at the rate they would be spoken, paced on the clock, so a test on the manual clock drives the
// microphone by advancing time. Each start plays the file from its beginning; after its end the
// microphone hears silence until the engine stops.
//
// Without microphone permission (sys::Permissions) at start, the input is captured but silent, as
// the phone gives it. Dropping the engine stops it. Main thread only, except the taps' blocks.
class AudioEngine {
public:
    [[nodiscard]] static std::shared_ptr<AudioEngine> make();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    [[nodiscard]] AudioInputNode& inputNode() { return *inputNode_; }

    // Nothing needs allocating ahead here; kept for callers written against the phone's engine.
    void prepare() {}
    // None once the engine runs (also when it already ran), else why it could not start.
    [[nodiscard]] std::optional<AudioEngineError> start();
    void stop();
    [[nodiscard]] bool isRunning() const { return source_ != nullptr; }
    [[nodiscard]] AudioInputKind inputKind() const;

private:
    AudioEngine();

    std::unique_ptr<AudioInputNode> inputNode_;
    std::unique_ptr<detail::MicrophoneSource> source_;
};

}  // namespace media
