/*
 * Orders dotted version texts by number and rests an update test and a system range test on that
 * order. Both go through compareVersionComponents, which splits its two texts, reads the parts as
 * floats and stops at the first pair that differs. Unreadable parts become 0 instead of failing.
 */
#include "core/VersionCompare.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/foundation/DeviceInfo.h"

namespace {

std::vector<std::string_view> components(std::string_view version) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = version.find('.', start);
        // The parts point into the caller's text. An empty text gives one empty part, and "1."
        // gives "1" and an empty one.
        parts.push_back(
            version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// The component as a single-precision number when it wholly is one; 0 otherwise.
float componentValue(std::string_view component) {
    if (component.empty()) {
        return 0;
    }
    float value = 0;
    const auto [end, error] = std::from_chars(component.data(), component.data() + component.size(), value,
                                              std::chars_format::general);
    // from_chars reads "1a" as 1 and stops early, which the end check catches. It also accepts
    // "inf" and "nan", hence isfinite.
    if (error != std::errc() || end != component.data() + component.size() || !std::isfinite(value)) {
        return 0;
    }
    return value;
}

}  // namespace

int compareVersionComponents(std::string_view a, std::string_view b) {
    const auto left = components(a);
    const auto right = components(b);
    const std::size_t count = std::max(left.size(), right.size());
    for (std::size_t i = 0; i < count; ++i) {
        const float x = i < left.size() ? componentValue(left[i]) : 0;
        const float y = i < right.size() ? componentValue(right[i]) : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

bool compareVersion(std::string_view oldVersion, std::string_view newVersion) {
    if (oldVersion == newVersion) {
        return false;
    }
    // The new version goes first: old "1.9" and new "1.10" compare 10 with 9, giving 1 and so
    // true.
    return compareVersionComponents(newVersion, oldVersion) >= 0;
}

bool compareSystemVersion(std::string_view system, std::string_view minimum, std::string_view maximum) {
    const bool lowerPasses = compareVersionComponents(system, minimum) >= 0;
    // With equal bounds no version passes.
    const bool upperPasses = compareVersionComponents(system, maximum) < 0;
    return lowerPasses && upperPasses;
}

bool compareSystemVersion(std::string_view minimum, std::string_view maximum) {
    return compareSystemVersion(foundation::DeviceInfo::current().systemVersion(), minimum, maximum);
}
