#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "statistics/Forward.h"

// How records read their fields back from a dictionary (a stored record's parsed JSON text).
namespace atdict {

// The text under `key`; none when the key is missing or its value is not a text.
[[nodiscard]] std::optional<std::string> text(const ATDictionary& dict, std::string_view key);

// The integer under `key`, read as the platform reads a number or a numeric text: a number is
// truncated towards zero, true is 1, a text gives its leading decimal integer (after white space,
// with an optional sign; out-of-range values clamp). 0 when missing or anything else.
[[nodiscard]] std::int64_t integer(const ATDictionary& dict, std::string_view key);

}  // namespace atdict
