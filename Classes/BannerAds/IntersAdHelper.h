#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/BannerAds/ADType.h"
#include "Classes/BannerAds/IntersAdProxy.h"
#include "platform/ui/ViewController.h"

// The interstitial of one placement: its allowance (slot switch, hourly maximum, cool-down), the
// load through a proxy with one fall-back to the other network, the announcements
// ("app_inters_ad_request_successKey", "app_inters_ad_request_failureKey") and the show gate.
//
// Made through std::make_shared (its proxy holds it weakly). Main thread.
class IntersAdRequest : public InterstitialProtocol, public std::enable_shared_from_this<IntersAdRequest> {
public:
    IntersAdRequest(std::vector<std::string> admobIds, ADType type);

    void request(ADEnterType enter);
    [[nodiscard]] bool canRequestIntersAd();
    void showIntersAd(const std::shared_ptr<ui::ViewController>& controller);

    void intersAdDidLoad() override;
    void intersAdDidFail(const std::optional<sdk::AdError>& error) override;
    void intersAdWillPresent() override;
    void intersAdFailToPresent(std::string_view errorText, std::string_view adId) override;
    void intersAdWillClose() override {}
    void intersAdDidDismiss() override {}
    void intersAdDidClick() override {}

    AdSource adSource = AdSource::Admob;
    std::vector<std::string> buAdIds;
    std::vector<std::string> admobAdIds;
    int requestIndex = 0;
    std::shared_ptr<AdmobIntersAdProxy> intersAdHelper;
    bool isRequesting = false;
    const ADType adType;
    ADEnterType enterType = ADEnterType::FristStart;

private:
    void startAttempt();
    void notAd(const char* code) const;
};

// The interstitial requests of the process, one per placement under "key_" and its raw value, kept
// for the life of the process; and the consent step before a request. One shared instance per
// environment. Main thread.
class IntersAdHelper {
public:
    static IntersAdHelper& shared();

    IntersAdRequest& intersAdRequest(ADType type);
    void requestIntersAd(ADType type,
                         ADEnterType enter,
                         std::function<void(const std::shared_ptr<ui::ViewController>&)> onConsentShown = {});

    std::map<std::string, std::shared_ptr<IntersAdRequest>> adHelperCache;

private:
    IntersAdHelper() = default;
};
