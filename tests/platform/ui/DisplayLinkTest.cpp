/*
 * Steps the test clock with time.advance and counts the callbacks of a DisplayLink, so tick
 * numbers and timestamps can be compared exactly without waiting in real time.
 */
#include "platform/ui/DisplayLink.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class DisplayLinkTest : public uitest::UiTest {};

TEST_F(DisplayLinkTest, TicksSixtyTimesASecondOnAFixedGrid) {
    std::vector<double> stamps;
    const double start = foundation::nowSeconds();
    auto link = DisplayLink::create([&](DisplayLink& l) { stamps.push_back(l.timestamp()); });
    time.advance(1.0);
    ASSERT_EQ(stamps.size(), 60u);
    EXPECT_NEAR(stamps.front(), start + 1.0 / 60, 1e-6);
    EXPECT_NEAR(stamps.back(), start + 1.0, 1e-6);
    EXPECT_NEAR(link->duration(), 1.0 / 60, 1e-12);
    // The last tick was the 60th, at start + 1, so the target is the time of the 61st.
    EXPECT_NEAR(link->targetTimestamp(), start + 61.0 / 60, 1e-6);
}

TEST_F(DisplayLinkTest, PausesInvalidatesAndStopsWhenDestroyed) {
    int ticks = 0;
    auto link = DisplayLink::create([&](DisplayLink& l) {
        if (++ticks == 10) {
            // Pausing from within the callback takes effect at once: the rest of this one-second
            // advance adds no ticks.
            l.setPaused(true);
        }
    });
    time.advance(1.0);
    EXPECT_EQ(ticks, 10);
    link->setPaused(false);
    time.advance(0.5);
    // Half a second at 60 ticks gives 30 more. The ticks missed during the pause are not made up.
    EXPECT_EQ(ticks, 40);
    link->setPreferredFramesPerSecond(30);
    time.advance(1.0);
    // At 30 frames per second, one second adds 30 to the 40.
    EXPECT_EQ(ticks, 70);
    link.reset();
    time.advance(1.0);
    EXPECT_EQ(ticks, 70);

    int once = 0;
    auto selfStopping = DisplayLink::create([&](DisplayLink& l) {
        ++once;
        // A link may invalidate itself from its own callback, and the tick in progress is then its
        // last.
        l.invalidate();
    });
    time.advance(1.0);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(selfStopping->isValid());
}

}  // namespace
}  // namespace ui
