#pragma once

#include <concepts>
#include <string_view>

// Cutting characters off both ends of a text, for the parsers and header readers that need it.
// Each caller says which characters go: ASCII white space by default (the C locale's isspace, so
// the result never depends on the process locale), the characters of a set, or any predicate.
// Views into the caller's text; any thread.
namespace foundation {

[[nodiscard]] constexpr bool isAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

template <typename Predicate>
requires std::predicate<Predicate, char>
[[nodiscard]] constexpr std::string_view trimmed(std::string_view text, Predicate shouldTrim) {
    while (!text.empty() && shouldTrim(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && shouldTrim(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

[[nodiscard]] constexpr std::string_view trimmed(std::string_view text) {
    return trimmed(text, isAsciiSpace);
}

// Only the characters of `characters` go.
[[nodiscard]] constexpr std::string_view trimmed(std::string_view text, std::string_view characters) {
    return trimmed(text, [characters](char c) { return characters.find(c) != std::string_view::npos; });
}

}  // namespace foundation
