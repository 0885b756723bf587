/*
 * Builds the library's error values and carries them through JSON and into log text. toJson writes
 * all three members, even a null userInfo, and fromJson accepts that shape again.
 */
#include "statistics/ATError.h"

ATError ATError::library(int code, nlohmann::json userInfo) {
    return ATError{std::string(kDomain), code, std::move(userInfo)};
}

ATError ATError::fromNetError(const net::Error& error) {
    return ATError{std::string(error.domain()), error.numericCode(),
                   nlohmann::json{{std::string(kLocalizedDescriptionKey), error.message()}}};
}

nlohmann::json ATError::toJson() const {
    return nlohmann::json{{"domain", domain}, {"code", code}, {"userInfo", userInfo}};
}

std::optional<ATError> ATError::fromJson(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    const auto domain = json.find("domain");
    const auto code = json.find("code");
    // A code stored as a floating-point number, such as 101.0, is refused; a missing userInfo is
    // not and stays null.
    if (domain == json.end() || !domain->is_string() || code == json.end() || !code->is_number_integer()) {
        return std::nullopt;
    }
    ATError error{domain->get<std::string>(), code->get<int>(), nullptr};
    if (const auto info = json.find("userInfo"); info != json.end()) {
        error.userInfo = *info;
    }
    return error;
}

std::string ATError::description() const {
    std::string text = domain + " " + std::to_string(code);
    if (!userInfo.is_null()) {
        // With the replace handler, invalid UTF-8 in the user information becomes replacement
        // characters; the default handler would throw while a log line is being built.
        text += " " + userInfo.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    return text;
}
