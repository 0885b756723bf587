/*
 * Checks that haptic events of three kinds land in one shared list, in the order they were made,
 * with their kind and the clock's time.
 */
#include "platform/system/Haptics.h"

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "tests/support/TestEnvironment.h"

namespace sys {
namespace {

class HapticsTest : public testsupport::AppTest {};

TEST_F(HapticsTest, EveryTapIsRecordedWithItsKindAndTime) {
    ImpactFeedbackGenerator heavy(ImpactStyle::heavy);
    heavy.prepare();
    heavy.impactOccurred(2.0);
    time.advance(1);
    NotificationFeedbackGenerator().notificationOccurred(NotificationFeedbackType::error);
    SelectionFeedbackGenerator().selectionChanged();
    const auto& events = Haptics::events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, HapticEvent::Kind::impact);
    EXPECT_EQ(events[0].style, static_cast<int>(ImpactStyle::heavy));
    // The tap asked for 2.0; the record holds it cut down to 1.0.
    EXPECT_EQ(events[0].intensity, 1.0);
    EXPECT_EQ(events[1].kind, HapticEvent::Kind::notification);
    EXPECT_EQ(events[1].time - events[0].time, 1.0);
    EXPECT_EQ(events[2].kind, HapticEvent::Kind::selection);
}

}  // namespace
}  // namespace sys
