#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ConfUniversalMainModel.h"

// The draw both ad configurations make among their fitting items. First pass: items with a weight
// whose channel types fit and whose "source" list names the attribution's media source (in any
// letter case), each added `firstPassCopies(item)` times. Second pass, only when the first added
// nothing: every item with a weight, except those with a "source" list aimed at channel type 1,
// added as often as its weight. The pick is the pool entry at (random number) modulo (pool size).
namespace adpool {

inline std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Items are told apart by index into `candidates`.
template <typename Item, typename Percent, typename Channel, typename Copies>
std::vector<std::size_t> build(const std::vector<Item>& candidates,
                               const ConfAudience& audience,
                               const std::optional<std::string>& mediaSource,
                               Percent percent,
                               Channel channel,
                               Copies firstPassCopies) {
    std::vector<std::size_t> pool;
    const std::string source = lowerCased(mediaSource.value_or(""));
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& item = candidates[i];
        if (percent(item) < 1 ||
            !ConfUniversalMainModel::channelTypesMatch(channel(item).types(), audience)) {
            continue;
        }
        const auto& sources = channel(item).channelArrays();
        if (sources.empty()) {
            continue;
        }
        if (std::any_of(sources.begin(), sources.end(),
                        [&](const std::string& s) { return lowerCased(s) == source; })) {
            pool.insert(pool.end(), static_cast<std::size_t>(firstPassCopies(item)), i);
        }
    }
    if (!pool.empty()) {
        return pool;
    }
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const auto& item = candidates[i];
        if (percent(item) < 1) {
            continue;
        }
        const auto& types = channel(item).types();
        if (!channel(item).channelArrays().empty() &&
            std::find(types.begin(), types.end(), 1) != types.end()) {
            continue;
        }
        pool.insert(pool.end(), static_cast<std::size_t>(percent(item)), i);
    }
    return pool;
}

}  // namespace adpool
