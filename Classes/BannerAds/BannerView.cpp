/*
 * Loads, shows, caches and closes banner ads from AdMob or Pangle. BannerAdsManager hands out a
 * cached banner or makes a new one, whose first pass picks a single network and loads it. The SDK
 * answers through the delegate callbacks, which report events, record the fill and tell the
 * screen's delegate. A first fill that arrives with no superview goes into the manager's cache for
 * the next showBannerAd call; one on screen becomes the current banner. `isFirst` separates that
 * first fill from later refreshes, and destroyBanner ends a banner's life.
 */
#include "Classes/BannerAds/BannerView.h"

#include <cstdio>

#include "Classes/BannerAds/AdEventSupport.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/AdUnitIds.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/BannerAds/ConfigAdHelper.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "statistics/ATDeviceInfo.h"

namespace {

// Network codes for the position events; each must go with the unit id of the same network.
constexpr std::string_view kAdmob = "2";
constexpr std::string_view kPangle = "64";
constexpr double kFirstPassDelay = 0.1;
constexpr double kLoadFailDelay = 10.0;

struct Placement {
    BannerADType type;
    std::string_view raw;
};
// The texts serve as keys both in the id tables read from the settings and in cacheBannerViews, so
// a changed text finds no ids.
constexpr Placement kPlacements[] = {{BannerADType::Ablum, "Ablum"},
                                     {BannerADType::HomePage, "HomePage"},
                                     {BannerADType::InsidePage, "InsidePage"},
                                     {BannerADType::VWPlan, "VWPlan"}};

// Only the first fill reports a time, for example "2.3" after 2.34 seconds. Refreshes give an
// empty text, and a first fill without a start time gives "0.0".
std::string loadTimeText(const std::optional<double>& start, bool first) {
    if (!first) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", start ? foundation::nowSeconds() - *start : 0.0);
    return text;
}

void pinToBounds(ui::View& view, const ui::View& container) {
    view.setFrame(container.bounds());
}

}  // namespace

std::string_view rawValue(BannerADType type) {
    for (const auto& p : kPlacements) {
        if (p.type == type) {
            return p.raw;
        }
    }
    return {};
}

std::optional<BannerADType> bannerADTypeFromRawValue(std::string_view raw) {
    for (const auto& p : kPlacements) {
        if (p.raw == raw) {
            return p.type;
        }
    }
    return std::nullopt;
}

std::string adUnitId(BannerADType type) {
    const auto& ids = AdUnitIdTables::shared().current().bannerPangle;
    const auto found = ids.find(std::string(rawValue(type)));
    // A placement without an entry gives an empty id, not an error.
    return found == ids.end() ? std::string() : found->second;
}

std::vector<std::string> admobUnitIds(BannerADType type) {
    const auto& ids = AdUnitIdTables::shared().current().bannerAdmob;
    const auto found = ids.find(std::string(rawValue(type)));
    return found == ids.end() ? std::vector<std::string>{} : found->second;
}

// ---- BannerView

BannerView::BannerView(BannerADType type) : curAdType(type) {}

// Works only once the view is owned by a shared pointer, so it cannot be used from the
// constructor.
std::shared_ptr<BannerView> BannerView::self() {
    return std::static_pointer_cast<BannerView>(sharedView());
}

std::shared_ptr<BannerView> BannerView::addBanner(BannerADType type,
                                                  const std::shared_ptr<BannerViewDelegate>& delegate) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto view = ui::make<BannerView>(type);
    view->setClipsToBounds(true);
    view->delegate = delegate;
    // Added before any ad view, so that AdMob views can be inserted beneath it.
    view->addSubview(view->closeBtn());
    // The first pass comes even when the view was destroyed meanwhile: a late fill feeds the cache.
    foundation::DispatchQueue::main().asyncAfter(kFirstPassDelay, [view] { view->preloadBanner(1); });
    return view;
}

// Made at first use and then kept. It stays hidden until an AdMob fill shows it.
const std::shared_ptr<ui::Button>& BannerView::closeBtn() {
    if (!closeBtn_) {
        closeBtn_ = ui::make<ui::Button>();
        closeBtn_->setBackgroundColor(gfx::Color{0, 0, 0, 0});
        closeBtn_->setHidden(true);
        closeBtn_->setAccessibilityIdentifier("banner.close");
        // The button is this view's own child, so it never outlives the view it calls.
        closeBtn_->addAction([this](ui::Control&) { closeBtnAction(); }, ui::ControlEvents::touchUpInside);
    }
    return closeBtn_;
}

