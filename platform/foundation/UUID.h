#pragma once

#include <string>

namespace foundation {

// A new random (version 4) UUID in its 36-character text form with upper-case hexadecimal digits,
// "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", the form the platform's UUID type prints. Thread-safe.
[[nodiscard]] std::string makeUUIDString();

// Whether `text` is a UUID in that 36-character form (either letter case).
[[nodiscard]] bool isUUIDString(const std::string& text);

}  // namespace foundation
