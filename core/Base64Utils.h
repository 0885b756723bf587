#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

// Base64 in the standard and the web-safe alphabets (RFC 4648), in the forms the services expect
// in signed requests. Stateless; callable from any thread.
class Base64Utils {
public:
    Base64Utils() = delete;

    // Standard alphabet, "=" padded: "abc" gives "YWJj".
    [[nodiscard]] static std::string encode(std::span<const std::uint8_t> bytes);

    // Web-safe alphabet ("-" and "_" in place of "+" and "/"), still "=" padded: 0xFB 0xFF gives "-_8=".
    [[nodiscard]] static std::string encodeWithWebSafe(std::span<const std::uint8_t> bytes);

    // Strict web-safe decoding, with or without "=" padding; none when the text is not web-safe Base64.
    [[nodiscard]] static std::optional<Bytes> decodeWithWebSafe(std::string_view text);

    // Turns standard Base64 text into its unpadded web-safe form: every "=" removed, then "+" becomes
    // "-" and "/" becomes "_". The text is not validated; other characters pass through unchanged.
    [[nodiscard]] static std::string base64UrlEncodedStringFromBase64String(std::string_view base64);
};
