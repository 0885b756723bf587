/*
 * Builds one configuration item from its JSON object, or none when its system-version window does
 * not hold. The window is settled before the model is made, so a rejected item is never copied.
 * After that nothing fails: optional fields of the wrong type fall back to an empty name, empty
 * lists or a percent of 0.
 */
#include "analytics/ConfUniversalModel.h"

#include "core/AppSettings.h"
#include "core/NumberFormatting.h"
#include "core/VersionCompare.h"

// The channel model has no public default constructor, so it starts from an empty object. An item
// without a "channel" object keeps that empty filter.
ConfUniversalModel::ConfUniversalModel(nlohmann::json dict)
    : dict_(std::move(dict)),
      channelModel_(ConfUniversalChannelModel::initWithDict(nlohmann::json::object())) {}

std::optional<std::string> ConfUniversalModel::versionText(const nlohmann::json& dict, std::string_view key) {
    const auto it = dict.find(key);
    if (it == dict.end()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    if (it->is_number()) {
        // As a JSON number 12.10 is the same double as 12.1, so a bound that needs the trailing
        // zero or a third part has to be sent as text.
        return doubleDescription(it->get<double>());
    }
    return std::nullopt;
}

std::optional<ConfUniversalModel> ConfUniversalModel::initWithDict(const nlohmann::json& dict) {
    if (!dict.is_object()) {
        return std::nullopt;
    }
    const auto minimum = versionText(dict, "sys_min_version");
    const auto maximum = versionText(dict, "sys_max_version");
    if (!minimum || !maximum) {
        printLog("最大最小系统版本字段解析失败");
        return std::nullopt;
    }
    if (!compareSystemVersion(*minimum, *maximum)) {
        return std::nullopt;
    }
    ConfUniversalModel model(dict);
    if (const auto it = dict.find("name"); it != dict.end() && it->is_string()) {
        model.name_ = it->get<std::string>();
    }
    model.countryArrays_ = confjson::textList(dict, "country").value_or(std::vector<std::string>{});
    model.filterCountryArrays_ = confjson::textList(dict, "filter_ctry").value_or(std::vector<std::string>{});
    model.percent_ = confjson::integer(dict, "percent").value_or(0);
    if (const auto it = dict.find("channel"); it != dict.end() && it->is_object()) {
        model.channelModel_ = ConfUniversalChannelModel::initWithDict(*it);
    }
    printLog("广告展示比例：" + std::to_string(model.percent_));
    return model;
}
