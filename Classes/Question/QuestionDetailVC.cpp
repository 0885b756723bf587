/*
 * Runs the quiz page from loading to leaving. viewDidLoad() builds the bar and the table and
 * queues the table's start; each appearance may ask for a banner, which then reports back through
 * the delegate and callbacks. Both bar buttons go through leaveCheck(), which either calls leave()
 * or puts up the confirmation, whose quit button ends in leave() as well. leave() reads the shared
 * quiz state, resets it, sets the flags for the screen below and pops the page.
 */
#include "Classes/Question/QuestionDetailVC.h"

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Question/GuiderCell.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionGradeHooks.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Extensions/ViewControllerExtension.h"
#include "analytics/QuestionStaticsHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kTallScreen = 812;
constexpr double kTopMost = 1000;

bool tallScreen() {
    return ui::Screen::size().height >= kTallScreen;
}

void setTableBottomInset(QuestionTableView& table, double bottom) {
    table.tableView()->setContentInset({0, 0, bottom, 0});
}

}  // namespace

QuestionDetailVC::QuestionDetailVC() : tableView(QuestionTableView::make()) {}

std::weak_ptr<QuestionDetailVC> QuestionDetailVC::weakSelf() {
    return std::dynamic_pointer_cast<QuestionDetailVC>(sharedController());
}

void QuestionDetailVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    ViewControllerExtension::setAllowGesturePop(*this, false);
    ViewControllerExtension::addBackgroundImage(*this);
    const auto root = view();
    const auto manager = QuestionDataManager::shared();

    navView = QuestionNavView::make();
    navView->setDelegate(std::weak_ptr<QuestionNavDelegate>(weakSelf().lock()));
    if (auto title = navView->titleL()) {
        title->setText(manager->detailModel ? manager->detailModel->title : std::string());
    }
    root->addSubview(navView);
    navView->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().top().equalTo(*root);
        make.height().equalTo(tallScreen() ? kTallBarHeight : kShortBarHeight);
    });

    // Runs only after viewDidLoad() has returned, as both use the main thread; by then the table
    // is in the view tree and showedDetailResultV is set. The lambda holds the table, not the
    // page.
    foundation::DispatchQueue::main().async([table = tableView] { table->start(); });

    root->addSubview(tableView);
    tableView->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(navView->bottom());
        make.left().right().bottom().equalTo(*root);
    });
    // The page owns the table and the table owns this callback, so a strong pointer to the page
    // would keep both alive for good.
    tableView->showedDetailResultV = [weak = weakSelf()] {
        const auto self = weak.lock();
        if (!self || !self->bannerV || !self->tableView->resultDetailView) {
            return;
        }
        self->tableView->resultDetailView->bannerV = self->bannerV;
        self->tableView->detailBannerShown(true);
    };
    QuestionStaticsHelper::shared().logEvent("f000_test_start");
}

void QuestionDetailVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    requestBanner();
}

void QuestionDetailVC::requestBanner() {
    auto& banners = BannerAdsManager::shared();
    // Every appearance of the page comes here, so a banner already held must stop a second
    // request; so must a presented screen and an earlier collapse.
    if (!banners.canLoadBanner(BannerADType::InsidePage) || bannerV || presentedViewController() ||
        !canRequestBannerAds) {
        return;
    }
    auto banner = banners.showBannerAd(std::dynamic_pointer_cast<BannerViewDelegate>(sharedController()),
                                       BannerADType::InsidePage);
    if (!banner) {
        return;
    }
    banner->enterType = ADEnterType::QuestionandArticlePage;
    // bannerV is null until the setup below is done, so a hide reported before then changes
    // nothing.
    banner->toggleHiddenCallBack = [weak = weakSelf()](bool hidden) {
        if (const auto self = weak.lock(); self && hidden && self->bannerV) {
            self->collapseBannerSpace();
        }
    };
    banner->closeBtnActionCallBack = [weak = weakSelf()](const std::string&) {
        if (const auto self = weak.lock()) {
            self->destroyBanner();
        }
    };
    const auto root = view();
    // On a tall screen the banner is lifted 34 and is 54 high, so it spans 34 to 88 above the
    // foot. The fill, 42 high, covers the strip beneath and overlaps the banner's lower 8. Both
    // have the same z position, so the banner is added second to lie on top.
    if (tallScreen()) {
        bannerV_fillColor = ui::make<ui::ImageView>();
        bannerV_fillColor->setImage(ui::imageNamed(kFillImageName));
        bannerV_fillColor->layer().setZPosition(kTopMost);
        root->addSubview(bannerV_fillColor);
        bannerV_fillColor->makeConstraints([&](ConstraintMaker& make) {
            make.left().right().bottom().equalTo(*root);
            make.height().equalTo(kFillHeight);
        });
    }
    bannerV = std::move(banner);
    bannerV->layer().setZPosition(kTopMost);
    root->addSubview(bannerV);
    bannerV->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*root);
        make.height().equalTo(kBannerHeight);
        make.bottom().equalTo(*root).offset(tallScreen() ? -kTallBannerLift : 0);
    });
}

