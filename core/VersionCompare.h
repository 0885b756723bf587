#pragma once

#include <string_view>

// The two version comparisons the app makes wherever a version is tested.
//
// Both split a version text at every "." and compare the components as numbers from the first on;
// the first position whose values differ decides. A component counts as the decimal number it wholly
// is (" 1" and "1a" are not numbers and count 0), and a component beyond the end of the shorter
// version counts 0: so 1.10 is above 1.9, and 1, 1.0 and 1.0.0 are equal, as are 2.a and 2.
// Stateless; callable from any thread.

// -1, 0 or 1 as `a` is below, equal to or above `b` by the rule above.
[[nodiscard]] int compareVersionComponents(std::string_view a, std::string_view b);

// Whether `newVersion` counts as newer than `oldVersion`: false for identical texts; otherwise the
// first differing component decides, and versions that differ only in spelling (1.0 and 1) count as
// newer.
[[nodiscard]] bool compareVersion(std::string_view oldVersion, std::string_view newVersion);

// Whether the running system version lies in [minimum, maximum): the lower bound is inclusive, the
// upper exclusive (16.0 is outside a maximum of 16).
[[nodiscard]] bool compareSystemVersion(std::string_view minimum, std::string_view maximum);
// The same for a given system version.
[[nodiscard]] bool compareSystemVersion(std::string_view system,
                                        std::string_view minimum,
                                        std::string_view maximum);
