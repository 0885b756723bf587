#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

// A fresh home, the manual clock and a 375 × 812 screen at scale 3, for the view helpers.
class ExtensionsTest : public testsupport::AppTest {
protected:
    void SetUp() override { setScreenWidth(375); }

    // Values kept for the process (the 414-point ratio) are computed afresh after this; the new
    // environment also puts the device back to its defaults, so it comes first.
    static void setScreenWidth(double width, double height = 812) {
        testsupport::TestEnvironment::active()->restart();
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = width;
            facts.screenHeight = height;
            facts.screenScale = 3;
        });
    }
};
