/*
 * Turns the bytes of a strings file into a table of keys and values, or into one error with its
 * line. parse() looks at the byte-order mark, converts UTF-16 to UTF-8 and hands the text to a
 * Parser, which reads entry after entry in a single pass. The first error ends the pass and
 * empties the table, so a caller never gets half a file.
 */
#include "platform/foundation/StringsFile.h"

#include <cstdint>

namespace foundation {

namespace {

// Writes one code point as one to four bytes: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29).
// Surrogates are not checked here, so callers join or reject them first.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isSurrogateHigh(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isSurrogateLow(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// UTF-16 (by its byte-order mark) to UTF-8; none when the units do not pair up.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    if (bytes.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string out;
    // Only a first guess: a two-byte unit can need three bytes in UTF-8, and the string then
    // grows.
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> std::uint32_t {
        const auto a = static_cast<std::uint8_t>(bytes[i]);
        const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
        return bigEndian ? (a << 8 | b) : (b << 8 | a);
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (isSurrogateHigh(u)) {
            // The size is even, so this bound ensures that both bytes of the second unit exist
            // before unit() reads them.
            if (i + 3 >= bytes.size() || !isSurrogateLow(unit(i + 2))) {
                return std::nullopt;
            }
            // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            u = 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            // Skips the low half; the loop's own step then passes the high one.
            i += 2;
        } else if (isSurrogateLow(u)) {
            return std::nullopt;
        }
        appendUtf8(out, u);
    }
    return out;
}

// Characters allowed in a token without quotes. The slash is one of them, so a//b is a single
// word: a comment is recognised only where a token could start.
bool isWordCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A cursor, pos_, moves forward over the text while error_ holds the first failure. The helpers
// that return false or nothing have already called fail(), so callers just stop; readHex4() is the
// exception and leaves the message to its caller.
class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    StringsFileResult run() {
        StringsFileResult result;
        while (true) {
            if (!skipSpaceAndComments()) {
                break;
            }
            // The end of the text is fine between entries, so an empty file gives an empty table
            // and no error.
            if (atEnd()) {
                break;
            }
            auto key = readToken("a key");
            if (!key) {
                break;
            }
            // A missing "=" or ";" is reported on the line where the entry stopped, not on the line
            // of whatever follows it.
            std::size_t entryEnd = pos_;
            if (!skipSpaceAndComments()) {
                break;
            }
            std::string value;
            if (peek() == ';') {
                // An entry without "=" stands for itself: "OK"; maps OK to OK. The key is copied
                // because it is still needed for the insertion below.
                value = *key;
            } else if (peek() == '=') {
                ++pos_;
                if (!skipSpaceAndComments()) {
                    break;
                }
                auto v = readToken("a value after \"=\"");
                if (!v) {
                    break;
                }
                value = std::move(*v);
                entryEnd = pos_;
                if (!skipSpaceAndComments()) {
                    break;
                }
            } else {
                fail(atEnd() ? "missing \"=\" or \";\" at the end of the file"
                             : "expected \"=\" or \";\" after the key",
                     entryEnd);
                break;
            }
            if (peek() != ';') {
                fail(atEnd() ? "missing \";\" at the end of the file" : "missing \";\" after the value",
                     entryEnd);
                break;
            }
            ++pos_;
            // A key that occurs twice keeps its last value.
            result.table.insert_or_assign(std::move(*key), std::move(value));
        }
        // Every break above lands here, so error_ alone tells a failed pass from a finished one.
        if (error_) {
            result.table.clear();
            result.error = std::move(error_);
        }
        return result;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // The zero returned at the end matches no quote, word character or punctuation, so callers can
    // compare without testing for the end first.
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    // Counts from one by rescanning the text, which is affordable because fail() asks for a line
    // only once per parse.
    std::size_t lineAt(std::size_t pos) const {
        std::size_t line = 1;
        for (std::size_t i = 0; i < pos && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
            }
        }
        return line;
    }

    // Later failures are ignored, so the report names the first cause. Without a position it uses
    // the cursor's.
    void fail(std::string message, std::optional<std::size_t> at = std::nullopt) {
        if (!error_) {
            error_ = StringsFileError{lineAt(at.value_or(pos_)), std::move(message)};
        }
    }

