#pragma once

#include <cstdint>
#include <string_view>

// The pacing counters of full-screen ads, kept in the user defaults across launches: interstitials
// shown in the current one-hour window, when that window started, and when the last interstitial and
// the last app-open ad appeared. The window slides: it restarts at the first show that comes more than
// an hour after the window's start; nothing resets it at midnight.
//
// The hourly maximum is copied from the ad configuration once, when the helper is made (a later
// configuration takes effect at the next launch); the cool-downs are read at every question.
//
// One shared instance per environment (the process, in the app). Main thread.
class AdDataHelper {
public:
    static constexpr std::string_view ShowAdCountKey = "ud_ad_show_count";
    static constexpr std::string_view FirstShowAdTimeKey = "ud_first_show_ad_time";
    static constexpr std::string_view LatestAdShowTimekey = "ud_latest_ad_show_time";
    static constexpr std::string_view LatestKPAdShowTimeKey = "ud_latest_kp_ad_show_time";

    static AdDataHelper& shared();

    // Counts one interstitial show; called when an interstitial is about to appear.
    void recordInterstitialShow();
    // Whether fewer interstitials than the hourly maximum appeared in the current window (after
    // letting an expired window go).
    [[nodiscard]] bool isBelowHourlyMax(bool log);
    // An expired window sets the count to 0; its start stays until the next show starts a new one.
    void refreshHourlyWindow();
    [[nodiscard]] bool isOutsideIntersCoolDown() const;
    [[nodiscard]] bool isOutsideOpenAdCoolDown() const;
    // Called when an app-open ad of either network is about to appear.
    void recordOpenAdShow();

    std::int64_t showAdsCount = 0;
    double firstShowAdsTimer = 0;
    double latestAdShowTime = 0;
    double latestKPAdShowTime = 0;
    std::int64_t oneHourShowCount = 0;

private:
    AdDataHelper();
};
