/*
 * Sends quiz events about whichever quiz and entry are stored in the shared instance at the moment
 * of the call. A screen therefore sets questionID and enterType before it logs, and both stay in
 * force for later events until they are overwritten.
 */
#include "analytics/QuestionStaticsHelper.h"

#include <memory>

#include "analytics/StatisticEditor.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

QuestionStaticsHelper& QuestionStaticsHelper::shared() {
    // Made again on the first use after a reset, so it reads the store as a new process would.
    return foundation::Environment::current().shared<QuestionStaticsHelper>(
        +[] { return std::unique_ptr<QuestionStaticsHelper>(new QuestionStaticsHelper()); });
}

// Before anything is set, tab goes out empty and enter is "3", the code of the default entry.
void QuestionStaticsHelper::logEvent(std::string_view operateCode) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .operateCode(std::string(operateCode))
        .tab(questionID)
        .enter(std::to_string(static_cast<int>(enterType)))
        .upload104();
}

// Here associate is the caller's own text, while enter still comes from the stored entry.
void QuestionStaticsHelper::logPositionEvent(std::string_view operateCode,
                                             std::string_view position,
                                             std::string_view associate) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .operateCode(std::string(operateCode))
        .tab(questionID)
        .enter(std::to_string(static_cast<int>(enterType)))
        .position(std::string(position))
        .associate(std::string(associate))
        .upload104();
}
