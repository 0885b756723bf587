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

}  // namespace media
