/*
 * Covers a verdict with a message, a lock picture and a button for a rewarded video. setup()
 * builds the parts and decides whether the button may be shown. When the video has been watched in
 * full, unlockByAd() records the grant in the shared list and asks the delegate to reload. The
 * host moves the button between two heights as its banner comes and goes.
 */
#include "Classes/AICenter/PolygraphUnLockView.h"

#include <algorithm>

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ColorExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace {

bool isTallScreen() {
    return ui::Screen::bounds().height() >= ui::Screen::kNotchedScreenHeight;
}

}  // namespace

// The margin is fixed at construction, from the screen's height; both button positions are worked
// out from it.
PolygraphUnLockView::PolygraphUnLockView() : btnTopMargin(isTallScreen() ? 140 : 43.5) {}

void PolygraphUnLockView::setup() {
    const double width = ui::Screen::bounds().width();
    setBackgroundColor(ColorExtension::initWithHexAlpha("1A1650", 0.96));
    labelTop_ = isTallScreen() ? 148 : 124;
    contentLabel = ui::make<ui::Label>();
    contentLabel->setFrame({32, labelTop_, width - 64, 60});
    contentLabel->setNumberOfLines(0);
    contentLabel->setText(localizedString("Polygraph_Locked_Label"));
    addSubview(contentLabel);
    contentIV = ui::make<ui::ImageView>(ui::imageNamed("polygraph_lock"));
    contentIV->setFrame({width / 2 - 90, labelTop_ + 80, 180, 180});
    addSubview(contentIV);

    unlockBtn = ui::make<RewardEnterView>();
    unlockBtn->enter = RewardEnter::Polygraph;
    unlockBtn->btnW = 315;
    // The button is owned by this view and keeps the block, so the block holds the view weakly to
    // avoid a cycle.
    unlockBtn->fullWatchBlock = [weak = std::weak_ptr<PolygraphUnLockView>(
                                     std::static_pointer_cast<PolygraphUnLockView>(sharedView()))] {
        if (auto view = weak.lock()) {
            view->unlockByAd();
        }
    };
    addSubview(unlockBtn);
    const bool allowed = RewardADManager::shared().isCanShowRewardEnter();
    unlockBtn->setHidden(!allowed);
    // Follows setHidden(), because a hidden button is not placed.
    layoutActionButton();
    // The message that offers a video is used just when the button is there to press.
    if (allowed) {
        contentLabel->setText(localizedString("Polygraph_Watch_Ad_Unlock_Label"));
    }
}

// Measures from the bottom of the picture, so contentIV needs its frame first. For a hidden button
// nothing changes, including the value actionButtonTop() reports.
void PolygraphUnLockView::placeButton(double top) {
    if (!unlockBtn || unlockBtn->isHidden() || !contentIV) {
        return;
    }
    buttonTop_ = top;
    // During setup() the view may have no size yet; the screen's width then stands in for its own.
    unlockBtn->setFrame({0, contentIV->frame().maxY() + top,
                         bounds().width() > 0 ? bounds().width() : ui::Screen::bounds().width(), 60});
}

void PolygraphUnLockView::layoutActionButton() {
    // 140 - 64 = 76 points below the picture on a tall screen. On others 43.5 - 64 = -20.5, so the
    // button's frame starts above the picture's bottom edge.
    placeButton(btnTopMargin - 64);
}

void PolygraphUnLockView::layoutActionButtonCompact() {
    // 64 points lower than layoutActionButton() puts it; the host uses this once the banner has
    // hidden itself.
    placeButton(btnTopMargin);
}

void PolygraphUnLockView::layoutSubviews() {
    View::layoutSubviews();
    if (!contentLabel) {
        return;
    }
    gfx::TextStyle style;
    style.font = gfx::Font::named("GothamRounded-Book", 15).value_or(gfx::Font::system(15));
    style.color = ColorExtension::initWithHex("#41E7DA");
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = gfx::TextAlignment::center;
    paragraph.lineSpacing = 11;
    // Takes whatever text the label holds, so the message chosen in setup() survives the
    // restyling.
    gfx::AttributedText text(contentLabel->text(), style, paragraph);
    // Restyled on every layout pass; the same text again would ask for another one.
    if (appliedText_ != text) {
        appliedText_ = text;
        contentLabel->setAttributedText(std::move(text));
    }
}

void PolygraphUnLockView::unlockByAd() {
    // The grant must be recorded before the reload, because the host looks for this id when it
    // decides whether to lock again.
    RewardADManager::shared().unlockIds.emplace_back(PolyGraphHelper::kResultUnlockId);
    if (auto host = delegate.lock()) {
        host->reloadAfterUnlock();
    }
}
