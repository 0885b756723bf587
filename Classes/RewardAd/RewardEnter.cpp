/*
 * Converts the entrances of a rewarded video to and from their texts, using the position in the
 * enum as the common index.
 */
#include "Classes/RewardAd/RewardEnter.h"

#include <array>

namespace {

// Indexed by the enum value, so the order must follow the declaration in RewardEnter.
constexpr std::array<const char*, 12> kStatNames = {
    "unknow",          "baby_unlock",     "hand_unlock",    "lie_unlock", "test_unlock",    "article_unlock",
    "baby_unlock_pop", "hand_unlock_pop", "lie_unlock_pop", "old_unlock", "old_unlock_pop", "jili_first"};

}  // namespace

std::string rawValue(RewardEnter enter) {
    const int index = static_cast<int>(enter);
    return index == 0 ? std::string() : std::to_string(index);
}

// Compares whole texts: "" gives Unknow and "5" gives Article, but "0" and "05" give nothing.
std::optional<RewardEnter> rewardEnterFromRawValue(std::string_view raw) {
    for (int i = 0; i < static_cast<int>(kStatNames.size()); ++i) {
        if (rawValue(static_cast<RewardEnter>(i)) == raw) {
            return static_cast<RewardEnter>(i);
        }
    }
    return std::nullopt;
}

std::string statName(std::optional<RewardEnter> enter) {
    return enter ? kStatNames[static_cast<std::size_t>(*enter)] : "unknow";
}

bool isActivityEnter(RewardEnter enter) {
    return enter == RewardEnter::ActivityBaby || enter == RewardEnter::ActivityHand ||
           enter == RewardEnter::ActivityPoly || enter == RewardEnter::ActivityOld;
}
