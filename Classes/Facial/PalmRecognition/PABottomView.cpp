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
    likeButton_->addAction([this](ui::Control& control) { likeClick(static_cast<ui::Button&>(control)); },
                           ui::ControlEvents::touchUpInside);
    shareButton_->addAction([this](ui::Control&) { shareClick(); }, ui::ControlEvents::touchUpInside);
    saveButton_->addAction([this](ui::Control&) { saveClick(); }, ui::ControlEvents::touchUpInside);
    // Three equal columns over the bar's top 44 points.
    const std::shared_ptr<ui::Button> buttons[] = {likeButton_, shareButton_, saveButton_};
    constexpr double kThird = 1.0 / 3;
    for (int i = 0; i < 3; ++i) {
        addSubview(buttons[i]);
        buttons[i]->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*this).offset(10);
            make.height().equalTo(kButtonSide);
            make.width().equalTo(*this).multipliedBy(kThird);
            if (i == 0) {
                make.left().equalTo(*this);
            } else {
                make.left().equalTo(buttons[i - 1]->right());
            }
        });
    }
}

void PABottomView::likeClick(ui::Button& button) {
    ZENTROVA_ASSERT_MAIN_THREAD();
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
