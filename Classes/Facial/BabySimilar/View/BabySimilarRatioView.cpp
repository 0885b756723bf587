/*
 * Builds the row that shows how a baby's looks divide between the parents and fixes its geometry
 * once, at construction. Both constructors run setupSubviews, which creates the parts, adds them
 * to the view and then ties them together with constraints. The bar image is the anchor: the icons
 * hang off its ends, the name labels hang off the icons, and the two shares sit inside it. Later
 * changes come in through the accessors and replace texts and images, not constraints.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarRatioView.h"

#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ScreenScale.h"
#include "Extensions/ViewExtension.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

std::shared_ptr<ui::Label> makeLabel(gfx::TextAlignment alignment) {
    auto label = ui::make<ui::Label>();
    label->setFont(babysimilar::font("GothamRounded-Book", BabySimilarRatioView::kFontSize));
    label->setTextColor(WidgetStyle::hexColor("#ffffff"));
    label->setTextAlignment(alignment);
    return label;
}

std::shared_ptr<ui::ImageView> makeIcon(const char* name) {
    auto icon = ui::make<ui::ImageView>(ui::imageNamed(name));
    // The radius is half the icon's side, which makes it round: on a screen 375 points wide, 375 *
    // 0.12 * 0.5 = 22.5, half of the 45 that setupSubviews scales for the side. Change both
    // together.
    ViewExtension::setCornerRadius(*icon, ui::Screen::size().width * 0.12 * 0.5);
    return icon;
}

}  // namespace

BabySimilarRatioView::BabySimilarRatioView(const gfx::Rect& frame) : View(frame) {
    setupSubviews();
}

BabySimilarRatioView::BabySimilarRatioView(ui::FromInterfaceFile) {
    setupSubviews();
}

void BabySimilarRatioView::setupSubviews() {
    morelikeTipLab_ = makeLabel(gfx::TextAlignment::center);
    morelikeTipLab_->setTextColor(gfx::colors::white);
    LabelExtension::setLocalizableKey(*morelikeTipLab_, "babySimilar_tips_half");
    similarRatioImg_ = ui::make<ui::ImageView>(ui::imageNamed("fiftySimilar"));
    dadImg_ = makeIcon("babySimilar_dad");
    momImg_ = makeIcon("babySimilar_mom");
    rightPrecentLb_ = makeLabel(gfx::TextAlignment::right);
    rightPrecentLb_->setText("-");
    leftPrecentLb_ = makeLabel(gfx::TextAlignment::left);
    leftPrecentLb_->setText("-");
    dadLb_ = makeLabel(gfx::TextAlignment::center);
    LabelExtension::setLocalizableKey(*dadLb_, "Baby_Prediction_Father");
    momLb_ = makeLabel(gfx::TextAlignment::center);
    LabelExtension::setLocalizableKey(*momLb_, "Baby_Prediction_Mother");

    // The shares go last, so they lie over the bar image.
    for (const auto& part :
         std::initializer_list<std::shared_ptr<ui::View>>{morelikeTipLab_, similarRatioImg_, dadImg_, momImg_,
                                                          dadLb_, momLb_, rightPrecentLb_, leftPrecentLb_}) {
        addSubview(part);
    }

    // Heights on a screen 375 points wide: the verdict line ends at 12, the bar runs from 24 to 54
    // with its centre at 39, the icons from 16.5 to 61.5 and the names from 65.5 to 78.5, just
    // inside the 79 points the result card gives this view.
    const double icon = screenScaled(45);
    morelikeTipLab_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this);
        make.height().equalTo(static_cast<double>(screenScaled(12)));
        make.left().equalTo(*this).offset(1);
        make.right().equalTo(*this).offset(-1);
    });
    similarRatioImg_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(morelikeTipLab_->bottom()).offset(12);
        make.height().equalTo(kBarHeight);
        make.width().equalTo(kBarWidth);
        make.centerX().equalTo(*this);
    });
    // In a view 325 points wide the centred bar leaves 55.5 points on each side; less the gap of
    // 10, 45.5 remain for a 45-point icon.
    dadImg_->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(similarRatioImg_->left()).offset(-10);
        make.size().equalTo(gfx::Size{icon, icon});
        make.centerY().equalTo(*similarRatioImg_);
    });
    momImg_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(similarRatioImg_->right()).offset(10);
        make.size().equalTo(gfx::Size{icon, icon});
        make.centerY().equalTo(*similarRatioImg_);
    });
    // No width is set, so the label takes the width of its text and may spread past the icon on
    // both sides.
    dadLb_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(dadImg_->bottom()).offset(4);
        make.height().equalTo(static_cast<double>(screenScaled(13)));
        make.centerX().equalTo(*dadImg_);
    });
    momLb_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(momImg_->bottom()).offset(4);
        make.height().equalTo(static_cast<double>(screenScaled(13)));
        make.centerX().equalTo(*momImg_);
    });
    leftPrecentLb_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(similarRatioImg_->left()).offset(15);
        make.height().equalTo(static_cast<double>(screenScaled(12)));
        make.centerY().equalTo(*similarRatioImg_);
    });
    rightPrecentLb_->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(similarRatioImg_->right()).offset(-15);
        make.height().equalTo(static_cast<double>(screenScaled(12)));
        make.centerY().equalTo(*similarRatioImg_);
    });
}
