#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/Control.h"

namespace ui {

// A row of dots, one per page, the current one highlighted. A tap on the left of the current dot
// turns one page back, on the right one page on, and sends valueChanged; setting currentPage from
// code sends nothing. Pages are clamped to [0, numberOfPages - 1]. Main thread only.
class PageControl : public Control {
public:
    static constexpr double kDotDiameter = 7;
    static constexpr double kDotSpacing = 9;
    static constexpr double kHeight = 37;

    PageControl();
    explicit PageControl(const gfx::Rect& frame);

    [[nodiscard]] int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    [[nodiscard]] int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    [[nodiscard]] bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool hides);
    [[nodiscard]] const gfx::Color& pageIndicatorTintColor() const { return dotColor_; }
    void setPageIndicatorTintColor(const gfx::Color& color);
    [[nodiscard]] const gfx::Color& currentPageIndicatorTintColor() const { return currentDotColor_; }
    void setCurrentPageIndicatorTintColor(const gfx::Color& color);

    // The size the dots of that many pages take.
    [[nodiscard]] static gfx::Size sizeForNumberOfPages(int pages);
    // The dot of a page, in bounds coordinates.
    [[nodiscard]] gfx::Rect dotRect(int page) const;

    [[nodiscard]] bool drawsContent() const override { return true; }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override;
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override;
    void endTracking(const Touch* touch, const Event* event) override;

private:
    void updateVisibility();

    int numberOfPages_ = 0;
    int currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    gfx::Color dotColor_{1, 1, 1, 0.2};
    gfx::Color currentDotColor_ = gfx::colors::white;
};

}  // namespace ui
