/*
 * Turns colours and optional locations into stops sorted by location, then finds a colour by
 * walking to the first pair of neighbours that encloses the asked location and blending between
 * them.
 */
#include "platform/graphics/Gradient.h"

#include <algorithm>

namespace gfx {

Gradient::Gradient(std::vector<Color> colors, std::vector<double> locations) {
    const size_t n = colors.size();
    const bool useLocations = locations.size() == n;
    stops_.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        // Three colours without usable locations land at 0, 0.5 and 1; a lone colour is put at 0
        // because i / (n - 1) would divide zero by zero.
        const double location =
            useLocations ? locations[i] : (n == 1 ? 0.0 : static_cast<double>(i) / (n - 1));
        stops_.push_back({location, colors[i]});
    }
    // Stable, so stops at one location keep their given order and form a hard edge; colorAt relies
    // on the sorting.
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
}

Gradient::Gradient(std::vector<GradientStop> stops) : stops_(std::move(stops)) {
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
}

Color Gradient::colorAt(double location) const {
    if (stops_.empty()) {
        return colors::clear;
    }
    if (location <= stops_.front().location) {
        return stops_.front().color;
    }
    if (location >= stops_.back().location) {
        return stops_.back().color;
    }
    for (size_t i = 1; i < stops_.size(); ++i) {
        const GradientStop& a = stops_[i - 1];
        const GradientStop& b = stops_[i];
        if (location <= b.location) {
            const double span = b.location - a.location;
            return span > 0 ? Color::lerp(a.color, b.color, (location - a.location) / span) : b.color;
        }
    }
    // Reached when location is not a number, since each comparison above is then false.
    return stops_.back().color;
}

}  // namespace gfx
