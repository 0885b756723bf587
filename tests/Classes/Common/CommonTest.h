#pragma once

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

// A fresh home, the manual clock and a 375 × 812 screen at scale 3, for the UI kit's widgets.
class CommonTest : public testsupport::ScreenTest {};
