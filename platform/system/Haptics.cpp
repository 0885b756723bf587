/*
 * Keeps haptic taps and system sounds as a list of timestamped events, oldest first, stored with
 * the current Environment. The generators and playSystemSound build an event and hand it to
 * Haptics::record, which appends it. events() returns a reference to that same list, so what a
 * caller holds grows with later taps and empties on a reset.
 */
#include "platform/system/Haptics.h"

#include <algorithm>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"

namespace sys {

namespace {
struct HapticLog {
    std::vector<HapticEvent> events;
};
std::vector<HapticEvent>& log() {
    return foundation::Environment::current()
        .shared<HapticLog>(+[] { return std::make_unique<HapticLog>(); })
        .events;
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

void playSystemSound(int soundID) {
    Haptics::record({HapticEvent::Kind::systemSound, soundID, 1.0, foundation::nowSeconds()});
}

void ImpactFeedbackGenerator::impactOccurred(double intensity) {
    // Clamped to 0..1 before it is stored, so 1.7 is recorded as 1.0.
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
