/*
 * Lays out a row of icon buttons and forwards their taps to a weakly held delegate. The five
 * buttons are made once, at construction, and setButtons only decides which of them are subviews,
 * so a button keeps its action while it is out of the bar. A tap runs from the button's action to
 * the matching click method and on to the delegate; with no living delegate it is dropped.
 */
#include "Classes/Facial/PalmRecognition/PABottomView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

PABottomView::PABottomView() : PABottomView(gfx::Rect{}) {}

PABottomView::PABottomView(const gfx::Rect& frame) : View(frame) {
    build();
}

// The buttons belong to the bar, so their actions may call back into it directly.
void PABottomView::build() {
    auto makeButton = [](const char* imageName) {
        auto button = ui::make<ui::Button>();
        button->setImage(ui::imageNamed(imageName));
        return button;
    };
    likeButton_ = makeButton(kLikeImageName);
    shareButton_ = makeButton(kShareImageName);
    saveButton_ = makeButton(kSaveImageName);
    changePhotoButton_ = makeButton(kChangePhotoImageName);
    downloadButton_ = makeButton(kDownloadImageName);
    // The action is handed a ui::Control; the cast holds because this lambda is added only to
    // likeButton_, which is a ui::Button.
    likeButton_->addAction([this](ui::Control& control) { likeClick(static_cast<ui::Button&>(control)); },
                           ui::ControlEvents::touchUpInside);
    shareButton_->addAction([this](ui::Control&) { shareClick(); }, ui::ControlEvents::touchUpInside);
    saveButton_->addAction([this](ui::Control&) { saveClick(); }, ui::ControlEvents::touchUpInside);
    changePhotoButton_->addAction([this](ui::Control&) { changePhotoClick(); },
                                  ui::ControlEvents::touchUpInside);
    downloadButton_->addAction([this](ui::Control&) { downloadClick(); }, ui::ControlEvents::touchUpInside);
    // Has to come after the five buttons are made, since setButtons dereferences every one of
    // them.
    setButtons({Item::like, Item::share, Item::save});
}

const std::shared_ptr<ui::Button>& PABottomView::button(Item item) const {
    switch (item) {
        case Item::like:
            return likeButton_;
        case Item::share:
            return shareButton_;
        case Item::save:
            return saveButton_;
        case Item::changePhoto:
            return changePhotoButton_;
        case Item::download:
            break;
    }
    return downloadButton_;
}

// Equal columns over the bar's top 44 points.
void PABottomView::setButtons(std::vector<Item> items) {
    // All five are taken off, not just those in the old list, so the bar ends up with only what
    // the new list names.
    for (const auto item : {Item::like, Item::share, Item::save, Item::changePhoto, Item::download}) {
        button(item)->removeFromSuperview();
    }
    items_ = std::move(items);
    // An empty list leaves the bar without buttons and must not reach the division by the item
    // count.
    if (items_.empty()) {
        return;
    }
    // Three items give 1/3 each, so on a 390 point wide bar every column is 130 points.
    const double share = 1.0 / static_cast<double>(items_.size());
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& current = button(items_[i]);
        addSubview(current);
        current->makeConstraints([&](ConstraintMaker& make) {
            // Ten points down and 44 high, so the buttons end 54 points below the bar's top edge.
            make.top().equalTo(*this).offset(10);
            make.height().equalTo(kButtonSide);
            make.width().equalTo(*this).multipliedBy(share);
            if (i == 0) {
                make.left().equalTo(*this);
            } else {
                // Each column starts where the one before ends, which makes the list order the
                // order from left to right. An item may appear only once in the list, as a repeat
                // would constrain the same button to two places.
                make.left().equalTo(button(items_[i - 1])->right());
            }
        });
    }
}

void PABottomView::likeClick(ui::Button& button) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Locking keeps the receiver alive for the length of the call; the other click methods do the
    // same.
    if (auto receiver = delegate.lock()) {
        receiver->likeClick(button);
    }
}

void PABottomView::shareClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto receiver = delegate.lock()) {
        receiver->shareClick();
    }
}

void PABottomView::saveClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto receiver = delegate.lock()) {
        receiver->saveClick();
    }
}

void PABottomView::changePhotoClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto receiver = delegate.lock()) {
        receiver->changePhotoClick();
    }
}

void PABottomView::downloadClick() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto receiver = delegate.lock()) {
        receiver->downloadClick();
    }
}
