#include "core/DesUtils.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/foundation/UniqueHandle.h"

namespace {

using foundation::HandleDeleter;
using foundation::UniqueHandle;

using LibraryContext = UniqueHandle<OSSL_LIB_CTX, HandleDeleter<OSSL_LIB_CTX_free>>;
using Provider = UniqueHandle<OSSL_PROVIDER, HandleDeleter<OSSL_PROVIDER_unload>>;
using Cipher = UniqueHandle<EVP_CIPHER, HandleDeleter<EVP_CIPHER_free>>;
using CipherContext = UniqueHandle<EVP_CIPHER_CTX, HandleDeleter<EVP_CIPHER_CTX_free>>;

// The private library context with the legacy provider, and DES-ECB fetched from it once; an
// EVP_CIPHER may be shared by any number of threads. Everything is freed at exit, before
// OpenSSL's own cleanup runs.
class DesCipherSource {
public:
    static const EVP_CIPHER* cipher() {
        static const DesCipherSource source;
        return source.cipher_.get();
    }

private:
    DesCipherSource() {
        // OpenSSL registers its exit cleanup on first initialisation; doing that before this
        // object is complete makes this object's destructor run before that cleanup.
        OPENSSL_init_crypto(0, nullptr);
        ERR_set_mark();
        context_.reset(OSSL_LIB_CTX_new());
        if (context_) {
            defaultProvider_.reset(OSSL_PROVIDER_load(context_.get(), "default"));
            legacyProvider_.reset(OSSL_PROVIDER_load(context_.get(), "legacy"));
        }
        if (legacyProvider_) {
            cipher_.reset(EVP_CIPHER_fetch(context_.get(), "DES-ECB", nullptr));
        }
        ERR_pop_to_mark();
    }

    // Declared in the order they are made, so they are freed in the reverse order.
    LibraryContext context_;
    Provider defaultProvider_;
    Provider legacyProvider_;
    Cipher cipher_;
};

std::optional<Bytes> desWithKey(std::span<const std::uint8_t> bytes,
                                const std::optional<DesUtils::Key>& key,
                                DesUtils::Operation operation) {
    if (!key) {
        return std::nullopt;
    }
    return DesUtils::cryptECB(bytes, *key, operation, DesUtils::Padding::PKCS7);
}

}  // namespace

std::optional<Bytes> DesUtils::encodePadding5(std::span<const std::uint8_t> bytes, std::string_view key) {
    return desWithKey(bytes, keyFromFirstBytes(key), Operation::Encrypt);
}

std::optional<Bytes> DesUtils::encodePadding5(std::span<const std::uint8_t> bytes,
                                              std::span<const std::uint8_t> keyData) {
    return desWithKey(bytes, keyFromFirstBytes(keyData), Operation::Encrypt);
}

std::optional<Bytes> DesUtils::decodePadding5(std::span<const std::uint8_t> bytes, std::string_view key) {
    return desWithKey(bytes, keyFromFirstBytes(key), Operation::Decrypt);
}

std::optional<DesUtils::Key> DesUtils::keyFromFirstBytes(std::span<const std::uint8_t> keyBytes) {
    if (keyBytes.size() < kKeySize) {
        return std::nullopt;
    }
    Key key{};
    std::copy_n(keyBytes.begin(), kKeySize, key.begin());
    return key;
}

std::optional<DesUtils::Key> DesUtils::keyFromFirstBytes(std::string_view keyText) {
    return keyFromFirstBytes(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size()));
}

std::optional<Bytes> DesUtils::cryptECB(std::span<const std::uint8_t> data,
                                        const Key& key,
                                        Operation operation,
                                        Padding padding) {
    const bool encrypt = operation == Operation::Encrypt;
    // Only PKCS#7 encryption takes a partial block; everything else works on whole blocks.
    const bool needsWholeBlocks = !encrypt || padding == Padding::None;
    if ((needsWholeBlocks && data.size() % kBlockSize != 0) ||
        data.size() > static_cast<std::size_t>(INT_MAX) - kBlockSize) {
        return std::nullopt;
    }
    const EVP_CIPHER* cipher = DesCipherSource::cipher();
    if (cipher == nullptr) {
        return std::nullopt;
    }

    // Failures (bad padding above all) stay here: a stale entry in the thread's OpenSSL error
    // queue would be misread by the next TLS call on this thread.
    ERR_set_mark();
    std::optional<Bytes> result;
    CipherContext context(EVP_CIPHER_CTX_new());
    if (context &&
        EVP_CipherInit_ex2(context.get(), cipher, key.data(), nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
        EVP_CIPHER_CTX_set_padding(context.get(), padding == Padding::PKCS7 ? 1 : 0) == 1) {
        static constexpr std::uint8_t kEmpty = 0;
        Bytes out(data.size() + kBlockSize);
        int updated = 0;
        int finished = 0;
        if (EVP_CipherUpdate(context.get(), out.data(), &updated, data.empty() ? &kEmpty : data.data(),
                             static_cast<int>(data.size())) == 1 &&
            EVP_CipherFinal_ex(context.get(), out.data() + updated, &finished) == 1) {
            out.resize(static_cast<std::size_t>(updated) + static_cast<std::size_t>(finished));
            result = std::move(out);
        }
    }
    ERR_pop_to_mark();
    return result;
}
