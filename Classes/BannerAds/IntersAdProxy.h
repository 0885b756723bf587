/*
 * Declares one interstitial interface for two ad networks and the protocol through which a proxy
 * reports to its owner. The Pangle class derives from the AdMob one and overrides the id list, the
 * loaded check and the request, load and show steps, so code that holds an AdmobIntersAdProxy
 * pointer can drive either network. The SDK calls back through the delegate interfaces the classes
 * implement. The owner is reached through a weak pointer.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/BannerAds/ADType.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// What an interstitial proxy tells the request that owns it.
class InterstitialProtocol {
public:
    virtual ~InterstitialProtocol() = default;
    virtual void intersAdDidLoad() = 0;
    // The error is optional, so an implementation must test it before reading a description from
    // it.
    virtual void intersAdDidFail(const std::optional<sdk::AdError>& error) = 0;
    virtual void intersAdWillPresent() = 0;
    virtual void intersAdFailToPresent(std::string_view errorText, std::string_view adId) = 0;
    virtual void intersAdWillClose() = 0;
    virtual void intersAdDidDismiss() = 0;
    virtual void intersAdDidClick() = 0;
};

// Derived proxies can get shared or weak pointers to themselves from this base. That works only
// while a shared_ptr owns the object; on a stack object shared_from_this throws.
class BaseInterstitialProxy : public std::enable_shared_from_this<BaseInterstitialProxy> {
public:
    virtual ~BaseInterstitialProxy() = default;
    // Weak, so that an owner holding the proxy by shared_ptr does not form a cycle with it.
    std::weak_ptr<InterstitialProtocol> delegate;
};

// One interstitial of AdMob over a list of unit ids (the Pangle proxy derives from it and shares its
// request time, entry point and mask): load, hold, present over a black mask, report every step.
// Closing posts "app_inters_ad_closeKey". Made through std::make_shared. Main thread.
class AdmobIntersAdProxy : public BaseInterstitialProxy, public sdk::FullScreenContentDelegate {
public:
    explicit AdmobIntersAdProxy(std::vector<std::string> ids);

    // Virtual so that code working on the base class reads the list of the network in use. The
    // result refers to a member: it is valid while the proxy lives and shows later changes to the
    // list.
    [[nodiscard]] virtual const std::vector<std::string>& activeAdIds() const { return adIds; }
    [[nodiscard]] virtual bool isAdLoaded() const { return interstitial != nullptr; }
    virtual void startRequest();
    virtual void loadAds();
    [[nodiscard]] virtual std::string currentAdId() const;
    virtual void showAds(const std::shared_ptr<ui::ViewController>& controller);
    virtual void handleLoadFailure(const sdk::AdError& error);
    virtual void handleLoaded();

    void adWillPresentFullScreenContent() override;
    void adDidDismissFullScreenContent() override;
    void didFailToPresentFullScreenContentWithError(const sdk::AdError& error) override;
    void adDidRecordClick() override;

    std::vector<std::string> adIds;
    int requestIndex = 0;
    std::shared_ptr<sdk::FullScreenAd> interstitial;
    // The unit id the loaded ad came from (empty when none).
    std::string loadedAdUnitId;
    double requestTime = 0;
    ADEnterType enterType = ADEnterType::NotFristStart;
    std::shared_ptr<ui::View> maskView;

protected:
    void logAdEvent(std::string_view operateCode, std::string_view tab);
    void logPosition(std::string_view se, std::string_view sr);
    [[nodiscard]] virtual std::string_view networkCode() const { return "2"; }
    template <typename F>
    void tell(F&& call) {
        // The locked pointer keeps the owner alive until the call returns, even if the call drops
        // the last other reference to it. With no owner left, the call is skipped.
        if (auto d = delegate.lock()) {
            call(*d);
        }
    }
};

// The Pangle template-rendered interstitial.
class BUIntersAdProxy : public AdmobIntersAdProxy, public sdk::NativeExpresInterstitialAdDelegate {
public:
    explicit BUIntersAdProxy(std::vector<std::string> ids);

    [[nodiscard]] const std::vector<std::string>& activeAdIds() const override { return buAdIds; }
    // Holding the object is not enough here, since the ad must also report itself valid. The null
    // test comes first because there may be no ad to ask.
    [[nodiscard]] bool isAdLoaded() const override { return buInterstitial && buInterstitial->isAdValid(); }
    void startRequest() override;
    void loadAds() override;
    [[nodiscard]] std::string currentAdId() const override;
    void showAds(const std::shared_ptr<ui::ViewController>& controller) override;

    void nativeExpresInterstitialAdRenderSuccess(sdk::NativeExpressInterstitialAd&) override;
    void nativeExpresInterstitialAdDidFailWithError(sdk::NativeExpressInterstitialAd&,
                                                    const std::optional<sdk::AdError>& error) override;
    void nativeExpresInterstitialAdRenderFail(sdk::NativeExpressInterstitialAd&,
                                              const std::optional<sdk::AdError>& error) override;
    void nativeExpresInterstitialAdWillVisible(sdk::NativeExpressInterstitialAd&) override;
    void nativeExpresInterstitialAdDidClick(sdk::NativeExpressInterstitialAd&) override;
    void nativeExpresInterstitialAdWillClose(sdk::NativeExpressInterstitialAd&) override;
    void nativeExpresInterstitialAdDidClose(sdk::NativeExpressInterstitialAd&) override;

    // The list activeAdIds returns for this class, in place of the inherited adIds.
    std::vector<std::string> buAdIds;
    int buRequestIndex = 0;
    std::shared_ptr<sdk::NativeExpressInterstitialAd> buInterstitial;
    bool willClose = false;

protected:
    [[nodiscard]] std::string_view networkCode() const override { return "64"; }
};
