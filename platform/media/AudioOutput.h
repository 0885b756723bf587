#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

namespace media {

// The speaker: 16-bit stereo samples at 44.1 kHz queued to an SDL2 audio device. Off until a
// program turns it on (the desktop program does; tests stay silent and only count what would
// have played). Samples may be queued from any thread.
class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;

    static AudioOutput& shared();
    ~AudioOutput();

    // Opens the default device; false (with SDL's message) when there is none, and the output
    // stays off.
    bool setEnabled(bool on, std::string* error = nullptr);
    [[nodiscard]] bool isEnabled() const;

    // Interleaved stereo samples.
    void queue(const std::int16_t* samples, std::size_t frames);
    // Drops what waits to play (a seek, a new item).
    void clear();
    void setPaused(bool paused);
    // Seconds of sound queued since the output was made, whether or not a device plays it.
    [[nodiscard]] double queuedSeconds() const;

private:
    mutable std::mutex mutex_;
    std::uint32_t device_ = 0;
    bool paused_ = true;
    std::size_t queuedFrames_ = 0;
};

}  // namespace media
