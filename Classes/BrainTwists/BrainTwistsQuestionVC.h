#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Classes/BrainTwists/BTQuestionView.h"
#include "Classes/BrainTwists/BrainTwistsQuestionVCType.h"
#include "Classes/BrainTwists/InterpretationView.h"
#include "Classes/BrainTwists/QuestionLogic.h"
#include "Classes/BrainTwists/QuestionTimeView.h"
#include "Classes/Common/UI/Widget/ScaleEffectButton.h"
#include "Classes/Question/QuizModels.h"
#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// The screen of one brain-teaser level: the current level, answered against a 30-second countdown
// with a reveal button, or a passed level with its right option highlighted and its interpretation.
// Its QuestionLogic (owned here, pointing back weakly) decides the answer flow and, after a pass,
// loads the next level in place through loadNextQuestion(); the mode never changes.
//
// Opening, in this order: initWithType() (QuestionType for the level equal to the current one,
// else AnswerType); `questionNumber` and updateTitle(); `model`; load the view (view()), which
// builds the card from `model` and, in QuestionType, starts the countdown; `answerDic` and
// updateInterpretation(); push. Main thread only.
class BrainTwistsQuestionVC : public ui::ViewController {
public:
    using AnswerDictionary = QuestionLogic::AnswerDictionary;

    static constexpr const char* kTitleKey = "Brain_Teaser_Title";
    static constexpr const char* kQuestionTitleKey = "Brain_Teaser_Question_Title";
    static constexpr const char* kShowAnswerKey = "Brain_Question_ShowAnswer_ButtonTitle";
    static constexpr const char* kCloseImageName = "brain_close";
    static constexpr const char* kRightColour = "FFD536";

    // Only initWithType() makes the tag, so no screen exists without its wiring.
    class Token {
        friend class BrainTwistsQuestionVC;
        Token() = default;
    };
    BrainTwistsQuestionVC(Token, BrainTwistsQuestionVCType type);
    // The screen with its logic wired to it and to the reveal button.
    [[nodiscard]] static std::shared_ptr<BrainTwistsQuestionVC> initWithType(BrainTwistsQuestionVCType type);

    void updateTitle();
    void updateInterpretation();
    void loadNextQuestion();
    void backAction();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    const std::optional<BrainTwistsQuestionVCType> type;
    const std::shared_ptr<QuestionLogic> logic;
    std::optional<std::int64_t> questionNumber;
    std::shared_ptr<QuestionModel> model;
    std::optional<AnswerDictionary> answerDic;
    std::shared_ptr<QuestionAnswerModel> quectionAnswerModel;

    // Made on first use; making the countdown starts it.
    [[nodiscard]] const std::shared_ptr<QuestionTimeView>& timeView();
    // The countdown if it was ever made (never in AnswerType).
    [[nodiscard]] const std::shared_ptr<QuestionTimeView>& existingTimeView() const { return timeView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& bgImageView();
    [[nodiscard]] const std::shared_ptr<CustomNav>& nav();
    [[nodiscard]] const std::shared_ptr<ui::ScrollView>& scrollView();
    [[nodiscard]] const std::shared_ptr<BTQuestionView>& questionView();
    [[nodiscard]] const std::shared_ptr<InterpretationView>& interpretationView();
    [[nodiscard]] const std::shared_ptr<ScaleEffectButton>& seeButton();

private:
    void setupViews();
    void buildCard();
    void setNavTitle(std::int64_t level);

    std::shared_ptr<QuestionTimeView> timeView_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<CustomNav> nav_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<BTQuestionView> questionView_;
    std::shared_ptr<InterpretationView> interpretationView_;
    std::shared_ptr<ScaleEffectButton> seeButton_;
    bool borderAdded_ = false;
};
