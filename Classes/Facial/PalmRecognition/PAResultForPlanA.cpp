/*
 * Runs the palm result page through its states: locked behind a reward video, reading, waiting for
 * a countdown, full report, or failed. viewDidLoad picks the first state from the unlock ids and
 * from any reading already held. A watched video or a retry leads to startReading, which is
 * answered by handCheckDidSucceed or handCheckDidFail. fillReport then asks the shared
 * CountDownHelper whether to show the analyses or placeholders, so a countdown has to be started
 * before it is called. The banner runs alongside, and the scroll insets follow it, the unlock
 * button and the bottom bar.
 */
#include "Classes/Facial/PalmRecognition/PAResultForPlanA.h"

#include <algorithm>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "Classes/Facial/Common/FacialManage.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAResultHelper.h"
#include "Classes/Facial/PalmRecognition/PAShareCards.h"
#include "Classes/Facial/PalmRecognition/PalmRecognizeManager.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr bool kHandKind = true;
constexpr double kUnlockBackdropHeight = 204;
constexpr double kGradeDelay = 0.5;
constexpr double kLoadingDelay = 0.1;
constexpr double kCardGap = 15;

// The ids live in a shared manager and last beyond this page: rewardVideoWatchSuccess adds one and
// backClick empties the list. Duplicates do no harm, as one match is enough.
bool hasHandUnlock() {
    const auto& ids = RewardADManager::shared().unlockIds;
    return std::find(ids.begin(), ids.end(), PAHomeVC::kUnlockOnceId) != ids.end();
}

bool hasBottomSafeArea() {
    return ui::Screen::safeAreaInsets(ui::Screen::size()).bottom > 0;
}

}  // namespace

// Both views exist before they are installed, so later code can remove them or test their
// superview even if the locked state was never built.
PAResultForPlanA::PAResultForPlanA()
    : unlockBtn(ui::make<RewardEnterView>(gfx::Rect{})), imageBg(ui::make<ui::ImageView>()) {}

// The limit is inclusive: a screen 812 high gets the 85 point bar, one 736 high gets 65. The
// layout numbers in this file come in such pairs.
bool PAResultForPlanA::isTall() {
    return ui::Screen::size().height >= 812;
}

// Gives the typed shared pointer that the weak delegates and delayed blocks are made from, so that
// they do not keep the page alive.
std::shared_ptr<PAResultForPlanA> PAResultForPlanA::self() {
    return std::dynamic_pointer_cast<PAResultForPlanA>(sharedController());
}

// Value "1" is logged for the locked and the failed page, "2" while the countdown runs and "3" for
// the full report. The page's own enter type wins over the shared one, and Reset is stored as Tab,
// so after a retest the shared type reads Tab. It is stored before the event is logged.
void PAResultForPlanA::logShow(const char* value) {
    auto& statistics = FacialStaticsHelper::shared();
    const auto enter = tempEnterType.value_or(statistics.facialEnterType);
    statistics.facialEnterType = enter == FacialEnterType::Reset ? FacialEnterType::Tab : enter;
    statistics.logEvent("f000_face_result_show", value);
}