void BannerView::layoutSubviews() {
    const auto b = bounds();
    // A 50-point-high banner gets a 13-point square button at y = 37, in the lower left corner.
    const double side = b.size.height * 0.26;
    if (closeBtn_) {
        closeBtn_->setFrame(gfx::Rect(0, b.size.height - side, side, side));
    }
    // The network views take their size here and not where they are made, which is why both load
    // methods call setNeedsLayout.
    if (admobBannerV) {
        pinToBounds(*admobBannerV, *this);
    }
    if (buadBannerV) {
        pinToBounds(*buadBannerV, *this);
    }
}

void BannerView::setHidden(bool hidden) {
    ui::View::setHidden(hidden);
    // The callback runs at every call, even when the state did not change, and also from
    // destroyBanner.
    if (toggleHiddenCallBack) {
        toggleHiddenCallBack(isHidden());
    }
}

std::string BannerView::currentAdmobId() const {
    const auto ids = admobUnitIds(curAdType);
    // After the last unit has failed the index equals the list size, so the bounds test matters:
    // the id is then empty.
    return currentIndex_admob >= 0 && static_cast<std::size_t>(currentIndex_admob) < ids.size()
               ? ids[currentIndex_admob]
               : std::string();
}

void BannerView::uploadBannerEvent(std::string_view code, std::string_view tab) {
    logOperationEvent(code, std::to_string(rawValue(enterType)), tab, "3", currentAdmobId(), "",
                      adEventObject());
}

void BannerView::uploadBuadBannerEvent(std::string_view code, std::string_view tab) {
    logOperationEvent(code, std::to_string(rawValue(enterType)), tab, "3", adUnitId(curAdType), "",
                      adEventObject());
}

void BannerView::uploadAdEvent105(std::string_view code,
                                  std::string_view network,
                                  std::string_view id,
                                  std::string_view result) {
    // Sub-position "1" is the first row of the ad-format table.
    logAdPositionEvent("", 0, AdManager::adPositionStatName(enterType), code, result, network, id);
}

void BannerView::preloadBanner(int pass) {
    // Pass 1 is the only one that loads. loadFail asks for pass 2, which ends here with `count`
    // back at 1.
    if (pass >= 2) {
        count = 1;
        printLog("banner 预加载超过最大次数1次，不再预加载");
        return;
    }
    count = pass;
    printLog("banner 第", pass, "次预加载广告");
    // Each pass starts again from the first AdMob unit.
    currentIndex_admob = 0;
    admobDidLoad = false;
    buadDidLoad = false;
    // One network serves the whole pass; a failure on one never falls over to the other.
    if (adCountryIsChina() || adSystemPrefersPangle()) {
        loadBuadBanner();
    } else {
        loadAdmobBanner();
    }
}

void BannerView::loadBuadBanner() {
    const auto slot = adUnitId(curAdType);
    printLog("穿山甲 banner", slot, "广告开始加载");
    uploadAdEvent105("f_ad_r", kPangle, slot, "");
    uploadBuadBannerEvent("t000_ad_get", "");
    // Set when loading starts, not when an ad arrives.
    buadDidLoad = true;
    startTime_buad = foundation::nowSeconds();
    auto top = topViewController();
    if (!top) {
        return;
    }
    if (buadBannerV) {
        // The parent view also owns the old banner, so replacing the member alone would leave it
        // on screen under the new one.
        buadBannerV->removeFromSuperview();
    }
    const double width = foundation::DeviceInfo::current().screenWidth();
    // Keeps the 320 by 50 proportion at full screen width: a width of 384 gives a height of 60.
    buadBannerV = ui::make<sdk::NativeExpressBannerView>(slot, top, gfx::Size{width, width * 50 / 320}, 60);
    addSubview(buadBannerV);
    buadBannerV->delegate = std::static_pointer_cast<sdk::NativeExpressBannerViewDelegate>(self());
    setNeedsLayout();
    buadBannerV->loadAdData();
}

