#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/net/Error.h"

// An error as the statistics library hands it to its host and passes it in notifications: a domain,
// a code and user information, the way the platform's error objects carry them.
//
// The library's own failures use kDomain: code 101 for a batch the statistics service did not
// accept (with the parsed reply, or {"msg": ...}, as user information) and for "retry fail"; -1 for
// an attribution failure without an error of its own. Transport errors keep the URL layer's domain
// and code (net::Error, "NSURLErrorDomain", -1001 for a time-out) with the description under
// "NSLocalizedDescription". A value type.
struct ATError {
    static constexpr std::string_view kDomain = "com.corvane.StatisticSdk.ErrorDomain";
    static constexpr std::string_view kLocalizedDescriptionKey = "NSLocalizedDescription";

    std::string domain;
    int code = 0;
    // Null when there is none.
    nlohmann::json userInfo;

    [[nodiscard]] static ATError library(int code, nlohmann::json userInfo = nullptr);
    [[nodiscard]] static ATError fromNetError(const net::Error& error);

    // {"domain": ..., "code": ..., "userInfo": ...}: how an error travels in a notification's user
    // information ("error").
    [[nodiscard]] nlohmann::json toJson() const;
    // None unless `json` has that shape.
    [[nodiscard]] static std::optional<ATError> fromJson(const nlohmann::json& json);

    // "<domain> <code>" and the user information, for log lines.
    [[nodiscard]] std::string description() const;

    bool operator==(const ATError&) const = default;
};
