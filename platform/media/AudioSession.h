#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace media {

// How the app's sound mixes with other sound (the phone's audio-session categories). Only the
// choice is kept: the desktop has no other app's sound to duck or interrupt.
enum class AudioSessionCategory { soloAmbient, ambient, playback, record, playAndRecord };

[[nodiscard]] std::string_view audioSessionCategoryName(AudioSessionCategory category);

// The process's audio session: the category last set. Tests script a failing set, which leaves
// the category as it was and reports the error, as the phone does when the hardware refuses.
// One per environment. Main thread only.
class AudioSession {
public:
    static AudioSession& shared();

    [[nodiscard]] AudioSessionCategory category() const { return category_; }
    // False, with *error set when given, while a failure is scripted.
    bool setCategory(AudioSessionCategory category, std::string* error = nullptr);
    // How many times a category was asked for, failed ones included.
    [[nodiscard]] int setCategoryCalls() const { return calls_; }

    // ---- scripting (tests)
    // Every later setCategory fails with this message; nullopt lets them succeed again.
    void scriptSetCategoryFailure(std::optional<std::string> message) { failure_ = std::move(message); }

private:
    AudioSessionCategory category_ = AudioSessionCategory::soloAmbient;
    std::optional<std::string> failure_;
    int calls_ = 0;
};

}  // namespace media
