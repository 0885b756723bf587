/*
 * Seals and opens a model file with AES-256-GCM through OpenSSL's EVP calls. Both directions hash
 * the key text into the 32-byte key and share one layout, so a change to the order or size of a
 * part must be made in both. Decryption answers a failure with an empty buffer and encryption with
 * no value, and neither hands out bytes before the last cipher step has succeeded.
 */
#include "core/EncryptionModel.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <array>
#include <climits>
#include <fstream>
#include <iterator>

#include "platform/foundation/UniqueHandle.h"

namespace {

using CipherContext =
    foundation::UniqueHandle<EVP_CIPHER_CTX, foundation::HandleDeleter<EVP_CIPHER_CTX_free>>;
using Digest = std::array<std::uint8_t, SHA256_DIGEST_LENGTH>;

Digest sha256(std::span<const std::uint8_t> bytes) {
    Digest digest{};
    // An empty span may carry a null pointer, so a real address is passed instead; with length 0
    // the byte is not read.
    static const std::uint8_t kEmpty = 0;
    SHA256(bytes.empty() ? &kEmpty : bytes.data(), bytes.size(), digest.data());
    return digest;
}

Digest keyOf(std::string_view keyText) {
    return sha256({reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size()});
}

}  // namespace

Bytes EncryptionModel::decryptModel(const std::filesystem::path& path, std::string_view key) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return {};
    }
    const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return {};
    }
    return decryptModelData(bytes, key);
}

Bytes EncryptionModel::decryptModelData(std::span<const std::uint8_t> file, std::string_view key) {
    const std::size_t header = kMagic.size() + kNonceSize;
    // The length is tested first, which keeps the subtraction from wrapping and std::equal inside
    // the buffer. The smallest file accepted is 4 + 12 + 16 = 32 bytes, with no ciphertext. The
    // upper bound is there because EVP takes lengths as int.
    if (file.size() < header + kTagSize || file.size() - header - kTagSize > INT_MAX ||
        !std::equal(kMagic.begin(), kMagic.end(), file.begin())) {
        return {};
    }
    const auto nonce = file.subspan(kMagic.size(), kNonceSize);
    const auto ciphertext = file.subspan(header, file.size() - header - kTagSize);
    const auto tag = file.last(kTagSize);
    const Digest keyBytes = keyOf(key);

    CipherContext context(EVP_CIPHER_CTX_new());
    // The order matters: the cipher is chosen first, then the nonce length, and only then are the
    // key and nonce read.
    if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_DecryptInit_ex(context.get(), nullptr, nullptr, keyBytes.data(), nonce.data()) != 1) {
        return {};
    }
    Bytes plain(ciphertext.size() + 16);
    int length = 0;
    if (!ciphertext.empty() && EVP_DecryptUpdate(context.get(), plain.data(), &length, ciphertext.data(),
                                                 static_cast<int>(ciphertext.size())) != 1) {
        return {};
    }
    std::array<std::uint8_t, kTagSize> expected{};
    std::copy(tag.begin(), tag.end(), expected.begin());
    int finalLength = 0;
    // The tag has to be set before the final call, which is the one that compares it. Until that
    // returns 1 the decrypted bytes are unauthenticated, so a mismatch drops them all.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, expected.data()) != 1 ||
        EVP_DecryptFinal_ex(context.get(), plain.data() + length, &finalLength) != 1) {
        return {};
    }
    plain.resize(static_cast<std::size_t>(length + finalLength));
    return plain;
}

std::optional<Bytes> EncryptionModel::encryptModel(std::span<const std::uint8_t> model,
                                                   std::string_view key) {
    if (model.size() > INT_MAX) {
        return std::nullopt;
    }
    const Digest keyBytes = keyOf(key);
    const Digest modelDigest = sha256(model);

    CipherContext context(EVP_CIPHER_CTX_new());
    if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1 ||
        EVP_EncryptInit_ex(context.get(), nullptr, nullptr, keyBytes.data(), modelDigest.data()) != 1) {
        return std::nullopt;
    }
    Bytes file(kMagic.begin(), kMagic.end());
    file.insert(file.end(), modelDigest.begin(), modelDigest.begin() + kNonceSize);
    const std::size_t header = file.size();
    file.resize(header + model.size() + 16);
    int length = 0;
    if (!model.empty() && EVP_EncryptUpdate(context.get(), file.data() + header, &length, model.data(),
                                            static_cast<int>(model.size())) != 1) {
        return std::nullopt;
    }
    int finalLength = 0;
    if (EVP_EncryptFinal_ex(context.get(), file.data() + header + length, &finalLength) != 1) {
        return std::nullopt;
    }
    // GCM output is as long as its input, so the spare 16 bytes go again here. A 100-byte model
    // gives 16 + 100 = 116 bytes, and 132 once the tag is appended.
    file.resize(header + static_cast<std::size_t>(length + finalLength));
    std::array<std::uint8_t, kTagSize> tag{};
    // The tag exists only after the final call, so it cannot be fetched any earlier.
    if (EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag.data()) != 1) {
        return std::nullopt;
    }
    file.insert(file.end(), tag.begin(), tag.end());
    return file;
}
