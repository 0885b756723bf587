#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

namespace foundation {

// Base64 as RFC 4648 defines it, in the standard alphabet ("+" and "/") and the URL-and-filename-safe
// alphabet ("-" and "_"). Stateless; every function may be called from any thread.
//
// Decoding is strict, so a corrupted or truncated text never turns into bytes:
// - only characters of the chosen alphabet are accepted (no spaces, no characters of the other
//   alphabet); base64DecodeIgnoringLineBreaks additionally skips CR and LF wherever they occur;
// - padding is optional, because the services strip "=" in places: "Zg==" and "Zg" both decode
//   to "f". When "=" is present it must complete the last group of four exactly and nothing may
//   follow it ("Zg=", "Zg===" and "Zg==Zg==" are rejected);
// - a last group of a single character ("Zm9vY") cannot encode a byte and is rejected;
// - unused low bits of the last character are ignored, as most decoders do.
// The empty text decodes to no bytes.
enum class Base64Alphabet { Standard, UrlSafe };

[[nodiscard]] std::string base64Encode(std::span<const std::uint8_t> bytes,
                                       Base64Alphabet alphabet = Base64Alphabet::Standard,
                                       bool pad = true);

// Padded Base64 with a CRLF after every 76 characters and none after the last line, the MIME
// line layout (RFC 2045) that some services expect in bodies.
[[nodiscard]] std::string base64EncodeWrapped76(std::span<const std::uint8_t> bytes,
                                                Base64Alphabet alphabet = Base64Alphabet::Standard);

[[nodiscard]] std::optional<Bytes> base64Decode(std::string_view text,
                                                Base64Alphabet alphabet = Base64Alphabet::Standard);

// As base64Decode, but CR and LF anywhere in the text are skipped, so line-wrapped text (such as
// base64EncodeWrapped76's) decodes. Any other whitespace is still an error.
[[nodiscard]] std::optional<Bytes> base64DecodeIgnoringLineBreaks(
    std::string_view text,
    Base64Alphabet alphabet = Base64Alphabet::Standard);

}  // namespace foundation
