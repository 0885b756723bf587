/*
 * Fetches a rewarded video by trying ad networks in an order set by country and system version,
 * and logs the requests and their outcomes. loadRewardVideoAd fills loadList and hands over to
 * loadNext, which starts the network at the front; a network that fails is as a rule erased and
 * loadNext runs again, until an ad fills or the list is empty. The result reaches the waiting
 * screen through the weak `deleage`, while the ad itself stays in the loader's members for a
 * screen to show. ADShowHelper separately carries AdMob's earned reward to the block that the
 * screen has set.
 */
#include "Classes/RewardAd/ADLoader.h"

#include <cstdio>

#include "Classes/BannerAds/AdEventSupport.h"
#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// The rewarded-video row of the ad-event sub-positions ("4").
constexpr std::size_t kRewardedSubPosition = 1;
// The first two are the entries of loadList, compared by content in loadNext; the two codes after
// them go only into the logged events.
constexpr const char* kPangle = "BUAD";
constexpr const char* kAdmob = "ADMOB";
constexpr const char* kPangleCode = "64";
constexpr const char* kAdmobCode = "2";

// Seconds since `start` with one decimal: a difference of 12.34 gives "12.3".
std::string elapsedSince(double start) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", foundation::nowSeconds() - start);
    return text;
}

// The Pangle ad holds its delegate weakly; the loader is no shared object, so this small one stands
// in for it and forwards while the loader lives.
class PangleLoadRelay : public sdk::NativeExpressRewardedVideoAdDelegate {
public:
    explicit PangleLoadRelay(foundation::WeakPtr<ADLoader> loader) : loader_(std::move(loader)) {}
    void nativeExpressRewardedVideoAdDidLoad(sdk::NativeExpressRewardedVideoAd& ad) override {
        if (auto* loader = loader_.get()) {
            loader->nativeExpressRewardedVideoAdDidLoad(ad);
        }
    }
    void nativeExpressRewardedVideoAdDidFailWithError(sdk::NativeExpressRewardedVideoAd& ad,
                                                      const std::optional<sdk::AdError>& error) override {
        if (auto* loader = loader_.get()) {
            loader->nativeExpressRewardedVideoAdDidFailWithError(ad, error);
        }
    }

private:
    foundation::WeakPtr<ADLoader> loader_;
};

}  // namespace

ADLoader& ADLoader::shared() {
    // The lambda is written inside a member, so it may call the private constructor, which
    // std::make_unique could not. The unary plus turns it into a plain function pointer.
    return foundation::Environment::current().shared<ADLoader>(
        +[] { return std::unique_ptr<ADLoader>(new ADLoader()); });
}

ADLoader::ADLoader() : startDate(foundation::nowSeconds()) {
    // The factory is the last member: it exists only once the initialisers have run.
    pangleDelegate_ = std::make_shared<PangleLoadRelay>(weakFactory_.getWeakPtr());
}

// Depends on `enter`, so the screen's entry has to be set on the loader before a load starts.
std::string ADLoader::pangleSlotID() const {
    if (enter == RewardEnter::FirstPop) {
        return AdUnitIdTables::shared().current().rewardedFirstPopPangle;
    }
    return RewardADManager::shared().currentSlotID;
}

std::vector<std::string> ADLoader::admobUnitIDs() const {
    const auto& ids = AdUnitIdTables::shared().current();
    return enter == RewardEnter::FirstPop ? ids.rewardedFirstPopAdmob : ids.rewardedAdmob;
}

const std::string& ADLoader::trackingText() {
    // Read once and then kept, so a later change of the stored value is not seen by this loader.
    // The optional tells "not read yet" from "read, but empty"; a missing key is kept as an empty
    // text.
    if (!trackingText_) {
        trackingText_ =
            foundation::UserDefaults::standard().stringForKey("kAuthorizationStatusStringKey").value_or("");
    }
    return *trackingText_;
}

void ADLoader::logRequest(const std::string& position, const char* network) {
    logOperationEvent("t000_ad_unlock_get", rawValue(enter), "", position, assStr, "", trackingText());
    logAdPositionEvent("", kRewardedSubPosition, statName(enter), "f_ad_r", "", network, position);
}

void ADLoader::logOutcome(const std::string& position, const char* network, bool success) {
    logOperationEvent(success ? "t000_ad_unlock_fill" : "u000_ad_unlock_getfail", rawValue(enter),
                      elapsedSince(startDate), position, assStr, "", trackingText());
    logAdPositionEvent("", kRewardedSubPosition, statName(enter), "f_ad_f", success ? "Success" : "Failed",
                       network, position);
}

void ADLoader::loadRewardVideoAd() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Returns before any flag or list changes and without calling the delegate; a waiting screen
    // is ended by its own tick count.
    if (adCountryIsBrazil()) {
        printLog("巴西不请求激励广告");
        return;
    }
    if (adCountryIsChina()) {
        loadList = {kPangle, kAdmob};
    } else if (adSystemPrefersPangle()) {
        loadList = {kPangle};
    } else {
        loadList = {kAdmob, kPangle};
    }
    loadNext();
}

