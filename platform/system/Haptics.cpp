#include "platform/system/Haptics.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/ResetHooks.h"

namespace sys {

namespace {
std::vector<HapticEvent>& log() {
    static std::vector<HapticEvent> events;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        foundation::registerResetHook([] { Haptics::resetForTesting(); });
    }
    return events;
}
}  // namespace

const std::vector<HapticEvent>& Haptics::events() {
    return log();
}

void Haptics::record(HapticEvent event) {
    log().push_back(event);
}

void Haptics::resetForTesting() {
    log().clear();
}

void ImpactFeedbackGenerator::impactOccurred(double intensity) {
    Haptics::record({HapticEvent::Kind::impact, static_cast<int>(style_), std::clamp(intensity, 0.0, 1.0),
                     foundation::nowSeconds()});
}

void NotificationFeedbackGenerator::notificationOccurred(NotificationFeedbackType type) {
    Haptics::record({HapticEvent::Kind::notification, static_cast<int>(type), 1.0, foundation::nowSeconds()});
}

void SelectionFeedbackGenerator::selectionChanged() {
    Haptics::record({HapticEvent::Kind::selection, 0, 1.0, foundation::nowSeconds()});
}

}  // namespace sys
