#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

// A row of page marks under a pager (the quiz and AI-centre cards): one small round mark per page,
// the mark of the selected page drawn as a wider capsule in the selected colour, the others in the
// default colour. The row is centred in the control's bounds.
//
// Made with the page count: zero frame, no selected index, no colours and no marks, a clear
// background, then the marks for that count. Without a colour of its own the control draws the
// selected mark white and the others white at alpha 0.4. Setting an index outside the pages, or
// none, leaves no mark selected. Main thread only.
class HomePageControl : public ui::View {
public:
    static constexpr double kMarkSide = 6;
    static constexpr double kSelectedMarkWidth = 16;
    static constexpr double kMarkSpacing = 6;

    explicit HomePageControl(int pageCount);

    [[nodiscard]] std::size_t numberOfPages() const { return pages_.size(); }
    // Builds the marks again for the count (a negative count is 0); the selection is kept when it
    // is still a page.
    void setNumberOfPages(int pageCount);
    [[nodiscard]] const std::vector<std::shared_ptr<ui::View>>& pages() const { return pages_; }

    [[nodiscard]] std::optional<std::size_t> selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(std::optional<std::size_t> index);

    [[nodiscard]] const std::optional<gfx::Color>& selectedColor() const { return selectedColor_; }
    void setSelectedColor(std::optional<gfx::Color> color);
    [[nodiscard]] const std::optional<gfx::Color>& defaultColor() const { return defaultColor_; }
    void setDefaultColor(std::optional<gfx::Color> color);

    // The row's size: every mark with the spacing between, the selected one wider.
    [[nodiscard]] gfx::Size rowSize() const;

    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override { return rowSize(); }
    [[nodiscard]] ui::layout::IntrinsicSize intrinsicContentSize() const override;
    void layoutSubviews() override;

private:
    void buildPages(int pageCount);
    void updateMarks();

    std::optional<std::size_t> selectedIndex_;
    std::optional<gfx::Color> selectedColor_;
    std::optional<gfx::Color> defaultColor_;
    std::vector<std::shared_ptr<ui::View>> pages_;
};
