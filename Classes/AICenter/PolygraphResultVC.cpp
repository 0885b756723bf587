/*
 * Shows a verdict that was decided before the screen loads, either revealed or under a lock.
 * viewDidLoad() creates the views and then calls setupResult(), which chooses between lock and
 * reveal from the shared unlock ids and the free count. A watched video comes back through
 * reloadAfterUnlock(), which runs setupResult() again and this time finds the grant. The banner
 * has its own path through viewDidAppear() and bannerAdDidLoad(). Both paths move the retry button
 * by changing bottomPadding and then calling layoutContent().
 */
#include "Classes/AICenter/PolygraphResultVC.h"

#include <algorithm>

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/AICenter/PolyGraphVC.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ScreenScale.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Shadow.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShapeLayer.h"

namespace {

bool isTallScreen() {
    return ui::Screen::bounds().height() >= ui::Screen::kNotchedScreenHeight;
}

constexpr double kRetryHeight = 54;

}  // namespace

// Made on first use, so a screen that starts with a free verdict has no overlay at first. Making
// it does not show it; setupResult() adds it to the screen when the lock is needed.
const std::shared_ptr<PolygraphUnLockView>& PolygraphResultVC::unlockView() {
    if (!unlockView_) {
        unlockView_ = ui::make<PolygraphUnLockView>();
        unlockView_->setup();
    }
    return unlockView_;
}

// The bottom space before the banner or the revealed button adds to it. Other methods start again
// from this value instead of adding to the current padding, so repeated calls do not pile up.
double PolygraphResultVC::basePadding() const {
    return isTallScreen() ? 64 : 30;
}

void PolygraphResultVC::viewDidLoad() {
    ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(ColorExtension::initWithHex("1A1650"));
    auto self = std::static_pointer_cast<PolygraphResultVC>(shared_from_this());
    navView = ui::make<PolygraphNavView>();
    navView->setup();
    root->addSubview(navView);
    resultImageView = ui::make<ui::ImageView>();
    root->addSubview(resultImageView);
    resultLabel = ui::make<ui::Label>();
    resultLabel->setNumberOfLines(0);
    root->addSubview(resultLabel);
    retryButton = ui::make<ui::Button>();
    retryButton->setTitle(localizedString("Polygraph_Result_Retry"));
    retryButton->setTitleColor(gfx::colors::white);
    retryButton->addTarget(self, &PolygraphResultVC::retryButtonClick, ui::ControlEvents::touchUpInside);
    root->addSubview(retryButton);
    // Must follow the creation of the bar, picture, label and button, because it fills and places
    // all of them.
    setupResult();
    (void)AdManager::shared().requestIntersAdIfAllowed(ADType::Feature, ADEnterType::Feature);
}

// Places everything from the current size, navHeight and bottomPadding, so it can be run again
// after any of them changes. On a tall screen 896 high with padding 64, the retry button starts at
// 896 - 64 - 54 = 778. With 118 it starts at 724 and ends at 778, above a banner that starts at
// 896 - 54 - 34 = 808.
void PolygraphResultVC::layoutContent() {
    const auto size = view()->bounds().size;
    navView->setFrame({0, 0, size.width, navHeight});
    const double retryTop = size.height - bottomPadding - kRetryHeight;
    retryButton->setFrame({32, retryTop, size.width - 64, kRetryHeight});
    resultImageView->setFrame({size.width / 2 - 130, navHeight + 60, 260, 260});
    resultLabel->setFrame({24, navHeight + 340, size.width - 48, 80});
    if (bannerV) {
        bannerV->setFrame(
            {0, size.height - kBannerHeight - (isTallScreen() ? 34 : 0), size.width, kBannerHeight});
    }
    // A lock that has been made but is not on the screen is left alone.
    if (unlockView_ && unlockView_->superview()) {
        unlockView_->setFrame(view()->bounds());
    }
    if (retryOutline_) {
        retryOutline_->setFrame(retryButton->bounds());
    }
}

void PolygraphResultVC::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    layoutContent();
}