// The bar, the scrolling cards (summary, divider, love, wisdom, health) or the failure panel, and
// the bottom bar.
void PAResultForPlanA::loadView() {
    auto root = ui::make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    // Registered only once, and before the bar is made and awakened.
    if (!ui::InterfaceFileRegistry::shared().contains(CameraNavView::kInterfaceFileName)) {
        CameraNavView::registerInterfaceFile();
    }
    navV = ui::make<CameraNavView>();
    navV->awakeFromNib();
    scrollV = ui::make<ui::ScrollView>();
    cardPanel = ui::make<ui::View>();
    failedPanel = ui::make<ui::View>();
    summaryView = ui::make<PASummaryView>();
    dividerView = ui::make<ui::View>();
    loveView = ui::make<PAAnalysisCardView>(PAAnalysisCardView::Kind::love);
    wisdomView = ui::make<PAAnalysisCardView>(PAAnalysisCardView::Kind::wisdom);
    healthView = ui::make<PAAnalysisCardView>(PAAnalysisCardView::Kind::health);
    failedView = ui::make<PAFailedView>();
    bottomV = ui::make<PABottomView>();
    bottomV->setBackgroundColor(ColorExtension::initWithHex("231E6B"));
    dividerView->setBackgroundColor(ColorExtension::initWithHexAlpha("41E7DA", 0.5));

    // The scroll view goes in first so that the top and bottom bars lie over it. It reaches down
    // to the root's bottom, behind the bottom bar.
    root->addSubview(scrollV);
    root->addSubview(navV);
    root->addSubview(bottomV);
    scrollV->addSubview(cardPanel);
    scrollV->addSubview(failedPanel);
    const double width = ui::Screen::size().width;
    navV->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*root);
        make.height().equalTo(isTall() ? 85.0 : 65.0);
    });
    scrollV->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(navV->bottom());
        make.left().right().bottom().equalTo(*root);
    });
    bottomV->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*root);
        make.height().equalTo(isTall() ? 74.0 : 54.0);
    });
    // The panels take a fixed width because a scroll view's content has none to fill. Their
    // bottoms are left free: the height comes from the cards, and viewDidLayoutSubviews hands it
    // to the scroll view.
    for (const auto& panel : {cardPanel, failedPanel}) {
        panel->makeConstraints([&](ConstraintMaker& make) {
            make.top().left().equalTo(*scrollV);
            make.width().equalTo(width);
        });
    }
    // Each card hangs from the one before it, so the order of this list is the order on screen.
    // The divider has no content to size it and needs its height set.
    std::shared_ptr<ui::View> previous;
    for (const auto& card : std::initializer_list<std::shared_ptr<ui::View>>{
             summaryView, dividerView, loveView, wisdomView, healthView}) {
        cardPanel->addSubview(card);
        card->makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(*cardPanel).offset(kCardGap);
            make.right().equalTo(*cardPanel).offset(-kCardGap);
            if (previous) {
                make.top().equalTo(previous->bottom()).offset(kCardGap);
            } else {
                make.top().equalTo(*cardPanel).offset(kCardGap);
            }
            if (card == dividerView) {
                make.height().equalTo(1.0);
            }
        });
        previous = card;
    }
    // Ends the chain and so gives the panel its height. The margin clears the bottom bar lying
    // over the cards: 95 - 74 and 75 - 54 both leave 21 points.
    healthView->makeConstraints(
        [&](ConstraintMaker& make) { make.bottom().equalTo(*cardPanel).offset(-(isTall() ? 95.0 : 75.0)); });
    failedPanel->addSubview(failedView);
    failedView->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*failedPanel).offset(30);
        make.left().equalTo(*failedPanel).offset(kCardGap);
        make.right().equalTo(*failedPanel).offset(-kCardGap);
        make.bottom().equalTo(*failedPanel);
    });
    setView(root);
}

void PAResultForPlanA::viewDidLayoutSubviews() {
    PAResultBaseVC::viewDidLayoutSubviews();
    // Only the visible panel counts; measuring the hidden one would give the wrong scrolling
    // range.
    const auto& panel = cardPanel->isHidden() ? failedPanel : cardPanel;
    scrollV->setContentSize(panel->frame().size);
}

void PAResultForPlanA::viewDidLoad() {
    PAResultBaseVC::viewDidLoad();
    auto me = self();
    // Decides whether a finished reading starts the countdown first. The path further down that
    // reads straight away sets it to true whatever the origin.
    delayShowReport = isPushedFromAnalysis();

    navV->delegate = me;
    if (auto title = navV->titleL()) {
        LabelExtension::setLocalizableKey(*title, "Palm_Report_Title");
    }
    if (auto help = navV->helpIcon()) {
        help->setHidden(true);
    }
    // The same numbers are written out in loadView's constraints, which do not read these fields,
    // so a change has to be made in both places.
    navVHeight = isTall() ? 85 : 65;
    bottomBH = isTall() ? 74 : 54;
    marginBottom = isTall() ? 95 : 75;
    bottomV->delegate = me;
    bottomV->setButtons({PABottomView::Item::like, PABottomView::Item::save, PABottomView::Item::share});

    loveView->delegate = me;
    loveView->expertView->delegate = me;
    failedPanel->setHidden(true);
    unlockBtn->enter = RewardEnter::Hand;

    // Retry is connected only when there is a photo, since startReading fails at once without one.
    if (handImage) {
        failedView->imageView->setImage(handImage);
        failedView->delegate = me;
    }
    scrollV->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);

    // Locked: the page stops here with placeholders and waits for the reward video's notification.
    // The reading starts from there, so nothing is analysed before the unlock.
    if (!hasHandUnlock()) {
        logShow("1");
        buildLockedState();
        bottomV->setHidden(true);
        fillPlaceholders();
        rewardObserver_ =
            addNotificationObserver("kRewardVideoDidFinishedAndSuccessCloseNoti",
                                    [weak = std::weak_ptr(me)](const foundation::Notification&) {
                                        if (auto page = weak.lock()) {
                                            page->rewardVideoWatchSuccess();
                                        }
                                    });
        return;
    }
    // A reading handed in with the page is shown without a new analysis. The countdown starts
    // first because fillReport checks it to choose between placeholders and the report.
    if (handInfos) {
        if (delayShowReport) {
            CountDownHelper::shared().startCountDown(kHandKind);
        }
        fillReport();
        return;
    }
    bottomV->setHidden(true);
    delayShowReport = true;
    fillPlaceholders();
    // The reading starts a moment later and may fail within the call, for example without a photo.
    // isReading is checked so that the overlay is not raised over a page that already has its
    // answer.
    foundation::DispatchQueue::main().asyncAfter(kLoadingDelay, [weak = std::weak_ptr(me)] {
        if (auto page = weak.lock()) {
            page->startReading();
            if (page->isReading) {
                LoadingIndicator::shared()->showInView(page->view());
            }
        }
    });
}

