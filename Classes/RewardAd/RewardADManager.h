#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The rewarded-video policy: whether a feature may offer an unlock by video, whether the home screen
// may offer its video activity and whether the rewarded quick action may be installed. It keeps the
// day's count of completely watched videos (reset on the first cold start of a later day, never at
// midnight in a running process), the first-open time, the unlock tokens handed from a completed
// video to its feature, and the activity show types of the rewarded statistics.
//
// Calendar days are Gregorian days in the device's time zone; "now" comes from the clock. One shared
// instance per environment. Main thread.
class RewardADManager {
public:
    static RewardADManager& shared();

    void saveFirstAppOpenTime();
    void resetDailyShowCountIfNeeded();
    [[nodiscard]] bool isCanShowRewardEnter() const;
    [[nodiscard]] bool canShowHomeRewardEnter() const;
    [[nodiscard]] bool canShowShortcutRewardEnter() const;
    [[nodiscard]] static std::int64_t storedWatchVDFullTime();
    [[nodiscard]] static std::int64_t rewardADShowNum();
    [[nodiscard]] static std::int64_t minInstallTime();
    [[nodiscard]] static bool isMoreThanOneDaySinceLastSave();

    // Assigning the count runs the save step.
    void setWatchVDFullTimes(std::int64_t count);
    [[nodiscard]] std::int64_t watchVDFullTimes() const { return watchVDFullTimes_; }
    void setActivityAutoShowType(std::optional<std::string> type);
    [[nodiscard]] const std::optional<std::string>& activityAutoShowType() const {
        return activityAutoShowType_;
    }
    void setDid3DTouchEnter();

    std::string currentSlotID;
    std::vector<std::string> unlockIds;
    bool isCanShowShotAdEnter = false;
    bool isCanShowHomeAdEnter = false;
    bool isDid3DTouchEnter = false;
    std::string activityShowType;
    bool isShowing = false;
    double firstAppOpenTime = 0;

    // The Gregorian day number of a time in the device's time zone.
    [[nodiscard]] static std::int64_t dayNumber(double secondsSince1970);

private:
    RewardADManager();
    [[nodiscard]] std::int64_t minutesSinceFirstOpen() const;
    void save();

    std::int64_t watchVDFullTimes_ = 0;
    std::optional<std::string> activityAutoShowType_;
};
