/*
 * Reads an item's last figure and time from one user-defaults dictionary, adds growth for the time
 * passed and writes both back. heatRate does the whole round trip; the two key builders name an
 * item's pair of entries, and draw supplies the random part. The replaceable source and its
 * fallback engine sit together in one shared HeatRandom, so a source set through randomSource
 * serves every later draw in that environment.
 */
#include "Classes/Question/HeatRateTool.h"

#include <cmath>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"

namespace {

struct HeatRandom {
    HeatRateTool::RandomSource source;
    std::mt19937 engine{std::random_device{}()};
};

HeatRandom& heatRandom() {
    return foundation::Environment::current().shared<HeatRandom>(
        +[] { return std::make_unique<HeatRandom>(); });
}

// bound must be at least 1: zero would break the modulo and wrap bound - 1 to the largest value.
// The modulo also keeps a replaced source in range.
std::uint32_t draw(std::uint32_t bound) {
    auto& random = heatRandom();
    if (random.source) {
        return random.source(bound) % bound;
    }
    return std::uniform_int_distribution<std::uint32_t>(0, bound - 1)(random.engine);
}

}  // namespace

HeatRateTool::RandomSource& HeatRateTool::randomSource() {
    return heatRandom().source;
}

std::string HeatRateTool::lastLaunchKey(std::int64_t id) {
    return "lastLaun_" + std::to_string(id);
}

std::string HeatRateTool::lastHeatKey(std::int64_t id) {
    return "lastHeat_" + std::to_string(id);
}

std::int64_t HeatRateTool::heatRate(std::int64_t id, std::int64_t base) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& defaults = foundation::UserDefaults::standard();
    const std::string launchKey = lastLaunchKey(id);
    const std::string heatKey = lastHeatKey(id);
    const double now = foundation::nowSeconds();

    nlohmann::json dictionary = defaults.dictionaryForKey(kDictionaryKey).value_or(nlohmann::json::object());
    if (!dictionary.is_object()) {
        dictionary = nlohmann::json::object();
    }
    std::optional<double> lastDate;
    std::optional<std::int64_t> lastHeat;
    if (const auto date = dictionary.find(launchKey); date != dictionary.end()) {
        lastDate = foundation::untagDate(*date);
    }
    if (const auto heat = dictionary.find(heatKey); heat != dictionary.end() && heat->is_number_integer()) {
        lastHeat = heat->get<std::int64_t>();
    }

    std::int64_t heat = base;
    // Growth needs both entries; with either one missing or unreadable the item starts again at
    // base.
    if (lastDate && lastHeat) {
        // Cut toward zero: a time in the future gives negative half hours.
        const auto halves = static_cast<std::int64_t>(std::trunc((now - *lastDate) / kHalfHour));
        const std::int64_t m = 2 + static_cast<std::int64_t>(draw(3));
        // Stored 500 and 3700 seconds passed: 3700 / 1800 cuts to 2 halves, a draw of 1 makes m 3,
        // and heat becomes 506.
        heat = *lastHeat + m * halves;
        // With base 100 the ceiling is 3100, even when the stored figure was already higher
        // because base has dropped since.
        if (heat - base > kMaximumGrowth) {
            heat = base + kMaximumGrowth;
        }
    }
    dictionary[heatKey] = heat;
    dictionary[launchKey] = foundation::taggedDate(now);
    defaults.set(kDictionaryKey, dictionary);
    return heat;
}
