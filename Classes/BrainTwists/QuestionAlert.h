#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/Question/QuizModels.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The outcomes a brain-teaser result alert shows. `BingoPowerStyle` looks like `BingoStyle` with the
// energy panel left visible; the question flow never picks it.
enum class QuestionAlertStyle { BingoStyle, BingoPowerStyle, WrongStyle, TimeOutStyle, SeeAnswerStyle };

// Hears the result alert's main button: go on (the next level, after a pass) or reveal the answer
// (after a wrong answer or a time-out). Held weakly.
class QuestionAlertDelegate {
public:
    virtual ~QuestionAlertDelegate() = default;
    virtual void alertNextClicked(bool isContinue) = 0;
};

// The full-screen result of a brain-teaser question: right (bingo), wrong, time-out or the revealed
// answer, with the right option, the interpretation or a hint, a main button and a quit button.
// Content from the interface file "QuestionAlert"; the question's logic fills it (style, last-level
// flag, question and interpretation, then configureForStyle()) and lays it over the question screen.
// Showing a style and tapping either button send the style's usage events, tabbed with the current
// level. The background is redrawn on every layout pass; each button gradient is added once.
// Main thread only.
class QuestionAlert : public ui::View, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionAlert";
    static constexpr const char* kHintKey = "Brain_Alert_Hint";
    static constexpr const char* kQuitKey = "Brain_Alert_Quit";

    explicit QuestionAlert(ui::FromInterfaceFile) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void bindOutlets(ui::OutletBinder& binder) override;
    void awakeFromNib() override;
    void layoutSubviews() override;

    // The filling of `style` (nothing without one).
    void configureForStyle();
    void showBingo();
    void showBingoPower();
    void showWrong();
    void showTimeOut();
    void showSeeAnswer();

    void NextClick(ui::Control& sender);
    void quitClick(ui::Control& sender);

    [[nodiscard]] std::shared_ptr<QuestionAlertDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionAlertDelegate> delegate) { delegate_ = std::move(delegate); }

    std::optional<QuestionAlertStyle> style;
    bool isLastQuestion = false;
    std::shared_ptr<QuestionModel> model;
    std::shared_ptr<QuestionAnswerModel> answerModel;

    [[nodiscard]] std::shared_ptr<ui::ImageView> headImageView() const { return headImageView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLab() const { return titleLab_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> questionTitleLab() const { return questionTitleLab_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> AnswerContentLab() const { return AnswerContentLab_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> NextButton() const { return NextButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> quitButton() const { return quitButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> powerView() const { return powerView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> alertBGView() const { return alertBGView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> alertBGImageView() const { return alertBGImageView_.lock(); }
    [[nodiscard]] ui::layout::LayoutConstraint& contentLabTop() { return contentLabTop_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& nextButtonLab();

private:
    // The first option scoring above 0: the one the alert names as right.
    [[nodiscard]] std::shared_ptr<QuestionOptionModel> rightOption() const;
    void fillBingo(bool hidePower);
    void fillMiss(const char* titleKey, const char* eventCode);
    void fillAnswerContent();
    void fillHintContent();
    void setContent(const std::string& text);
    void sendButtonEvent(const char* enter) const;
    void popQuestionScreen();

    std::weak_ptr<QuestionAlertDelegate> delegate_;
    std::weak_ptr<ui::ImageView> headImageView_;
    std::weak_ptr<ui::Label> titleLab_;
    std::weak_ptr<ui::Label> questionTitleLab_;
    std::weak_ptr<ui::Label> AnswerContentLab_;
    std::weak_ptr<ui::Button> NextButton_;
    std::weak_ptr<ui::Button> quitButton_;
    std::weak_ptr<ui::View> powerView_;
    std::weak_ptr<ui::View> alertBGView_;
    std::weak_ptr<ui::ImageView> alertBGImageView_;
    ui::layout::LayoutConstraint contentLabTop_;
    std::shared_ptr<ui::Label> nextButtonLab_;
};
