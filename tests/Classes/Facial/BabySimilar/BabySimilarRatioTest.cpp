// The likeness buckets by their raw values, and the carousel's sizes by the screen's width.

#include "Classes/Facial/BabySimilar/View/BabySimilarRatio.h"

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

namespace {

TEST(BabySimilarRatioTest, OnlyTheThreeRawValuesMakeABucket) {
    struct Case {
        const char* raw;
        std::optional<BabySimilarRatio> expected;
    };
    const Case cases[] = {
        {"0.3", BabySimilarRatio::ratio_03},
        {"0.5", BabySimilarRatio::ratio_05},
        {"0.7", BabySimilarRatio::ratio_07},
        {"0.30", std::nullopt},
        {".3", std::nullopt},
        {"0.4", std::nullopt},
        {"", std::nullopt},
        {"ratio_03", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(babySimilarRatioFromRawValue(c.raw), c.expected) << c.raw;
        if (c.expected) {
            EXPECT_EQ(rawValue(*c.expected), c.raw);
        }
    }
}

class BabySimilarCarouselSizesTest : public testsupport::ScreenTest {};

TEST_F(BabySimilarCarouselSizesTest, FollowTheScreenWidthReadOnce) {
    const auto& sizes = BabySimilarCarouselSizes::shared();
    EXPECT_NEAR(sizes.similarCellWidth, 318, 1e-9);
    EXPECT_NEAR(sizes.similarCellHeight, 654, 1e-9);
    EXPECT_NEAR(sizes.similarCellSpacing, 10, 1e-9);
    EXPECT_NEAR(sizes.similarCellSideInset, 18, 1e-9);
    // A later change of the screen leaves the sizes of this process as they were.
    setScreen(414, 896, 3);
    EXPECT_NEAR(BabySimilarCarouselSizes::shared().similarCellWidth, 318, 1e-9);
}

}  // namespace
