#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// The feature a home item stands for; the raw values are the store module's "layout" numbers.
enum class HomeItemType {
    Question = 1,
    Article = 2,
    Hand = 3,
    Baby = 4,
    Polygraph = 5,
    Default = 6,
    OldFacial = 7,
    BabySimilar = 8,
};

// 1 to 8 give their case; any other number none.
[[nodiscard]] std::optional<HomeItemType> homeItemTypeFromRawValue(std::int64_t raw);

// One server-delivered item of the home screen: a banner page or a list row, as the store module
// sends it. A plain value; bad members fall back to the defaults, so an item never fails a load.
struct HomeItemModel {
    std::int64_t id = 0;
    std::string title;
    std::string banner;
    HomeItemType type = HomeItemType::Default;
    std::int64_t energy = 0;
    std::string questionBanner;
    std::string questionContent;
    std::string articleType;
    std::int64_t heatRate = 0;
    // Each comment wrapped in double quotes, in the order the "skipUrl" text holds them.
    std::vector<std::string> commmentArray;

    // From one child object of the banner or list module. A member of the wrong JSON type counts
    // as absent; a "layout" outside 1 to 8 is a quiz, so that an unknown kind still opens something.
    [[nodiscard]] static HomeItemModel initWithDict(const nlohmann::json& dict);

    friend bool operator==(const HomeItemModel&, const HomeItemModel&) = default;
};

// A decimal integer: an optional sign, then digits only, within 64 bits; none otherwise.
[[nodiscard]] std::optional<std::int64_t> parseDecimalInteger(std::string_view text);
