#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "platform/foundation/Bytes.h"

// The cipher of the model resources shipped in the bundle. The key text is in the settings and
// ships with the app, so this only keeps the file from being read as a plain model; it is no
// protection against anyone who has the app.
//
// File: "ZPM1", a 12-byte nonce, the AES-256-GCM ciphertext, its 16-byte tag. Key: SHA-256 of the
// key text's UTF-8 bytes. The nonce is the first 12 bytes of SHA-256 of the plain model, so the
// same model and key always give the same file (the committed resource can be regenerated and
// compared), and two different models never share a nonce under one key.
//
// Stateless; callable from any thread.
class EncryptionModel {
public:
    EncryptionModel() = delete;

    static constexpr std::string_view kMagic = "ZPM1";
    static constexpr std::size_t kNonceSize = 12;
    static constexpr std::size_t kTagSize = 16;

    // The model's bytes; empty when the file is missing or unreadable, too short, not of this
    // format, or does not authenticate under the key (a wrong key included).
    [[nodiscard]] static Bytes decryptModel(const std::filesystem::path& path, std::string_view key);
    // The same, from the file's bytes.
    [[nodiscard]] static Bytes decryptModelData(std::span<const std::uint8_t> file, std::string_view key);
    // The enciphered file of a model; none on a cipher failure.
    [[nodiscard]] static std::optional<Bytes> encryptModel(std::span<const std::uint8_t> model,
                                                           std::string_view key);
};
