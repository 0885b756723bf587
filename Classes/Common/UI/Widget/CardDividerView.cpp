/*
 * Describes the divider's content as an interface file built in code and loads it when the divider
 * awakes. The builder is registered under the same name that awakeFromNib asks for, so both must
 * use kInterfaceFileName.
 */
#include "Classes/Common/UI/Widget/CardDividerView.h"

#include "Classes/Common/UI/Widget/DashView.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "platform/foundation/DispatchQueue.h"

namespace {

// The content: a plain view with the dashed line across its vertical middle, kLineInset in from
// either side.
void buildFile(ui::InterfaceFileBuilder& file) {
    constexpr double kWidth = 343;
    constexpr double kHeight = 12;
    auto content = file.make<ui::View>(gfx::Rect(0, 0, kWidth, kHeight));
    // The line's frame works out as x 16, y (12 - 1) / 2 = 5.5, width 343 - 32 = 311 and height 1.
    auto line = file.make<DashView>(
        gfx::Rect(CardDividerView::kLineInset, (kHeight - CardDividerView::kLineThickness) / 2,
                  kWidth - 2 * CardDividerView::kLineInset, CardDividerView::kLineThickness));
    // Flexible width keeps both side insets fixed as the content grows, and the two flexible
    // margins keep the line in the vertical middle.
    line->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleTopMargin |
                              ui::AutoresizingMask::flexibleBottomMargin);
    content->addSubview(line);
    file.addTopLevelObject(content);
}

}  // namespace

void CardDividerView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

void CardDividerView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    // A null result leaves the divider empty.
    if (auto content = widgetfile::loadContentView(*this, kInterfaceFileName, registerInterfaceFile)) {
        content->setBackgroundColor(gfx::colors::clear);
    }
}
