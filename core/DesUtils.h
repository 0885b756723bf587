#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/foundation/Bytes.h"

// Single DES in electronic-codebook mode, the cipher the services define for enciphered request
// bodies and answers. DES is far too weak to protect anything on its own; it is kept because the
// services speak it, and only for that.
//
// The padded forms use PKCS#7 padding to the 8-byte block (so 8 bytes in give 16 out) and the
// first 8 bytes of the key; a key shorter than 8 bytes gives no result, as does any cipher failure
// (ciphertext not a whole number of blocks, bad padding after decryption). Decrypting with the
// wrong key gives either no result or bytes other than the plaintext, never a crash.
//
// The cipher comes from OpenSSL's legacy provider, loaded into a private library context that
// only DES uses, so TLS and every other OpenSSL user keep the default context as configured. The
// context is made on first use and lives until exit. Stateless otherwise; callable from any thread.
class DesUtils {
public:
    DesUtils() = delete;

    static constexpr std::size_t kKeySize = 8;
    static constexpr std::size_t kBlockSize = 8;
    using Key = std::array<std::uint8_t, kKeySize>;

    enum class Operation { Encrypt, Decrypt };
    // PKCS7 adds 1..8 bytes on encryption and checks and strips them on decryption; None requires
    // input that is a whole number of blocks and leaves the bytes as they are.
    enum class Padding { PKCS7, None };

    // Key: the first 8 bytes of the key text.
    [[nodiscard]] static std::optional<Bytes> encodePadding5(std::span<const std::uint8_t> bytes,
                                                             std::string_view key);
    // Key: the first 8 key bytes.
    [[nodiscard]] static std::optional<Bytes> encodePadding5(std::span<const std::uint8_t> bytes,
                                                             std::span<const std::uint8_t> keyData);
    // Key: the first 8 bytes of the key text.
    [[nodiscard]] static std::optional<Bytes> decodePadding5(std::span<const std::uint8_t> bytes,
                                                             std::string_view key);

    // The first 8 bytes of `keyBytes` as a DES key; none when there are fewer. Longer keys (the
    // signing forms use 18 and 22 bytes) are cut, as the services do.
    [[nodiscard]] static std::optional<Key> keyFromFirstBytes(std::span<const std::uint8_t> keyBytes);
    [[nodiscard]] static std::optional<Key> keyFromFirstBytes(std::string_view keyText);

    // The one DES-ECB primitive that every key-handling form above (and elsewhere) goes through.
    // Gives exactly the bytes produced, or none on any failure, including a missing legacy provider.
    [[nodiscard]] static std::optional<Bytes> cryptECB(std::span<const std::uint8_t> data,
                                                       const Key& key,
                                                       Operation operation,
                                                       Padding padding);
};
