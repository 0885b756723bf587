#pragma once

#include <memory>

#include "Classes/Question/QuizModels.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The interpretation under a passed level's card: a heading and the answer's explanation. Built
// once with setupViews(); refresh() after `answerModel` changes. Main thread only.
class InterpretationView : public ui::View {
public:
    using View::View;

    static constexpr const char* kTitleKey = "Brain_Question_Interpretation";

    void setupViews();
    void refresh();

    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLab();
    [[nodiscard]] const std::shared_ptr<ui::Label>& answerLab();

    std::shared_ptr<QuestionAnswerModel> answerModel;

private:
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Label> answerLab_;
};
