#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A base URL that the settings file names for the app to send requests to.
//
// https is accepted for any host; plain http only for this machine's loopback names (127.0.0.0/8,
// ::1, "localhost" and names under ".localhost"; net::isLoopbackHost), which is where the local
// stand-ins listen. So a configuration that points outside the machine can only be https. Every
// reader of such a setting passes its value through checked(): a refused value reads as the empty
// text, on which no request can be built, and nothing is sent.
//
// A refusal names the setting by its path in the file ("services.hosts.overseas.quiz"), never its
// value. Stateless; callable from any thread.
class EndpointSetting {
public:
    EndpointSetting() = delete;

    // None when `value` may be used (an empty value is a missing setting, not a refused one);
    // otherwise a sentence naming `setting`.
    [[nodiscard]] static std::optional<std::string> refusal(std::string_view setting, std::string_view value);
    // `value`, or the empty text when refused.
    [[nodiscard]] static std::string checked(std::string_view setting, std::string value);

    // Every endpoint setting of the main bundle's settings file that is refused, worded as by
    // refusal(), in a fixed order: what a host shows at launch, or a test reads.
    [[nodiscard]] static std::vector<std::string> refusalsInMainBundle();
    // The paths refusalsInMainBundle() checks.
    [[nodiscard]] static std::vector<std::string> settingPaths();
};
