/*
 * Describes the tip bubble's interface file in code and loads bubbles from it. loadFromNib passes
 * the file's name and the registering function to the shared loader, and buildFile makes the view
 * tree and connects the image view under its outlet name. The image view is built without a
 * picture; awakeFromNib fills it in through that outlet, so the outlet has to be bound by then.
 */
#include "Classes/Common/UI/Widget/RetestTipsView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kTextFontSize = 12;
constexpr double kTextSideInset = 10;

// The file: the bubble picture filling the view and the tip's text centred in the bubble above
// its pointer.
void buildFile(ui::InterfaceFileBuilder& file) {
    // The frames are worked out for the bubble's design size, and the flexible masks then stretch
    // both subviews with it, keeping their margins.
    auto tips = file.make<RetestTipsView>();
    tips->setFrame({0, 0, RetestTipsView::kWidth, RetestTipsView::kHeight});
    tips->setBackgroundColor(gfx::colors::clear);

    auto background = file.make<ui::ImageView>();
    background->setFrame(tips->bounds());
    background->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                                    ui::AutoresizingMask::flexibleHeight);
    tips->addSubview(background);

    auto text = file.make<ui::Label>();
    // With the header's sizes this is 200 by 38 points: 220 less 10 on each side, and 44 less the
    // 6 of the pointer, so the text centres on the bubble's body and not on the whole picture.
    text->setFrame({kTextSideInset, 0, RetestTipsView::kWidth - 2 * kTextSideInset,
                    RetestTipsView::kHeight - RetestTipsView::kPointerHeight});
    text->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    text->setFont(WidgetStyle::appFont(kTextFontSize));
    text->setTextColor(gfx::colors::white);
    text->setTextAlignment(gfx::TextAlignment::center);
    // A longer translation shrinks to fit the width, down to 0.7 of the font size: 12 points may
    // become 8.4.
    text->setAdjustsFontSizeToFitWidth(true);
    text->setMinimumScaleFactor(0.7);
    text->setText(localizedString(RetestTipsView::kTipsKey));
    tips->addSubview(text);

    // The name must match the one in bindOutlets, or awakeFromNib finds no image view and the
    // bubble stays without its picture.
    file.connect(tips, "bgImageView", std::shared_ptr<ui::View>(background));
    file.addTopLevelObject(tips);
}

}  // namespace

void RetestTipsView::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<RetestTipsView> RetestTipsView::loadFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return widgetfile::loadFirst<RetestTipsView>(kInterfaceFileName, registerInterfaceFile);
}

void RetestTipsView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    if (auto background = bgImageView()) {
        background->setImage(ui::imageNamed(kBackgroundImageName));
        background->setContentMode(ui::ContentMode::scaleToFill);
    }
}

void RetestTipsView::bindOutlets(ui::OutletBinder& binder) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    binder.outlet("bgImageView", bgImageView_);
}
