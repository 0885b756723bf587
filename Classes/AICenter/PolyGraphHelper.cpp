/*
 * Opens and leaves the lie-detector game and keeps its stored state: the free verdicts, the time
 * of the last visit and the first-open flag. The shared instance reads the count and the time from
 * the user defaults once, when it is made; refreshFreeCount then changes the members and the
 * defaults together. The way back depends on the entry recorded in PolygraphStatisticHelper, not
 * on anything kept here.
 */
#include "Classes/AICenter/PolyGraphHelper.h"

#include <memory>
#include <string>

#include "Classes/AICenter/PolyGraphVC.h"
#include "core/TimerUtils.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RuntimeClass.h"

namespace {

constexpr std::string_view kHomeClassName = "HomeViewController";
constexpr std::string_view kAICenterClassName = "AICenterViewController";

}  // namespace

PolyGraphHelper& PolyGraphHelper::shared() {
    // The constructor is private, which std::make_unique could not reach, so the lambda calls new
    // itself.
    return foundation::Environment::current().shared<PolyGraphHelper>(
        +[] { return std::unique_ptr<PolyGraphHelper>(new PolyGraphHelper()); });
}

PolyGraphHelper::PolyGraphHelper() {
    auto& defaults = foundation::UserDefaults::standard();
    lastOpenTime = defaults.doubleForKey(kLastOpenTimeKey);
    freeCount = static_cast<int>(defaults.integerForKey(kFreeCountKey));
}

std::optional<PolygraphAssociateType> PolyGraphHelper::associateTypeFromRawValue(int rawValue) {
    // 1 and 4 are the outermost accepted values; 0 and 5 give none.
    if (rawValue < 1 || rawValue > 4) {
        return std::nullopt;
    }
    return static_cast<PolygraphAssociateType>(rawValue);
}

void PolyGraphHelper::pushPolyGraphVC(ui::ViewController& from, FacialEnterType facialEnterType) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto* navigation = from.navigationController();
    if (!navigation) {
        return;
    }
    auto screen = ui::make<PolyGraphVC>();
    // Set before the push, so the screen already knows its entry when the navigation controller
    // shows it.
    screen->facialEnterType = facialEnterType;
    navigation->pushViewController(screen, true);
    navigation->interactivePopGestureRecognizer()->setEnabled(false);
}

bool PolyGraphHelper::isFirstOpen() {
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey(kFirstOpenKey)) {
        return false;
    }
    // Asking uses up the answer: the flag is stored at once, so a second call returns false even
    // during the same visit. Call it once and keep the result.
    defaults.set(kFirstOpenKey, true);
    return true;
}

void PolyGraphHelper::refreshFreeCount() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const double now = foundation::nowSeconds();
    const double last = lastOpenTime.value_or(0);
    auto& defaults = foundation::UserDefaults::standard();
    // The allowance is set, not added to: with one verdict left on the 5th, a visit on the 6th
    // gives two, not three. A second visit on the 6th changes nothing. If the clock stands earlier
    // than the stored time, the count stays as it is.
    if (last < now && TimerUtils::dateToString(now, "dd") != TimerUtils::dateToString(last, "dd")) {
        freeCount = kDailyFreeCount;
        defaults.set(kFreeCountKey, kDailyFreeCount);
    }
    // Must follow the comparison above, which needs the previous visit's time.
    lastOpenTime = now;
    defaults.set(kLastOpenTimeKey, now);
}

void PolyGraphHelper::popToEntry(ui::ViewController& from) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto* navigation = from.navigationController();
    if (!navigation) {
        return;
    }
    const auto entry = PolygraphStatisticHelper::shared().polygraphAssociateType;
    const std::string_view target =
        entry == PolygraphAssociateType::PolygraphEnterTypeTab ? kAICenterClassName : kHomeClassName;
    std::shared_ptr<ui::ViewController> match;
    for (const auto& controller : navigation->viewControllers()) {
        if (ui::lastNameComponent(controller->className()) == target) {
            // The loop does not stop at a match, so with several screens of that class the last
            // one in the list wins.
            match = controller;
        }
    }
    if (match) {
        (void)navigation->popToViewController(*match, true);
    } else {
        (void)navigation->popToRootViewController(true);
    }
}
