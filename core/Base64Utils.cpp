#include "core/Base64Utils.h"

#include "platform/foundation/Base64.h"

using foundation::Base64Alphabet;

std::string Base64Utils::encode(std::span<const std::uint8_t> bytes) {
    return foundation::base64Encode(bytes, Base64Alphabet::Standard, true);
}

std::string Base64Utils::encodeWithWebSafe(std::span<const std::uint8_t> bytes) {
    return foundation::base64Encode(bytes, Base64Alphabet::UrlSafe, true);
}

std::optional<Bytes> Base64Utils::decodeWithWebSafe(std::string_view text) {
    return foundation::base64Decode(text, Base64Alphabet::UrlSafe);
}

std::string Base64Utils::base64UrlEncodedStringFromBase64String(std::string_view base64) {
    std::string out;
    out.reserve(base64.size());
    for (const char ch : base64) {
        switch (ch) {
            case '=':
                break;
            case '+':
                out.push_back('-');
                break;
            case '/':
                out.push_back('_');
                break;
            default:
                out.push_back(ch);
                break;
        }
    }
    return out;
}
