/*
 * Builds a bottom-aligned gradient button whose icon and title sit in a centred container. The
 * constructor creates and constrains the views, make then wires the tap, and the gradient waits
 * for layoutSubviews, since its shape depends on the pill's laid-out size.
 */
#include "Classes/Facial/BabySimilar/View/BabyVipButton.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewExtension.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

std::shared_ptr<BabyVipButton> BabyVipButton::make(std::string title) {
    auto button = ui::make<BabyVipButton>(Key{}, std::move(title));
    // The target is passed as a shared pointer, which does not exist yet while the constructor
    // runs.
    button->unlockButton_->addTarget(button, &BabyVipButton::unlockClick, ui::ControlEvents::touchUpInside);
    return button;
}

BabyVipButton::BabyVipButton(Key, std::string title) : View(gfx::Rect{}), title_(std::move(title)) {
    unlockButton_ = ui::make<ScaleEffectButton>();
    contentView_ = ui::make<ui::View>();
    contentView_->setBackgroundColor(gfx::colors::clear);
    // The container lies on top of the button; with interaction off, touches on the title go to
    // the button.
    contentView_->setUserInteractionEnabled(false);
    iconView_ = ui::make<ui::ImageView>();
    titleLab_ = ui::make<ui::Label>();
    titleLab_->setFont(babysimilar::font("GothamRounded-Book", kTitleFontSize));
    titleLab_->setTextColor(gfx::colors::white);
    LabelExtension::setLocalizableKey(*titleLab_, title_);
    titleLab_->setAdjustsFontSizeToFitWidth(true);

    addSubview(unlockButton_);
    unlockButton_->addSubview(contentView_);
    contentView_->addSubview(iconView_);
    contentView_->addSubview(titleLab_);

    unlockButton_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(*this);
        make.left().equalTo(*this).offset(kPillSideInset);
        make.right().equalTo(*this).offset(-kPillSideInset);
        make.height().equalTo(kPillHeight);
    });
    contentView_->makeConstraints([&](ConstraintMaker& make) {
        // No width is fixed: the chain from icon to title sets it. A title 100 points wide gives
        // 33 + 7 + 100 = 140, centred in the pill.
        make.center().equalTo(*unlockButton_);
        make.height().equalTo(kContentHeight);
        // The title may not push the content past the pill; beyond that it shrinks its font.
        make.width().lessThanOrEqualTo(*unlockButton_);
    });
    iconView_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*contentView_);
        make.centerY().equalTo(*contentView_);
        make.size().equalTo(gfx::Size{kContentHeight, kContentHeight});
    });
    titleLab_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(iconView_->right()).offset(kIconToTitle);
        make.centerY().equalTo(*contentView_);
        make.right().equalTo(*contentView_);
    });
}

void BabyVipButton::collapseIcon() {
    iconView_->setHidden(true);
    // Hiding alone would keep the slot's width, because the title hangs on the icon's right edge.
    // The constraints are remade, not added to, since a second size would conflict with the
    // 33-point one. With a 100-point title the content becomes 0 + 7 + 100 = 107 wide.
    iconView_->remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*contentView_);
        make.centerY().equalTo(*contentView_);
        make.size().equalTo(gfx::Size{0, 0});
    });
}

void BabyVipButton::unlockClick() {
    if (unlockBlock) {
        unlockBlock();
    }
}

void BabyVipButton::layoutSubviews() {
    View::layoutSubviews();
    // A pass before the constraints have given the pill a size would lay in an empty gradient
    // that the helper then keeps for good.
    if (unlockButton_->bounds().size.width <= 0 || unlockButton_->bounds().size.height <= 0) {
        return;
    }
    // Half the height, 30 for a 60-point pill, rounds the ends into half circles. Each layout pass
    // that finds a size gets here, so this counts on the helper refusing a second layer.
    ViewExtension::addGradientBorder(*unlockButton_, true,
                                     {WidgetStyle::hexColor(kStartHex), WidgetStyle::hexColor(kEndHex)},
                                     unlockButton_->bounds().height() / 2, 0);
}
