#pragma once

#include <optional>
#include <string_view>

#include "analytics/FacialStaticsHelper.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "platform/ui/ViewController.h"

// What every entry of the lie detector shares: opening its screen, the way back to where it was
// entered, whether it was ever opened, and the daily allowance of free verdicts (two a day, restored
// when the day of the month changes; only the day number is compared, as the game has always done).
//
// One shared instance per environment, created on first use. Main thread only.
class PolyGraphHelper {
public:
    static PolyGraphHelper& shared();

    static constexpr std::string_view kFreeCountKey = "kFreeCount";
    static constexpr std::string_view kLastOpenTimeKey = "kLastOpenTime";
    static constexpr std::string_view kFirstOpenKey = "kFirstOpenPolygraphKey";
    static constexpr int kDailyFreeCount = 2;
    // The one-time grant that shows a verdict without the lock.
    static constexpr std::string_view kResultUnlockId = "PolygraphResultUnLockOnce";

    int freeCount = 0;
    std::optional<double> lastOpenTime;

    // Pushes a new lie-detector screen on `from`'s navigation controller and turns swipe-back off
    // (no screen turns it on again). Nothing without a navigation controller.
    void pushPolyGraphVC(ui::ViewController& from, FacialEnterType facialEnterType);
    // True only the first time it is asked on a device.
    bool isFirstOpen();
    void refreshFreeCount();
    // Pops to the screen the game was entered from (the AI centre for its entry, else the home), or
    // to the root when that screen is not on the stack.
    void popToEntry(ui::ViewController& from);

    // Where the game was entered from, as a raw value of 1 to 4; none for any other number.
    [[nodiscard]] static std::optional<PolygraphAssociateType> associateTypeFromRawValue(int rawValue);

private:
    PolyGraphHelper();
};
