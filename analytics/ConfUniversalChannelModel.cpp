/*
 * Reads JSON configuration values strictly by type and builds the channel filter of a
 * configuration item from them. The confjson helpers return none for a missing key, a wrong type
 * or a bad element, so callers choose their own fallback; the filter falls back to an empty list.
 * integerList and the keyed integer both go through the single-value integer, so one rule decides
 * what counts as a whole number.
 */
#include "analytics/ConfUniversalChannelModel.h"

#include <cmath>

namespace confjson {

std::optional<std::int64_t> integer(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The bound keeps the cast defined, since 9.0e18 lies below the int64 limit of about
        // 9.22e18. 3.0 gives 3, while 3.5 gives none.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e18) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

std::optional<std::int64_t> integer(const nlohmann::json& dict, std::string_view key) {
    if (!dict.is_object()) {
        return std::nullopt;
    }
    const auto it = dict.find(key);
    return it == dict.end() ? std::nullopt : integer(*it);
}

std::optional<std::vector<std::string>> textList(const nlohmann::json& dict, std::string_view key) {
    if (!dict.is_object()) {
        return std::nullopt;
    }
    const auto it = dict.find(key);
    if (it == dict.end() || !it->is_array()) {
        return std::nullopt;
    }
    std::vector<std::string> list;
    for (const auto& element : *it) {
        if (!element.is_string()) {
            // One wrong element voids the whole list instead of being skipped; an empty array
            // still gives an empty list, not none.
            return std::nullopt;
        }
        list.push_back(element.get<std::string>());
    }
    return list;
}

std::optional<std::vector<std::int64_t>> integerList(const nlohmann::json& dict, std::string_view key) {
    if (!dict.is_object()) {
        return std::nullopt;
    }
    const auto it = dict.find(key);
    if (it == dict.end() || !it->is_array()) {
        return std::nullopt;
    }
    std::vector<std::int64_t> list;
    for (const auto& element : *it) {
        const auto value = integer(element);
        if (!value) {
            return std::nullopt;
        }
        list.push_back(*value);
    }
    return list;
}

}  // namespace confjson

ConfUniversalChannelModel ConfUniversalChannelModel::initWithDict(const nlohmann::json& dict) {
    ConfUniversalChannelModel model;
    model.types_ = confjson::integerList(dict, "type").value_or(std::vector<std::int64_t>{});
    model.channelArrays_ = confjson::textList(dict, "source").value_or(std::vector<std::string>{});
    return model;
}

std::string ConfUniversalChannelModel::description() const {
    return nlohmann::json(types_).dump();
}
