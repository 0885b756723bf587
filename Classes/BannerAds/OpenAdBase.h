#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/BannerAds/ADType.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/ui/ViewController.h"

// What an app-open proxy tells the request that owns it.
class OpenAdProtocol {
public:
    virtual ~OpenAdProtocol() = default;
    virtual void openAdRequestFinished(bool success) = 0;
};

// One app-open ad of one network over a list of ids: request, hold, present, and report every step
// as usage events. A proxy lives for one request attempt; its request replaces it for the next.
// Closing posts "app_open_ad_closeKey"; an ad about to show writes the app-open show time.
//
// Made through std::make_shared with the id list. Main thread.
class OpenAdBase : public std::enable_shared_from_this<OpenAdBase> {
public:
    explicit OpenAdBase(std::vector<std::string> ids);
    virtual ~OpenAdBase() = default;
    OpenAdBase(const OpenAdBase&) = delete;
    OpenAdBase& operator=(const OpenAdBase&) = delete;

    void startRequest();
    virtual void loadAds() {}
    virtual void showAds(const std::shared_ptr<ui::ViewController>& root, std::function<void()> closeBlock);
    [[nodiscard]] virtual bool isAdLoaded() const { return false; }
    [[nodiscard]] virtual std::string currentAdId() const;
    void logAdEvent(std::string_view operateCode, std::string_view tab, std::string_view associate);

    std::vector<std::string> adIds;
    int requestIndex = 0;
    double startTime = 0;
    // The close block of the last show (the name is the network SDK's habit: it runs on close).
    std::function<void()> clickBlock;
    std::function<void()> openAdCloseBlock;
    ADEnterType enterType = ADEnterType::NotFristStart;
    // The owning request. Held weakly: the request owns the proxy, and a strong pointer back would
    // keep both alive for ever.
    std::weak_ptr<OpenAdProtocol> delegate;

protected:
    // The protocol-105 event of a step, with the network's code ("2" AdMob, "64" Pangle).
    void logPosition(std::string_view se, std::string_view sr, std::string_view sa);
    void logLoaded(std::string_view sa);
    void logLoadFailed(std::string_view sa, std::string_view errorText);
    void logWillShow(std::string_view sa);
    void logClosed(std::string_view sa);
    void runCloseBlocks();
};

class AdmobOpenAdProxy : public OpenAdBase, public sdk::FullScreenContentDelegate {
public:
    using OpenAdBase::OpenAdBase;

    void loadAds() override;
    void showAds(const std::shared_ptr<ui::ViewController>& root, std::function<void()> closeBlock) override;
    [[nodiscard]] bool isAdLoaded() const override { return appOpen != nullptr; }
    void handleLoadResult(std::shared_ptr<sdk::FullScreenAd> ad, const std::optional<sdk::AdError>& error);

    void adWillPresentFullScreenContent() override;
    void adDidDismissFullScreenContent() override;
    void didFailToPresentFullScreenContentWithError(const sdk::AdError& error) override;

    std::shared_ptr<sdk::FullScreenAd> appOpen;
};

class BUOpenAdProxy : public OpenAdBase, public sdk::SplashAdDelegate {
public:
    using OpenAdBase::OpenAdBase;

    void loadAds() override;
    void showAds(const std::shared_ptr<ui::ViewController>& root, std::function<void()> closeBlock) override;
    // From the start of a load until the ad closes, loaded or not.
    [[nodiscard]] bool isAdLoaded() const override { return buAppOpen != nullptr; }

    void splashAdLoadSuccess(sdk::SplashAd&) override;
    void splashAdLoadFail(sdk::SplashAd&, const std::optional<sdk::AdError>& error) override;
    void splashAdWillShow(sdk::SplashAd&) override;
    void splashAdDidClick(sdk::SplashAd&) override;
    void splashAdDidClose(sdk::SplashAd&, int closeType) override;
    void splashAdViewControllerDidClose(sdk::SplashAd&) override;

    std::shared_ptr<sdk::SplashAd> buAppOpen;

private:
    void handleClose();
};
