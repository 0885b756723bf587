#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Whoever waits for the outcome of a configuration exchange: the start-up configuration queue.
class ConfigResponseReceiver {
public:
    virtual ~ConfigResponseReceiver() = default;
    // Called once per exchange, on the URL session's queue: (200, the reply's dictionary or none) on
    // success, (the last attempt's status, none) after the fifth failed attempt. startMillis is the
    // value the exchange was started with, handed back unchanged.
    virtual void onConfigResponse(int status, std::optional<nlohmann::json> reply, double startMillis) = 0;
};

// Fetches named configuration groups from the configuration service in one signed GET, and reads a
// group's value out of the reply.
//
// The reply is a dictionary from group name to a JSON text: most groups hold the text of an array,
// a few the text of an object. parseJSONArray and parseJSONObject turn such a text into its value;
// every configuration group reads itself through them.
//
// Stateless: the queue keeps one instance for the life of the process. requestConfigs may be called
// from any thread; the receiver hears of the outcome on the URL session's queue, never on the main
// queue, and holds on to nothing here (it is held weakly: a receiver that is gone hears nothing).
class ConfigurationkHelper {
public:
    // Sends one request for `names` (in that order) with up to five attempts back to back.
    void requestConfigs(const std::vector<std::string>& names,
                        std::weak_ptr<ConfigResponseReceiver> queue,
                        double startMillis) const;

    // The "device" query value: standard, padded Base64 of the pretty JSON of the device description.
    [[nodiscard]] static std::string deviceParameter();
    // The "X-Auth-Token" value of a signed text: URL-safe HMAC-SHA256 under the configuration signing
    // key.
    [[nodiscard]] static std::string signature(std::string_view text);

    // The group `name` of a reply as an array; none when the reply has no such entry, the entry is
    // not a text, or the text does not parse (fragments allowed) to an array.
    [[nodiscard]] static std::optional<nlohmann::json> parseJSONArray(
        const std::optional<nlohmann::json>& reply,
        std::string_view name);
    // The same for a group that holds an object.
    [[nodiscard]] static std::optional<nlohmann::json> parseJSONObject(
        const std::optional<nlohmann::json>& reply,
        std::string_view name);
};
