/*
 * Prepares the text that both sides of a signed request must agree on: the payload digest, the
 * query and the names used in the signing parameter. The functions share no state and report bad
 * input through their return value.
 */
#include "platform/net/AWSSigV4.h"

#include <openssl/evp.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/net/URL.h"

namespace net::sigv4 {

std::string sha256Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // A failed digest gives an empty string, which cannot be mistaken for a hash because a real
    // one has 64 digits.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        return {};
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // The high half of the byte comes first, so 0xA7 becomes "a7".
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0F]);
    }
    return text;
}

// Each part is decoded and then encoded again, so different spellings of one character come out
// alike. For example, "b=2&a&&a=%7e1" becomes "a=&a=~1&b=2": the empty part vanishes and the bare
// name gains its "=".
std::optional<std::string> canonicalQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> parameters;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string_view::npos) {
            end = query.size();
        }
        const std::string_view parameter = query.substr(start, end - start);
        if (!parameter.empty()) {
            const size_t equals = parameter.find('=');
            const auto name = percentDecode(parameter.substr(0, equals));
            const auto value = equals == std::string_view::npos ? std::optional<std::string>(std::string())
                                                                : percentDecode(parameter.substr(equals + 1));
            if (!name || !value) {
                return std::nullopt;
            }
            parameters.emplace_back(percentEncode(*name, URLCharacterSet::Unreserved),
                                    percentEncode(*value, URLCharacterSet::Unreserved));
        }
        start = end + 1;
    }
    // Sorting happens after encoding, because the canonical order is that of the encoded text.
    // Repeated names are kept and ordered by value.
    std::sort(parameters.begin(), parameters.end());
    std::string text;
    for (const auto& [name, value] : parameters) {
        if (!text.empty()) {
            text.push_back('&');
        }
        text += name;
        text.push_back('=');
        text += value;
    }
    return text;
}

// The explicit ranges keep the result independent of the locale and refuse ":", which separates
// the fields of the signing parameter.
bool isPlainName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    });
}

}  // namespace net::sigv4
