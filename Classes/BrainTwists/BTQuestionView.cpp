/*
 * Builds a question card with a title, a divider and one button per answer, and reports to the
 * delegate whether a tapped answer is right. The fixed views are created on first use and kept,
 * while the option buttons are built from the model. addCardViews must run before layoutCard, and
 * layoutCard before makeOptionButtons, because each step places views against those of the step
 * before. clearOptions takes the card apart so that the same view can be filled again.
 */
#include "Classes/BrainTwists/BTQuestionView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ButtonExtension.h"
#include "Extensions/LabelExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {
constexpr double kEnlarge = 10;
constexpr double kLineSpacing = 5;
}  // namespace

const std::shared_ptr<ui::View>& BTQuestionView::bgView() {
    // Created once and then reused: clearOptions detaches the card but this member still owns it,
    // so later calls return the same object.
    if (!bgView_) {
        bgView_ = ui::make<ui::View>();
        bgView_->layer().setCornerRadius(9);
        bgView_->setClipsToBounds(true);
        bgView_->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
    return bgView_;
}

const std::shared_ptr<ui::Label>& BTQuestionView::questionLab() {
    if (!questionLab_) {
        questionLab_ = ui::make<ui::Label>();
        // Zero means no line limit, so a long title wraps and pushes the divider and options down.
        questionLab_->setNumberOfLines(0);
    }
    return questionLab_;
}

const std::shared_ptr<ui::View>& BTQuestionView::lineView() {
    if (!lineView_) {
        lineView_ = ui::make<ui::View>();
        lineView_->setBackgroundColor(WidgetStyle::hexColor("FFFFFF", 0.1));
    }
    return lineView_;
}

void BTQuestionView::clearOptions() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (subviews().empty()) {
        return;
    }
    // Walks a copy, because removing a subview changes the list being walked.
    for (auto sub : std::vector(subviews())) {
        sub->removeFromSuperview();
    }
    // Detaching the card leaves its own children attached to it. Without this second pass, old
    // buttons and images would come back with the card at the next addCardViews.
    for (auto sub : std::vector(bgView()->subviews())) {
        sub->removeFromSuperview();
    }
    buttonList.clear();
}

void BTQuestionView::addCardViews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    addSubview(bgView());
    bgView()->addSubview(questionLab());
    bgView()->addSubview(lineView());
}

void BTQuestionView::layoutCard() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& card = *bgView();
    // Remake replaces earlier constraints, so the method can run again for a new question without
    // piling up conflicting ones.
    card.remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*this).offset(kSideInset);
        make.right().equalTo(*this).offset(-kSideInset);
        // No height is given. The card is tied to this view's top and bottom, and its height comes
        // from the chain of title, divider and options inside it.
        make.top().bottom().equalTo(*this);
    });
    questionLab()->remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(card).offset(kTextInset);
        make.right().equalTo(card).offset(-kTextInset);
        make.top().equalTo(card).offset(15);
    });
    lineView()->remakeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(questionLab()->bottom()).offset(15);
        make.left().right().equalTo(*questionLab());
        make.height().equalTo(0.5);
    });
}

void BTQuestionView::makeOptionButtons() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!model) {
        return;
    }
    auto self = std::static_pointer_cast<BTQuestionView>(sharedView());
    auto& card = *bgView();
    const auto& options = model->options;
    for (std::size_t i = 0; i < options.size(); ++i) {
        const auto& option = *options[i];
        auto button = ui::make<ui::Button>();
        button->setTitleColor(gfx::Color{1, 1, 1, 1});
        button->titleLabel()->setFont(WidgetStyle::appFont(12));
        button->setTitle(option.name + ". " + option.descript);
        button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::left);
        // The tag is the option's index in the model, and optionClick uses it to find the answer
        // again.
        button->setTag(static_cast<int>(i));
        button->addTarget(self, &BTQuestionView::optionClick, ui::ControlEvents::touchUpInside);
        ButtonExtension::setEnlarge(*button, kEnlarge);
        buttonList.push_back(button);
        card.addSubview(button);
        const bool last = i + 1 == options.size();
        button->makeConstraints([&](ConstraintMaker& make) {
            make.top()
                .equalTo(lineView()->bottom())
                .offset(kFirstOptionGap + kOptionPitch * static_cast<double>(i));
            make.left().equalTo(card).offset(kTextInset);
            make.right().equalTo(card).offset(-kTextInset);
            make.height().equalTo(kOptionHeight);
            // The last button ties the card's bottom to the content; with three options that is
            // index 2. Without it nothing would tell the card how tall its options are.
            if (last) {
                make.bottom().equalTo(card).offset(-kBottomGap);
            }
        });
        // The same type test guards optionClick, so this image appears just on cards whose options
        // react to a tap.
        if (type == BrainTwistsQuestionVCType::QuestionType) {
            auto back = ui::make<ui::ImageView>(ui::imageNamed(kOptionBackImageName));
            card.addSubview(back);
            back->makeConstraints([&](ConstraintMaker& make) {
                make.top().equalTo(button->top());
                make.right().equalTo(card).offset(-kTextInset);
            });
        }
    }
    // With no buttons the divider closes the height chain instead. This adds to the constraints
    // from layoutCard, whose remake would drop it if it ran afterwards.
    if (options.empty()) {
        lineView()->makeConstraints(
            [&](ConstraintMaker& make) { make.bottom().equalTo(card).offset(-kBottomGap); });
    }
}

void BTQuestionView::setQuestion() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!model) {
        return;
    }
    questionLab()->setText(model->title);
    LabelExtension::setLineSpacingColor(*questionLab(), kLineSpacing, WidgetStyle::appFont(15),
                                        gfx::Color{1, 1, 1, 1});
}

void BTQuestionView::optionClick(ui::Control& sender) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (type != BrainTwistsQuestionVCType::QuestionType) {
        return;
    }
    if (auto* button = dynamic_cast<ui::Button*>(&sender)) {
        button->setTitleColor(WidgetStyle::hexColor("FFD536"));
    }
    // The model is read at the time of the tap, so it may be unset or have fewer options than when
    // the buttons were made. A tag outside the current list sends nothing to the delegate.
    if (!model || sender.tag() < 0 || static_cast<std::size_t>(sender.tag()) >= model->options.size()) {
        return;
    }
    // A score of 1 or more counts as right and 0 as wrong.
    const bool isRight = model->options[static_cast<std::size_t>(sender.tag())]->score >= 1;
    if (auto d = delegate()) {
        d->optionClicked(isRight);
    }
}
