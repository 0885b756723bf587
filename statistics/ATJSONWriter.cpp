#include "statistics/ATJSONWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "statistics/ATUTF8.h"

namespace {

// An ASCII character written as itself: a table, since every byte of every text is looked up.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int byte = 0x20; byte < 0x80; ++byte) {
        plain[static_cast<std::size_t>(byte)] = byte != '"' && byte != '\\' && byte != '/';
    }
    return plain;
}();

bool isPlain(char c) {
    return kPlain[static_cast<std::uint8_t>(c)];
}

// The length of the leading run of `text` written as itself.
std::size_t plainPrefix(std::string_view text) {
    std::size_t end = 0;
    while (end < text.size() && isPlain(text[end])) {
        ++end;
    }
    return end;
}

// Appends `before`, the quoted `text` and `after` (either may be '\0' for none) in one step; only
// for a text written entirely as itself, which nearly every record's keys and values are.
void appendPlainQuoted(std::string& out, char before, std::string_view text, char after) {
    const std::size_t at = out.size();
    const std::size_t extra = (before ? 1 : 0) + (after ? 1 : 0);
    out.resize(at + text.size() + 2 + extra);
    char* p = out.data() + at;
    if (before) {
        *p++ = before;
    }
    *p++ = '"';
    std::memcpy(p, text.data(), text.size());
    p += text.size();
    *p++ = '"';
    if (after) {
        *p = after;
    }
}

// The escaping of a text that is not all plain, from its first byte that is not.
void appendEscapedFrom(std::string& out, std::string_view text, std::size_t i) {
    out.reserve(out.size() + text.size() + 2);
    out.push_back('"');
    out.append(text.substr(0, i));
    while (i < text.size()) {
        // Most texts are plain ASCII: copy each run of it at once.
        const std::size_t end = i + plainPrefix(text.substr(i));
        if (end > i) {
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        const int length = atutf8::sequenceLength(text.substr(i));
        if (length < 0) {
            out.append(atutf8::kReplacementCharacter);
            i += static_cast<std::size_t>(-length);
            continue;
        }
        if (length > 1) {
            out.append(text.substr(i, static_cast<std::size_t>(length)));
            i += static_cast<std::size_t>(length);
            continue;
        }
        const char c = text[i++];
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '/':
                out.append("\\/");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            default:
                if (static_cast<std::uint8_t>(c) < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                    out.append(escape);
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
}

// `before`, the text as a JSON string literal, then `after` ('\0' for none).
void appendQuotedBetween(std::string& out, char before, std::string_view text, char after) {
    const std::size_t plain = plainPrefix(text);
    if (plain == text.size()) {
        appendPlainQuoted(out, before, text, after);
        return;
    }
    if (before) {
        out.push_back(before);
    }
    appendEscapedFrom(out, text, plain);
    if (after) {
        out.push_back(after);
    }
}

void appendEscaped(std::string& out, std::string_view text) {
    appendQuotedBetween(out, '\0', text, '\0');
}

template <typename Json>
bool appendValue(std::string& out, const Json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            out.append("null");
            return true;
        case nlohmann::json::value_t::boolean:
            out.append(value.template get<bool>() ? "true" : "false");
            return true;
        case nlohmann::json::value_t::number_integer:
            out.append(std::to_string(value.template get<std::int64_t>()));
            return true;
        case nlohmann::json::value_t::number_unsigned:
            out.append(std::to_string(value.template get<std::uint64_t>()));
            return true;
        case nlohmann::json::value_t::number_float: {
            const double d = value.template get<double>();
            if (!std::isfinite(d)) {
                return false;
            }
            constexpr double kExactIntegerLimit = 9007199254740992.0;  // 2^53
            if (d == std::trunc(d) && std::fabs(d) <= kExactIntegerLimit) {
                out.append(std::to_string(static_cast<std::int64_t>(d)));
            } else {
                out.append(value.dump());
            }
            return true;
        }
        case nlohmann::json::value_t::string:
            appendEscaped(out, value.template get_ref<const typename Json::string_t&>());
            return true;
        case nlohmann::json::value_t::array: {
            out.push_back('[');
            bool first = true;
            for (const auto& element : value) {
                if (!first) {
                    out.push_back(',');
                }
                first = false;
                if (!appendValue(out, element)) {
                    return false;
                }
            }
            out.push_back(']');
            return true;
        }
        case nlohmann::json::value_t::object: {
            out.push_back('{');
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) {
                    out.push_back(',');
                }
                first = false;
                appendEscaped(out, it.key());
                out.push_back(':');
                if (!appendValue(out, it.value())) {
                    return false;
                }
            }
            out.push_back('}');
            return true;
        }
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            return false;
    }
    return false;
}

template <typename Json>
std::optional<std::string> writeTopLevel(const Json& value) {
    if (!value.is_object() && !value.is_array()) {
        return std::nullopt;
    }
    std::string out;
    // One allocation for a typical record.
    out.reserve(512);
    if (!appendValue(out, value)) {
        return std::nullopt;
    }
    return out;
}

}  // namespace

std::optional<std::string> ATJSONWriter::write(const nlohmann::ordered_json& value) {
    return writeTopLevel(value);
}

std::optional<std::string> ATJSONWriter::write(const nlohmann::json& value) {
    return writeTopLevel(value);
}

std::string ATJSONWriter::quote(std::string_view text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

void ATJSONWriter::appendQuoted(std::string& out, std::string_view text) {
    appendEscaped(out, text);
}

ATJSONObjectWriter::ATJSONObjectWriter(std::string& out) : out_(out) {
    out_.push_back('{');
}

void ATJSONObjectWriter::key(std::string_view name) {
    appendQuotedBetween(out_, first_ ? '\0' : ',', name, ':');
    first_ = false;
}

void ATJSONObjectWriter::text(std::string_view name, std::string_view value) {
    // The usual member, a short plain key and value, goes in as one piece: the string's own growth
    // calls (two per text otherwise) cost more than the bytes.
    char piece[256];
    if (name.size() + value.size() + 6 <= sizeof piece && plainPrefix(name) == name.size() &&
        plainPrefix(value) == value.size()) {
        char* p = piece;
        if (!first_) {
            *p++ = ',';
        }
        *p++ = '"';
        p = std::copy(name.begin(), name.end(), p);
        *p++ = '"';
        *p++ = ':';
        *p++ = '"';
        p = std::copy(value.begin(), value.end(), p);
        *p++ = '"';
        out_.append(piece, static_cast<std::size_t>(p - piece));
        first_ = false;
        return;
    }
    key(name);
    appendEscaped(out_, value);
}

void ATJSONObjectWriter::integer(std::string_view name, std::int64_t value) {
    key(name);
    // Decimal, as std::to_string writes it for the dictionary path.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
}

void ATJSONObjectWriter::finish() {
    out_.push_back('}');
}
