#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/RewardAd/RewardEnter.h"
#include "platform/foundation/WeakFactory.h"
#include "platform/sdk/FullScreenAds.h"

// The loader's view of the rewarded-video screen that waits for it.
class ADLoaderDelegate {
public:
    virtual ~ADLoaderDelegate() = default;
    virtual void adDidLoad() = 0;
    // The screen's didLoadFailureBlock, when it has one.
    virtual void callDidLoadFailure() = 0;
    [[nodiscard]] virtual bool isShowADRight() const = 0;
    virtual void loadTimeout() = 0;
};

// The one loader of rewarded videos. It picks the networks by country and system version, walks the
// AdMob units and the networks until one fills, reports each step, and keeps a loaded ad until a
// screen shows and closes it, so an ad that comes after its screen gave up serves the next screen.
// It never loads on its own.
//
// One shared instance per environment. Main thread.
class ADLoader {
public:
    static ADLoader& shared();

    void loadRewardVideoAd();
    void loadNext();
    void loadPangle();
    void loadAdmob(std::vector<std::string> units);

    [[nodiscard]] std::string pangleSlotID() const;
    [[nodiscard]] std::vector<std::string> admobUnitIDs() const;
    // A load has filled and no screen has closed its ad yet.
    [[nodiscard]] bool isAdReady() const { return isLoadADSuccess && (isBUReady || admobAD); }

    // The Pangle ad's load callbacks (the ad's delegate forwards them here).
    void nativeExpressRewardedVideoAdDidLoad(sdk::NativeExpressRewardedVideoAd& ad);
    void nativeExpressRewardedVideoAdDidFailWithError(sdk::NativeExpressRewardedVideoAd& ad,
                                                      const std::optional<sdk::AdError>& error);

    std::weak_ptr<ADLoaderDelegate> deleage;
    std::shared_ptr<sdk::NativeExpressRewardedVideoAd> rewardVideoAD;
    std::shared_ptr<sdk::RewardedAd> admobAD;
    bool isLoadingAD = false;
    bool isBUReady = false;
    bool isLoadADSuccess = false;
    double startDate = 0;
    std::vector<std::string> loadList;
    RewardEnter enter = RewardEnter::Unknow;
    std::string assStr;

private:
    ADLoader();
    void logRequest(const std::string& position, const char* network);
    void logOutcome(const std::string& position, const char* network, bool success);
    const std::string& trackingText();

    std::optional<std::string> trackingText_;
    std::shared_ptr<sdk::NativeExpressRewardedVideoAdDelegate> pangleDelegate_;
    foundation::WeakFactory<ADLoader> weakFactory_{this};
};

// Relays AdMob's reward to the screen that shows the ad. One shared instance per environment.
class ADShowHelper {
public:
    static ADShowHelper& shared();

    std::function<void(bool)> isFullWatchRewardBlock;
    // What AdMob runs when the user has earned the reward of `ad`.
    [[nodiscard]] sdk::RewardedAd::RewardHandler rewardEarnedHandler(
        const std::shared_ptr<sdk::RewardedAd>& ad);

private:
    ADShowHelper() = default;
    foundation::WeakFactory<ADShowHelper> weakFactory_{this};
};
