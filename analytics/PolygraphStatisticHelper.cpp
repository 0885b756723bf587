/*
 * Turns a lie-detector operation into one usage event: each log call starts a fresh editor, stamps
 * the event with the entry held in polygraphAssociateType and ends with the upload. That entry is
 * shared state, so it has to be set on the shared instance before logging; until then events carry
 * the banner's code. The log calls differ only in whether they also fill enter and tab.
 */
#include "analytics/PolygraphStatisticHelper.h"

#include <memory>

#include "analytics/StatisticEditor.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

PolygraphStatisticHelper& PolygraphStatisticHelper::shared() {
    // Made again on the first use after a reset, so it reads the store as a new process would.
    return foundation::Environment::current().shared<PolygraphStatisticHelper>(
        +[] { return std::unique_ptr<PolygraphStatisticHelper>(new PolygraphStatisticHelper()); });
}

// The entry is read at each send, so a change applies from the next event on: Activity gives "4".
std::string PolygraphStatisticHelper::associateCode() const {
    return std::to_string(static_cast<int>(polygraphAssociateType));
}

void PolygraphStatisticHelper::logEvent(std::string_view operateCode) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Taking a new editor clears the builder's operation fields, so enter or tab from an earlier
    // event can't show up in this one.
    StatisticEditor editor;
    editor.userAction.object("1")
        .operateCode(std::string(operateCode))
        .associate(associateCode())
        .upload104();
}

void PolygraphStatisticHelper::logEnterEvent(std::string_view operateCode, std::string_view enter) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .operateCode(std::string(operateCode))
        .enter(std::string(enter))
        .associate(associateCode())
        .upload104();
}

void PolygraphStatisticHelper::logTabEvent(std::string_view operateCode, std::string_view tab) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .operateCode(std::string(operateCode))
        .tab(std::string(tab))
        .associate(associateCode())
        .upload104();
}

void PolygraphStatisticHelper::logFullEvent(std::string_view operateCode,
                                            std::string_view enter,
                                            std::string_view tab) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .operateCode(std::string(operateCode))
        .enter(std::string(enter))
        .tab(std::string(tab))
        .associate(associateCode())
        .upload104();
}
