#pragma once

#include <string>
#include <vector>

namespace sys {

enum class ImpactStyle { light = 0, medium = 1, heavy = 2, soft = 3, rigid = 4 };
enum class NotificationFeedbackType { success = 0, warning = 1, error = 2 };

// Taps the phone would give the hand. A desktop has nothing to vibrate, so each one is recorded
// (with the clock's time) for tests and the diagnostic log.
struct HapticEvent {
    enum class Kind { impact, notification, selection, systemSound };
    Kind kind;
    // the ImpactStyle or NotificationFeedbackType value, the sound's id; 0 for a selection
    int style;
    double intensity;
    double time;
};

class Haptics {
public:
    [[nodiscard]] static const std::vector<HapticEvent>& events();
    static void record(HapticEvent event);
    static void resetForTesting();
};

// A system sound by its id (1519 is the short "peek" vibration); recorded like the taps.
void playSystemSound(int soundID);

class ImpactFeedbackGenerator {
public:
    explicit ImpactFeedbackGenerator(ImpactStyle style = ImpactStyle::medium) : style_(style) {}
    void prepare() {}
    void impactOccurred(double intensity = 1.0);

private:
    ImpactStyle style_;
};

class NotificationFeedbackGenerator {
public:
    void prepare() {}
    void notificationOccurred(NotificationFeedbackType type);
};

class SelectionFeedbackGenerator {
public:
    void prepare() {}
    void selectionChanged();
};

}  // namespace sys