// Loads the unit at currentIndex_admob. The failure callback moves the index and calls this again,
// so the units are tried in order.
void BannerView::loadAdmobBanner() {
    const auto id = currentAdmobId();
    printLog("admob banner(", id, ")广告开始加载");
    uploadBannerEvent("t000_ad_get", "");
    uploadAdEvent105("f_ad_r", kAdmob, id, "");
    admobDidLoad = true;
    startTime_admob = foundation::nowSeconds();
    if (admobBannerV) {
        admobBannerV->removeFromSuperview();
    }
    admobBannerV = ui::make<sdk::AdmobBannerView>(gfx::Size{320, 50});
    // Placed under the close button, which would otherwise be covered and miss its taps.
    insertSubviewBelow(admobBannerV, closeBtn().get());
    admobBannerV->rootViewController = topViewController();
    admobBannerV->adUnitID = id;
    admobBannerV->autoloadEnabled = false;
    admobBannerV->delegate = std::static_pointer_cast<sdk::AdmobBannerViewDelegate>(self());
    setNeedsLayout();
    // Comes last because the request needs the unit id and the root controller, and its answer
    // needs the delegate.
    admobBannerV->loadRequest();
}

// Must run before the callers clear `isFirst`. A first fill without a superview is cached under
// its type, replacing any older entry; a banner with a superview becomes the current one. A
// refresh while off screen does neither.
void BannerView::cacheOrMarkShown() {
    auto& manager = BannerAdsManager::shared();
    if (isFirst && !superview()) {
        manager.cacheBannerViews[std::string(rawValue(curAdType))] = self();
        printLog("banner广告缓存成功时，当前页已经关闭，留到下次使用");
    }
    if (superview()) {
        printLog("更新当前显示的banner广告");
        manager.currentShowBannerView = self();
    }
}

void BannerView::scheduleLoadFail() {
    // The task captures a bare `this`, so loadFail_ has to be cancelled when the banner is filled
    // or destroyed.
    loadFail_ = foundation::RunLoop::main().postAfter(kLoadFailDelay, [this] { loadFail(); });
}

void BannerView::loadFail() {
    preloadBanner(count + 1);
}

void BannerView::bannerViewDidReceiveAd(sdk::AdmobBannerView& banner) {
    // The delegate may drop its last reference to this view during the callback; this one keeps
    // the object alive until the method ends.
    auto keep = self();
    printLog("bannerViewDidReceiveAd");
    cacheOrMarkShown();
    if (admobBannerV.get() != &banner) {
        insertSubviewBelow(std::static_pointer_cast<ui::View>(banner.sharedView()), closeBtn().get());
    }
    loadFail_.cancel();
    // Sent while startTime_admob and `isFirst` still hold their old values; both are reset below.
    uploadBannerEvent("t000_ad_fill", loadTimeText(startTime_admob, isFirst));
    uploadAdEvent105("f_ad_f", kAdmob, currentAdmobId(), "1");
    // A banner filled off screen has not been displayed yet. Its display events are sent by
    // showBannerAd when it comes out of the cache.
    if (superview()) {
        uploadAdEvent105("f_ad_d", kAdmob, currentAdmobId(), "");
        uploadBannerEvent("t000_ad_display", "");
    }
    startTime_admob.reset();
    isFirst = false;
    successBannerV = banner.sharedView();
    printLog("admob banner(", banner.adUnitID.value_or(""), ") 加载成功");
    if (auto d = delegate.lock()) {
        d->bannerAdDidLoad();
    }
    // Only AdMob banners use this button; a Pangle banner closes through its dislike callback.
    closeBtn()->setHidden(false);
}

void BannerView::bannerViewDidFailToReceiveAdWithError(sdk::AdmobBannerView&, const sdk::AdError& error) {
    auto keep = self();
    printLog("bannerView:didFailToReceiveAdWithError: ", error.localizedDescription);
    // Reported before the index moves, so the events carry the unit that failed.
    uploadAdEvent105("f_ad_f", kAdmob, currentAdmobId(), "2");
    uploadBannerEvent("u000_ad_getfail", error.localizedDescription);
    startTime_admob.reset();
    // A failed refresh leaves the banner already filled in place and tries no other unit.
    if (!isFirst) {
        return;
    }
    if (admobBannerV) {
        admobBannerV->removeFromSuperview();
        admobBannerV.reset();
    }
    ++currentIndex_admob;
    // With two units, a failure of index 0 gives 1 < 2 and loads the second; its failure gives 2,
    // which ends the pass. An empty list ends it after the first failure.
    if (static_cast<std::size_t>(currentIndex_admob) < admobUnitIds(curAdType).size()) {
        loadAdmobBanner();
        return;
    }
    printLog("banner广告，全部加载失败");
    if (auto d = delegate.lock()) {
        d->bannerAdDidFailAll();
    }
    buadBannerV.reset();
    scheduleLoadFail();
}

