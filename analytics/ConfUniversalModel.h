#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/ConfUniversalChannelModel.h"

// One item of a universal configuration: valid for a window of system versions ("sys_min_version"
// inclusive to "sys_max_version" exclusive, texts or JSON numbers), aimed at countries ("country",
// with "ALL" for every country, minus those of "filter_ctry") and at acquisition channels
// ("channel"). `percent` is the item's weight in its consumer's draw; `dict` keeps the whole source
// object, from which consumers read their own settings. Immutable once built.
class ConfUniversalModel {
public:
    // None (logging "最大最小系统版本字段解析失败") when a system-version bound is missing or of
    // another type; none, silently, when the running system is outside the window.
    [[nodiscard]] static std::optional<ConfUniversalModel> initWithDict(const nlohmann::json& dict);

    [[nodiscard]] const nlohmann::json& dict() const { return dict_; }
    [[nodiscard]] const std::vector<std::string>& countryArrays() const { return countryArrays_; }
    [[nodiscard]] const std::vector<std::string>& filterCountryArrays() const { return filterCountryArrays_; }
    [[nodiscard]] const ConfUniversalChannelModel& channelModel() const { return channelModel_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] std::int64_t percent() const { return percent_; }
    [[nodiscard]] bool ab_retention() const { return ab_retention_; }
    // The text form of `dict`, for logs.
    [[nodiscard]] std::string description() const { return dict_.dump(); }

    // Set by the root that holds the item.
    void setAbRetention(bool value) { ab_retention_ = value; }

    // A system-version bound as text: a text as it is, a JSON number as its double's text (12 gives
    // "12.0"); none for anything else.
    [[nodiscard]] static std::optional<std::string> versionText(const nlohmann::json& dict,
                                                                std::string_view key);

private:
    explicit ConfUniversalModel(nlohmann::json dict);

    nlohmann::json dict_;
    std::vector<std::string> countryArrays_;
    std::vector<std::string> filterCountryArrays_;
    ConfUniversalChannelModel channelModel_;
    std::string name_;
    std::int64_t percent_ = 0;
    bool ab_retention_ = true;
};