void PAResultForPlanA::buildLockedState() {
    auto& root = *view();
    imageBg = ui::make<ui::ImageView>(ui::imageNamed("unlockBannerAdsBG"));
    root.addSubview(imageBg);
    imageBg->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        make.height().equalTo(kUnlockBackdropHeight);
    });
    // Added after the backdrop so that the button lies on top of it, and before pinUnlockButton,
    // which ignores a button that is not in this page's view.
    root.addSubview(unlockBtn);
    pinUnlockButton(isTall() ? 50 : 30);
    unlockBtn->setHidden(!RewardADManager::shared().isCanShowRewardEnter());
}

// Moves the button by replacing all its constraints, so it can be called again whenever the banner
// comes or goes. After the unlock the button has no superview and the call does nothing.
void PAResultForPlanA::pinUnlockButton(double bottom) {
    if (unlockBtn->superview() != view().get()) {
        return;
    }
    auto& root = *view();
    unlockBtn->remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(15);
        make.right().equalTo(root).offset(-15);
        make.bottom().equalTo(root).offset(-bottom);
        make.height().equalTo(static_cast<double>(unlockBtn->btnH));
    });
}

void PAResultForPlanA::fillPlaceholders() {
    summaryView->setHandImage(handImage);
    summaryView->showPlaceholder();
    for (const auto& card : {loveView, wisdomView, healthView}) {
        card->showPlaceholder();
    }
}

// Shows whatever the countdown allows, and is called again when it ends. The summary is filled in
// both cases. While the countdown runs the three analyses stay as placeholders and hasShowResult
// is left alone; after it, a line missing from the reading keeps its placeholder.
void PAResultForPlanA::fillReport() {
    const PalmInfoList infos = handInfos.value_or(PalmInfoList{});
    const auto parts = splitReading(infos);
    summaryView->setHandImage(handImage);
    summaryView->fill(parts);
    if (CountDownHelper::shared().isCountingDown(kHandKind)) {
        logShow("2");
        dividerView->setHidden(true);
        for (const auto& card : {loveView, wisdomView, healthView}) {
            card->showPlaceholder();
        }
        return;
    }
    logShow("3");
    dividerView->setHidden(false);
    for (const auto& [card, info] : {std::pair{loveView, parts.love}, std::pair{wisdomView, parts.wisdom},
                                     std::pair{healthView, parts.health}}) {
        if (info) {
            card->fill(*info);
        } else {
            card->showPlaceholder();
        }
    }
    // Set only for the full report. It stops unlockCompletion from starting another reading and
    // lets backClick offer the rating guide.
    hasShowResult = true;
}

void PAResultForPlanA::rewardVideoWatchSuccess() {
    RewardADManager::shared().unlockIds.emplace_back(PAHomeVC::kUnlockOnceId);
    unlockCompletion();
}

// Turns the locked page into a reading one. The button and backdrop go first, so that later banner
// calls no longer move the button or reserve room for it.
void PAResultForPlanA::unlockCompletion() {
    if (hasShowResult) {
        return;
    }
    unlockBtn->removeFromSuperview();
    imageBg->removeFromSuperview();
    startReading();
    // The layout pass sits inside the animation so that the banner's new position is animated
    // rather than jumping there.
    ui::View::animate(0.25, [this] {
        placeBanner();
        view()->layoutIfNeeded();
    });
    auto inset = scrollV->contentInset();
    inset.bottom = bannerV ? kBannerHeight : 0;
    scrollV->setContentInset(inset);
    foundation::DispatchQueue::main().asyncAfter(kLoadingDelay, [weak = std::weak_ptr(self())] {
        // A reading that has already answered leaves nothing to wait for.
        if (auto page = weak.lock(); page && page->isReading) {
            LoadingIndicator::shared()->showInView(page->view());
        }
    });
}

