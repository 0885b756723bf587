/*
 * Draws a centred row of page dots and turns the end of a touch into a step of one page. The page
 * count drives the rest: it bounds the current page, sets the size and can hide the control.
 * dotRect gives the geometry to both drawing and touch handling, so taps are judged against the
 * dots as drawn.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

namespace ui {

PageControl::PageControl() : PageControl(gfx::Rect()) {}

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {}

void PageControl::setNumberOfPages(int pages) {
    numberOfPages_ = std::max(0, pages);
    // With 5 pages and the current one at 4, a change to 3 pages moves it to 2. The inner max
    // keeps the upper bound at 0 when there are no pages, since std::clamp needs low <= high.
    currentPage_ = std::clamp(currentPage_, 0, std::max(0, numberOfPages_ - 1));
    updateVisibility();
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    const int clamped = std::clamp(page, 0, std::max(0, numberOfPages_ - 1));
    if (clamped != currentPage_) {
        currentPage_ = clamped;
        setNeedsDisplay();
    }
}

void PageControl::setHidesForSinglePage(bool hides) {
    hidesForSinglePage_ = hides;
    updateVisibility();
}

void PageControl::setPageIndicatorTintColor(const gfx::Color& color) {
    dotColor_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const gfx::Color& color) {
    currentDotColor_ = color;
    setNeedsDisplay();
}

void PageControl::updateVisibility() {
    if (hidesForSinglePage_) {
        setHidden(numberOfPages_ <= 1);
    }
}

gfx::Size PageControl::sizeForNumberOfPages(int pages) {
    // Three dots have two gaps, 3 * 7 + 2 * 9 = 39 wide; with no pages the formula would give -9.
    if (pages <= 0) {
        return {0, kHeight};
    }
    return {pages * kDotDiameter + (pages - 1) * kDotSpacing, kHeight};
}

gfx::Rect PageControl::dotRect(int page) const {
    const gfx::Size all = sizeForNumberOfPages(numberOfPages_);
    const gfx::Rect b = bounds();
    const double left = b.x() + (b.width() - all.width) / 2;
    const double top = b.y() + (b.height() - kDotDiameter) / 2;
    return gfx::Rect(left + page * (kDotDiameter + kDotSpacing), top, kDotDiameter, kDotDiameter);
}

void PageControl::draw(gfx::Canvas& canvas, const gfx::Rect&) {
    for (int page = 0; page < numberOfPages_; ++page) {
        canvas.fillEllipse(dotRect(page), page == currentPage_ ? currentDotColor_ : dotColor_);
    }
}

gfx::Size PageControl::sizeThatFits(const gfx::Size&) const {
    return sizeForNumberOfPages(numberOfPages_);
}

layout::IntrinsicSize PageControl::intrinsicContentSize() const {
    const gfx::Size size = sizeForNumberOfPages(numberOfPages_);
    return {size.width, size.height};
}

void PageControl::endTracking(const Touch* touch, const Event* event) {
    Control::endTracking(touch, event);
    if (!touch || !isEnabled() || !isTouchInside() || numberOfPages_ <= 1) {
        return;
    }
    const double x = touch->locationInView(this).x;
    const gfx::Rect current = dotRect(currentPage_);
    // A tap left of the first dot or right of the last clamps back to the current page, so no
    // event is sent. The early return above guarantees at least two pages here, which keeps the
    // clamp range valid.
    const int page =
        std::clamp(x < current.midX() ? currentPage_ - 1 : currentPage_ + 1, 0, numberOfPages_ - 1);
    if (page != currentPage_) {
        setCurrentPage(page);
        sendActionsForControlEvents(ControlEvents::valueChanged);
    }
}

}  // namespace ui
