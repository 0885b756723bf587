/*
 * Stacks three layers over a result: the picture at the back, the veil with its hint, and the
 * video entry on top. setLocked() adds the veil and then the entry, while setBackgroundImage()
 * always places its picture at the back, so the two may be called in either order. A video watched
 * to the end travels from the entry's block to the delegate, and this view does not unlock itself.
 */
#include "Classes/Question/QuestionUnlockView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

// A dark veil with the lock icon and the hint above the place of the entry.
void QuestionUnlockView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto content = file.make<ui::View>(gfx::Rect(0, 0, 282, 300));
    content->setBackgroundColor(WidgetStyle::hexColor("0E1125", 0.55));
    auto lock = file.make<ui::ImageView>();
    lock->setImage(ui::imageNamed("question_lock"));
    auto hint = file.make<ui::Label>();
    hint->setFont(WidgetStyle::appFont(13));
    hint->setTextColor(gfx::Color{1, 1, 1, 1});
    hint->setTextAlignment(gfx::TextAlignment::center);
    hint->setNumberOfLines(0);
    hint->setText(localizedString("Question_Test_Unlock_Tips"));
    content->addSubview(lock);
    content->addSubview(hint);
    // The hint ends 36 above the centre. The entry is 54 high and centred, so it starts 27 above
    // the centre, which leaves 9 between them. The hint grows upwards with more lines and carries
    // the lock icon with it.
    hint->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*content).offset(24);
        make.right().equalTo(*content).offset(-18);
        make.bottom().equalTo(content->centerY()).offset(-36);
    });
    lock->makeConstraints([&](ConstraintMaker& make) {
        make.size().equalTo(gfx::Size{32, 32});
        make.centerX().equalTo(*hint);
        make.bottom().equalTo(hint->top()).offset(-8);
    });
    file.addTopLevelObject(content);
}

// Unlocking only hides the view; neither the veil nor the entry is loaded for it.
void QuestionUnlockView::setLocked(bool locked) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!locked) {
        setHidden(true);
        return;
    }
    setHidden(false);
    questionfile::registerQuestionInterfaceFiles();
    if (auto content = ui::InterfaceFile::load(kInterfaceFileName, this).first<ui::View>()) {
        // The veil takes the current bounds and then follows their changes through the resizing
        // mask, as this view may not have its final size yet.
        content->setFrame(bounds());
        content->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth |
                                     ui::AutoresizingMask::flexibleHeight);
        addSubview(content);
        content_ = std::move(content);
    }
    // Must come after the veil is added, otherwise the veil would lie over the entry.
    layoutUnlockButton();
}

void QuestionUnlockView::layoutUnlockButton() {
    auto& entry = unlockBtn();
    addSubview(entry);
    entry->makeConstraints([&](ConstraintMaker& make) {
        make.width().equalTo(*this);
        make.height().equalTo(static_cast<double>(kEntryHeight));
        make.center().equalTo(*this);
    });
    // The entry is created and placed even when it may not be shown, so hasUnlockBtn() is true
    // from here on and does not tell whether it is visible.
    entry->setHidden(!RewardADManager::shared().isCanShowRewardEnter());
}

const std::shared_ptr<RewardEnterView>& QuestionUnlockView::unlockBtn() {
    if (!unlockBtn_) {
        unlockBtn_ = makeUnlockButton();
    }
    return unlockBtn_;
}

std::shared_ptr<RewardEnterView> QuestionUnlockView::makeUnlockButton() {
    auto entry = ui::make<RewardEnterView>(gfx::Rect{});
    entry->enter = RewardEnter::Question;
    entry->btnW = kEntryWidth;
    entry->btnH = kEntryHeight;
    // This view owns the entry and the entry owns the block, so a strong pointer here would form a
    // cycle that keeps both alive.
    std::weak_ptr<QuestionUnlockView> weak = std::static_pointer_cast<QuestionUnlockView>(sharedView());
    entry->fullWatchBlock = [weak] {
        if (auto self = weak.lock()) {
            if (auto d = self->delegate()) {
                d->onUnlockSuccess();
            }
        }
    };
    return entry;
}

void QuestionUnlockView::setBackgroundImage(std::optional<gfx::Image> image) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!imgv_) {
        imgv_ = ui::make<ui::ImageView>();
    }
    imgv_->setContentMode(ui::ContentMode::scaleAspectFit);
    // Remembered before the insertion, because the constraints are added only the first time.
    // Later calls just send the picture to the back and swap it, without piling up duplicates.
    const bool placed = imgv_->superview() == this;
    if (placed) {
        sendSubviewToBack(imgv_.get());
    } else {
        insertSubview(imgv_, 0);
    }
    imgv_->setImage(std::move(image));
    imgv_->setAlpha(1);
    if (!placed) {
        imgv_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    }
}
