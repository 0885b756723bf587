#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/NetWorkUtils.h"
#include "platform/foundation/Bytes.h"

// One request to the maker's services, as its sender hands it to the executor: the URL text, the
// header map and the body text, together with the plain text its signature was computed over.
//
// All five request forms share one signing shape: the method, the path without its query, the query
// and the body's plain text, joined by single line feeds, with no line feed after the body. The
// signature always covers the plain body, never the enciphered one, and the query exactly as it is
// sent (nothing in it is escaped), because the services recompute it over the raw request target.
//
// The static members are the building blocks every form uses. Stateless; callable from any thread.
struct SignedRequest {
    std::string url;
    NetWorkUtils::HeaderMap headers;
    // None sends no body; the empty text sends an empty one.
    std::optional<std::string> body;
    std::string signedText;

    // The text before the first "?" and the text after it; without "?" the query is empty.
    [[nodiscard]] static std::pair<std::string, std::string> splitPathAndQuery(std::string_view path);

    // Whether the value is an object that JSON can carry: no number that is not finite and no text
    // that is not UTF-8, at any depth.
    [[nodiscard]] static bool isValidJSONObject(const nlohmann::json& value);
    // Serialisation without whitespace; none when the value cannot be serialised.
    [[nodiscard]] static std::optional<std::string> compactJSON(const nlohmann::json& value);
    // Serialisation with line breaks and indentation; none when the value cannot be serialised.
    [[nodiscard]] static std::optional<std::string> prettyJSON(const nlohmann::json& value);
    // Bytes parsed as JSON, any top-level value allowed; none when they do not parse.
    [[nodiscard]] static std::optional<nlohmann::json> parseJSON(std::span<const std::uint8_t> bytes);
    [[nodiscard]] static bool isUTF8(std::string_view text);

    // The standard Base64 of a digest made URL-safe: "=" removed, "+" to "-", "/" to "_".
    [[nodiscard]] static std::string urlSafeSignature(std::span<const std::uint8_t> digest);
    // HMAC-SHA256 of the text under the key, in the URL-safe form: 43 characters.
    [[nodiscard]] static std::string hmacSignature(std::string_view text, std::string_view key);

    // The first preferred language cut before its last "-", then "zh-Hans" to "zh", "zh-Hant" to
    // "zh-TW", "es_es" to "es" and "it_it" to "it"; "en" without any preferred language.
    [[nodiscard]] static std::string languageCode();
    // The language code when the services speak it (en, ja, zh, zh-TW, th, es, ko, pt, ru, fr),
    // otherwise "en".
    [[nodiscard]] static std::string serviceLanguage();
    [[nodiscard]] static bool isServiceLanguage(std::string_view code);
    // The locale's country code, or "unkown" (so spelt: the services expect it) without one.
    [[nodiscard]] static std::string localeCountry();
    // The locale's currency code, or "unknown" without one.
    [[nodiscard]] static std::string localeCurrency();

    // Whole seconds and whole milliseconds since 1970 on the current clock, truncated.
    [[nodiscard]] static std::int64_t timestampSeconds();
    [[nodiscard]] static std::int64_t timestampMilliseconds();

    // The description a caller shows or logs for a completion's error: the transport error's
    // sentence, or the platform's wording for the executor's own error.
    [[nodiscard]] static std::string errorDescription(const RequestError& error);
};
