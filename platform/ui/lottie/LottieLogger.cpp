#include "platform/ui/lottie/LottieLogger.h"

#include <cstdio>
#include <mutex>

#include "platform/foundation/ResetHooks.h"

namespace ui {

struct LottieLogger::State {
    std::mutex mutex;
    Handler handler;
};

LottieLogger& LottieLogger::shared() {
    static LottieLogger* logger = [] {
        auto* made = new LottieLogger;
        foundation::registerResetHook([made] { made->setHandler(nullptr); });
        return made;
    }();
    return *logger;
}

LottieLogger::State& LottieLogger::state() {
    static State* instance = new State;
    return *instance;
}

void LottieLogger::warn(std::string_view message) {
    Handler handler;
    {
        std::lock_guard lock(state().mutex);
        handler = state().handler;
    }
    if (handler) {
        handler(message);
        return;
    }
    std::fprintf(stderr, "[Lottie] %.*s\n", static_cast<int>(message.size()), message.data());
}

void LottieLogger::setHandler(Handler handler) {
    std::lock_guard lock(state().mutex);
    state().handler = std::move(handler);
}

}  // namespace ui
