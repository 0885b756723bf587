#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ui {

// The vector animation player's shared logger: warnings about animations and their pictures (a
// picture a provider does not have, a document that does not parse).
//
// Warnings go to the installed handler; the default one writes them to stderr behind "[Lottie] ".
// Tests install their own to read them; a new environment has the default again. Thread-safe.
class LottieLogger {
public:
    using Handler = std::function<void(std::string_view message)>;

    [[nodiscard]] static LottieLogger& shared();

    void warn(std::string_view message);
    // nullptr restores the default handler.
    void setHandler(Handler handler);

private:
    LottieLogger() = default;
    struct State;
    State& state();
};

}  // namespace ui