void PAResultForPlanA::startReading() {
    if (!handImage) {
        handCheckDidFail();
        return;
    }
    // Raised before start(), so an answer that arrives during that call can lower it and is not
    // overwritten. Each reading gets a fresh helper, which replaces the one before.
    isReading = true;
    analyseHelper = std::make_shared<PalmAnalyseHelper>();
    analyseHelper->delegate = self();
    analyseHelper->start(*handImage);
    FacialStaticsHelper::shared().requestTime = foundation::nowSeconds();
}

void PAResultForPlanA::handCheckDidSucceed(const PalmInfoList& infos) {
    isReading = false;
    handInfos = infos;
    if (handImage) {
        PAResultHelper::shared().setResult(*handImage, infos);
    }
    // Must come before fillReport, which would otherwise find no countdown and show the whole
    // report at once.
    if (delayShowReport) {
        CountDownHelper::shared().startCountDown(kHandKind);
    }
    fillReport();
    // A retry may follow a failure, so the cards are brought back and scrolling is turned on again
    // before the overlay ends.
    showCardPanel();
    finishLoadImage();
    const double elapsed = foundation::nowSeconds() - FacialStaticsHelper::shared().requestTime;
    uploadOperateEvent("a000_hand_result", "2", shortestDecimalText(elapsed));
}

void PAResultForPlanA::showCardPanel() {
    failedPanel->setHidden(true);
    cardPanel->setHidden(false);
    scrollV->setContentOffset({0, 0});
    scrollV->setScrollEnabled(true);
}

// Ends the wait and swaps in the failure panel, with scrolling off. The locked state's unlock id
// is untouched, so a retry needs no second video.
void PAResultForPlanA::handCheckDidFail() {
    isReading = false;
    FacialStaticsHelper::shared().logOperation("u000_face_result");
    if (const auto& loading = LoadingIndicator::shared()) {
        loading->hide();
    }
    logShow("1");
    failedPanel->setHidden(false);
    cardPanel->setHidden(true);
    scrollV->setContentOffset({0, 0});
    scrollV->setScrollEnabled(false);
}

void PAResultForPlanA::failedViewDidTapRetry() {
    // The cards return before the reading starts. In the other order, a reading that fails at once
    // would have its failure panel hidden again.
    showCardPanel();
    startReading();
    if (isReading) {
        LoadingIndicator::shared()->showInView(view());
    }
}

void PAResultForPlanA::finishLoadImage() {
    // The bar must be visible before placeBanner runs, because the 48 point inset is set only when
    // it is.
    bottomV->setHidden(false);
    placeBanner();
    PAResultBaseVC::finishLoadImage();
}

// Reached from the expert view's tick at the deadline. The countdown is over by then, so
// fillReport takes its second branch and shows the analyses.
void PAResultForPlanA::expertReportDidFinish() {
    if (handInfos) {
        fillReport();
    }
}

// ---- the banner

void PAResultForPlanA::viewDidAppear(bool animated) {
    PAResultBaseVC::viewDidAppear(animated);
    auto& banners = BannerAdsManager::shared();
    // Asks for at most one banner at a time. This method runs again when the page returns to the
    // screen, and bannerV then stops a second request.
    if (isFromImmersedStyle || !banners.canLoadBanner(BannerADType::InsidePage) || bannerV ||
        presentedViewController() || !canRequestBannerAds) {
        return;
    }
    std::weak_ptr<PAResultForPlanA> weak = self();
    bannerV = banners.embedInsidePageBanner(
        std::static_pointer_cast<BannerViewDelegate>(self()), *view(), kBannerHeight,
        hasBottomSafeArea() ? -34 : 0,
        [weak](bool hidden) {
            // Acts only when the banner was hidden and the page still holds it. A call made before
            // embedInsidePageBanner returns finds bannerV still null and is ignored. Otherwise the
            // unlock button drops back to its lower place and this page asks for no more banners.
            auto page = weak.lock();
            if (!page || !hidden || !page->bannerV) {
                return;
            }
            page->imageBg->removeFromSuperview();
            page->canRequestBannerAds = false;
            page->pinUnlockButton(isTall() ? 50 : 30);
            auto inset = page->scrollV->contentInset();
            inset.bottom = isTall() ? 58 : 24;
            page->scrollV->setContentInset(inset);
        },
        [weak](const std::string&) {
            if (auto page = weak.lock()) {
                page->destroyBanner();
            }
        });
}

