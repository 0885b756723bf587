/*
 * Builds the unlock button with its centred icon and title, and opens the rewarded-video screen on
 * a tap. All three constructors only schedule the build, so button size changes made before that
 * turn take effect, while later ones do not reach the constraints. The entrance and the closures
 * are read at the tap instead, so they can change until then.
 */
#include "Classes/RewardAd/RewardEnterView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Extensions/LabelExtension.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

RewardEnterView::RewardEnterView() {
    scheduleBuild();
}

RewardEnterView::RewardEnterView(const gfx::Rect& frame) : View(frame) {
    scheduleBuild();
}

RewardEnterView::RewardEnterView(ui::FromInterfaceFile) {
    scheduleBuild();
}

void RewardEnterView::scheduleBuild() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // No weak reference exists yet inside the constructor; the handle is the view's own, so the
    // build cannot outlive it.
    build_ = foundation::RunLoop::main().post([this] { buildContents(); });
}

void RewardEnterView::buildContents() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The button's target needs a shared pointer to this view, which is available now that
    // construction is over.
    auto self = std::static_pointer_cast<RewardEnterView>(sharedView());

    watchButton_ = ui::make<ui::Button>();
    watchButton_->setBackgroundImage(ui::imageNamed(kButtonImageName));
    watchButton_->addTarget(self, &RewardEnterView::clickWatchAd, ui::ControlEvents::touchUpInside);
    addSubview(watchButton_);
    watchButton_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this);
        make.centerX().equalTo(*this);
        make.width().equalTo(static_cast<double>(btnW));
        make.height().equalTo(static_cast<double>(btnH));
    });

    auto holder = ui::make<ui::View>();
    // Lets touches on the icon and title go to the button beneath.
    holder->setUserInteractionEnabled(false);
    watchButton_->addSubview(holder);
    // No fixed width: the icon is pinned to the left edge and the title to the right, so the
    // holder fits its contents and stays centred. The limit for a 345-point button is 325.
    holder->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*watchButton_);
        make.top().bottom().equalTo(*watchButton_);
        make.width().lessThanOrEqualTo(*watchButton_).offset(-kHolderInset);
    });

    auto icon = ui::make<ui::ImageView>(ui::imageNamed(kIconImageName));
    holder->addSubview(icon);
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{kIconSide, kIconSide});
        make.centerY().equalTo(*holder);
        make.left().equalTo(*holder);
    });

    auto title = ui::make<ui::Label>();
    LabelExtension::setLocalizableKey(*title, kTitleKey);
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    title->setTextColor(gfx::colors::white);
    title->setTextAlignment(gfx::TextAlignment::left);
    title->setNumberOfLines(1);
    // At the 325-point limit the title has 325 - 33 - 9 = 283 points; a longer translation shrinks
    // to fit the single line.
    title->setAdjustsFontSizeToFitWidth(true);
    holder->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(*holder);
        make.left().equalTo(icon->right()).offset(kIconToTitle);
        make.right().equalTo(*holder);
    });
}

void RewardEnterView::clickWatchAd() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Without a top controller there is nothing to attach the screen to, so the tap does nothing
    // and neither closure runs.
    auto top = topViewController();
    if (!top) {
        return;
    }
    auto ad = ui::make<ADShowViewController>();
    ad->enter = enter;
    // Must follow the assignment of enter, which is Unknow in a new controller.
    ad->syncEnterToLoader();
    ad->didFinishedAndCloseBlock = fullWatchBlock;
    ad->noWatchFinishedAndCloseBlock = notFullWatchBlock;
    // Containment order: the child is added first, then its view, and the move is reported last,
    // when both are in place.
    top->addChildViewController(ad);
    top->view()->addSubview(ad->view());
    ad->didMoveToParentViewController(top.get());
}
