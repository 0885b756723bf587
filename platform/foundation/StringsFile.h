#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// A parsed string table: key to localised text, both UTF-8.
using StringsTable = std::map<std::string, std::string, std::less<>>;

struct StringsFileError {
    std::size_t line = 0;  // 1-based line of the offending character
    std::string message;
};

struct StringsFileResult {
    StringsTable table;  // empty whenever `error` is set
    std::optional<StringsFileError> error;
    [[nodiscard]] bool ok() const { return !error.has_value(); }
};

// The parser of ".strings" string tables, the text format the string tables of an app bundle use:
//
//     /* A block comment */
//     // A line comment
//     "key" = "value";
//     plain_key = "value";     keys and values may be unquoted words of letters, digits and _$+/:.-
//     "key";                   shorthand for "key" = "key";
//
// Quoted texts know the escapes \" \' \\ \n \t \r \a \b \f \v, up to three octal digits (\101),
// and \Uxxxx or \uxxxx with four hexadecimal digits (a UTF-16 unit; a surrogate pair written as two
// escapes makes one character). Any other escaped character stands for itself. A later entry
// replaces an earlier one with the same key. The input is UTF-8 (a byte-order mark is skipped) or
// UTF-16 with a byte-order mark.
//
// A table with any error (missing "=" or ";", an unterminated text or comment, a bad \U escape,
// stray characters) gives the first error and no entries at all: a half-read table would show some
// texts translated and others not, which is harder to notice than a table that is missing.
class StringsFile {
public:
    StringsFile() = delete;
    [[nodiscard]] static StringsFileResult parse(std::string_view bytes);
};

}  // namespace foundation
