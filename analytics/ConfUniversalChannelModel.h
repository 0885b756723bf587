#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The acquisition-channel filter of a universal configuration item: the channel user types it is
// aimed at ("type", a list of whole numbers) and the media sources ("source", texts) its consumers
// read. A value of the wrong JSON type reads as an empty list. Immutable once built.
class ConfUniversalChannelModel {
public:
    // Always gives a filter; a value that is not an object reads as an empty one.
    [[nodiscard]] static ConfUniversalChannelModel initWithDict(const nlohmann::json& dict);

    [[nodiscard]] const std::vector<std::int64_t>& types() const { return types_; }
    [[nodiscard]] const std::vector<std::string>& channelArrays() const { return channelArrays_; }
    // The text form of `types`, for logs: "[3, 5]".
    [[nodiscard]] std::string description() const;

private:
    ConfUniversalChannelModel() = default;

    std::vector<std::int64_t> types_;
    std::vector<std::string> channelArrays_;
};

// JSON helpers the configuration records share: a list of texts or of whole numbers when every
// element is one, else none; an integral number (1 or 1.0, never the text "1"), else none.
namespace confjson {
[[nodiscard]] std::optional<std::vector<std::string>> textList(const nlohmann::json& dict,
                                                               std::string_view key);
[[nodiscard]] std::optional<std::vector<std::int64_t>> integerList(const nlohmann::json& dict,
                                                                   std::string_view key);
[[nodiscard]] std::optional<std::int64_t> integer(const nlohmann::json& dict, std::string_view key);
[[nodiscard]] std::optional<std::int64_t> integer(const nlohmann::json& value);
}  // namespace confjson
