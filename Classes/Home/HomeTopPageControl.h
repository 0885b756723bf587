#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

// The row of small dots under the home banner: one 3-point dot per page, 10 points apart, the
// selected one white and scaled by 1.3, the others half-transparent. The banner sizes the control
// to its dots. Main thread only.
class HomeTopPageControl : public ui::View {
public:
    static constexpr double dotSpace = 10;
    static constexpr double dotWH = 3;
    static constexpr double kSelectedScale = 1.3;
    static constexpr double kSelectDuration = 0.2;

    HomeTopPageControl() = default;

    // The width of `count` dots with their gaps; 0 for no dot.
    [[nodiscard]] static double widthForDots(int count);

    void reloadDots(int count);
    // Outside the dots nothing changes.
    void selectDot(int index);

    [[nodiscard]] const std::vector<std::shared_ptr<ui::View>>& dotArray() const { return dotArray_; }
    [[nodiscard]] std::shared_ptr<ui::View> lastSelectedDot() const { return lastSelectedDot_.lock(); }

    gfx::Color selectedColor = gfx::Color{1, 1, 1, 1};
    gfx::Color normalColor = gfx::Color{1, 1, 1, 0.5};
    int dotPoint = 0;

private:
    std::vector<std::shared_ptr<ui::View>> dotArray_;
    std::weak_ptr<ui::View> lastSelectedDot_;
};