void BannerView::bannerViewDidRecordClick(sdk::AdmobBannerView&) {
    printLog("banner点击");
    uploadBannerEvent("t000_ad_click", "");
    uploadAdEvent105("f_ad_c", kAdmob, currentAdmobId(), "");
    if (auto d = delegate.lock()) {
        d->bannerAdDidClick();
    }
}

void BannerView::bannerViewWillPresentScreen(sdk::AdmobBannerView&) {
    printLog("bannerViewWillPresentScreen");
}

// Loading alone does not count as a fill; the success steps wait until the ad has rendered.
void BannerView::nativeExpressBannerAdViewDidLoad(sdk::NativeExpressBannerView&) {
    printLog("穿山甲banner(", adUnitId(curAdType), ") 加载成功");
}

void BannerView::nativeExpressBannerAdViewRenderSuccess(sdk::NativeExpressBannerView& banner) {
    auto keep = self();
    // Same order as for AdMob: caching depends on `isFirst`, so it comes before the flag is
    // cleared. No display event is sent here, since Pangle reports visibility in a callback of its
    // own.
    cacheOrMarkShown();
    loadFail_.cancel();
    uploadBuadBannerEvent("t000_ad_fill", loadTimeText(startTime_buad, isFirst));
    uploadAdEvent105("f_ad_f", kPangle, adUnitId(curAdType), "1");
    isFirst = false;
    successBannerV = banner.sharedView();
    if (auto d = delegate.lock()) {
        d->bannerAdDidLoad();
    }
    startTime_buad.reset();
}

void BannerView::nativeExpressBannerAdViewDidLoadFailWithError(sdk::NativeExpressBannerView&,
                                                               const std::optional<sdk::AdError>& error) {
    auto keep = self();
    const std::string text = error ? error->localizedDescription : std::string();
    uploadBuadBannerEvent("u000_ad_getfail", text);
    uploadAdEvent105("f_ad_f", kPangle, adUnitId(curAdType), "2");
    startTime_buad.reset();
    // Pangle has one slot per placement, so a failure before the first fill is final and goes
    // straight to the all-failed report.
    if (!isFirst) {
        return;
    }
    if (buadBannerV) {
        buadBannerV->removeFromSuperview();
        buadBannerV.reset();
    }
    printLog("banner广告，全部加载失败");
    if (auto d = delegate.lock()) {
        d->bannerAdDidFailAll();
    }
    admobBannerV.reset();
    scheduleLoadFail();
}

void BannerView::nativeExpressBannerAdViewRenderFail(sdk::NativeExpressBannerView&,
                                                     const std::optional<sdk::AdError>& error) {
    uploadBuadBannerEvent("j000_notshow_ad", error ? error->localizedDescription : std::string("unknow"));
}

// Source of the Pangle display events, which is why showBannerAd sends them only for AdMob.
void BannerView::nativeExpressBannerAdViewWillBecomVisible(sdk::NativeExpressBannerView&) {
    uploadAdEvent105("f_ad_d", kPangle, adUnitId(curAdType), "");
    uploadBuadBannerEvent("t000_ad_display", "");
}

void BannerView::nativeExpressBannerAdViewDidClick(sdk::NativeExpressBannerView&) {
    uploadBuadBannerEvent("t000_ad_click", "");
    uploadAdEvent105("f_ad_c", kPangle, adUnitId(curAdType), "");
    if (auto d = delegate.lock()) {
        d->bannerAdDidClick();
    }
}

// Only the first reason counts. For example "6:2" gives "quality" through its prefix, while an id
// that matches no rule gives an empty text.
std::string BannerView::dislikeReasonCode(const std::vector<sdk::DislikeWords>& reasons) {
    if (reasons.empty() || reasons.front().dislikeID.empty()) {
        return {};
    }
    const auto& first = reasons.front();
    if (first.dislikeID == "4:1") {
        return "nointerest";
    }
    if (first.dislikeID == "7:1") {
        return "closefail";
    }
    if (first.dislikeID == "8:1") {
        // This id is split by its exact display text, so a different wording from the SDK would be
        // reported as "quality".
        return first.name == "内容无法正常展示（卡顿、黑白屏）" ? "showfail" : "quality";
    }
    if (first.dislikeID.starts_with("6:")) {
        return "quality";
    }
    return {};
}

