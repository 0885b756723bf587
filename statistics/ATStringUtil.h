#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "statistics/Forward.h"

// JSON text helpers of the statistics library. The texts are those of ATJSONWriter (the platform
// writer's compact form); parsing keeps the key order of the text. Stateless; callable from any
// thread.
class ATStringUtil {
public:
    ATStringUtil() = delete;

    // The compact JSON text of an array or object; none (logging "Got an error: ...") when the value
    // cannot be written (see ATJSONWriter).
    [[nodiscard]] static std::optional<std::string> objectTOjsonString(const nlohmann::ordered_json& object);
    [[nodiscard]] static std::optional<std::string> objectTOjsonString(const nlohmann::json& object);

    // The same text and failure result, with the plain error log line.
    [[nodiscard]] static std::optional<std::string> convertToJsonData(const nlohmann::ordered_json& object);
    [[nodiscard]] static std::optional<std::string> convertToJsonData(const nlohmann::json& object);

    // The JSON object the text holds; none without a text, and none (logging "json解析失败：...")
    // when the text is not JSON or its top level is not an object.
    [[nodiscard]] static std::optional<ATDictionary> dictionaryWithJsonString(
        std::optional<std::string_view> text);

    // The value itself when it is a text of at least one character, else "null".
    [[nodiscard]] static std::string emptyStr(const std::optional<std::string>& value);
    [[nodiscard]] static std::string emptyStr(const nlohmann::ordered_json& value);
    [[nodiscard]] static std::string emptyStr(const nlohmann::json& value);
};