void PolygraphResultVC::styleRetryButton() {
    // One outline, refitted at each set-up rather than stacked again.
    if (!retryOutline_) {
        retryOutline_ = ui::GradientLayer::make();
        retryOutline_->setColors(
            {ColorExtension::initWithHex("#4558FF"), ColorExtension::initWithHex("#BB47FF")});
        retryOutline_->setStartPoint({0, 0});
        retryOutline_->setEndPoint({1, 0});
        retryButton->layer().addSublayer(retryOutline_);
    }
    // The same width layoutContent() gives the button, with 32 points free on each side. It is
    // taken from the screen because the button may have no frame yet.
    const double width = ui::Screen::bounds().width() - 64;
    retryOutline_->setFrame({0, 0, width, kRetryHeight});
    // The mask lets the gradient show where the shape is painted. With a clear fill and a 2-point
    // stroke, just a ring remains; the stroke's black is not seen, as only its opacity counts.
    auto shape = ui::ShapeLayer::make();
    shape->setLineWidth(2);
    shape->setFillColor(gfx::colors::clear);
    shape->setStrokeColor(gfx::colors::black);
    shape->setPath(gfx::Path::roundedRect({2, 2, width, kRetryHeight - 4}, 30));
    retryOutline_->setMask(shape);
}

// Red for a lie and cyan for the truth, each with a glow in its own shade and no offset, so the
// glow spreads evenly around the letters.
void PolygraphResultVC::showResultText() {
    gfx::TextStyle style;
    style.color = ColorExtension::initWithHex(isLying ? "#EE5B5B" : "#41E7DA");
    gfx::Shadow glow;
    glow.offset = {0, 0};
    glow.blurRadius = 10;
    glow.color = ColorExtension::initWithHex(isLying ? "#F17777" : "#0EB7FF");
    style.shadow = glow;
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = gfx::TextAlignment::center;
    // 33 points on a screen 414 wide, in proportion elsewhere: 375 gives about 29.9.
    paragraph.minimumLineHeight = 33 * (ui::Screen::bounds().width() / 414);
    resultLabel->setAttributedText(gfx::AttributedText(
        localizedString(isLying ? "Polygraph_Result_Lying" : "Polygraph_Result_Truth"), style, paragraph));
}

// Run at load and again after an unlock, so each step must bear repeating. The text and picture
// are filled in both cases; the lock merely covers them, and an unlock needs no new verdict.
void PolygraphResultVC::setupResult() {
    navHeight = isTallScreen() ? 88 : 64;
    navView->delegate = std::static_pointer_cast<PolygraphResultVC>(shared_from_this());
    styleRetryButton();
    showResultText();
    resultImageView->setImage(ui::imageNamed(isLying ? "polygraph_result_lying" : "polygraph_result_truth"));
    auto& ids = RewardADManager::shared().unlockIds;
    const bool unlocked = std::find(ids.begin(), ids.end(), PolyGraphHelper::kResultUnlockId) != ids.end();
    auto& helper = PolyGraphHelper::shared();
    auto& statistics = PolygraphStatisticHelper::shared();
    // The lock needs both conditions: no grant and no free verdict. With freeCount 1 the verdict
    // is revealed and the count drops to 0; the next one, without a grant, is locked.
    if (!unlocked && helper.freeCount < 1) {
        const auto& lock = unlockView();
        lock->delegate = std::static_pointer_cast<PolygraphResultVC>(shared_from_this());
        view()->addSubview(lock);
        lock->setFrame(view()->bounds());
        // The lock was just added on top and fills the screen, so the bar is raised above it to
        // keep back and help within reach.
        view()->bringSubviewToFront(navView.get());
        statistics.logEnterEvent("f000_lie_result", "3");
    } else {
        revealResult();
        statistics.logEnterEvent("f000_lie_result", isLying ? "2" : "1");
        if (helper.freeCount > 0) {
            --helper.freeCount;
            // Stored at once, so the spent verdict stays spent after a restart.
            foundation::UserDefaults::standard().set(PolyGraphHelper::kFreeCountKey, helper.freeCount);
        }
    }
    // A second set-up may find the padding already raised by a banner or an earlier reveal, so it
    // goes back to the base before layout.
    bottomPadding = basePadding();
    layoutContent();
}

// Fades in the text and picture for one second, then the retry button for half a second. The later
// blocks hold the screen weakly, because the user may have left by then.
void PolygraphResultVC::revealResult() {
    resultLabel->setAlpha(0);
    resultImageView->setAlpha(0);
    retryButton->setAlpha(0);
    auto weak =
        std::weak_ptr<PolygraphResultVC>(std::static_pointer_cast<PolygraphResultVC>(shared_from_this()));
    ui::View::animate(
        1.0,
        [this] {
            resultLabel->setAlpha(1);
            resultImageView->setAlpha(1);
        },
        [weak](bool) {
            ui::View::animate(0.5, [weak] {
                auto screen = weak.lock();
                if (!screen) {
                    return;
                }
                screen->retryButton->setAlpha(1);
                // Moves the button up by its own height as it appears: 30 becomes 84 on a short
                // screen, which leaves room for the banner below.
                screen->bottomPadding = screen->basePadding() + kRetryHeight;
                screen->layoutContent();
                screen->unlockView()->layoutActionButton();
            });
        });
}