void BannerView::nativeExpressBannerAdViewDislikeWithReason(sdk::NativeExpressBannerView&,
                                                            const std::vector<sdk::DislikeWords>& reasons) {
    // destroyBanner takes the view out of its parent, which may hold the last other reference.
    auto keep = self();
    uploadBuadBannerEvent("t000_ad_close", dislikeReasonCode(reasons));
    uploadAdEvent105("f_ad_q", kPangle, adUnitId(curAdType), "");
    destroyBanner();
}

// Reports the close and hands over to the callback; it removes nothing itself, so the callback has
// to take the banner away.
void BannerView::closeBtnAction() {
    auto keep = self();
    // The presence of an AdMob view decides which network is reported, so this must be read before
    // the banner is destroyed.
    if (admobBannerV) {
        uploadBannerEvent("t000_ad_close", "");
        uploadAdEvent105("f_ad_q", kAdmob, currentAdmobId(), "");
    } else {
        uploadBuadBannerEvent("t000_ad_close", "");
    }
    if (closeBtnActionCallBack) {
        // A Pangle banner passes an empty id.
        closeBtnActionCallBack(admobBannerV ? admobBannerV->adUnitID.value_or("") : std::string());
    }
}

void BannerView::setBannerRootViewController(const std::shared_ptr<ui::ViewController>& controller) {
    // A null controller means the one on top now. A banner taken from the cache needs this, as the
    // screen it was made for may be closed.
    auto root = controller ? controller : topViewController();
    if (admobBannerV) {
        admobBannerV->rootViewController = root;
    }
    if (buadBannerV) {
        buadBannerV->rootViewController = root;
    }
}

void BannerView::destroyBanner() {
    // Needed because removeFromSuperview can release the last owner while the steps below still
    // use the members.
    auto keep = self();
    // Stops a pending loadFail from running on a banner that is gone.
    loadFail_.cancel();
    // Runs the hidden callback with true while the view is still in its parent.
    setHidden(true);
    removeFromSuperview();
    if (buadBannerV) {
        buadBannerV->removeFromSuperview();
        buadBannerV.reset();
    }
    if (admobBannerV) {
        admobBannerV->removeFromSuperview();
        admobBannerV.reset();
    }
}

// ---- BannerAdsManager

BannerAdsManager& BannerAdsManager::shared() {
    return foundation::Environment::current().shared<BannerAdsManager>(
        +[] { return std::unique_ptr<BannerAdsManager>(new BannerAdsManager()); });
}

// Gives no value when the setting is missing or is not a number, which canLoadBanner treats as a
// refusal.
std::optional<int> BannerAdsManager::planStyle() {
    const auto& settings = foundation::Bundle::main()->settings();
    const auto ads = settings.value("ads", nlohmann::json::object());
    if (!ads.is_object() || !ads.contains("planStyle") || !ads["planStyle"].is_number()) {
        return std::nullopt;
    }
    return ads["planStyle"].get<int>();
}

void BannerAdsManager::releaseBanners(std::shared_ptr<BannerView>& mine) {
    // Both references are emptied before anything is destroyed, because destroyBanner runs the
    // hidden callback and that code must not find a banner on its way out. If both name the same
    // banner, the second call finds no network views left.
    auto own = std::move(mine);
    mine = nullptr;
    if (currentShowBannerView) {
        auto current = std::move(currentShowBannerView);
        currentShowBannerView = nullptr;
        current->destroyBanner();
    }
    if (own) {
        own->destroyBanner();
    }
}

std::shared_ptr<BannerView> BannerAdsManager::embedInsidePageBanner(
    const std::shared_ptr<BannerViewDelegate>& screen,
    ui::View& root,
    double height,
    double bottomOffset,
    std::function<void(bool)> onHidden,
    std::function<void(const std::string&)> onClose) {
    // canLoadBanner is not asked on this path, so the caller has to do it first. Null comes back
    // while consent is still open.
    auto banner = showBannerAd(screen, BannerADType::InsidePage);
    if (!banner) {
        return nullptr;
    }
    // Setting this after creation is early enough for a new banner: its first pass, with the first
    // events, runs 0.1 seconds later.
    banner->enterType = ADEnterType::InsidePage_Banner;
    banner->toggleHiddenCallBack = std::move(onHidden);
    banner->closeBtnActionCallBack = std::move(onClose);
    root.addSubview(banner);
    banner->makeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.height().equalTo(height);
        make.left().right().equalTo(root);
        make.bottom().equalTo(root).offset(bottomOffset);
    });
    return banner;
}

