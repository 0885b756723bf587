#include "Extensions/ScreenScale.h"

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/foundation/Environment.h"
#include "platform/ui/Screen.h"

namespace {

struct WideRatio {
    std::mutex mutex;
    std::optional<double> value;
};

// Read once per process: a new environment reads the screen again.
WideRatio& wideRatio() {
    return foundation::Environment::current().shared<WideRatio>(
        +[] { return std::make_unique<WideRatio>(); });
}

}  // namespace

int screenScaled(int value) {
    const double scaled = std::trunc(value / kDesignScreenWidth * ui::Screen::size().width);
    // Out-of-range results cannot come from a phone's screen; clamping keeps the conversion defined.
    if (std::isnan(scaled)) {
        return 0;
    }
    if (scaled <= std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    if (scaled >= std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(scaled);
}

double screenWidthRatio() {
    auto& ratio = wideRatio();
    std::lock_guard lock(ratio.mutex);
    if (!ratio.value) {
        ratio.value = ui::Screen::size().width / kWideDesignScreenWidth;
    }
    return *ratio.value;
}

double screenWidthScale() {
    return screenWidthRatio();
}
