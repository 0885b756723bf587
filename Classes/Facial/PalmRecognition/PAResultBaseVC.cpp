/*
 * Supplies what the palm result pages share: the entry type kept for analytics, the retest prompt,
 * saving and sharing with their toasts, and the like tap. The WithPermission methods go through
 * the photo authorization first and then call saveImage or shareImage, whose callbacks end in
 * saveSuccess or shareSuccess. The entry type sits in a shared FacialStaticsHelper that other
 * screens write too, so tempEnterType holds this page's value for putting back. The callbacks hold
 * the page weakly and do nothing once it is gone.
 */
#include "Classes/Facial/PalmRecognition/PAResultBaseVC.h"

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/Helper/ShareHelper.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/Common/AuthTool.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Extensions/ViewControllerExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"

// A hook may be unset, so callers test each one before they call it.
PalmRatingHooks& PalmRatingHooks::shared() {
    return foundation::Environment::current().shared<PalmRatingHooks>(
        +[] { return std::make_unique<PalmRatingHooks>(); });
}

void PAResultBaseVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    ViewControllerExtension::setAllowGesturePop(*this, false);
    // saveImage returns without a word while this is null, so it has to be made before the first
    // save.
    albumHelper = AlbumHelper::make(std::static_pointer_cast<ui::ViewController>(sharedController()));
    albumHelper->facialEnterType = FacialEnterType::Tab;
    (void)AdManager::shared().preloadIntersAd(ADType::Feature, ADEnterType::Feature);
}

void PAResultBaseVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Runs at each appearance, so coming back from a retest, which sets the shared type to Reset,
    // brings this page's own type back. With tempEnterType unset, the shared values are left
    // alone.
    if (tempEnterType) {
        FacialStaticsHelper::shared().facialEnterType = *tempEnterType;
        FacialStaticsHelper::shared().facialType = FacialType::Hand;
    }
}

// Loads the prompt at first use and returns the same view from then on; the two answers only take
// it off the screen. The page is its delegate, so they arrive in onResetSure and onResetCancel.
const std::shared_ptr<ResetDataAlertView>& PAResultBaseVC::resetView() {
    if (!resetView_) {
        resetView_ = ResetDataAlertView::loadFromNib();
        resetView_->setFrame(ui::Screen::bounds());
        resetView_->delegate = std::dynamic_pointer_cast<PAResultBaseVC>(sharedController());
    }
    return resetView_;
}

void PAResultBaseVC::showResetView() {
    auto& statistics = FacialStaticsHelper::shared();
    statistics.logOperation("c000_retest_cli");
    view()->addSubview(resetView());
    statistics.logOperation("f000_retest_pop");
}

void PAResultBaseVC::onResetSure() {
    auto& statistics = FacialStaticsHelper::shared();
    statistics.logEvent("c000_retest_pop", "1");
    // Must be read before Reset overwrites it. If the shared type is Tab, tempEnterType becomes
    // Tab and the shared type Reset, and viewWillAppear restores Tab when the user returns.
    tempEnterType = statistics.facialEnterType;
    statistics.facialEnterType = FacialEnterType::Reset;
    statistics.facialType = FacialType::Hand;
    openPalmHome(navigationController(), FacialEnterType::Reset);
    // The prompt is closed even without a navigation controller, in which case openPalmHome has
    // done nothing.
    resetView()->removeFromSuperview();
}

void PAResultBaseVC::onResetCancel() {
    FacialStaticsHelper::shared().logEvent("c000_retest_pop", "2");
    resetView()->removeFromSuperview();
}

void PAResultBaseVC::finishLoadImage() {
    hasShowResult = true;
    // The shared indicator can be null, and then there is nothing to hide.
    if (const auto& loading = LoadingIndicator::shared()) {
        loading->hide();
    }
}

void PAResultBaseVC::restoreEnterType() {
    // Unlike viewWillAppear, this falls back to Tab when no type was kept, rather than leaving the
    // shared value as it is.
    FacialStaticsHelper::shared().facialEnterType = tempEnterType.value_or(FacialEnterType::Tab);
}

