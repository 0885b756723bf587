#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 checks the library needs where the platform's texts would have been Unicode by construction.
// Stateless; callable from any thread.
namespace atutf8 {

// Length of the well-formed UTF-8 sequence at the start of `text` (not empty), or, as a negative
// number, the length of its maximal ill-formed prefix (at least one byte), as Table 3-7 of the
// Unicode standard defines well-formed sequences.
[[nodiscard]] int sequenceLength(std::string_view text);

[[nodiscard]] bool isValid(std::string_view text);

// `text` with each maximal ill-formed subsequence replaced by U+FFFD.
[[nodiscard]] std::string sanitized(std::string_view text);

// The text's length in UTF-16 code units, the length the platform gives a text; each ill-formed
// subsequence counts as the one replacement character it reads as.
[[nodiscard]] std::size_t utf16Length(std::string_view text);

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

}  // namespace atutf8