void QuestionDetailVC::bannerAdDidLoad() {
    // A load reported while no banner is held, as after destroyBanner(), must not widen the inset.
    if (!bannerV) {
        return;
    }
    bannerV->setHidden(false);
    setTableBottomInset(*tableView, kInsetWithBanner);
}

void QuestionDetailVC::collapseBannerSpace() {
    canRequestBannerAds = false;
    if (bannerV_fillColor) {
        bannerV_fillColor->removeFromSuperview();
    }
    tableView->detailBannerShown(false);
    setTableBottomInset(*tableView, tallScreen() ? kTallInsetWithoutBanner : kShortInsetWithoutBanner);
}

void QuestionDetailVC::destroyBanner() {
    auto& banners = BannerAdsManager::shared();
    if (banners.currentShowBannerView) {
        banners.currentShowBannerView->destroyBanner();
        banners.currentShowBannerView = nullptr;
    }
    if (bannerV) {
        bannerV->destroyBanner();
    }
    // Cleared last: toggleHiddenCallBack ignores a hide once bannerV is null, so clearing it
    // earlier would skip collapseBannerSpace() for a hide reported during the calls above.
    bannerV = nullptr;
}

void QuestionDetailVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // A screen presented over the page can make it disappear too, but the page comes back, so the
    // banner is kept.
    if (bannerV && !presentedViewController()) {
        destroyBanner();
    }
}

std::string QuestionDetailVC::pageState() const {
    if (QuestionDataManager::shared()->showResultCell.value_or(false)) {
        return "3";
    }
    return tableView->needShowReportCell ? "2" : "1";
}

void QuestionDetailVC::questionNavRightClicked() {
    // Logged before leaving, because leave() resets showResultCell, from which pageState() takes
    // its "3".
    QuestionStaticsHelper::shared().logPositionEvent("c000_test_home_cli", pageState(), "");
    leaveCheck(true);
}

void QuestionDetailVC::questionNavLeftClicked() {
    QuestionStaticsHelper::shared().logPositionEvent("c000_test_close", pageState(), "");
    leaveCheck(false);
}

const std::shared_ptr<ExitConfirmAlertView>& QuestionDetailVC::exitView() {
    if (!exitView_) {
        // A failed load is not remembered, so the next call tries again.
        exitView_ =
            questionfile::loadFirst<ExitConfirmAlertView>(ExitConfirmAlertView::kInterfaceFileName, this);
        if (exitView_) {
            exitView_->setFrame(ui::Screen::bounds());
            exitView_->setDel(std::weak_ptr<ExitConfirmDelegate>(weakSelf().lock()));
        }
    }
    return exitView_;
}

void QuestionDetailVC::leaveCheck(bool toRoot) {
    const auto manager = QuestionDataManager::shared();
    bool answered = false;
    if (manager->detailModel) {
        // The models here are the ones the conversation works on, so an answer taken back no
        // longer counts. A quiz with no answer, or with its result on show, is left without
        // asking.
        for (const auto& question : manager->detailModel->questions) {
            if (question && question->answer) {
                answered = true;
                break;
            }
        }
    }
    if (!answered || manager->showResultCell.value_or(false)) {
        leave(toRoot);
        return;
    }
    // Kept for exitConfirmQuit(), which is not told which button opened the alert.
    isToRoot = toRoot;
    if (const auto& alert = exitView()) {
        view()->addSubview(alert);
    }
    QuestionStaticsHelper::shared().logEvent("f000_test_close_pop");
}

void QuestionDetailVC::exitConfirmQuit() {
    QuestionStaticsHelper::shared().logPositionEvent("c000_test_close_pop", pageState(), "1");
    leave(isToRoot);
}

void QuestionDetailVC::exitConfirmCancel() {
    QuestionStaticsHelper::shared().logPositionEvent("c000_test_close_pop", pageState(), "2");
    if (exitView_) {
        exitView_->removeFromSuperview();
    }
}

void QuestionDetailVC::leave(bool toRoot) {
    const auto manager = QuestionDataManager::shared();
    // Has to be read before reset() clears it. The delayed call captures nothing of the page,
    // which may be gone half a second later.
    if (manager->showResultCell.value_or(false)) {
        foundation::DispatchQueue::main().asyncAfter(
            kGradeDelay, [] { QuestionGradeHooks::shared().gradeGuide(kGradeTab); });
    }
    manager->reset();
    auto& defaults = foundation::UserDefaults::standard();
    if (!defaults.boolForKey(GuiderGreeting::kFirstEnterKey)) {
        defaults.set(GuiderGreeting::kFirstEnterKey, true);
    }
    auto& ads = AdManager::shared();
    // When the rating prompt may show, both flags become false; with no hook installed they become
    // true. They are set before the pop, so the screen below finds them ready.
    const bool interstitialAllowed = !QuestionGradeHooks::shared().illegalGradeShowable();
    ads.showIntersBackQuestionList = interstitialAllowed;
    ads.showIntersAdWhenBackHome = interstitialAllowed;
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    if (toRoot) {
        navigation->popToRootViewController(true);
    } else {
        navigation->popViewController(true);
    }
}
