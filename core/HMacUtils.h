#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/foundation/Bytes.h"

// HMAC (RFC 2104) over the digests the services sign with. Algorithms are chosen by number, the
// numbering the request signers use:
//   0 SHA-1 (20 bytes), 1 MD5 (16), 2 SHA-256 (32), 3 SHA-384 (48), 4 SHA-512 (64), 5 SHA-224 (28).
// Any other number gives no result. Stateless; callable from any thread. Compare MACs with
// CRYPTO_memcmp or another constant-time comparison, never with ==.
class HMacUtils {
public:
    HMacUtils() = delete;

    // The algorithm numbers by name; they convert to int where a number is expected.
    enum Algorithm : int {
        SHA1 = 0,
        MD5 = 1,
        SHA256 = 2,
        SHA384 = 3,
        SHA512 = 4,
        SHA224 = 5,
    };

    // The HMAC of `data` under the bytes of `key` as lowercase hexadecimal text.
    [[nodiscard]] static std::optional<std::string> hmacEncrypt(std::span<const std::uint8_t> data,
                                                                int alg,
                                                                std::string_view key);

    // The raw HMAC bytes of `data` under `key`.
    [[nodiscard]] static std::optional<Bytes> hmacEncryptForData(std::span<const std::uint8_t> data,
                                                                 int alg,
                                                                 std::span<const std::uint8_t> key);

    // The raw 32-byte HMAC-SHA256 of the text's bytes under the key text's bytes.
    [[nodiscard]] static Bytes hmacSHA256Encrypt(std::string_view text, std::string_view key);
};
