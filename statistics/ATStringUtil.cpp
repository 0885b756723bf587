/*
 * Turns JSON values into compact text and back, and gives "null" for missing or empty texts. Both
 * writing pairs end in one template, so they differ only in the log prefix, and each ordered and
 * plain overload behaves alike. Failures come back as an empty optional, and logging happens only
 * while ATLog is enabled.
 */
#include "statistics/ATStringUtil.h"

#include "statistics/ATJSONWriter.h"
#include "statistics/ATLog.h"

namespace {

constexpr std::string_view kNull = "null";

template <typename Json>
std::optional<std::string> writeLogging(const Json& object, std::string_view logPrefix) {
    auto text = ATJSONWriter::write(object);
    if (!text && ATLog::isEnabled()) {
        // The reason is worked out here from the value's top-level type; the writer reports only
        // that it failed.
        std::string reason = object.is_object() || object.is_array()
                                 ? "the value holds a number or item JSON cannot carry"
                                 : "the top level is neither an array nor an object";
        ATLog::log(std::string(logPrefix) + reason);
    }
    return text;
}

// A JSON number, boolean, array or object also gives "null": 5 becomes "null", not "5". The type
// is tested first because get_ref throws on a mismatch.
template <typename Json>
std::string emptyStrOf(const Json& value) {
    if (value.is_string()) {
        const auto& text = value.template get_ref<const std::string&>();
        if (!text.empty()) {
            return text;
        }
    }
    return std::string(kNull);
}

}  // namespace

std::optional<std::string> ATStringUtil::objectTOjsonString(const nlohmann::ordered_json& object) {
    return writeLogging(object, "Got an error: ");
}

std::optional<std::string> ATStringUtil::objectTOjsonString(const nlohmann::json& object) {
    return writeLogging(object, "Got an error: ");
}

std::optional<std::string> ATStringUtil::convertToJsonData(const nlohmann::ordered_json& object) {
    return writeLogging(object, "");
}

std::optional<std::string> ATStringUtil::convertToJsonData(const nlohmann::json& object) {
    return writeLogging(object, "");
}

std::optional<ATDictionary> ATStringUtil::dictionaryWithJsonString(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    // With exceptions off, bad text yields a discarded value. "[1]" parses but still fails the
    // object test below.
    auto parsed = ATDictionary::parse(text->begin(), text->end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        if (ATLog::isEnabled()) {
            ATLog::log(std::string("json解析失败：") +
                       (parsed.is_discarded() ? "not a JSON text" : "the top level is not an object"));
        }
        return std::nullopt;
    }
    return parsed;
}

std::string ATStringUtil::emptyStr(const std::optional<std::string>& value) {
    return value && !value->empty() ? *value : std::string(kNull);
}

std::string ATStringUtil::emptyStr(const nlohmann::ordered_json& value) {
    return emptyStrOf(value);
}

std::string ATStringUtil::emptyStr(const nlohmann::json& value) {
    return emptyStrOf(value);
}
