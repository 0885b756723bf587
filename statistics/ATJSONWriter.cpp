#include "statistics/ATJSONWriter.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "statistics/ATUTF8.h"

namespace {

// An ASCII character written as itself.
bool isPlain(char c) {
    const auto byte = static_cast<std::uint8_t>(c);
    return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\' && c != '/';
}

void appendEscaped(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        // Most texts are plain ASCII: copy each run of it at once.
        std::size_t end = i;
        while (end < text.size() && isPlain(text[end])) {
            ++end;
        }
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
    if (!first_) {
        out_.push_back(',');
    }
    first_ = false;
    appendEscaped(out_, name);
    out_.push_back(':');
}

void ATJSONObjectWriter::text(std::string_view name, std::string_view value) {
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