// Starts a new round on a fresh screen pushed over this one. The grants are cleared first, so the
// next verdict needs its own free count or video.
void PolygraphResultVC::retry() {
    RewardADManager::shared().unlockIds.clear();
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(ui::make<PolyGraphVC>(), true);
    }
    PolygraphStatisticHelper::shared().logEnterEvent("c000_lie_result", "1");
}

// By the time this is called the grant must already be in unlockIds, otherwise setupResult() would
// put the lock straight back.
void PolygraphResultVC::reloadAfterUnlock() {
    if (unlockView_) {
        unlockView_->removeFromSuperview();
    }
    setupResult();
}

void PolygraphResultVC::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    auto& banners = BannerAdsManager::shared();
    // Asks for a banner once at a time: not while one is held, not with another screen presented
    // over this one, and not after a banner has hidden itself.
    if (!banners.canLoadBanner(BannerADType::InsidePage) || bannerV || presentedViewController() ||
        !canRequestBannerAds) {
        return;
    }
    auto self = std::static_pointer_cast<PolygraphResultVC>(shared_from_this());
    auto banner = banners.showBannerAd(self, BannerADType::InsidePage);
    if (!banner) {
        return;
    }
    banner->enterType = ADEnterType::InsidePage_Banner;
    // The screen owns the banner and the banner owns these callbacks, so a strong capture would
    // keep both alive for good.
    std::weak_ptr<PolygraphResultVC> weak = self;
    banner->toggleHiddenCallBack = [weak](bool hidden) {
        auto screen = weak.lock();
        if (!hidden || !screen || !screen->bannerV) {
            return;
        }
        // Stops viewDidAppear() from asking again on this screen. Closing the banner by its button
        // does not set this.
        screen->canRequestBannerAds = false;
        ui::View::animate(0.25, [weak] {
            if (auto s = weak.lock()) {
                if (s->bannerV && s->bannerV->superview()) {
                    // With the banner hidden, the retry button drops back to the base position.
                    s->bottomPadding = s->basePadding();
                    s->layoutContent();
                }
                s->unlockView()->layoutActionButtonCompact();
            }
        });
    };
    banner->closeBtnActionCallBack = [weak](const std::string&) {
        auto& manager = BannerAdsManager::shared();
        if (manager.currentShowBannerView) {
            manager.currentShowBannerView->destroyBanner();
            manager.currentShowBannerView.reset();
        }
        if (auto screen = weak.lock(); screen && screen->bannerV) {
            screen->bannerV->destroyBanner();
            screen->bannerV.reset();
        }
    };
    view()->addSubview(banner);
    bannerV = banner;
    // The banner gets its frame here, so bannerV must be set before this call.
    layoutContent();
}

void PolygraphResultVC::bannerAdDidLoad() {
    // The load may finish after the banner was closed or the screen left, when there is nothing to
    // show.
    if (!bannerV) {
        return;
    }
    bannerV->setHidden(false);
    auto weak =
        std::weak_ptr<PolygraphResultVC>(std::static_pointer_cast<PolygraphResultVC>(shared_from_this()));
    ui::View::animate(0.25, [weak] {
        auto screen = weak.lock();
        if (!screen) {
            return;
        }
        // Extra room is needed just when the retry button is visible. On a short screen 667 high
        // the padding becomes 30 + 24 = 54, so the button ends at 613, exactly where the banner
        // begins. While the button is still transparent the base is enough.
        screen->bottomPadding =
            screen->basePadding() + (screen->retryButton->alpha() == 1 ? (isTallScreen() ? 54 : 24) : 0);
        screen->layoutContent();
        screen->unlockView()->layoutActionButton();
    });
}

void PolygraphResultVC::viewDidDisappear(bool animated) {
    ViewController::viewDidDisappear(animated);
    // A screen presented over this one also makes it disappear, but the banner is kept for the
    // return. In other cases it is destroyed and cleared, so that coming back can request a new
    // one.
    if (bannerV && !presentedViewController()) {
        bannerV->destroyBanner();
        bannerV.reset();
    }
}
