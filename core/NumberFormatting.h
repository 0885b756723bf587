#pragma once

#include <string>

// A double written the way the app's original language writes one: the shortest text that reads
// back as the same number, with ".0" after a whole number ("12.0", "12.1", "1767.5"). Configuration
// items receive their system versions in this form when they come as JSON numbers, and usage events
// carry elapsed milliseconds in it. Not-a-number and the infinities read "nan", "inf" and "-inf".
[[nodiscard]] std::string doubleDescription(double value);