void ADLoader::loadNext() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (loadList.empty()) {
        isLoadingAD = false;
        isLoadADSuccess = false;
        // The locked pointer keeps the screen alive through both calls, as loadTimeout makes it
        // leave. loadTimeout asks for the failure block again, but the screen runs that block only
        // once.
        if (auto delegate = deleage.lock()) {
            delegate->callDidLoadFailure();
            if (delegate->isShowADRight()) {
                delegate->loadTimeout();
            }
        }
        return;
    }
    // Restarted for each network, not for each AdMob unit: if the first unit fails after 3 s and
    // the second fills 2 s later, the fill is logged with "5.0".
    startDate = foundation::nowSeconds();
    if (loadList.front() == kPangle) {
        loadPangle();
    } else if (loadList.front() == kAdmob) {
        auto weak = weakFactory_.getWeakPtr();
        // The consent answer comes on the main run loop already; the hop keeps the order of a real
        // network's completion queue.
        AdmobGDPRManager::applyConsentGate(AdmobGDPRManager::OutcomeForm::Lenient, [weak] {
            foundation::DispatchQueue::main().async([weak] {
                if (auto* self = weak.get()) {
                    self->loadAdmob(self->admobUnitIDs());
                }
            });
        });
    }
}

void ADLoader::loadPangle() {
    const auto slot = pangleSlotID();
    logRequest(slot, kPangleCode);
    sdk::BURewardedVideoModel model;
    model.userId = "   ";
    rewardVideoAD = std::make_shared<sdk::NativeExpressRewardedVideoAd>(slot, model);
    rewardVideoAD->delegate = pangleDelegate_;
    // Set before loadAdData, so that a callback arriving inside that call has the last word on the
    // flag.
    isLoadingAD = true;
    rewardVideoAD->loadAdData();
}

void ADLoader::nativeExpressRewardedVideoAdDidLoad(sdk::NativeExpressRewardedVideoAd& ad) {
    logOutcome(ad.slotID(), kPangleCode, true);
    // The flags are set before the delegate is told, because adDidLoad can lead straight to the
    // screen's showLoadedAd, which picks the ad by isBUReady.
    isBUReady = true;
    isLoadingAD = false;
    isLoadADSuccess = true;
    if (auto delegate = deleage.lock()) {
        delegate->adDidLoad();
    }
}

void ADLoader::nativeExpressRewardedVideoAdDidFailWithError(sdk::NativeExpressRewardedVideoAd& ad,
                                                            const std::optional<sdk::AdError>& error) {
    logOutcome(ad.slotID(), kPangleCode, false);
    isBUReady = false;
    // Holds the ad until this method returns: the callback comes from that very object, and
    // loadNext may meanwhile start other work on the loader.
    auto keep = std::move(rewardVideoAD);
    printLog("穿山甲激励视频加载失败 code: ", error ? error->code : 0);
    if (!adCountryIsChina() && adSystemPrefersPangle()) {
        // Kept as the product has it: the load ends here with isLoadingAD still set, so every later
        // screen of the process waits out its own time-out.
        return;
    }
    // In China the list goes from {BUAD, ADMOB} to {ADMOB}, so AdMob is tried next. Where AdMob
    // went first, only BUAD was left, the list becomes empty and loadNext reports the failure.
    if (!loadList.empty()) {
        loadList.erase(loadList.begin());
    }
    loadNext();
}

// Tries the units in order, one request at a time, by calling itself with the failed unit removed:
// {a, b} becomes {b}, then {}. An empty list, also one that was empty from the start, gives up on
// AdMob and moves on to the next network.
void ADLoader::loadAdmob(std::vector<std::string> units) {
    if (units.empty()) {
        if (!loadList.empty()) {
            loadList.erase(loadList.begin());
        }
        loadNext();
        return;
    }
    const auto unit = units.front();
    isLoadingAD = true;
    logRequest(unit, kAdmobCode);
    auto weak = weakFactory_.getWeakPtr();
    sdk::RewardedAd::loadWithAdUnitID(unit, [weak, unit, units](std::shared_ptr<sdk::RewardedAd> ad,
                                                                std::optional<sdk::AdError> error) mutable {
        auto* self = weak.get();
        if (!self) {
            return;
        }
        if (!ad) {
            // Unit ids are settings: the log names the failure, not the unit.
            printLog("admob激励视频广告加载失败, error:", error ? error->localizedDescription : "");
            self->admobAD.reset();
            units.erase(units.begin());
            self->loadAdmob(units);
            self->logOutcome(unit, kAdmobCode, false);
            return;
        }
        printLog("admob激励视频广告加载完成");
        // Stored before the delegate is told, since the screen shows the ad from this member.
        self->admobAD = std::move(ad);
        self->isLoadingAD = false;
        self->isLoadADSuccess = true;
        if (auto delegate = self->deleage.lock()) {
            delegate->adDidLoad();
        }
        self->logOutcome(unit, kAdmobCode, true);
    });
}

// ---- reward relay

ADShowHelper& ADShowHelper::shared() {
    return foundation::Environment::current().shared<ADShowHelper>(
        +[] { return std::unique_ptr<ADShowHelper>(new ADShowHelper()); });
}

sdk::RewardedAd::RewardHandler ADShowHelper::rewardEarnedHandler(const std::shared_ptr<sdk::RewardedAd>& ad) {
    // The handler is given to the ad it concerns, so a strong capture could keep that ad alive
    // through its own handler. The ad is needed for the log line only; the reward is passed on
    // even when it is gone.
    std::weak_ptr<sdk::RewardedAd> weakAd = ad;
    return [weak = weakFactory_.getWeakPtr(), weakAd] {
        if (auto shown = weakAd.lock()) {
            printLog("Reward received with currency ", shown->adReward().type, ", amount ",
                     shown->adReward().amount);
        }
        // The block is looked up when the reward is earned, not when the handler is made, so it
        // may be set after the ad has been presented.
        if (auto* self = weak.get(); self && self->isFullWatchRewardBlock) {
            self->isFullWatchRewardBlock(true);
        }
    };
}
