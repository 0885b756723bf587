/*
 * Allocates zeroed samples in one of two types and hands out one pointer per channel into them.
 * The sample vector is sized once, in the constructor, and not resized afterwards, which keeps
 * those pointers valid for the buffer's life.
 */
#include "platform/media/AudioPCMBuffer.h"

#include <algorithm>

namespace media {

AudioPCMBuffer::AudioPCMBuffer(AudioFormat format, std::uint32_t frameCapacity)
    : format_(format), frameCapacity_(frameCapacity) {
    const std::size_t samples = std::size_t{frameCapacity} * format.channelCount;
    if (format.commonFormat == AudioCommonFormat::pcmFloat32) {
        floats_.assign(samples, 0.0f);
        for (std::uint32_t channel = 0; channel < format.channelCount; ++channel) {
            // Channels lie one after another: with two channels and a capacity of 4, channel 1
            // starts at sample 4.
            floatChannels_.push_back(floats_.data() + std::size_t{channel} * frameCapacity);
        }
    } else {
        integers_.assign(samples, 0);
        for (std::uint32_t channel = 0; channel < format.channelCount; ++channel) {
            integerChannels_.push_back(integers_.data() + std::size_t{channel} * frameCapacity);
        }
    }
}

void AudioPCMBuffer::setFrameLength(std::uint32_t frames) {
    // Asking for 500 frames of a 400-frame buffer gives 400.
    frameLength_ = std::min(frames, frameCapacity_);
}

float* const* AudioPCMBuffer::floatChannelData() {
    return floatChannels_.empty() ? nullptr : floatChannels_.data();
}

const float* const* AudioPCMBuffer::floatChannelData() const {
    return floatChannels_.empty() ? nullptr : floatChannels_.data();
}

std::int16_t* const* AudioPCMBuffer::int16ChannelData() {
    return integerChannels_.empty() ? nullptr : integerChannels_.data();
}

const std::int16_t* const* AudioPCMBuffer::int16ChannelData() const {
    return integerChannels_.empty() ? nullptr : integerChannels_.data();
}

}  // namespace media
