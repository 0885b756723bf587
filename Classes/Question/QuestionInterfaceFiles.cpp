/*
 * Registers the builders of the quiz views by name and provides two helpers for setting such views
 * up. loadContent() registers the set itself before it loads, so a view can be built without an
 * earlier setup call. Registration belongs to the main thread and happens once per registry; later
 * calls return at the test for QuestionCell's name.
 */
#include "Classes/Question/QuestionInterfaceFiles.h"

#include "Classes/Common/UI/Widget/QuestionAnswerView.h"
#include "Classes/Question/ExitConfirmAlertView.h"
#include "Classes/Question/GuiderCell.h"
#include "Classes/Question/QuestionCell.h"
#include "Classes/Question/QuestionIntroduceView.h"
#include "Classes/Question/QuestionListVC.h"
#include "Classes/Question/QuestionNavView.h"
#include "Classes/Question/QuestionOptionView.h"
#include "Classes/Question/QuestionResultCell.h"
#include "Classes/Question/QuestionResultDetailView.h"
#include "Classes/Question/QuestionResultFailedView.h"
#include "Classes/Question/QuestionResultView.h"
#include "Classes/Question/QuestionReviewView.h"
#include "Classes/Question/QuestionToImageView.h"
#include "Classes/Question/QuestionUnlockView.h"
#include "Extensions/ScreenScale.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace questionfile {

void registerQuestionInterfaceFiles() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& registry = ui::InterfaceFileRegistry::shared();
    if (registry.contains(QuestionCell::kInterfaceFileName)) {
        return;
    }
    // Tested by itself, because this view has its own registering function and may already be
    // there when the rest of the set is not.
    if (!registry.contains(QuestionAnswerView::kInterfaceFileName)) {
        QuestionAnswerView::registerInterfaceFile();
    }
    // New entries belong between here and QuestionCell: one added after it would break the rule
    // that QuestionCell's presence stands for the whole set.
    registry.add(QuestionOptionView::kInterfaceFileName, QuestionOptionView::buildInterfaceFile);
    registry.add(GuiderCell::kInterfaceFileName, GuiderCell::buildInterfaceFile);
    registry.add(GuiderClickedCell::kInterfaceFileName, GuiderClickedCell::buildInterfaceFile);
    registry.add(QuestionNavView::kInterfaceFileName, QuestionNavView::buildInterfaceFile);
    registry.add(ReportCell::kInterfaceFileName, ReportCell::buildInterfaceFile);
    registry.add(QuestionResultCell::kInterfaceFileName, QuestionResultCell::buildInterfaceFile);
    registry.add(QuestionResultView::kInterfaceFileName, QuestionResultView::buildInterfaceFile);
    registry.add(QuestionUnlockView::kInterfaceFileName, QuestionUnlockView::buildInterfaceFile);
    registry.add(QuestionToImageView::kInterfaceFileName, QuestionToImageView::buildInterfaceFile);
    registry.add(QuestionResultDetailView::kInterfaceFileName, QuestionResultDetailView::buildInterfaceFile);
    registry.add(QuestionResultFailedView::kInterfaceFileName, QuestionResultFailedView::buildInterfaceFile);
    registry.add(QuestionResultFailedCell::kInterfaceFileName, QuestionResultFailedCell::buildInterfaceFile);
    registry.add(ExitConfirmAlertView::kInterfaceFileName, ExitConfirmAlertView::buildInterfaceFile);
    registry.add(QuestionReviewView::kInterfaceFileName, QuestionReviewView::buildInterfaceFile);
    registry.add(QuestionListCell::kInterfaceFileName, QuestionListCell::buildInterfaceFile);
    registry.add(QuestionIntroduceView::kInterfaceFileName, QuestionIntroduceView::buildInterfaceFile);
    // Last: its presence says the set is complete.
    registry.add(QuestionCell::kInterfaceFileName, QuestionCell::buildInterfaceFile);
}

std::shared_ptr<ui::View> loadContent(ui::View& host, std::string_view name) {
    registerQuestionInterfaceFiles();
    auto content = ui::InterfaceFile::load(name, &host).first<ui::View>();
    // Without content the host is left as it was, and the caller gets null.
    if (!content) {
        return nullptr;
    }
    // Gives the content its size at once; the edge constraints below then keep it on the host's
    // bounds when those change.
    content->setFrame(host.bounds());
    host.addSubview(content);
    content->makeConstraints([&](ui::layout::ConstraintMaker& make) { make.edges().equalTo(host); });
    return content;
}

void setLineHeightText(ui::Label& label, const std::string& text, gfx::TextAlignment alignment) {
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = alignment;
    // 21 at a scale of 1, 25.2 at a scale of 1.2. It is a minimum, so a font that needs more room
    // still gets taller lines.
    paragraph.minimumLineHeight = 21 * screenWidthScale();
    // Font and colour are read from the label at this moment, so they must be set on it before the
    // call.
    label.setAttributedText(gfx::AttributedText(
        text, gfx::TextStyle{.font = label.font(), .color = label.textColor()}, paragraph));
}

}  // namespace questionfile
