#pragma once

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/BannerAds/ADType.h"

// One set of the ad ids the build holds as settings: AdMob unit ids ("ca-app-pub-", sixteen digits,
// "/", ten digits), Pangle slot ids (nine digits) and the Pangle app id (seven digits).
struct AdUnitIdSet {
    // Two rows of two AdMob app-open ids, tried in order; two rows of one Pangle slot.
    std::vector<std::vector<std::string>> appOpenAdmob;
    std::vector<std::vector<std::string>> appOpenPangle;
    // The app-open helper's first list (two AdMob ids).
    std::vector<std::string> openAdHelperInitial;
    // One row per ADType raw value 0 to 7; Pangle rows 1 and 4 hold one empty id.
    std::vector<std::vector<std::string>> interstitialAdmob;
    std::vector<std::string> interstitialPangle;
    // Per banner placement ("Ablum", "HomePage", "InsidePage", "VWPlan").
    std::map<std::string, std::string> bannerPangle;
    std::map<std::string, std::vector<std::string>> bannerAdmob;
    // Rewarded video: the default slot and the first-pop entry's own slot and units.
    std::string rewardedPangle;
    std::string rewardedFirstPopPangle;
    std::vector<std::string> rewardedAdmob;
    std::vector<std::string> rewardedFirstPopAdmob;
    std::string pangleAppId;

    // From one set of the settings' "ads" section; missing entries read as empty.
    [[nodiscard]] static AdUnitIdSet fromJSON(const nlohmann::json& set);
};

// The ad-unit id tables, read from the bundle's settings ("ads": {"production": {...}, "test": {...},
// "testDevices": [...]}) once per environment (the process, in the app) and kept. Every read picks the
// set by the build's isTestService switch at that moment. Any thread.
class AdUnitIdTables {
public:
    [[nodiscard]] static const AdUnitIdTables& shared();

    [[nodiscard]] const AdUnitIdSet& production() const { return production_; }
    [[nodiscard]] const AdUnitIdSet& test() const { return test_; }
    // The set the build uses now.
    [[nodiscard]] const AdUnitIdSet& current() const;
    // The mobile-ads SDK's test devices: 32 lower-case hexadecimal digits each.
    [[nodiscard]] const std::vector<std::string>& testDevices() const { return testDevices_; }

    // Reads of the current set. A row outside the table gives an empty list (a caller error that the
    // enumerations cannot produce).
    [[nodiscard]] std::vector<std::string> appOpenIds(AdSource source, int row) const;
    [[nodiscard]] std::vector<std::string> interstitialIds(AdSource source, ADType type) const;

    explicit AdUnitIdTables(const nlohmann::json& adsSection);

private:
    AdUnitIdSet production_;
    AdUnitIdSet test_;
    std::vector<std::string> testDevices_;
};
