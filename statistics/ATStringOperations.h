#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

// The statistics library's string operations for signing and enciphering (the domestic attribution
// request uses them). Where the operation works on a text, that text is the first argument.
//
// DES. All three key-handling forms the services define go through core's one DES-ECB primitive
// (DesUtils::cryptECB); only the way a key text becomes the 8 key bytes differs:
// - DESEncrypt / DESDecrypt: the key text's UTF-8 bytes in a zero-filled 33-byte buffer (at most 32
//   bytes of text), whose first 8 bytes are the key. A shorter key is filled with zero bytes, the
//   rest of a longer key is ignored. PKCS#7 padding, added and removed.
// - decryptUseDES: the key text padded at the end with "0" to a multiple of 4 characters (UTF-16
//   units, as the platform counts a text's length); then its Base64 decoding (with keyNeedBase64)
//   or its UTF-8 bytes; the first 8 bytes are the key. No padding is removed: the caller strips it.
//   A key that yields fewer than 8 bytes is refused (no result) rather than filled up.
// - The transport's body cipher (the first 8 bytes of the key text) is DesUtils::encodePadding5.
// DES is weak; it is here only because the services speak it.
//
// Stateless; callable from any thread. Every operation answers none instead of failing.
class ATStringOperations {
public:
    ATStringOperations() = delete;

    // HMAC-SHA256 of the text's UTF-8 bytes under the key's UTF-8 bytes, then base64ForData.
    [[nodiscard]] static std::string hmacSHA256StrAndBase64WithKey(std::string_view text,
                                                                   std::string_view key);

    // Standard Base64 alphabet, "=" padding to a multiple of 4, no line breaks.
    [[nodiscard]] static std::string base64ForData(std::span<const std::uint8_t> data);

    // Every "+" becomes "-", every "/" becomes "_"; every "=" and every double quote is removed.
    [[nodiscard]] static std::string UrlSafeStr(std::string_view text);

    // DESEncrypt of the text's UTF-8 bytes, then standard padded Base64 without line breaks.
    [[nodiscard]] static std::optional<std::string> desStringAndBase64WithKey(std::string_view text,
                                                                              std::string_view key);

    [[nodiscard]] static std::optional<Bytes> DESEncrypt(std::span<const std::uint8_t> data,
                                                         std::string_view key);
    [[nodiscard]] static std::optional<Bytes> DESDecrypt(std::span<const std::uint8_t> data,
                                                         std::string_view key);

    // URL-safe Base64 back to bytes: "-" to "+", "_" to "/", double quotes removed, "=" appended up to
    // a multiple of 4, then strict standard Base64. Logs the prepared text.
    [[nodiscard]] static std::optional<Bytes> safeUrlBase64Decode(std::string_view text);

    // DES-ECB decipherment without removing padding, read as UTF-8; none on a cipher error, a key of
    // fewer than 8 bytes, a key that is not Base64 (with keyNeedBase64), or output that is not UTF-8.
    [[nodiscard]] static std::optional<std::string> decryptUseDES(std::span<const std::uint8_t> data,
                                                                  std::string_view key,
                                                                  bool keyNeedBase64);

    // The key bytes each form derives from a key text (exposed so the rules can be tested alone).
    [[nodiscard]] static Bytes zeroFilledKeyBytes(std::string_view key);
    [[nodiscard]] static std::optional<Bytes> decryptUseDESKeyBytes(std::string_view key, bool keyNeedBase64);
};
