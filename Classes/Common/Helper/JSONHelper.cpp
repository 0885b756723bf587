/*
 * Parses with exceptions turned off, so malformed text arrives as a discarded value and yields
 * none.
 */
#include "Classes/Common/Helper/JSONHelper.h"

std::optional<nlohmann::json> jsonDictionaryFromString(std::string_view text) {
    auto value = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() || !value.is_object()) {
        return std::nullopt;
    }
    return value;
}
