#pragma once

#include <cstdint>
#include <vector>

namespace media {

// The sample layout of a block of audio: float32 (the microphone's) or 16-bit integers.
enum class AudioCommonFormat { pcmFloat32, pcmInt16 };

// How audio frames are laid out: sample type, rate and channel count (channels are never
// interleaved here).
struct AudioFormat {
    AudioCommonFormat commonFormat = AudioCommonFormat::pcmFloat32;
    double sampleRate = 16000;
    std::uint32_t channelCount = 1;

    bool operator==(const AudioFormat&) const = default;
};

// When a buffer's first frame was captured: its frame index since the capture started, at the
// format's rate, and the clock's time (seconds since 1970) at which it was handed over.
struct AudioTime {
    std::int64_t sampleTime = 0;
    double sampleRate = 16000;
    double hostTime = 0;
};

// A block of audio frames, one array per channel, of the samples of its format. `frameCapacity`
// frames are allocated; the first `frameLength` of them hold audio. A tap hands each buffer to
// its block once and does not touch it again, so the receiver may keep or change it. Not
// thread-safe: one thread at a time.
class AudioPCMBuffer {
public:
    AudioPCMBuffer(AudioFormat format, std::uint32_t frameCapacity);

    [[nodiscard]] const AudioFormat& format() const { return format_; }
    [[nodiscard]] std::uint32_t frameCapacity() const { return frameCapacity_; }
    [[nodiscard]] std::uint32_t frameLength() const { return frameLength_; }
    // At most frameCapacity().
    void setFrameLength(std::uint32_t frames);

    // One pointer per channel, for a float format; null for any other.
    [[nodiscard]] float* const* floatChannelData();
    [[nodiscard]] const float* const* floatChannelData() const;
    // One pointer per channel, for a 16-bit format; null for any other.
    [[nodiscard]] std::int16_t* const* int16ChannelData();
    [[nodiscard]] const std::int16_t* const* int16ChannelData() const;

    AudioPCMBuffer(const AudioPCMBuffer&) = delete;
    AudioPCMBuffer& operator=(const AudioPCMBuffer&) = delete;

private:
    AudioFormat format_;
    std::uint32_t frameCapacity_;
    std::uint32_t frameLength_ = 0;
    std::vector<float> floats_;
    std::vector<std::int16_t> integers_;
    std::vector<float*> floatChannels_;
    std::vector<std::int16_t*> integerChannels_;
};

}  // namespace media
