/*
 * Plays sound through one SDL audio device in queue mode, where samples are pushed in rather than
 * pulled by a callback. The device id doubles as the on/off state, with 0 meaning off, and one
 * mutex guards it together with the pause flag and the frame count. Those two keep changing while
 * the device is off, so turning it on later picks up the current pause state.
 */
#include "platform/media/AudioOutput.h"

#include <SDL.h>

#include <memory>

#include "platform/foundation/Environment.h"

namespace media {

AudioOutput& AudioOutput::shared() {
    return foundation::Environment::current().shared<AudioOutput>(
        +[] { return std::make_unique<AudioOutput>(); });
}

AudioOutput::~AudioOutput() {
    setEnabled(false);
}

bool AudioOutput::setEnabled(bool on, std::string* error) {
    std::lock_guard lock(mutex_);
    if (on == (device_ != 0)) {
        return true;
    }
    if (!on) {
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        // Pairs with the SDL_InitSubSystem of the successful enable. SDL counts these calls, so
        // other users of its audio keep theirs.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) {
            *error = SDL_GetError();
        }
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // Allowing no changes makes SDL convert to the requested format itself, so have needs no
    // check.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        if (error) {
            *error = SDL_GetError();
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, paused_ ? 1 : 0);
    return true;
}

bool AudioOutput::isEnabled() const {
    std::lock_guard lock(mutex_);
    return device_ != 0;
}

void AudioOutput::queue(const std::int16_t* samples, std::size_t frames) {
    std::lock_guard lock(mutex_);
    // Counted before the device check and not reduced by clear: 88200 frames read as 2.0 seconds
    // even with no device.
    queuedFrames_ += frames;
    if (device_ != 0) {
        SDL_QueueAudio(device_, samples, static_cast<Uint32>(frames * kChannels * sizeof(std::int16_t)));
    }
}

void AudioOutput::clear() {
    std::lock_guard lock(mutex_);
    if (device_ != 0) {
        SDL_ClearQueuedAudio(device_);
    }
}

void AudioOutput::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
    }
}

double AudioOutput::queuedSeconds() const {
    std::lock_guard lock(mutex_);
    return static_cast<double>(queuedFrames_) / kSampleRate;
}

}  // namespace media
