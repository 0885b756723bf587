#pragma once

#include <cstdint>
#include <memory>

#include "Classes/Common/UI/Widget/QuestionAnswerView.h"
#include "Classes/Question/QuestionBaseCell.h"
#include "Classes/Question/QuestionOptionView.h"
#include "Classes/Question/QuizModels.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// What a question row asks of the conversation table. Held weakly.
class QuestionCellDelegate {
public:
    virtual ~QuestionCellDelegate() = default;
    // An option was chosen; its jump id (0 for none) names the next question of a branching quiz.
    virtual void questionOptionSelected(std::int64_t jumpQuestionId) = 0;
    // The newest answer is to be taken back.
    virtual void questionAnswerRevoked() = 0;
};

// A question row: the app's avatar, the question in a bubble with the quiz's progress, the options
// stacked below it, and once answered the user's reply bubble with its take-back button. The row
// keeps nothing of its own: every configure rebuilds it from the question record, which holds the
// answer and the progress flag, so a reused row shows exactly its question.
//
// Built from the interface file "QuestionCell" (registered under that name). Outlets and delegate
// are weak. Main thread only.
class QuestionCell : public QuestionBaseCell, public QuestionAnswerViewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "QuestionCell";
    static constexpr const char* kBubbleImageName = "question_bg";
    static constexpr const char* kIconImageName = "question_icon";
    static constexpr const char* kProgressKey = "Question_Test_Progress";
    static constexpr const char* kChooseKey = "Question_Test_Choose";

    QuestionCell() : QuestionBaseCell(kInterfaceFileName) {}
    explicit QuestionCell(ui::FromInterfaceFile) : QuestionBaseCell(kInterfaceFileName) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    void configure(const std::shared_ptr<QuestionModel>& question);
    void refresh();
    void itemSelectedWithSender(ui::TapGestureRecognizer& sender);
    // Selects the option view with this tag as a tap on it would.
    void selectOption(int index);
    void answerRevokeClicked() override;

    [[nodiscard]] std::shared_ptr<QuestionCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<QuestionCellDelegate> delegate) { delegate_ = std::move(delegate); }

    [[nodiscard]] std::shared_ptr<ui::ImageView> bgV() const { return bgV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> iconV() const { return iconV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> questionL() const { return questionL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> progressL() const { return progressL_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> optionsContainer() const { return optionsContainer_.lock(); }
    [[nodiscard]] std::shared_ptr<QuestionAnswerView> answerPanel() const { return answerPanel_.lock(); }
    [[nodiscard]] std::vector<std::shared_ptr<QuestionOptionView>> optionViews() const;

    std::shared_ptr<QuestionModel> model;

private:
    std::weak_ptr<ui::ImageView> bgV_;
    std::weak_ptr<ui::ImageView> iconV_;
    std::weak_ptr<ui::Label> questionL_;
    std::weak_ptr<ui::Label> progressL_;
    std::weak_ptr<ui::View> optionsContainer_;
    std::weak_ptr<QuestionAnswerView> answerPanel_;
    ui::layout::LayoutConstraint optionPanelH_;
    std::weak_ptr<QuestionCellDelegate> delegate_;
};
