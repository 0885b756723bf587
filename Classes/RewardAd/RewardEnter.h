#pragma once

#include <optional>
#include <string>
#include <string_view>

// Where a rewarded video is asked for. The raw value is the "enter" of the rewarded usage events; the
// statistics name is their "ac".
enum class RewardEnter {
    Unknow,
    Baby,
    Hand,
    Polygraph,
    Question,
    Article,
    ActivityBaby,
    ActivityHand,
    ActivityPoly,
    OldFacial,
    ActivityOld,
    FirstPop,
};

// "" for Unknow, then "1" to "11" in declaration order.
[[nodiscard]] std::string rawValue(RewardEnter enter);
// No entry for a text outside the table.
[[nodiscard]] std::optional<RewardEnter> rewardEnterFromRawValue(std::string_view raw);
// An absent entry is "unknow".
[[nodiscard]] std::string statName(std::optional<RewardEnter> enter);
// The four home video-activity rows.
[[nodiscard]] bool isActivityEnter(RewardEnter enter);
