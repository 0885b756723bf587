/*
 * Simulates the banners of two ad networks, with a coloured button as the creative and AdScripts
 * as the source of fills, failures and delays. A load is recorded and then answered by a task
 * after the script's delay; the answer goes to the delegate, and the first fill builds the button
 * that later fills reuse. AdmobBannerView answers once per load, while NativeExpressBannerView
 * goes on answering at its interval after a fill. Layout may run before any creative exists.
 */
#include "platform/sdk/BannerAds.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

namespace sdk {

namespace {

constexpr gfx::Color kAdmobCreative{0.18, 0.42, 0.86, 1};
constexpr gfx::Color kPangleCreative{0.9, 0.33, 0.2, 1};
constexpr gfx::Color kWhite{1, 1, 1, 1};

std::shared_ptr<ui::Button> makeCreative(const std::string& title, gfx::Color color) {
    auto button = ui::make<ui::Button>();
    button->setTitle(title);
    button->setTitleColor(kWhite);
    button->setBackgroundColor(color);
    button->setAccessibilityIdentifier("ad.banner.creative");
    return button;
}

}  // namespace

AdmobBannerView::AdmobBannerView(gfx::Size adSize) : size_(adSize) {
    setFrame(gfx::Rect(0, 0, adSize.width, adSize.height));
}

void AdmobBannerView::loadRequest() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::string id = adUnitID.value_or("");
    auto& scripts = AdScripts::shared();
    scripts.recorder(AdNetwork::admob)
        .record("GADBannerView.loadRequest", {{"adUnitID", SdkCallRecorder::kRedacted}});
    // Script and id are fixed when the load is asked for and copied into the task, so a later
    // change of adUnitID doesn't touch an answer on its way.
    const auto script = scripts.scriptFor(AdNetwork::admob, AdKind::banner, id);
    tasks_.postAfter(script.latencySeconds, [this, script, id] {
        // Holds the view until the task ends, since a delegate may drop the last other reference
        // to it during a call.
        auto self = std::static_pointer_cast<AdmobBannerView>(sharedView());
        auto d = delegate.lock();
        // Without a fill an earlier creative stays in place; only the delegate hears of the
        // failure.
        if (!script.fill) {
            if (d) {
                d->bannerViewDidFailToReceiveAdWithError(
                    *this, script.loadError.value_or(AdError{1, "No ad to show."}));
            }
            return;
        }
        if (!creative_) {
            creative_ = makeCreative("AdMob banner " + id, kAdmobCreative);
            // The view owns the button and the button owns this action, so a strong pointer here
            // would form a cycle and the view would never be freed.
            std::weak_ptr<ui::View> weak = self;
            creative_->addAction(
                [weak](ui::Control&) {
                    if (auto view = std::static_pointer_cast<AdmobBannerView>(weak.lock())) {
                        // Looked up at the click, so a delegate replaced after the load gets it.
                        if (auto dd = view->delegate.lock()) {
                            dd->bannerViewDidRecordClick(*view);
                        }
                    }
                },
                ui::ControlEvents::touchUpInside);
            addSubview(creative_);
        }
        if (d) {
            d->bannerViewDidReceiveAd(*this);
        }
    });
}

void AdmobBannerView::layoutSubviews() {
    if (creative_) {
        creative_->setFrame(bounds());
    }
}

NativeExpressBannerView::NativeExpressBannerView(std::string slotId,
                                                 std::weak_ptr<ui::ViewController> root,
                                                 gfx::Size adSize,
                                                 int interval)
    : rootViewController(std::move(root)), slotId_(std::move(slotId)), size_(adSize), interval_(interval) {
    setFrame(gfx::Rect(0, 0, adSize.width, adSize.height));
}

const std::vector<DislikeWords>& NativeExpressBannerView::dislikeReasons() {
    static const std::vector<DislikeWords> reasons = {
        {"4:1", "不感兴趣"},
        {"7:1", "无法关闭"},
        {"8:1", "内容无法正常展示（卡顿、黑白屏）"},
        {"6:2", "举报广告"},
    };
    return reasons;
}

