/*
 * Joins the HMAC, DES and Base64 primitives into the text forms the services exchange. Outgoing
 * text goes through DESEncrypt and base64ForData, and UrlSafeStr can then fit the result for a
 * URL; incoming text takes the way back through safeUrlBase64Decode and DESDecrypt. The two key
 * rules stay apart: zeroFilledKey gives a full key for a text of any length, while
 * decryptUseDESKeyBytes may give too few bytes. A step that fails hands an empty optional up to
 * the caller.
 */
#include "statistics/ATStringOperations.h"

#include <algorithm>
#include <array>

#include "core/DesUtils.h"
#include "core/HMacUtils.h"
#include "platform/foundation/Base64.h"
#include "statistics/ATLog.h"
#include "statistics/ATUTF8.h"

namespace {

// A view without a copy, so the text must outlive the span.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

DesUtils::Key zeroFilledKey(std::string_view key) {
    // The services copy the key into a 33-byte buffer (32 bytes of text and a terminator) and hand
    // the cipher its start; only the first 8 bytes are ever read.
    constexpr std::size_t kBufferTextBytes = 32;
    std::array<std::uint8_t, kBufferTextBytes + 1> buffer{};
    // The cap keeps the copy inside the buffer. The key "abc" becomes 61 62 63 in hex and five
    // zero bytes; of "abcdefghij" only "abcdefgh" counts.
    const std::size_t n = std::min(key.size(), kBufferTextBytes);
    std::copy_n(key.begin(), n, buffer.begin());
    DesUtils::Key out{};
    std::copy_n(buffer.begin(), out.size(), out.begin());
    return out;
}

}  // namespace

std::string ATStringOperations::hmacSHA256StrAndBase64WithKey(std::string_view text, std::string_view key) {
    return base64ForData(HMacUtils::hmacSHA256Encrypt(text, key));
}

std::string ATStringOperations::base64ForData(std::span<const std::uint8_t> data) {
    return foundation::base64Encode(data, foundation::Base64Alphabet::Standard, true);
}

// For example, ab+/c== becomes ab-_c. Dropping "=" loses nothing, since safeUrlBase64Decode works
// the padding out again from the length.
std::string ATStringOperations::UrlSafeStr(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '+':
                out.push_back('-');
                break;
            case '/':
                out.push_back('_');
                break;
            case '=':
            case '"':
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::optional<std::string> ATStringOperations::desStringAndBase64WithKey(std::string_view text,
                                                                         std::string_view key) {
    auto enciphered = DESEncrypt(bytesOf(text), key);
    if (!enciphered) {
        return std::nullopt;
    }
    return base64ForData(*enciphered);
}

// PKCS#7 adds at least one byte: 5 bytes encipher to 8, and 8 bytes to 16.
std::optional<Bytes> ATStringOperations::DESEncrypt(std::span<const std::uint8_t> data,
                                                    std::string_view key) {
    return DesUtils::cryptECB(data, zeroFilledKey(key), DesUtils::Operation::Encrypt,
                              DesUtils::Padding::PKCS7);
}

std::optional<Bytes> ATStringOperations::DESDecrypt(std::span<const std::uint8_t> data,
                                                    std::string_view key) {
    return DesUtils::cryptECB(data, zeroFilledKey(key), DesUtils::Operation::Decrypt,
                              DesUtils::Padding::PKCS7);
}

std::optional<Bytes> ATStringOperations::safeUrlBase64Decode(std::string_view text) {
    std::string prepared;
    // Room for the text and the at most three "=" added below.
    prepared.reserve(text.size() + 3);
    for (const char c : text) {
        if (c == '-') {
            prepared.push_back('+');
        } else if (c == '_') {
            prepared.push_back('/');
        } else if (c != '"') {
            prepared.push_back(c);
        }
    }
    // Six characters get two "=". Five would get three, which is not valid Base64, so the decoder
    // refuses them.
    while (prepared.size() % 4 != 0) {
        prepared.push_back('=');
    }
    // Tested first so that the joined string is not built while the log is off.
    if (ATLog::isEnabled()) {
        ATLog::log("Base64 source str：" + prepared);
    }
    return foundation::base64Decode(prepared, foundation::Base64Alphabet::Standard);
}

std::optional<std::string> ATStringOperations::decryptUseDES(std::span<const std::uint8_t> data,
                                                             std::string_view key,
                                                             bool keyNeedBase64) {
    const auto keyBytes = decryptUseDESKeyBytes(key, keyNeedBase64);
    if (!keyBytes) {
        return std::nullopt;
    }
    const auto desKey = DesUtils::keyFromFirstBytes(*keyBytes);
    if (!desKey) {
        return std::nullopt;
    }
    auto plain = DesUtils::cryptECB(data, *desKey, DesUtils::Operation::Decrypt, DesUtils::Padding::None);
    if (!plain) {
        return std::nullopt;
    }
    std::string text(plain->begin(), plain->end());
    // The padding is still at the end of the text here and must pass as UTF-8 too; PKCS#7 bytes, 1
    // to 8, do.
    if (!atutf8::isValid(text)) {
        return std::nullopt;
    }
    return text;
}

Bytes ATStringOperations::zeroFilledKeyBytes(std::string_view key) {
    const auto k = zeroFilledKey(key);
    return Bytes(k.begin(), k.end());
}

std::optional<Bytes> ATStringOperations::decryptUseDESKeyBytes(std::string_view key, bool keyNeedBase64) {
    std::string padded(key);
    // Appends the character "0", not a zero byte: "abcdef" becomes "abcdef00". The count is in
    // UTF-16 units, so a two-byte "é" counts as one and gets three zeros, 5 bytes in all.
    for (std::size_t length = atutf8::utf16Length(key); length % 4 != 0; ++length) {
        padded.push_back('0');
    }
    if (keyNeedBase64) {
        // Decoding shrinks the key: 8 characters give 6 bytes, too few for decryptUseDES, while 10
        // are padded to 12 and give 9.
        return foundation::base64Decode(padded, foundation::Base64Alphabet::Standard);
    }
    const auto bytes = bytesOf(padded);
    return Bytes(bytes.begin(), bytes.end());
}
