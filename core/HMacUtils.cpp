#include "core/HMacUtils.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <climits>

namespace {

const EVP_MD* digestFor(int alg) {
    switch (alg) {
        case HMacUtils::SHA1:
            return EVP_sha1();
        case HMacUtils::MD5:
            return EVP_md5();
        case HMacUtils::SHA256:
            return EVP_sha256();
        case HMacUtils::SHA384:
            return EVP_sha384();
        case HMacUtils::SHA512:
            return EVP_sha512();
        case HMacUtils::SHA224:
            return EVP_sha224();
        default:
            return nullptr;
    }
}

// OpenSSL wants non-null pointers even for empty inputs.
const unsigned char* dataOrEmpty(const void* data, std::size_t size) {
    static constexpr unsigned char kEmpty = 0;
    return size == 0 ? &kEmpty : static_cast<const unsigned char*>(data);
}

std::optional<Bytes> computeHmac(const EVP_MD* digest,
                                 const void* key,
                                 std::size_t keySize,
                                 const void* data,
                                 std::size_t dataSize) {
    if (digest == nullptr || keySize > static_cast<std::size_t>(INT_MAX)) {
        return std::nullopt;
    }
    // Failures stay here: a stale entry in the thread's OpenSSL error queue would be misread by
    // the next TLS call on this thread.
    ERR_set_mark();
    std::array<unsigned char, EVP_MAX_MD_SIZE> mac{};
    unsigned int length = 0;
    const bool ok = HMAC(digest, dataOrEmpty(key, keySize), static_cast<int>(keySize),
                         dataOrEmpty(data, dataSize), dataSize, mac.data(), &length) != nullptr;
    ERR_pop_to_mark();
    if (!ok) {
        return std::nullopt;
    }
    return Bytes(mac.begin(), mac.begin() + length);
}

}  // namespace

std::optional<std::string> HMacUtils::hmacEncrypt(std::span<const std::uint8_t> data,
                                                  int alg,
                                                  std::string_view key) {
    const auto mac = computeHmac(digestFor(alg), key.data(), key.size(), data.data(), data.size());
    if (!mac) {
        return std::nullopt;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(mac->size() * 2);
    for (const std::uint8_t byte : *mac) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

std::optional<Bytes> HMacUtils::hmacEncryptForData(std::span<const std::uint8_t> data,
                                                   int alg,
                                                   std::span<const std::uint8_t> key) {
    return computeHmac(digestFor(alg), key.data(), key.size(), data.data(), data.size());
}

Bytes HMacUtils::hmacSHA256Encrypt(std::string_view text, std::string_view key) {
    // SHA-256 is always available, so this fails only when memory runs out; the empty result
    // then cannot match any signature.
    return computeHmac(EVP_sha256(), key.data(), key.size(), text.data(), text.size()).value_or(Bytes{});
}
