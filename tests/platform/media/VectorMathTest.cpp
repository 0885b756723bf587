/*
 * Checks meanMagnitude() against averages worked out by hand.
 */
#include "platform/media/VectorMath.h"

#include <vector>

#include <gtest/gtest.h>

namespace media {
namespace {

// Empty input must give 0 and not divide by zero. In the case of eleven samples, eight magnitudes
// of 1 and two of 0.5 add up to 9, divided by 11.
TEST(VectorMath, MeanMagnitudeAveragesAbsoluteValues) {
    struct Case {
        std::vector<float> samples;
        float expected;
    };
    const Case cases[] = {
        {{}, 0.0f},
        {{0.0f, 0.0f, 0.0f}, 0.0f},
        {{-1.0f, 1.0f}, 1.0f},
        {{0.5f, -0.25f}, 0.375f},
        // Past one block of eight, with a remainder.
        {{-1, 1, -1, 1, -1, 1, -1, 1, 0.5f, -0.5f, 0}, 9.0f / 11.0f},
        {std::vector<float>(512, -0.125f), 0.125f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(meanMagnitude(c.samples), c.expected) << c.samples.size() << " samples";
    }
}

}  // namespace
}  // namespace media