    // False after an error (an unterminated block comment).
    bool skipSpaceAndComments() {
        while (!atEnd()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                // Stops at the line break, which the next round skips as white space.
                while (!atEnd() && text_[pos_] != '\n') {
                    ++pos_;
                }
            } else if (text_.substr(pos_, 2) == "/*") {
                const auto start = pos_;
                const auto end = text_.find("*/", pos_ + 2);
                if (end == std::string_view::npos) {
                    fail("unterminated comment", start);
                    return false;
                }
                pos_ = end + 2;
            } else {
                break;
            }
        }
        return true;
    }

    std::optional<std::string> readToken(const char* what) {
        if (peek() == '"') {
            return readQuoted();
        }
        if (isWordCharacter(peek())) {
            // The first character has already matched, so a word is never empty. Backslashes are
            // not word characters, so escapes work only in quotes.
            const auto start = pos_;
            while (!atEnd() && isWordCharacter(text_[pos_])) {
                ++pos_;
            }
            return std::string(text_.substr(start, pos_ - start));
        }
        fail(atEnd() ? std::string("missing ") + what + " at the end of the file"
                     : std::string("expected ") + what);
        return std::nullopt;
    }

    // Reads exactly four digits, shifting each in: 00E9 goes 0, 0, 0xE, 0xE9. The cursor moves
    // only on success.
    std::optional<std::uint32_t> readHex4() {
        if (pos_ + 4 > text_.size()) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(text_[pos_ + i]);
            if (h < 0) {
                return std::nullopt;
            }
            value = value << 4 | static_cast<std::uint32_t>(h);
        }
        pos_ += 4;
        return value;
    }

    std::optional<std::string> readQuoted() {
        // Remembers the opening quote, so a missing closing one is reported where the text began
        // rather than at the end of the file.
        const auto start = pos_;
        ++pos_;
        std::string out;
        while (true) {
            if (atEnd()) {
                fail("unterminated quoted text", start);
                return std::nullopt;
            }
            const char c = text_[pos_++];
            if (c == '"') {
                return out;
            }
            if (c != '\\') {
                // Bytes pass through unchanged, so UTF-8 sequences stay whole and a quoted text
                // may span lines.
                out += c;
                continue;
            }
            if (atEnd()) {
                fail("unterminated quoted text", start);
                return std::nullopt;
            }
            const char e = text_[pos_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'a':
                    out += '\a';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'v':
                    out += '\v';
                    break;
                case 'U':
                case 'u': {
                    // The backslash and the letter are already consumed, so this points back at
                    // the backslash.
                    const auto escapeStart = pos_ - 2;
                    auto unit = readHex4();
                    if (!unit) {
                        fail("\\U must be followed by four hexadecimal digits", escapeStart);
                        return std::nullopt;
                    }
                    std::uint32_t cp = *unit;
                    if (isSurrogateHigh(cp)) {
                        // A high surrogate is only half a character, so a second escape must
                        // follow at once, in either letter case.
                        const bool pairFollows =
                            text_.substr(pos_, 2) == "\\U" || text_.substr(pos_, 2) == "\\u";
                        std::optional<std::uint32_t> low;
                        if (pairFollows) {
                            pos_ += 2;
                            low = readHex4();
                        }
                        // Covers a missing escape, bad digits and a second unit that is no low
                        // surrogate.
                        if (!low || !isSurrogateLow(*low)) {
                            fail("unpaired UTF-16 surrogate in \\U escape", escapeStart);
                            return std::nullopt;
                        }
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (*low - 0xDC00);
                    } else if (isSurrogateLow(cp)) {
                        fail("unpaired UTF-16 surrogate in \\U escape", escapeStart);
                        return std::nullopt;
                    }
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    if (e >= '0' && e <= '7') {
                        // Up to three octal digits, this one included: \101 goes 1, 8, 65, the
                        // letter A. The number is a code point, not a raw byte, so \351 (233) is
                        // written as two bytes.
                        std::uint32_t value = static_cast<std::uint32_t>(e - '0');
                        for (int i = 0; i < 2 && !atEnd() && text_[pos_] >= '0' && text_[pos_] <= '7'; ++i) {
                            value = value * 8 + static_cast<std::uint32_t>(text_[pos_++] - '0');
                        }
                        appendUtf8(out, value);
                    } else {
                        // \" \' \\ and every other escaped character stand for themselves.
                        out += e;
                    }
            }
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::optional<StringsFileError> error_;
};

}  // namespace

StringsFileResult StringsFile::parse(std::string_view bytes) {
    // Owns the converted text that bytes and the parser view, so it has to live until run()
    // returns.
    std::string converted;
    // The casts matter where char is signed: 0xFF would otherwise compare as -1 and the mark would
    // be missed.
    if (bytes.size() >= 2 && static_cast<std::uint8_t>(bytes[0]) == 0xFF &&
        static_cast<std::uint8_t>(bytes[1]) == 0xFE) {
        auto utf8 = utf16ToUtf8(bytes.substr(2), false);
        if (!utf8) {
            return {{}, StringsFileError{1, "invalid UTF-16 text"}};
        }
        converted = std::move(*utf8);
        bytes = converted;
    } else if (bytes.size() >= 2 && static_cast<std::uint8_t>(bytes[0]) == 0xFE &&
               static_cast<std::uint8_t>(bytes[1]) == 0xFF) {
        auto utf8 = utf16ToUtf8(bytes.substr(2), true);
        if (!utf8) {
            return {{}, StringsFileError{1, "invalid UTF-16 text"}};
        }
        converted = std::move(*utf8);
        bytes = converted;
    } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        // Left in place, the mark would fail as the start of the first key. Text without any mark
        // reaches the parser as it is.
        bytes.remove_prefix(3);
    }
    return Parser(bytes).run();
}

}  // namespace foundation
