/*
 * Keeps one small view per page and restyles these views whenever the count, selection or colours
 * change. The setters all end in updateMarks, which recolours the marks and then invalidates both
 * the intrinsic size and the layout. Measuring and placing share rowSize, so the size the control
 * reports matches the row it lays out.
 */
#include "Classes/Common/UI/Widget/HomePageControl.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

namespace {

constexpr gfx::Color kSelectedFallback = gfx::colors::white;
constexpr gfx::Color kDefaultFallback{1, 1, 1, 0.4};

}  // namespace

HomePageControl::HomePageControl(int pageCount) : ui::View(gfx::Rect{}) {
    setBackgroundColor(gfx::colors::clear);
    buildPages(pageCount);
}

void HomePageControl::setNumberOfPages(int pageCount) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    buildPages(pageCount);
}

void HomePageControl::buildPages(int pageCount) {
    for (const auto& mark : pages_) {
        mark->removeFromSuperview();
    }
    pages_.clear();
    const auto count = static_cast<std::size_t>(std::max(0, pageCount));
    for (std::size_t i = 0; i < count; ++i) {
        auto mark = ui::make<ui::View>(gfx::Rect{0, 0, kMarkSide, kMarkSide});
        mark->layer().setCornerRadius(kMarkSide / 2);
        // The marks are display only and take no touches themselves.
        mark->setUserInteractionEnabled(false);
        addSubview(mark);
        pages_.push_back(std::move(mark));
    }
    // Going from 5 pages to 3 clears a selected index of 4 but keeps an index of 2; this runs
    // before updateMarks so that the styling sees a valid selection.
    if (selectedIndex_ && *selectedIndex_ >= count) {
        selectedIndex_.reset();
    }
    updateMarks();
}

void HomePageControl::setSelectedIndex(std::optional<std::size_t> index) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    selectedIndex_ = index && *index < pages_.size() ? index : std::nullopt;
    updateMarks();
}

void HomePageControl::setSelectedColor(std::optional<gfx::Color> color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    selectedColor_ = color;
    updateMarks();
}

void HomePageControl::setDefaultColor(std::optional<gfx::Color> color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    defaultColor_ = color;
    updateMarks();
}

void HomePageControl::updateMarks() {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // An empty selection compares unequal to each index, so all marks then take the default
        // colour.
        const bool selected = selectedIndex_ == i;
        pages_[i]->setBackgroundColor(selected ? selectedColor_.value_or(kSelectedFallback)
                                               : defaultColor_.value_or(kDefaultFallback));
    }
    // Selecting or clearing a mark changes the row's width, so a new colour alone would not be
    // enough.
    invalidateIntrinsicContentSize();
    setNeedsLayout();
}

gfx::Size HomePageControl::rowSize() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without this check the formula below would give a width of -6 for no pages.
    if (pages_.empty()) {
        return {0, 0};
    }
    const auto n = static_cast<double>(pages_.size());
    // Four pages measure 4 * 6 + 3 * 6 = 42 points, or 52 with a selection, whose mark is 10
    // wider.
    const double extra = selectedIndex_ ? kSelectedMarkWidth - kMarkSide : 0;
    return {n * kMarkSide + (n - 1) * kMarkSpacing + extra, kMarkSide};
}

ui::layout::IntrinsicSize HomePageControl::intrinsicContentSize() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Size size = rowSize();
    return {size.width, size.height};
}

void HomePageControl::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Rect b = bounds();
    const gfx::Size row = rowSize();
    // With four pages, index 1 selected and a width of 100, the row starts at (100 - 52) / 2 = 24
    // and the marks fall at 24, 36, 58 and 70.
    double x = b.minX() + (b.width() - row.width) / 2;
    const double y = b.minY() + (b.height() - kMarkSide) / 2;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const double width = selectedIndex_ == i ? kSelectedMarkWidth : kMarkSide;
        pages_[i]->setFrame(gfx::Rect{x, y, width, kMarkSide});
        x += width + kMarkSpacing;
    }
}