void NativeExpressBannerView::loadAdData() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    AdScripts::shared()
        .recorder(AdNetwork::pangle)
        .record("BUNativeExpressBannerView.loadAdData", {{"slotID", SdkCallRecorder::kRedacted},
                                                         {"width", size_.width},
                                                         {"height", size_.height},
                                                         {"interval", interval_}});
    const auto script = AdScripts::shared().scriptFor(AdNetwork::pangle, AdKind::banner, slotId_);
    // Only the delay comes from this script. answer fetches its own each time, so a refresh
    // follows a script changed in the meantime.
    tasks_.postAfter(script.latencySeconds, [this] { answer(true); });
}

// With a delay of 1 and an interval of 30, fills come about 1, 31 and 61 seconds after the load. A
// first answer without a fill ends the cycle until loadAdData is called again; a later one without
// a fill still tries again after the interval.
void NativeExpressBannerView::answer(bool first) {
    auto self = sharedView();
    const auto script = AdScripts::shared().scriptFor(AdNetwork::pangle, AdKind::banner, slotId_);
    auto d = delegate.lock();
    if (!script.fill) {
        if (d) {
            d->nativeExpressBannerAdViewDidLoadFailWithError(
                *this, script.pangleLoadError(AdError{20001, "No ad."}));
        }
        if (!first) {
            tasks_.postAfter(interval_, [this] { answer(false); });
        }
        return;
    }
    if (!creative_) {
        creative_ = makeCreative("Pangle banner " + slotId_, kPangleCreative);
        std::weak_ptr<ui::View> weak = self;
        creative_->addAction(
            [weak](ui::Control&) {
                if (auto view = std::static_pointer_cast<NativeExpressBannerView>(weak.lock())) {
                    if (auto dd = view->delegate.lock()) {
                        dd->nativeExpressBannerAdViewDidClick(*view);
                    }
                }
            },
            ui::ControlEvents::touchUpInside);
        addSubview(creative_);
        dislike_ = ui::make<ui::Button>();
        dislike_->setTitle(std::string("×"));
        dislike_->setTitleColor(kWhite);
        dislike_->setAccessibilityIdentifier("ad.banner.dislike");
        dislike_->addAction(
            [weak](ui::Control&) {
                // The menu's first reason stands for the pick the person would make.
                if (auto view = std::static_pointer_cast<NativeExpressBannerView>(weak.lock())) {
                    view->dislike(0);
                }
            },
            ui::ControlEvents::touchUpInside);
        addSubview(dislike_);
    }
    // Each refresh that fills repeats all three calls in this order, even though the creative on
    // screen is the same button.
    if (d) {
        d->nativeExpressBannerAdViewDidLoad(*this);
        d->nativeExpressBannerAdViewRenderSuccess(*this);
        d->nativeExpressBannerAdViewWillBecomVisible(*this);
    }
    tasks_.postAfter(interval_, [this] { answer(false); });
}

void NativeExpressBannerView::dislike(std::size_t reasonIndex) {
    auto self = sharedView();
    std::vector<DislikeWords> picked;
    // An index past the list leaves picked empty, and the delegate still hears of the dislike.
    if (reasonIndex < dislikeReasons().size()) {
        picked.push_back(dislikeReasons()[reasonIndex]);
    }
    // Stops the pending refresh before the delegate is told; the other way round, a load the
    // delegate starts in its callback would be cancelled too. The creative isn't removed here, so
    // taking the banner down is left to the delegate.
    tasks_.cancelAll();
    if (auto d = delegate.lock()) {
        d->nativeExpressBannerAdViewDislikeWithReason(*this, picked);
    }
}

void NativeExpressBannerView::layoutSubviews() {
    if (creative_) {
        creative_->setFrame(bounds());
    }
    if (dislike_) {
        // A 20 by 20 square in the top right corner, over the creative: at a width of 320 it spans
        // 300 to 320.
        dislike_->setFrame(gfx::Rect(bounds().size.width - 20, 0, 20, 20));
    }
}

}  // namespace sdk
