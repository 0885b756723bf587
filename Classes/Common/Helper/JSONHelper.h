#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// A text's UTF-8 bytes parsed as JSON, when they hold an object; none for any other top-level value
// (an array, a number, a bare text) and for text that does not parse. The template parameters of the
// server-delivered modules arrive as such texts, and the baby features and the AI centre read them
// alike, which is why this lives in the UI kit's helpers that both can reach. Any thread.
[[nodiscard]] std::optional<nlohmann::json> jsonDictionaryFromString(std::string_view text);
