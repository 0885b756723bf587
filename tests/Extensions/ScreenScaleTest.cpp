/*
 * Pins down two ways of fitting sizes to the screen. screenScaled scales a whole number from a
 * 375-point design and reads the width on each call, while screenWidthRatio and screenWidthScale
 * give the width over 414 and keep the first result. The fixture's setScreenWidth lets a test
 * start over with another width.
 */
#include "Extensions/ScreenScale.h"

#include "tests/Extensions/ExtensionsTest.h"

namespace {

using ScreenScaleTest = ExtensionsTest;

TEST_F(ScreenScaleTest, ScalesDesignValuesFromTheNarrowDesignWidth) {
    struct Case {
        double width;
        int value;
        int expected;
    };
    // Results are cut toward zero, not rounded: 10 on 320 points is 8.53 and gives 8, and -10
    // gives -8.
    const Case cases[] = {
        {375, 10, 10}, {414, 10, 11},   {320, 10, 8},  {414, -10, -11}, {320, -10, -8},
        {375, 0, 0},   {414, 375, 414}, {320, 44, 37}, {414, 44, 48},   {428, 16, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " on a " << c.width << "-point screen");
        setScreenWidth(c.width);
        EXPECT_EQ(screenScaled(c.value), c.expected);
    }
}

TEST_F(ScreenScaleTest, WideDesignRatioIsComputedOnceForTheProcess) {
    struct Case {
        double width;
        double ratio;
    };
    const Case cases[] = {{414, 1.0}, {375, 375.0 / 414}, {320, 320.0 / 414}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "-point screen");
        setScreenWidth(c.width);
        EXPECT_DOUBLE_EQ(screenWidthRatio(), c.ratio);
        EXPECT_DOUBLE_EQ(screenWidthScale(), c.ratio);
    }

    setScreenWidth(414);
    ASSERT_DOUBLE_EQ(screenWidthRatio(), 1.0);
    // Changes the device facts directly, without setScreenWidth, so the kept ratio stays 1.0
    // instead of becoming 320 / 414.
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) { facts.screenWidth = 320; });
    EXPECT_DOUBLE_EQ(screenWidthScale(), 1.0);  // kept from its first use
    EXPECT_EQ(screenScaled(10), 8);             // read anew on every call
}

}  // namespace
