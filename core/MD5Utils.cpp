#include "core/MD5Utils.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>

namespace {

std::string lowercaseHex(const unsigned char* bytes, std::size_t count) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace

std::optional<std::string> MD5Utils::md5(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    std::string_view input = *text;
    if (const auto zero = input.find('\0'); zero != std::string_view::npos) {
        input = input.substr(0, zero);
    }

    // Failures stay here: a stale entry in the thread's OpenSSL error queue would be misread by
    // the next TLS call on this thread.
    ERR_set_mark();
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    static constexpr char kEmpty = '\0';
    const bool ok = EVP_Digest(input.empty() ? &kEmpty : input.data(), input.size(), digest.data(), &length,
                               EVP_md5(), nullptr) == 1;
    ERR_pop_to_mark();
    if (!ok) {
        return std::nullopt;
    }
    return lowercaseHex(digest.data(), length);
}

std::optional<std::string> MD5Utils::md5(const char* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    return md5(std::optional<std::string_view>(std::string_view(text, std::strlen(text))));
}
