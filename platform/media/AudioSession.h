#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace media {

// How the app's sound mixes with other sound (the phone's audio-session categories). Only the
// choice is kept: the desktop has no other app's sound to duck or interrupt.
enum class AudioSessionCategory { soloAmbient, ambient, playback, record, playAndRecord };

[[nodiscard]] std::string_view audioSessionCategoryName(AudioSessionCategory category);

// What the session's input and output are tuned for; measurement turns off the phone's own voice
// processing, so a level meter reads the microphone as it is.
enum class AudioSessionMode { defaultMode, measurement };

// Options of a deactivation: tell other apps' interrupted sound that it may resume.
enum class AudioSessionSetActiveOptions { none, notifyOthersOnDeactivation };

// The process's audio session: the category, the mode and whether it is active. Tests script a failing set,
// which leaves the category as it was and reports the error, as the phone does when the hardware refuses. One
// per environment. Main thread only.
class AudioSession {
public:
    static AudioSession& shared();

    [[nodiscard]] AudioSessionCategory category() const { return category_; }
    // False, with *error set when given, while a failure is scripted.
    bool setCategory(AudioSessionCategory category, std::string* error = nullptr);
    // How many times a category was asked for, failed ones included.
    [[nodiscard]] int setCategoryCalls() const { return calls_; }

    [[nodiscard]] AudioSessionMode mode() const { return mode_; }
    // False, with *error set when given, while a failure is scripted; the mode stays as it was.
    bool setMode(AudioSessionMode mode, std::string* error = nullptr);

    [[nodiscard]] bool isActive() const { return active_; }
    // False, with *error set when given, while a failure is scripted; the state stays as it was.
    bool setActive(bool active,
                   AudioSessionSetActiveOptions options = AudioSessionSetActiveOptions::none,
                   std::string* error = nullptr);
    // The options of the last successful deactivation.
    [[nodiscard]] AudioSessionSetActiveOptions lastDeactivationOptions() const {
        return deactivationOptions_;
    }

    // ---- scripting (tests)
    // Every later setCategory fails with this message; nullopt lets them succeed again.
    void scriptSetCategoryFailure(std::optional<std::string> message) { failure_ = std::move(message); }
    // The same for setMode and for setActive.
    void scriptSetModeFailure(std::optional<std::string> message) { modeFailure_ = std::move(message); }
    void scriptSetActiveFailure(std::optional<std::string> message) { activeFailure_ = std::move(message); }

private:
    AudioSessionCategory category_ = AudioSessionCategory::soloAmbient;
    AudioSessionMode mode_ = AudioSessionMode::defaultMode;
    bool active_ = false;
    AudioSessionSetActiveOptions deactivationOptions_ = AudioSessionSetActiveOptions::none;
    std::optional<std::string> failure_;
    std::optional<std::string> modeFailure_;
    std::optional<std::string> activeFailure_;
    int calls_ = 0;
};

}  // namespace media
