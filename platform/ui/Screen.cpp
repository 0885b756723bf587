/*
 * Asks the current DeviceInfo for size and scale on every call, and derives the safe area from the
 * height alone.
 */
#include "platform/ui/Screen.h"

#include "platform/foundation/DeviceInfo.h"

namespace ui {

gfx::Size Screen::size() {
    const auto& device = foundation::DeviceInfo::current();
    return {device.screenWidth(), device.screenHeight()};
}

double Screen::scale() {
    const double s = foundation::DeviceInfo::current().screenScale();
    // A scale of zero or less reads as 1.
    return s > 0 ? s : 1;
}

gfx::EdgeInsets Screen::safeAreaInsets(const gfx::Size& size) {
    if (size.height >= kNotchedScreenHeight) {
        return {44, 0, 34, 0};
    }
    return {20, 0, 0, 0};
}

}  // namespace ui
