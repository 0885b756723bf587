/*
 * Passes each warning to the installed handler, or to stderr when there is none; the handler and
 * its mutex live in the current environment.
 */
#include "platform/ui/lottie/LottieLogger.h"

#include <cstdio>
#include <mutex>

#include "platform/foundation/Environment.h"

namespace ui {

struct LottieLogger::State {
    std::mutex mutex;
    Handler handler;
};

LottieLogger& LottieLogger::shared() {
    // Plain new, because make_unique cannot reach the private constructor.
    return foundation::Environment::current().shared<LottieLogger>(
        +[] { return std::unique_ptr<LottieLogger>(new LottieLogger); });
}

LottieLogger::State& LottieLogger::state() {
    return foundation::Environment::current().shared<State>(+[] { return std::make_unique<State>(); });
}

void LottieLogger::warn(std::string_view message) {
    // Copied under the lock and called outside it, so a handler may itself call warn() or
    // setHandler() without deadlock.
    Handler handler;
    {
        std::lock_guard lock(state().mutex);
        handler = state().handler;
    }
    if (handler) {
        handler(message);
        return;
    }
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "[Lottie] %.*s\n", static_cast<int>(message.size()), message.data());
}

void LottieLogger::setHandler(Handler handler) {
    std::lock_guard lock(state().mutex);
    state().handler = std::move(handler);
}

}  // namespace ui