void PAResultForPlanA::bannerAdDidLoad() {
    if (!bannerV) {
        return;
    }
    bannerV->setHidden(false);
    placeBanner();
    // While the page is still locked, the button moves up to make room: from 50 to 100 on a tall
    // screen, from 30 to 66 on others. The inset is 54 larger than without the banner, 112 against
    // 58 or 78 against 24.
    if (unlockBtn->superview() == view().get()) {
        pinUnlockButton(isTall() ? 100 : 66);
        auto inset = scrollV->contentInset();
        inset.bottom = isTall() ? 112 : 78;
        scrollV->setContentInset(inset);
    }
}

void PAResultForPlanA::placeBanner() {
    if (!bannerV ||
        !bannerV->pinAtFoot(*view(), bottomV.get(), kBannerHeight, hasBottomSafeArea() ? -34 : 0)) {
        return;
    }
    // With the bar hidden, the inset is left to the caller, which knows whether the unlock button
    // also needs room.
    if (!bottomV->isHidden()) {
        auto inset = scrollV->contentInset();
        inset.bottom = 48;
        scrollV->setContentInset(inset);
    }
}

// Clears both the shared manager's current banner and the page's own. Setting bannerV to null lets
// viewDidAppear ask for a new one later.
void PAResultForPlanA::destroyBanner() {
    auto& banners = BannerAdsManager::shared();
    if (banners.currentShowBannerView) {
        banners.currentShowBannerView->destroyBanner();
        banners.currentShowBannerView = nullptr;
    }
    if (bannerV) {
        bannerV->destroyBanner();
        bannerV = nullptr;
    }
}

void PAResultForPlanA::viewWillDisappear(bool animated) {
    PAResultBaseVC::viewWillDisappear(animated);
    // A controller presented over the page leaves it in place underneath, so the banner is kept
    // for its return; otherwise it is destroyed.
    if (!presentedViewController()) {
        destroyBanner();
    }
}

// ---- the bottom bar and back

std::optional<gfx::Image> PAResultForPlanA::shareCardImage() {
    // Sharing needs both the photo and the reading; without either, save and share log the tap and
    // do nothing more. The countdown picks the card, and the owner is set before rendering.
    if (!handImage || !handInfos) {
        return std::nullopt;
    }
    const bool pending = CountDownHelper::shared().isCountingDown(kHandKind);
    std::shared_ptr<PAShareCard> card;
    if (pending) {
        card = ui::make<PAShareForPlanAS>(*handImage, *handInfos);
    } else {
        card = ui::make<PAShareForPlanA>(*handImage, *handInfos);
    }
    card->owner = self();
    return card->renderImage();
}

void PAResultForPlanA::saveClick() {
    FacialStaticsHelper::shared().logEvent("c000_face_result_cli", "4");
    if (auto image = shareCardImage()) {
        saveImageWithPermission(*image);
    }
}

void PAResultForPlanA::shareClick() {
    FacialStaticsHelper::shared().logEvent("c000_face_result_cli", "3");
    if (auto image = shareCardImage()) {
        shareImageWithPermission(*image);
    }
}

// Resets the shared state before leaving. Clearing the unlock ids means the next visit without one
// starts locked again, and popToEntry comes last because it takes this page off the stack.
void PAResultForPlanA::backClick() {
    AdManager::shared().showIntersAdBackResult = true;
    FacialStaticsHelper::shared().logEvent("c000_face_result_cli", "6");
    if (hasShowResult && !isFromImmersedStyle) {
        // The rating guide must not hold the page: it runs once the page has gone.
        foundation::DispatchQueue::main().asyncAfter(kGradeDelay, [] {
            auto& hooks = PalmRatingHooks::shared();
            if (hooks.canShowGradeGuide) {
                (void)hooks.canShowGradeGuide("2");
            }
        });
    }
    RewardADManager::shared().unlockIds.clear();
    PalmRecognizeManager::shared().palmType = PalmRecognizeManager::Unset;
    FacialManage::shared().popToEntry(*this);
}
