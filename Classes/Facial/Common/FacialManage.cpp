/*
 * Holds shared helpers of the facial feature: the way back to the screen it was entered from, a
 * number formatter and a short form for operation events. The way back depends on the enter type
 * kept by FacialStaticsHelper, so that must be set before popToEntry runs.
 */
#include "Classes/Facial/Common/FacialManage.h"

#include <array>
#include <charconv>
#include <memory>
#include <string>

#include "analytics/FacialStaticsHelper.h"
#include "analytics/StatisticEditor.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RuntimeClass.h"

FacialManage& FacialManage::shared() {
    return foundation::Environment::current().shared<FacialManage>(
        +[] { return std::unique_ptr<FacialManage>(new FacialManage()); });
}

// Without a navigation controller nothing happens; without a matching screen in the stack it goes
// back to the root.
void FacialManage::popToEntry(ui::ViewController& leaving) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto* navigation = leaving.navigationController();
    if (!navigation) {
        return;
    }
    const std::string_view entryName = FacialStaticsHelper::shared().facialEnterType == FacialEnterType::Tab
                                           ? kAICenterClassName
                                           : kHomeClassName;
    // The whole stack is walked so that the match kept is the one nearest the top.
    std::shared_ptr<ui::ViewController> match;
    for (const auto& controller : navigation->viewControllers()) {
        if (ui::lastNameComponent(controller->className()) == entryName) {
            match = controller;
        }
    }
    if (match) {
        (void)navigation->popToViewController(*match, true);
    } else {
        (void)navigation->popToRootViewController(true);
    }
}

// Gives the shortest text that reads back as the same double, whatever the locale: 0.1 gives "0.1"
// and 2.0 gives "2". The exponent form is used where it is shorter, so 100000 gives "1e+05".
std::string shortestDecimalText(double value) {
    std::array<char, 64> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (error != std::errc()) {
        return {};
    }
    // to_chars writes no terminating zero, so the end pointer sets the length.
    return std::string(buffer.data(), end);
}

void uploadOperateEvent(std::string_view operateCode, std::string_view enter, std::string_view tab) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.object("2")
        .operateCode(std::string(operateCode))
        .enter(std::string(enter))
        .tab(std::string(tab))
        .upload104();
}
