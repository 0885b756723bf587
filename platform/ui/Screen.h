#pragma once

#include "platform/graphics/Geometry.h"

namespace ui {

// The main screen as the device layer describes it: 375 × 812 points at scale 3 by default, set by
// the settings file's "device" section or by tests through foundation::DeviceInfo.
class Screen {
public:
    [[nodiscard]] static gfx::Size size();
    [[nodiscard]] static gfx::Rect bounds() { return gfx::Rect({0, 0}, size()); }
    [[nodiscard]] static double scale();
    // What bars and the notch cover on a screen of this size: a screen at least 812 points tall has
    // a notch and a home indicator (44 points at the top, 34 at the bottom), a shorter one a
    // 20-point status bar.
    [[nodiscard]] static gfx::EdgeInsets safeAreaInsets(const gfx::Size& size);
    static constexpr double kNotchedScreenHeight = 812;
};

}  // namespace ui
