#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/sdk/FullScreenAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace sdk {

// The banner stand-ins of both networks: views that load after the script's latency (AdScripts,
// kind "banner": "adNetworks": {"admob": {"banner": {...}}, "pangle": {"banner": {...}}}) and draw a
// test creative naming the network and the unit id. A tap on the creative is a click. Main thread.

class AdmobBannerView;
class AdmobBannerViewDelegate {
public:
    virtual ~AdmobBannerViewDelegate() = default;
    virtual void bannerViewDidReceiveAd(AdmobBannerView&) {}
    virtual void bannerViewDidFailToReceiveAdWithError(AdmobBannerView&, const AdError&) {}
    virtual void bannerViewDidRecordClick(AdmobBannerView&) {}
    virtual void bannerViewWillPresentScreen(AdmobBannerView&) {}
};

// The AdMob banner, 320 × 50 points for the standard size.
class AdmobBannerView : public ui::View {
public:
    explicit AdmobBannerView(gfx::Size adSize);

    std::weak_ptr<ui::ViewController> rootViewController;
    std::optional<std::string> adUnitID;
    bool autoloadEnabled = true;
    std::weak_ptr<AdmobBannerViewDelegate> delegate;

    void loadRequest();
    void layoutSubviews() override;
    [[nodiscard]] gfx::Size adSize() const { return size_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& creativeButton() const { return creative_; }

private:
    gfx::Size size_;
    std::shared_ptr<ui::Button> creative_;
    foundation::TaskScope tasks_;
};

// A reason the Pangle dislike menu offers.
struct DislikeWords {
    std::string dislikeID;
    std::string name;
};

class NativeExpressBannerView;
class NativeExpressBannerViewDelegate {
public:
    virtual ~NativeExpressBannerViewDelegate() = default;
    virtual void nativeExpressBannerAdViewDidLoad(NativeExpressBannerView&) {}
    virtual void nativeExpressBannerAdViewDidLoadFailWithError(NativeExpressBannerView&,
                                                               const std::optional<AdError>&) {}
    virtual void nativeExpressBannerAdViewRenderSuccess(NativeExpressBannerView&) {}
    virtual void nativeExpressBannerAdViewRenderFail(NativeExpressBannerView&,
                                                     const std::optional<AdError>&) {}
    virtual void nativeExpressBannerAdViewDidClick(NativeExpressBannerView&) {}
    virtual void nativeExpressBannerAdViewWillBecomVisible(NativeExpressBannerView&) {}
    virtual void nativeExpressBannerAdViewDidCloseOtherController(NativeExpressBannerView&, int) {}
    virtual void nativeExpressBannerAdViewDislikeWithReason(NativeExpressBannerView&,
                                                            const std::vector<DislikeWords>&) {}
};

// The Pangle express banner: refills every `interval` seconds after its first fill, and carries a
// dislike button whose menu offers the reasons of `dislikeReasons()`.
class NativeExpressBannerView : public ui::View {
public:
    NativeExpressBannerView(std::string slotId,
                            std::weak_ptr<ui::ViewController> root,
                            gfx::Size adSize,
                            int interval);

    std::weak_ptr<NativeExpressBannerViewDelegate> delegate;

    void loadAdData();
    // The reason the user picked from the dislike menu (an index into dislikeReasons()).
    void dislike(std::size_t reasonIndex);
    [[nodiscard]] static const std::vector<DislikeWords>& dislikeReasons();
    void layoutSubviews() override;

    [[nodiscard]] const std::string& slotID() const { return slotId_; }
    [[nodiscard]] gfx::Size adSize() const { return size_; }
    [[nodiscard]] int interval() const { return interval_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& creativeButton() const { return creative_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& dislikeButton() const { return dislike_; }
    std::weak_ptr<ui::ViewController> rootViewController;

private:
    void answer(bool first);
    std::string slotId_;
    gfx::Size size_;
    int interval_;
    std::shared_ptr<ui::Button> creative_;
    std::shared_ptr<ui::Button> dislike_;
    foundation::TaskScope tasks_;
};

}  // namespace sdk