void PAResultBaseVC::saveSuccess() {
    // Comes before the logging, so the shared type is this page's again when the event is
    // recorded; shareSuccess keeps the same order.
    restoreEnterType();
    FacialStaticsHelper::shared().logEvent("c000_face_result_save", "1");
    ui::Toast::show(*view(), localizedString("Save_Successfully_Slogan"), kToastSeconds,
                    ui::ToastPosition::center);
}

void PAResultBaseVC::shareSuccess(const std::string& activity) {
    restoreEnterType();
    FacialStaticsHelper::shared().logPositionEvent("c000_face_result_share", "1", activity);
    ui::Toast::show(*view(), localizedString("Share_Successfully_Slogan"), kToastSeconds,
                    ui::ToastPosition::center);
}

void PAResultBaseVC::saveImage(const gfx::Image& image) {
    if (!albumHelper) {
        return;
    }
    std::weak_ptr<PAResultBaseVC> weak = std::dynamic_pointer_cast<PAResultBaseVC>(sharedController());
    albumHelper->saveImageToAlbum(image, "", [weak](bool saved) {
        auto self = weak.lock();
        // A save that didn't succeed ends here, with neither event nor toast.
        if (self && saved) {
            self->saveSuccess();
        }
    });
}

void PAResultBaseVC::shareImage(const gfx::Image& image) {
    std::weak_ptr<PAResultBaseVC> weak = std::dynamic_pointer_cast<PAResultBaseVC>(sharedController());
    ShareHelper::share(*this, view(), {sys::ShareItem::fromImage(image)}, [weak](const std::string& name) {
        if (auto self = weak.lock()) {
            // The name given by the share callback becomes the activity in the logged event.
            self->shareSuccess(name);
        }
    });
}

void PAResultBaseVC::shareImageWithPermission(const gfx::Image& image) {
    std::weak_ptr<PAResultBaseVC> weak = std::dynamic_pointer_cast<PAResultBaseVC>(sharedController());
    // The image is captured by value, since the callback may run after this method has returned
    // and the caller's reference has gone.
    AuthTool::ensurePhotoAuthorization([weak, image] {
        if (auto self = weak.lock()) {
            self->shareImage(image);
        }
    });
}

void PAResultBaseVC::saveImageWithPermission(const gfx::Image& image) {
    std::weak_ptr<PAResultBaseVC> weak = std::dynamic_pointer_cast<PAResultBaseVC>(sharedController());
    AuthTool::ensurePhotoAuthorization([weak, image] {
        if (auto self = weak.lock()) {
            self->saveImage(image);
        }
    });
}

void PAResultBaseVC::likeTapped(ui::Button* sender) {
    auto& hooks = PalmRatingHooks::shared();
    if (hooks.uploadRateLikeClick) {
        hooks.uploadRateLikeClick("2");
    }
    // The sender may be null, and then only the hooks run. Otherwise the button is marked and
    // stops taking taps, so it gives one like.
    if (sender) {
        sender->setSelected(true);
        sender->setUserInteractionEnabled(false);
    }
    // The order matters: canShowSystemGrade is tested for being set before it is called, and the
    // event goes out only if it returns true.
    if (hooks.canShowSystemGrade && hooks.canShowSystemGrade() && hooks.uploadSystemRateEvent) {
        hooks.uploadSystemRateEvent("1", "2");
    }
}

// Looks at the screen just below the top of the stack, so the answer is right only while this page
// is on top. With home, capture, analysis and result on the stack the size is 4 and index 2, the
// analysis, is checked, giving true.
bool PAResultBaseVC::isPushedFromAnalysis() const {
    auto* nav = navigationController();
    if (!nav) {
        return false;
    }
    const auto& stack = nav->viewControllers();
    if (stack.size() < 2) {
        return false;
    }
    // Matched by class name, so renaming PAPhotoAnalyseVC means changing this string as well.
    return ui::lastNameComponent(stack[stack.size() - 2]->className()) == "PAPhotoAnalyseVC";
}
