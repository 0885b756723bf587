/*
 * Keeps the chosen category, mode and active state, and lets a scripted message make any of the
 * three setters fail. Each setter checks its own failure before it changes state, so a failed call
 * leaves the old value in place.
 */
#include "platform/media/AudioSession.h"

#include <memory>

#include "platform/foundation/Environment.h"

namespace media {

std::string_view audioSessionCategoryName(AudioSessionCategory category) {
    switch (category) {
        case AudioSessionCategory::soloAmbient:
            return "AVAudioSessionCategorySoloAmbient";
        case AudioSessionCategory::ambient:
            return "AVAudioSessionCategoryAmbient";
        case AudioSessionCategory::playback:
            return "AVAudioSessionCategoryPlayback";
        case AudioSessionCategory::record:
            return "AVAudioSessionCategoryRecord";
        case AudioSessionCategory::playAndRecord:
            return "AVAudioSessionCategoryPlayAndRecord";
    }
    return "";
}

AudioSession& AudioSession::shared() {
    return foundation::Environment::current().shared<AudioSession>(
        +[] { return std::make_unique<AudioSession>(); });
}

bool AudioSession::setCategory(AudioSessionCategory category, std::string* error) {
    // Counted before the failure check, so refused calls are included.
    ++calls_;
    if (failure_) {
        if (error) {
            *error = *failure_;
        }
        return false;
    }
    category_ = category;
    return true;
}

namespace {

// True when a failure is scripted, after copying its message to error if the caller gave one. The
// script is not used up: it fails later calls too until it is cleared.
bool scriptedFailure(const std::optional<std::string>& failure, std::string* error) {
    if (!failure) {
        return false;
    }
    if (error) {
        *error = *failure;
    }
    return true;
}

}  // namespace

bool AudioSession::setMode(AudioSessionMode mode, std::string* error) {
    if (scriptedFailure(modeFailure_, error)) {
        return false;
    }
    mode_ = mode;
    return true;
}

bool AudioSession::setActive(bool active, AudioSessionSetActiveOptions options, std::string* error) {
    if (scriptedFailure(activeFailure_, error)) {
        return false;
    }
    active_ = active;
    if (!active) {
        // Kept only when deactivating, so a later activation does not overwrite the options of the
        // last deactivation.
        deactivationOptions_ = options;
    }
    return true;
}

}  // namespace media
