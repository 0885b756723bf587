/*
 * Turns likeness buckets into their display rows and back through one constant table, and derives
 * the carousel's sizes from the screen width.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarRatio.h"

#include <array>
#include <memory>

#include "platform/foundation/Environment.h"
#include "platform/ui/Screen.h"

namespace {

// Rows must stand in the enum's order, since both lookups convert between index and enumerator:
// row 1 is ratio_05.
constexpr std::array<BabySimilarRatioInfo, 3> kRatios = {{
    {"0.3", "30%", "70%", "babySimilar_tips_like_mom", "thirtySimilar"},
    {"0.5", "50%", "50%", "babySimilar_tips_half", "fiftySimilar"},
    {"0.7", "70%", "30%", "babySimilar_tips_like_dad", "seventySimilar"},
}};

}  // namespace

const BabySimilarRatioInfo& babySimilarRatioInfo(BabySimilarRatio ratio) {
    // at() throws std::out_of_range for a value cast from outside the table.
    return kRatios.at(static_cast<std::size_t>(ratio));
}

std::optional<BabySimilarRatio> babySimilarRatioFromRawValue(std::string_view raw) {
    for (std::size_t i = 0; i < kRatios.size(); ++i) {
        if (kRatios[i].rawValue == raw) {
            return static_cast<BabySimilarRatio>(i);
        }
    }
    return std::nullopt;
}

const BabySimilarCarouselSizes& BabySimilarCarouselSizes::shared() {
    // The unary plus turns the captureless lambda into a plain function pointer.
    return foundation::Environment::current().shared<BabySimilarCarouselSizes>(+[] {
        const double width = ui::Screen::size().width;
        return std::make_unique<BabySimilarCarouselSizes>(BabySimilarCarouselSizes{
            width * 0.848, width * 1.744, width * 0.02666666666666667, width * 0.048});
    });
}
