#include "analytics/FacialStaticsHelper.h"

#include <memory>

#include "analytics/StatisticEditor.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

std::optional<FacialEnterType> facialEnterTypeFromRawValue(int rawValue) {
    if (rawValue < 1 || rawValue > 4) {
        return std::nullopt;
    }
    return static_cast<FacialEnterType>(rawValue);
}

std::optional<FacialType> facialTypeFromRawValue(int rawValue) {
    switch (rawValue) {
        case 1:
        case 2:
        case 4:
        case 6:
            return static_cast<FacialType>(rawValue);
        default:
            return std::nullopt;
    }
}

FacialStaticsHelper& FacialStaticsHelper::shared() {
    // Made again on the first use after a reset, so it reads the store as a new process would.
    return foundation::Environment::current().shared<FacialStaticsHelper>(
        +[] { return std::unique_ptr<FacialStaticsHelper>(new FacialStaticsHelper()); });
}

std::string FacialStaticsHelper::enterCode() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return std::to_string(static_cast<int>(facialEnterType));
}

std::string FacialStaticsHelper::typeCode() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return std::to_string(static_cast<int>(facialType));
}

void FacialStaticsHelper::logOperation(std::string_view operateCode) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .associate(enterCode())
        .enter(typeCode())
        .operateCode(std::string(operateCode))
        .upload104();
}

void FacialStaticsHelper::logFullEvent(std::string_view operateCode,
                                       std::string_view enter,
                                       std::string_view tab,
                                       std::string_view position,
                                       std::string_view remark) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .associate(enterCode())
        .enter(std::string(enter))
        .operateCode(std::string(operateCode))
        .tab(std::string(tab))
        .position(std::string(position))
        .remark(std::string(remark))
        .upload104();
}

void FacialStaticsHelper::logAssociateEvent(std::string_view operateCode) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1").associate(enterCode()).operateCode(std::string(operateCode)).upload104();
}

void FacialStaticsHelper::logEvent(std::string_view operateCode, std::string_view tab) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .associate(enterCode())
        .operateCode(std::string(operateCode))
        .tab(std::string(tab))
        .enter(typeCode())
        .upload104();
}

void FacialStaticsHelper::logPositionEvent(std::string_view operateCode,
                                           std::string_view tab,
                                           std::string_view position) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("1")
        .associate(enterCode())
        .operateCode(std::string(operateCode))
        .tab(std::string(tab))
        .enter(typeCode())
        .position(std::string(position))
        .upload104();
}
