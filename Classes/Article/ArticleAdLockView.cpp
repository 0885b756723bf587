/*
 * Builds the overlay of a locked article: the constructor pins the picture and the entry and keeps
 * the entry's bottom constraint, and relayEntry later changes only that constraint's constant.
 */
#include "Classes/Article/ArticleAdLockView.h"

#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kTallScreen = 812;
constexpr double kEntryHeight = 60;

}  // namespace

ArticleAdLockView::ArticleAdLockView(const gfx::Rect& frame)
    : View(frame),
      unlockBtn(ui::make<RewardEnterView>(gfx::Rect{})),
      lockImageView(ui::make<ui::ImageView>()) {
    unlockBtn->enter = RewardEnter::Article;
    lockImageView->setImage(ui::imageNamed(kImageName));
    lockImageView->setContentMode(ui::ContentMode::scaleToFill);
    addSubview(lockImageView);
    addSubview(unlockBtn);
    lockImageView->makeConstraints(
        [&](ConstraintMaker& make) { make.left().bottom().right().equalTo(*this); });
    unlockBtn->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*this).offset(kSideInset);
        make.right().equalTo(*this).offset(-kSideInset);
        make.height().equalTo(kEntryHeight);
        entryBottom_ = make.bottom().equalTo(*this).offset(-entryBottomOffset(false));
    });
}

// A screen exactly 812 points high counts as tall and gives 50, or 105 with a banner; at 811 the
// results are 30 and 85.
double ArticleAdLockView::entryBottomOffset(bool withBanner) {
    const bool tall = ui::Screen::size().height >= kTallScreen;
    if (withBanner) {
        return tall ? 105 : 85;
    }
    return tall ? 50 : 30;
}

// The constant is negated because offsets grow downwards and the entry must end above the
// overlay's foot.
void ArticleAdLockView::relayEntry(bool withBanner) {
    (void)entryBottom_.setConstant(-entryBottomOffset(withBanner));
    setNeedsLayout();
}
