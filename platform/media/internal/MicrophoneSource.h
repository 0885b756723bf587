#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/AudioEngine.h"

namespace media::detail {

// The frames of a sound file (any WAV SDL reads) in the microphone format: float32, 16 kHz, one
// channel (several channels are mixed down). None when the file is missing or unreadable.
[[nodiscard]] std::optional<std::vector<float>> loadSoundFile(const std::filesystem::path& path);

// What feeds an engine's input node while it runs; destroying it ends the capture, and no frame
// reaches the node once the destructor has returned. Made and destroyed on the main thread.
class MicrophoneSource {
public:
    virtual ~MicrophoneSource() = default;
    [[nodiscard]] virtual AudioInputKind kind() const = 0;

protected:
    static void deliver(AudioInputNode& node, const float* frames, std::size_t count) {
        node.deliver(frames, count);
    }
};

// SDL2 audio capture: float32, 16 kHz, mono, 1024-frame periods, delivered on SDL's audio thread.
// None when SDL's audio cannot start or the device does not open.
[[nodiscard]] std::unique_ptr<MicrophoneSource> openCaptureDevice(AudioInputNode& node,
                                                                  const std::optional<std::string>& device);

// A sound file played as the microphone: one 1024-frame period is due every 64 ms of the clock,
// counted from the start, and handed to a serial queue of its own, which plays the audio thread;
// past the file's end the periods are silent.
class SoundFileSource final : public MicrophoneSource {
public:
    static constexpr std::uint32_t kPeriodFrames = 1024;

    SoundFileSource(AudioInputNode& node, std::vector<float> frames);
    ~SoundFileSource() override;
    [[nodiscard]] AudioInputKind kind() const override { return AudioInputKind::soundFile; }

private:
    struct Playback {
        AudioInputNode* node;
        std::atomic<bool> running{true};
    };
    [[nodiscard]] double deadlineOfPeriod(std::int64_t count) const;
    void scheduleNext();
    void deliverDuePeriods();

    std::vector<float> frames_;
    std::shared_ptr<foundation::DispatchQueue> queue_;
    std::shared_ptr<Playback> playback_;
    double startTime_ = 0;
    std::int64_t periodsDelivered_ = 0;
    foundation::TaskHandle nextPeriod_;
};

}  // namespace media::detail
