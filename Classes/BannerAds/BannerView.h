#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/BannerAds/ADType.h"
#include "platform/foundation/RunLoop.h"
#include "platform/sdk/BannerAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// The four banner placements; a raw value builds a case only when it matches exactly.
enum class BannerADType { Ablum, HomePage, InsidePage, VWPlan };
[[nodiscard]] std::string_view rawValue(BannerADType type);
[[nodiscard]] std::optional<BannerADType> bannerADTypeFromRawValue(std::string_view raw);
// The placement's Pangle slot id and its AdMob unit ids, from the build's id tables.
[[nodiscard]] std::string adUnitId(BannerADType type);
[[nodiscard]] std::vector<std::string> admobUnitIds(BannerADType type);

// What an embedding screen hears from its banner.
class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerAdDidLoad() = 0;
    virtual void bannerAdDidFailAll() {}
    virtual void bannerAdDidClick() {}
};

// The banner a screen embeds: one placement, one network chosen by region and system, one load pass
// (AdMob walks the placement's ids), every step reported as usage events. A banner that fills after
// its screen went away hands itself to the banner cache for the next screen of its placement.
//
// Made by addBanner only. Main thread.
class BannerView : public ui::View,
                   public sdk::AdmobBannerViewDelegate,
                   public sdk::NativeExpressBannerViewDelegate {
public:
    explicit BannerView(BannerADType type);

    static std::shared_ptr<BannerView> addBanner(BannerADType type,
                                                 const std::shared_ptr<BannerViewDelegate>& delegate);

    void setHidden(bool hidden) override;
    void layoutSubviews() override;
    [[nodiscard]] const std::shared_ptr<ui::Button>& closeBtn();
    void closeBtnAction();
    void setBannerRootViewController(const std::shared_ptr<ui::ViewController>& controller);
    void destroyBanner();
    // Brings the banner to the front of `root` and pins it full width, `height` tall, on top of `bar`
    // while the bar is shown, else `bottomOffset` above the foot of `root`. False, and nothing done,
    // while the banner is not in a view tree.
    bool pinAtFoot(ui::View& root, ui::View* bar, double height, double bottomOffset);
    void preloadBanner(int pass);
    void loadFail();

    // Dislike reason code of the first reason ("nointerest", "closefail", "showfail", "quality", or "").
    [[nodiscard]] static std::string dislikeReasonCode(const std::vector<sdk::DislikeWords>& reasons);

    void bannerViewDidReceiveAd(sdk::AdmobBannerView&) override;
    void bannerViewDidFailToReceiveAdWithError(sdk::AdmobBannerView&, const sdk::AdError& error) override;
    void bannerViewDidRecordClick(sdk::AdmobBannerView&) override;
    void bannerViewWillPresentScreen(sdk::AdmobBannerView&) override;
    void nativeExpressBannerAdViewDidLoad(sdk::NativeExpressBannerView&) override;
    void nativeExpressBannerAdViewDidLoadFailWithError(sdk::NativeExpressBannerView&,
                                                       const std::optional<sdk::AdError>& error) override;
    void nativeExpressBannerAdViewRenderSuccess(sdk::NativeExpressBannerView&) override;
    void nativeExpressBannerAdViewRenderFail(sdk::NativeExpressBannerView&,
                                             const std::optional<sdk::AdError>& error) override;
    void nativeExpressBannerAdViewDidClick(sdk::NativeExpressBannerView&) override;
    void nativeExpressBannerAdViewWillBecomVisible(sdk::NativeExpressBannerView&) override;
    void nativeExpressBannerAdViewDislikeWithReason(sdk::NativeExpressBannerView&,
                                                    const std::vector<sdk::DislikeWords>& reasons) override;

    std::weak_ptr<BannerViewDelegate> delegate;
    ADEnterType enterType = ADEnterType::NotFristStart;
    const BannerADType curAdType;
    std::shared_ptr<sdk::AdmobBannerView> admobBannerV;
    std::shared_ptr<sdk::NativeExpressBannerView> buadBannerV;
    std::weak_ptr<ui::View> successBannerV;
    bool admobDidLoad = false;
    bool buadDidLoad = false;
    std::optional<double> startTime_admob;
    std::optional<double> startTime_buad;
    int currentIndex_admob = 0;
    bool isFirst = true;
    int count = 1;
    std::function<void(bool)> toggleHiddenCallBack;
    std::function<void(const std::string&)> closeBtnActionCallBack;

private:
    void loadBuadBanner();
    void loadAdmobBanner();
    void cacheOrMarkShown();
    [[nodiscard]] std::string currentAdmobId() const;
    void uploadBannerEvent(std::string_view code, std::string_view tab);
    void uploadBuadBannerEvent(std::string_view code, std::string_view tab);
    void uploadAdEvent105(std::string_view code,
                          std::string_view network,
                          std::string_view id,
                          std::string_view result);
    void scheduleLoadFail();
    [[nodiscard]] std::shared_ptr<BannerView> self();

    std::shared_ptr<ui::Button> closeBtn_;
    foundation::TaskHandle loadFail_;
    foundation::TaskHandle firstPass_;

    friend class BannerAdsManager;
};

// Where banners may appear, and the banners kept across screens: at most one filled banner per
// placement that waits for the next screen, and the banner on screen now. One shared instance per
// environment. Main thread.
class BannerAdsManager {
public:
    static BannerAdsManager& shared();

    [[nodiscard]] bool canLoadBanner(BannerADType type) const;
    // A cached banner, else (after consent) a new hidden one; none while consent is asked.
    std::shared_ptr<BannerView> showBannerAd(const std::shared_ptr<BannerViewDelegate>& screen,
                                             BannerADType type,
                                             std::function<void()> beforeConsent = {});
    // The app-wide plan style ("ads.planStyle" of the settings): none when absent or not a number.
    [[nodiscard]] static std::optional<int> planStyle();
    // Takes a screen's banner away from it, then destroys the banner on screen now and the screen's
    // own. Destroying a banner hides it, which the screen's hidden-callback would take for a banner
    // that hid itself (and stop asking for banners); letting go of `mine` first keeps a banner the
    // user closed from stopping later ones.
    void releaseBanners(std::shared_ptr<BannerView>& mine);

    // The inside-page banner of a result screen: made (or taken from the cache) for `screen`, marked
    // as an inside-page banner, given the screen's hidden and close handlers (set before it joins the
    // view tree) and pinned full width, `height` tall, `bottomOffset` above the foot of `root`. None
    // where showBannerAd gives none.
    std::shared_ptr<BannerView> embedInsidePageBanner(const std::shared_ptr<BannerViewDelegate>& screen,
                                                      ui::View& root,
                                                      double height,
                                                      double bottomOffset,
                                                      std::function<void(bool)> onHidden,
                                                      std::function<void(const std::string&)> onClose);

    std::shared_ptr<BannerView> currentShowBannerView;
    std::map<std::string, std::shared_ptr<BannerView>> cacheBannerViews;

private:
    BannerAdsManager() = default;
};
