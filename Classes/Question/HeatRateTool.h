#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The popularity figure ("heat") of a home item: it starts at the item's own figure and, at every
// later reading, grows by m for each whole half hour since the previous reading of the same id,
// m being 2, 3 or 4 drawn once per reading; it never rises more than 3000 above the item's figure.
// A reading always re-stamps the time, so readings under 30 minutes apart never raise it, and a
// stored time in the future (the clock went back) lowers it by the same rule, without a floor.
//
// The figures live in the standard user-defaults store under "heatValueDictKey": one dictionary
// shared by every item, "lastLaun_<id>" (a date) and "lastHeat_<id>" (an integer) per item; other
// keys are kept when it is written back. The times come from the app's clock.
//
// Stateless; the draw comes from `randomSource()`, which a test may replace (it is kept per
// environment). Main thread, while the home list lays out its cells.
class HeatRateTool {
public:
    static constexpr const char* kDictionaryKey = "heatValueDictKey";
    static constexpr double kHalfHour = 1800;
    static constexpr std::int64_t kMaximumGrowth = 3000;

    // A whole number drawn uniformly below `bound`.
    using RandomSource = std::function<std::uint32_t(std::uint32_t bound)>;

    HeatRateTool() = delete;

    // The figure of the item `id` whose own figure is `base`, now; stores it with the time.
    [[nodiscard]] static std::int64_t heatRate(std::int64_t id, std::int64_t base);

    [[nodiscard]] static std::string lastLaunchKey(std::int64_t id);
    [[nodiscard]] static std::string lastHeatKey(std::int64_t id);

    // The draw of every reading; an empty function puts the default (uniform) source back.
    static RandomSource& randomSource();
};
