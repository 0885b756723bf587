#include "core/SignedRequest.h"

#include <cmath>

#include "core/Base64Utils.h"
#include "core/HMacUtils.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"

namespace {

bool hasOnlyCarriableValues(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::number_float:
            return std::isfinite(value.get<double>());
        case nlohmann::json::value_t::string:
            return SignedRequest::isUTF8(value.get_ref<const std::string&>());
        case nlohmann::json::value_t::object:
            for (const auto& [key, member] : value.items()) {
                if (!SignedRequest::isUTF8(key) || !hasOnlyCarriableValues(member)) {
                    return false;
                }
            }
            return true;
        case nlohmann::json::value_t::array:
            for (const auto& member : value) {
                if (!hasOnlyCarriableValues(member)) {
                    return false;
                }
            }
            return true;
        case nlohmann::json::value_t::binary:
        case nlohmann::json::value_t::discarded:
            return false;
        default:
            return true;
    }
}

std::optional<std::string> serialise(const nlohmann::json& value, int indent) {
    if (!hasOnlyCarriableValues(value)) {
        return std::nullopt;
    }
    try {
        return value.dump(indent);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::pair<std::string, std::string> SignedRequest::splitPathAndQuery(std::string_view path) {
    const auto question = path.find('?');
    if (question == std::string_view::npos) {
        return {std::string(path), std::string()};
    }
    return {std::string(path.substr(0, question)), std::string(path.substr(question + 1))};
}

bool SignedRequest::isValidJSONObject(const nlohmann::json& value) {
    return value.is_object() && hasOnlyCarriableValues(value);
}

std::optional<std::string> SignedRequest::compactJSON(const nlohmann::json& value) {
    return serialise(value, -1);
}

std::optional<std::string> SignedRequest::prettyJSON(const nlohmann::json& value) {
    return serialise(value, 2);
}

std::optional<nlohmann::json> SignedRequest::parseJSON(std::span<const std::uint8_t> bytes) {
    nlohmann::json parsed =
        nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        return std::nullopt;
    }
    return parsed;
}

bool SignedRequest::isUTF8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        std::size_t extra = 0;
        std::uint32_t codePoint = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            codePoint = codePoint << 6 | (next & 0x3F);
        }
        const bool overlong = (extra == 1 && codePoint < 0x80) || (extra == 2 && codePoint < 0x800) ||
                              (extra == 3 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string SignedRequest::urlSafeSignature(std::span<const std::uint8_t> digest) {
    return Base64Utils::base64UrlEncodedStringFromBase64String(Base64Utils::encode(digest));
}

std::string SignedRequest::hmacSignature(std::string_view text, std::string_view key) {
    const Bytes digest = HMacUtils::hmacSHA256Encrypt(text, key);
    return urlSafeSignature(digest);
}

std::string SignedRequest::languageCode() {
    const auto languages = foundation::DeviceInfo::current().preferredLanguages();
    if (languages.empty()) {
        return "en";
    }
    std::string code = languages.front();
    if (const auto dash = code.rfind('-'); dash != std::string::npos) {
        code.resize(dash);
    }
    if (code == "zh-Hans") {
        return "zh";
    }
    if (code == "zh-Hant") {
        return "zh-TW";
    }
    if (code == "es_es") {
        return "es";
    }
    if (code == "it_it") {
        return "it";
    }
    return code;
}

bool SignedRequest::isServiceLanguage(std::string_view code) {
    static constexpr std::string_view kLanguages[] = {"en", "ja", "zh", "zh-TW", "th",
                                                      "es", "ko", "pt", "ru",    "fr"};
    for (const auto language : kLanguages) {
        if (language == code) {
            return true;
        }
    }
    return false;
}

std::string SignedRequest::serviceLanguage() {
    std::string code = languageCode();
    return isServiceLanguage(code) ? code : "en";
}

std::string SignedRequest::localeCountry() {
    const auto region = foundation::DeviceInfo::current().regionCode();
    return region && !region->empty() ? *region : "unkown";
}

std::string SignedRequest::localeCurrency() {
    const auto currency = foundation::DeviceInfo::current().currencyCode();
    return currency && !currency->empty() ? *currency : "unknown";
}

std::int64_t SignedRequest::timestampSeconds() {
    return static_cast<std::int64_t>(std::trunc(foundation::nowSeconds()));
}

std::int64_t SignedRequest::timestampMilliseconds() {
    return foundation::nowMilliseconds();
}

std::string SignedRequest::errorDescription(const RequestError& error) {
    if (const auto* transport = std::get_if<net::Error>(&error)) {
        return transport->message();
    }
    return "The operation couldn’t be completed. (NetworkError error " +
           std::to_string(std::get<NetworkError>(error).errno_) + ".)";
}
