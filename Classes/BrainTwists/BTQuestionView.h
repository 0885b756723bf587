#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Classes/BrainTwists/BrainTwistsQuestionVCType.h"
#include "Classes/Question/QuizModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// Hears an option tap on the current level's card: whether the tapped option is right. Held weakly.
class BTQuestionViewDelegate {
public:
    virtual ~BTQuestionViewDelegate() = default;
    virtual void optionClicked(bool isRight) = 0;
};

// The brain-teaser question card: the question over a divider and one button per option below it,
// on a tinted rounded card. The question screen owns it and rebuilds it in place for every level:
// set `type` and `model`, clearOptions(), addCardViews(), layoutCard(), makeOptionButtons(),
// setQuestion(). Options sit 42 points apart from 14 below the divider, and the last one ends the
// card 21 points lower. A card without options still ends 21 points below its divider, so it never
// collapses onto its question. Main thread only.
class BTQuestionView : public ui::View {
public:
    using View::View;

    static constexpr const char* kOptionBackImageName = "option_back";
    static constexpr double kSideInset = 24;
    static constexpr double kTextInset = 21;
    static constexpr double kFirstOptionGap = 14;
    static constexpr double kOptionPitch = 42;
    static constexpr double kOptionHeight = 21;
    static constexpr double kBottomGap = 21;

    void clearOptions();
    // Puts the card in this view and the question and divider in the card.
    void addCardViews();
    void layoutCard();
    void makeOptionButtons();
    void setQuestion();
    void optionClick(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<BTQuestionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BTQuestionViewDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] const std::shared_ptr<ui::View>& bgView();
    [[nodiscard]] const std::shared_ptr<ui::Label>& questionLab();
    [[nodiscard]] const std::shared_ptr<ui::View>& lineView();

    std::shared_ptr<QuestionModel> model;
    std::optional<BrainTwistsQuestionVCType> type;
    std::vector<std::shared_ptr<ui::Button>> buttonList;

private:
    std::weak_ptr<BTQuestionViewDelegate> delegate_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> questionLab_;
    std::shared_ptr<ui::View> lineView_;
};
