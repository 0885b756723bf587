/*
 * Stacks a heading over a wrapping answer label and fills the answer from answerModel. The labels
 * are created on first access, so refresh() can run before or after setupViews(), though only
 * setupViews() adds them to the view.
 */
#include "Classes/BrainTwists/InterpretationView.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/LabelExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {
constexpr double kSideInset = 24;
constexpr double kTitleToAnswer = 17;
}  // namespace

const std::shared_ptr<ui::Label>& InterpretationView::titleLab() {
    if (!titleLab_) {
        titleLab_ = ui::make<ui::Label>();
    }
    return titleLab_;
}

const std::shared_ptr<ui::Label>& InterpretationView::answerLab() {
    if (!answerLab_) {
        answerLab_ = ui::make<ui::Label>();
        // Zero means no line limit, so a long explanation wraps instead of being cut off.
        answerLab_->setNumberOfLines(0);
    }
    return answerLab_;
}

void InterpretationView::setupViews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& title = *titleLab();
    title.setFont(WidgetStyle::appFont(15));
    title.setTextColor(WidgetStyle::hexColor("41E7DA"));
    title.setText(localizedString(kTitleKey) + ":");
    addSubview(titleLab());
    addSubview(answerLab());
    title.makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*this).offset(kSideInset);
        make.right().equalTo(*this).offset(-kSideInset);
        make.top().equalTo(*this);
    });
    answerLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*this).offset(kSideInset);
        make.right().equalTo(*this).offset(-kSideInset);
        make.top().equalTo(title.bottom()).offset(kTitleToAnswer);
        // Closes the vertical chain from the view's top through both labels, letting the text's
        // height decide the view's height.
        make.bottom().equalTo(*this);
    });
}

void InterpretationView::refresh() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& answer = *answerLab();
    // No model clears the text, so an earlier explanation does not stay. Spacing, font and colour
    // are applied after the text, again on each refresh.
    answer.setText(answerModel ? answerModel->descript : std::string());
    LabelExtension::setLineSpacingColor(answer, 5, WidgetStyle::appFont(12), gfx::Color{1, 1, 1, 1});
}
