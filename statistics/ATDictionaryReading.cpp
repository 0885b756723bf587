/*
 * Reads single fields out of a parsed JSON dictionary without throwing on a missing key or an
 * unexpected type. text accepts strings only, while integer converts every scalar kind and leaves
 * numeric texts to leadingInteger.
 */
#include "statistics/ATDictionaryReading.h"

#include <cctype>
#include <cmath>
#include <limits>

namespace atdict {

namespace {

// Stops at the first character that is not a digit: " -12ab" gives -12, "12.9" gives 12, and "abc"
// gives 0.
std::int64_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (negative) {
            // Negative numbers are built downwards because the minimum has no positive
            // counterpart. The test runs before the multiplication, which could overflow: at
            // -922337203685477580 a further 8 gives exactly the minimum, while a 9 clamps.
            if (value < (kMin + digit) / 10) {
                return kMin;
            }
            value = value * 10 - digit;
        } else {
            if (value > (kMax - digit) / 10) {
                return kMax;
            }
            value = value * 10 + digit;
        }
    }
    return value;
}

}  // namespace

std::optional<std::string> text(const ATDictionary& dict, std::string_view key) {
    if (!dict.is_object()) {
        return std::nullopt;
    }
    const auto it = dict.find(key);
    if (it == dict.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::int64_t integer(const ATDictionary& dict, std::string_view key) {
    if (!dict.is_object()) {
        return 0;
    }
    const auto it = dict.find(key);
    if (it == dict.end()) {
        return 0;
    }
    // Must come before the signed case, because is_number_integer is also true for unsigned values
    // and a large one would wrap to a negative number there.
    if (it->is_number_unsigned()) {
        const auto u = it->get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    if (it->is_number_integer()) {
        return it->get<std::int64_t>();
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        if (!std::isfinite(d)) {
            return 0;
        }
        // The bound lies a little below 2^63 (about 9.223e18), since casting a double outside the
        // integer's range is undefined. Values from 9.2e18 upwards therefore clamp to the maximum.
        if (d >= 9.2e18) {
            return std::numeric_limits<std::int64_t>::max();
        }
        if (d <= -9.2e18) {
            return std::numeric_limits<std::int64_t>::min();
        }
        return static_cast<std::int64_t>(d);
    }
    if (it->is_boolean()) {
        return it->get<bool>() ? 1 : 0;
    }
    if (it->is_string()) {
        return leadingInteger(it->get_ref<const std::string&>());
    }
    return 0;
}

}  // namespace atdict
