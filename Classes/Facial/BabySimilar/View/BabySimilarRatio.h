#pragma once

#include <optional>
#include <string_view>

// The likeness bucket of one similarity result. The result screen keys its requests, stored
// pictures and statistics by the raw value ("0.3", "0.5", "0.7"); every display value of a bucket
// comes from its row in one table (left is the father's share, right the mother's).
enum class BabySimilarRatio { ratio_03, ratio_05, ratio_07 };

// The display state of one result card: `retry` when its bucket produced no picture.
enum class CellState { retry, success };

struct BabySimilarRatioInfo {
    std::string_view rawValue;
    std::string_view leftPercent;
    std::string_view rightPercent;
    std::string_view tipKey;
    std::string_view barImageName;
};

[[nodiscard]] const BabySimilarRatioInfo& babySimilarRatioInfo(BabySimilarRatio ratio);
[[nodiscard]] inline std::string_view rawValue(BabySimilarRatio ratio) {
    return babySimilarRatioInfo(ratio).rawValue;
}
// Exactly "0.3", "0.5" and "0.7" make a bucket.
[[nodiscard]] std::optional<BabySimilarRatio> babySimilarRatioFromRawValue(std::string_view raw);

// The carousel's sizes, from the main screen's width W, read once per process environment (a new
// environment, as each test case has, reads the screen again): the card W × 0.848 wide and
// W × 1.744 tall, W / 37.5 between cards, and the side inset W × 0.048 (318, 654, 10 and 18 points
// on a 375-point screen). Main thread.
struct BabySimilarCarouselSizes {
    double similarCellWidth;
    double similarCellHeight;
    double similarCellSpacing;
    double similarCellSideInset;

    [[nodiscard]] static const BabySimilarCarouselSizes& shared();
};