bool BannerView::pinAtFoot(ui::View& root, ui::View* bar, double height, double bottomOffset) {
    // Without a superview the banner shares no hierarchy with `root`, and constraints between them
    // could not be set up.
    if (!superview()) {
        return false;
    }
    root.bringSubviewToFront(this);
    // A missing bar is treated like a hidden one, and the banner then sits at the foot of `root`.
    const bool barHidden = !bar || bar->isHidden();
    // Replaces the earlier constraints, so the method can be called each time the bar appears or
    // disappears; adding to them would leave two bottom rules in conflict.
    remakeConstraints([&](ui::layout::ConstraintMaker& make) {
        make.height().equalTo(height);
        make.left().right().equalTo(root);
        if (barHidden) {
            make.bottom().equalTo(root).offset(bottomOffset);
        } else {
            make.bottom().equalTo(bar->top());
        }
    });
    return true;
}

// The order matters: Brazil refuses every type, then VWPlan passes without looking at the plan
// style, the switches or isAdAllowed. The other types need all three.
bool BannerAdsManager::canLoadBanner(BannerADType type) const {
    if (adCountryIsBrazil()) {
        return false;
    }
    if (type == BannerADType::VWPlan) {
        printLog("BannerAds VW广告位，请求广告");
        return true;
    }
    const auto style = planStyle();
    // Styles up to 2 go on; 3 and above, or no style, refuse. The empty case is tested first
    // because *style must not be read then.
    if (!style || *style > 2) {
        printLog("BannerAds 下方方案（除V/W外）均不加载banner广告");
        return false;
    }
    const char* key = type == BannerADType::Ablum      ? "ab_banner_switch"
                      : type == BannerADType::HomePage ? "hp_banner_switch"
                                                       : "in_banner_switch";
    const auto& switches = ConfigAdHelper::shared().insideSwitchs;
    // Only a Boolean false switches the placement off; a missing key counts as on, the same rule
    // as switchOn in AdManager.
    const bool on = !switches.is_object() || !switches.contains(key) || switches[key] != false;
    if (on && ConfigAdHelper::shared().isAdAllowed()) {
        return true;
    }
    printLog("BannerAds 广告位开关为关，不请求广告");
    return false;
}

// Returns a filled banner from the cache, a new hidden one that is still to load, or null when
// consent has to be asked first. Callers must handle all three.
std::shared_ptr<BannerView> BannerAdsManager::showBannerAd(const std::shared_ptr<BannerViewDelegate>& screen,
                                                           BannerADType type,
                                                           std::function<void()> beforeConsent) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::string key(rawValue(type));
    if (auto found = cacheBannerViews.find(key); found != cacheBannerViews.end() && found->second) {
        // Copied before the erase below, which drops the map's own reference.
        auto banner = found->second;
        banner->setBannerRootViewController(nullptr);
        banner->setHidden(false);
        // Each cached banner is handed out once; left in the map, it could be given to two
        // screens.
        cacheBannerViews.erase(found);
        currentShowBannerView = banner;
        // The display was not reported at the fill, because the banner had no superview then.
        if (banner->admobBannerV) {
            banner->uploadAdEvent105("f_ad_d", kAdmob, banner->currentAdmobId(), "");
            banner->uploadBannerEvent("t000_ad_display", "");
        }
        printLog("有缓存banner广告，使用缓存");
        banner->delegate = screen;
        return banner;
    }
    const bool settled = AdmobGDPRManager::skipsConsentStep();
    if (!settled) {
        if (beforeConsent) {
            beforeConsent();
        }
        auto top = topViewController();
        if (!top) {
            printLog("Error: 找不到当前VC，触发GDPR弹窗失败");
            return nullptr;
        }
        // This call yields no banner even when consent is granted. The outcome sets
        // didShowGDPRAlert, so a later call passes the consent check and makes one.
        AdmobGDPRManager::shared().requestConsent(top, [](const std::optional<sdk::ConsentError>& error) {
            foundation::DispatchQueue::main().async(
                [error] { AdmobGDPRManager::consentOutcome(AdmobGDPRManager::OutcomeForm::Strict, error); });
        });
        return nullptr;
    }
    auto banner = BannerView::addBanner(type, screen);
    // The fill handlers do not unhide the banner; that is left to its owner, who hears of the fill
    // through bannerAdDidLoad.
    banner->setHidden(true);
    printLog("没有缓存banner广告，新建banner广告");
    banner->delegate = screen;
    return banner;
}
