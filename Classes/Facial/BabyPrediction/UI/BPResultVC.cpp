/*
 * Runs the baby result screen: builds its layout in code, decides whether a picture may be
 * generated, fetches and caches it, and offers back, save, share and two follow-up cards. Template
 * choice, retry and a watched reward video all lead to loadResult, which shows a cached picture,
 * shows the locked state or starts a request. A finished request downloads the picture, stores it
 * in BPResultCacheHelper, spends the unlock token and calls showResult. The flags isRequesting,
 * loadingForRequest_ and isShowRequestingUI and the ids in RewardADManager steer these steps.
 */
#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"

#include <algorithm>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/Helper/ShareHelper.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/BabyPrediction/Logic/BPResultCacheHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyGenderType.h"
#include "Classes/Facial/Camera/CountDownHelper.h"
#include "Classes/Facial/Common/AuthTool.h"
#include "Classes/Facial/Common/FacialManage.h"
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ImageViewExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RemoteImageDownloader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kCardHeight = 440;
// Starting value of the extension's bottom constraint; the unlock, banner and result steps replace
// its constant later.
constexpr double kNibExtensionBottom = 180;
// How long the opening state stands before lockAfterIntro or endRequestingIntro moves the views
// on.
constexpr double kIntroSeconds = 2;
// Extra wait before a requested picture is shown while isShowRequestingUI is still set.
constexpr double kRequestedRevealDelay = 1;
// Pause between showResult preparing the views and revealResult switching the card to its vip
// state.
constexpr double kRevealDelay = 0.5;
// Delay of the failure toast and of the overlay that follows an unlock.
constexpr double kShortDelay = 0.1;
constexpr double kToastSeconds = 3;
constexpr double kGradeDelay = 0.5;
constexpr int kTemplateBannerRetries = 3;
constexpr const char* kPlaceholderImageName = "baby_default";

// The screen's file: the background picture under the navigation area with its back button, the
// scrolling column of the card, the result area and the featured extension, and the bottom bar.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto root = file.make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(ColorExtension::initWithHex("1A1343"));

    auto navi = file.make<ui::View>();
    root->addSubview(navi);
    // These constraints are kept apart from the others because the screen changes their constants
    // later. They go out through file.connect under the names that bindOutlets looks for.
    ui::layout::LayoutConstraint navHeight, topBgImageTop, bottomVH, extensionHeight, extensionBottom;
    navi->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*root);
        navHeight = make.height().equalTo(64);
    });

    auto background = file.make<ui::ImageView>();
    background->setImage(ui::imageNamed("BG"));
    // Index 0 puts the picture behind the navigation area, which was added before it.
    root->insertSubview(background, 0);
    background->makeConstraints([&](ConstraintMaker& make) {
        topBgImageTop = make.top().equalTo(navi->bottom()).offset(-64);
        make.right().equalTo(*root);
        make.width().equalTo(414);
        make.height().equalTo(298);
    });

    auto close = file.make<ui::Button>();
    close->setImage(ui::imageNamed("nav_back"));
    navi->addSubview(close);
    close->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*navi).offset(6);
        make.bottom().equalTo(*navi);
        make.size().equalTo(gfx::Size{44, 44});
    });

    auto scroll = file.make<ui::ScrollView>();
    root->addSubview(scroll);
    scroll->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(navi->bottom());
        make.left().right().bottom().equalTo(*root);
    });
    auto column = file.make<ui::View>();
    scroll->addSubview(column);
    // The column is tied to the scroll view's top, left and width but not to its bottom. Its
    // height follows from the chain card, result area, extension, and viewDidLayoutSubviews hands
    // the resulting size to the scroll view.
    column->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().equalTo(*scroll);
        make.width().equalTo(*scroll);
    });

    auto card = file.make<BPResultView>();
    card->setFrame({0, 0, 375, kCardHeight});
    column->addSubview(card);
    card->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*column);
        make.height().equalTo(kCardHeight);
    });
    auto result = file.make<ui::View>();
    column->addSubview(result);
    // No height is set here: the area takes it from the summary or the expert view, whichever is
    // pinned to its edges at the time.
    result->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(card->bottom()).offset(10);
        make.left().equalTo(*column).offset(12);
        make.right().equalTo(*column).offset(-12);
    });
    auto extension = file.make<ui::View>();
    column->addSubview(extension);
    extension->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(result->bottom()).offset(16);
        make.left().right().equalTo(*column);
        extensionHeight = make.height().equalTo(BPResultVC::kExtensionHeight);
        extensionBottom = make.bottom().equalTo(*column).offset(-kNibExtensionBottom);
    });

    auto bar = file.make<PABottomView>();
    root->addSubview(bar);
    bar->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*root);
        bottomVH = make.height().equalTo(65);
    });

    // Each name below except "view" must match one in bindOutlets letter for letter, or the member
    // there stays unbound.
    file.connect("view", root);
    file.connect("navi", navi);
    file.connect("bottomV", std::shared_ptr<ui::View>(bar));
    file.connect("scrollView", std::shared_ptr<ui::View>(scroll));
    file.connect("scrollContent", column);
    file.connect("infoCard", std::shared_ptr<ui::View>(card));
    file.connect("resultLayout", result);
    file.connect("featuredExtensionView", extension);
    file.connect("closeB", std::shared_ptr<ui::View>(close));
    file.connect("navHeight", navHeight);
    file.connect("bottomVH", bottomVH);
    file.connect("extensionViewBottom", extensionBottom);
    file.connect("topBgImageTop", topBgImageTop);
    file.connect("extensionHeight", extensionHeight);
}

bool isWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

std::string describe(const gfx::Image& image) {
    const auto size = image.size();
    return "<image " + std::to_string(size.width) + " x " + std::to_string(size.height) + ">";
}

// The stored info that infoIndex points at, or null when there is none; callers then leave their
// texts as they are.
const BabyBuiltInInfoModel* storedInfo() {
    auto& stored = BPResultHelper::shared();
    const auto& infos = stored.babyDefaultData();
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound of 0.
    if (infos.empty()) {
        return nullptr;
    }
    // Brings a stale index back into the list: with 8 entries, 12 becomes 7 and -1 becomes 0.
    const auto index =
        std::clamp<std::int64_t>(stored.infoIndex, 0, static_cast<std::int64_t>(infos.size()) - 1);
    return &infos[static_cast<std::size_t>(index)];
}

// Removes every copy of the token, since rewardVideoWatchSuccess appends one without looking for
// an earlier one. Ids of other features stay in the list.
void removeAllTokens() {
    auto& ids = RewardADManager::shared().unlockIds;
    ids.erase(std::remove(ids.begin(), ids.end(), BPResultVC::kUnlockToken), ids.end());
}

bool hasToken() {
    const auto& ids = RewardADManager::shared().unlockIds;
    return std::find(ids.begin(), ids.end(), BPResultVC::kUnlockToken) != ids.end();
}

}  // namespace

// The hooks are optional functions. This screen tests each one before calling it, so an unset hook
// simply skips its step.
BabyResultRatingHooks& BabyResultRatingHooks::shared() {
    return foundation::Environment::current().shared<BabyResultRatingHooks>(
        +[] { return std::make_unique<BabyResultRatingHooks>(); });
}

BPResultVC::BPResultVC()
    : ui::ViewController(kInterfaceFileName),
      unlockBtnImageBg(ui::make<ui::ImageView>()),
      predictionHelper(std::make_shared<BPDataHelper>()),
      unlockBtn(ui::make<RewardEnterView>(gfx::Rect{})) {
    // The registry is shared, so the first screen adds the layout and later ones find it there.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
}

BPResultVC::~BPResultVC() = default;

void BPResultVC::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

void BPResultVC::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    // The calls are joined by ||, so trying stops at the first outlet that returns true. A new
    // outlet needs an entry here and a matching connect in buildFile.
    binder.outlet("navi", navi_) || binder.outlet("bottomV", bottomV_) ||
        binder.outlet("scrollView", scrollView_) || binder.outlet("scrollContent", scrollContent_) ||
        binder.outlet("infoCard", infoCard_) || binder.outlet("resultLayout", resultLayout_) ||
        binder.outlet("featuredExtensionView", featuredExtensionView_) || binder.outlet("closeB", closeB_) ||
        binder.outlet("navHeight", navHeight) || binder.outlet("bottomVH", bottomVH) ||
        binder.outlet("extensionViewBottom", extensionViewBottom) ||
        binder.outlet("topBgImageTop", topBgImageTop) || binder.outlet("extensionHeight", extensionHeight);
}

// Gives the screen as a shared pointer of its own type. Delayed blocks capture it strongly, which
// keeps the screen alive until they have run; blocks stored in views and observers take a weak
// pointer, so they do not hold the screen.
std::shared_ptr<BPResultVC> BPResultVC::self() {
    return std::static_pointer_cast<BPResultVC>(sharedController());
}

bool BPResultVC::isTallScreen() {
    return ui::Screen::size().height >= ui::Screen::kNotchedScreenHeight;
}

const std::shared_ptr<BabyAysResultView>& BPResultVC::summaryView() {
    // Built on first use, and the character text is filled in at that moment only; later state
    // changes go through setSummary.
    if (!summaryView_) {
        summaryView_ = BabyAysResultView::loadFromNib();
        if (const auto* info = storedInfo()) {
            summaryView_->setResultText(info->character);
        }
    }
    return summaryView_;
}

const std::shared_ptr<BabyFeaturedExtensionView>& BPResultVC::extensionView() {
    if (!extensionView_) {
        extensionView_ = ui::make<BabyFeaturedExtensionView>();
        extensionView_->setBackgroundColor(ColorExtension::initWithHex("1A1343"));
        // The view is a member of this screen and keeps both blocks, so a strong capture would be
        // a cycle that frees neither.
        std::weak_ptr<BPResultVC> weak = self();
        extensionView_->timeMachineBlock = [weak] {
            if (auto screen = weak.lock()) {
                screen->timeMachineTapped();
            }
        };
        extensionView_->babyCustomizationBlock = [weak] {
            if (auto screen = weak.lock()) {
                screen->customizationTapped();
            }
        };
    }
    return extensionView_;
}

// The statics helper is shared between screens, so this screen's entry type is copied in just
// before an event is logged. Without a tempEnterType the entry counts as Tab.
void BPResultVC::copyEnterType() const {
    FacialStaticsHelper::shared().facialEnterType = tempEnterType.value_or(FacialEnterType::Tab);
}

void BPResultVC::logPosition(const std::string& operateCode,
                             const std::string& tab,
                             const std::string& position) const {
    copyEnterType();
    FacialStaticsHelper::shared().logPositionEvent(operateCode, tab, position);
}

// ---- view cycle

void BPResultVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    view()->setBackgroundColor(ColorExtension::initWithHex("1A1343"));
    // With the swipe back switched off, a swipe cannot leave the screen past backBtnClick, which
    // clears the unlock ids and the picture cache.
    ViewControllerExtension::setAllowGesturePop(*this, false);
    if (auto close = closeB()) {
        close->addTarget(self(), &BPResultVC::backBtnClick, ui::ControlEvents::touchUpInside);
    }
    albumHelper = AlbumHelper::make(std::static_pointer_cast<ui::ViewController>(self()));
    albumHelper->facialEnterType = tempEnterType.value_or(FacialEnterType::Tab);
    // Has to be known before setupResultState, where showReport reads it to decide whether a
    // cached picture may be shown directly.
    delayShowReport = isOpenedFromPrediction();
    predictionHelper->aiBabyRaceID = aiBabyRaceID;
    setupViews();
    setSummary(AysResultStates::aysResultStatesInit);
    if (auto area = resultLayout()) {
        area->addSubview(summaryView());
        summaryView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*area); });
    }
    // Comes after the card, the summary and the race id are in place, because with a token it can
    // start a request straight away.
    setupResultState();
    FacialStaticsHelper::shared().startTimeInterval = foundation::nowSeconds();
    (void)AdManager::shared().requestIntersAdIfAllowed(ADType::Feature, ADEnterType::Feature);
}

void BPResultVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Set again on each appearance because the helper is shared. Without a tempEnterType the
    // shared values are left as they are.
    if (tempEnterType) {
        FacialStaticsHelper::shared().facialEnterType = *tempEnterType;
        FacialStaticsHelper::shared().facialType = FacialType::Baby;
    }
}

void BPResultVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    loadBannerIfNeeded();
}

void BPResultVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    removeBanner();
}

void BPResultVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    auto scroll = scrollView();
    auto column = scrollContent_.lock();
    if (scroll && column) {
        // Repeated after each layout pass, since showing or hiding the extension changes the
        // height of the column.
        scroll->setContentSize(column->frame().size);
    }
}

// Looks at the controller directly below the top of the stack, so it expects this screen to be on
// top already. With a stack of three, index 1 is examined; a stack of fewer than two has nothing
// below and gives false. The class is compared by name, so renaming BabyPredictionVC would break
// the test.
bool BPResultVC::isOpenedFromPrediction() const {
    auto* navigation = navigationController();
    if (!navigation) {
        return false;
    }
    const auto& stack = navigation->viewControllers();
    if (stack.size() < 2) {
        return false;
    }
    return ui::runtimeClassName(*stack[stack.size() - 2]) == "BabyPredictionVC";
}

void BPResultVC::setupViews() {
    if (auto bar = bottomV()) {
        bar->delegate = std::static_pointer_cast<PABottomDelegate>(self());
    }
    // The navigation height and the picture's top offset must change together: 88 with -88, or 64
    // with -64, so the picture begins at the top edge of the screen in both cases.
    const bool tall = isTallScreen();
    (void)bottomVH.setConstant(tall ? 85 : 65);
    (void)navHeight.setConstant(tall ? 88 : 64);
    (void)topBgImageTop.setConstant(tall ? -88 : -64);
    unlockBtn->enter = RewardEnter::Baby;
    std::weak_ptr<PABottomView> bar = bottomV();
    // Runs in a later turn of the main queue. The bar is held weakly, so the gradient is skipped
    // if the bar has gone by then.
    foundation::DispatchQueue::main().async([bar] {
        if (auto view = bar.lock()) {
            ViewExtension::insertGradientLayer(*view, "3532A1", "2F2881", {0.5, 0}, {0.5, 1});
        }
    });
    configureInfoCard();
    if (auto container = featuredExtensionView()) {
        container->addSubview(extensionView());
        extensionView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });
    }
}

void BPResultVC::configureInfoCard() {
    auto card = infoCard();
    if (!card) {
        return;
    }
    std::weak_ptr<BPResultVC> weak = self();
    // The card keeps this block and belongs to the screen's view, hence the weak capture. It is
    // the way a tapped template reaches loadResult.
    card->requestBlock = [weak](const std::optional<nlohmann::json>& param, int index) {
        if (auto screen = weak.lock()) {
            screen->templateSelected(param, index);
        }
    };
    // The list has to be assigned before setupTemplateList, which is called without arguments.
    card->templateListDatas = aiBabyDataSource;
    card->setupTemplateList();
    card->currentGender = selectedBabyGender();
    card->delegate = std::static_pointer_cast<BPResultViewDelegate>(self());
    // Both parents' pictures are set or neither, so the card does not mix one real picture with
    // one default icon.
    if (motherImage && fatherImage) {
        if (auto icon = card->fatherIcon()) {
            icon->setImage(fatherImage);
        }
        if (auto icon = card->motherIcon()) {
            icon->setImage(motherImage);
        }
    }
}

// ---- the unlock entry

bool BPResultVC::hasUnlockEntryInView() const {
    const auto& subviews = viewIfLoaded()->subviews();
    return std::any_of(subviews.begin(), subviews.end(), [](const auto& v) {
        return std::dynamic_pointer_cast<RewardEnterView>(v) != nullptr;
    });
}

// Does nothing for an entry that is hidden or not a direct child of the root view, so callers must
// add and unhide it first. remakeConstraints replaces the earlier set, which lets the method run
// again whenever the banner comes or goes.
void BPResultVC::placeUnlockEntry(bool withBanner) {
    if (unlockBtn->superview() != view().get() || unlockBtn->isHidden()) {
        return;
    }
    const bool tall = isTallScreen();
    // A banner lifts the entry from 50 to 100 on tall screens and from 30 to 66 on the others.
    const double bottom = withBanner ? (tall ? 100 : 66) : (tall ? 50 : 30);
    auto& root = *view();
    unlockBtn->remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(root).offset(15);
        make.right().equalTo(root).offset(-15);
        make.bottom().equalTo(root).offset(-bottom);
        make.height().equalTo(static_cast<double>(unlockBtn->btnH));
    });
}

// Adds the backdrop first and the entry after it. A visible entry ends the method at once, so
// repeated calls from loadResult do no work; a hidden one does not, and its visibility is decided
// anew.
void BPResultVC::addUnlockEntryIfNeeded() {
    for (const auto& subview : view()->subviews()) {
        if (std::dynamic_pointer_cast<RewardEnterView>(subview) && !subview->isHidden()) {
            return;
        }
    }
    auto& root = *view();
    unlockBtnImageBg->setImage(ui::imageNamed("unlockBannerAdsBG"));
    root.addSubview(unlockBtnImageBg);
    unlockBtnImageBg->remakeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(root);
        make.height().equalTo(kUnlockBackdropHeight);
    });
    root.addSubview(unlockBtn);
    // Unhidden for a moment because placeUnlockEntry skips a hidden entry. The line after the
    // placing sets the real visibility.
    unlockBtn->setHidden(false);
    placeUnlockEntry(false);
    unlockBtn->setHidden(!RewardADManager::shared().isCanShowRewardEnter());
}

// Visibility is refreshed in each case, but the position changes only while a banner exists, since
// the entry already stands at its place without one.
void BPResultVC::updateUnlockEntry() {
    unlockBtn->setHidden(!RewardADManager::shared().isCanShowRewardEnter());
    if (!bannerV) {
        return;
    }
    if (hasUnlockEntryInView()) {
        placeUnlockEntry(true);
        (void)extensionViewBottom.setConstant(159);
    }
}

// Run once the banner has loaded. With no unlock entry in the view, the space below the extension
// depends on the result views instead, so adjustExtensionBottomForResult decides it.
void BPResultVC::layoutUnlockEntryForBanner() {
    if (!hasUnlockEntryInView()) {
        adjustExtensionBottomForResult();
        return;
    }
    placeUnlockEntry(true);
    (void)extensionViewBottom.setConstant(159);
}

void BPResultVC::layoutForHiddenBanner() {
    // Stops loadBannerIfNeeded from asking for another banner on this screen for the rest of its
    // life, as nothing here sets the flag back.
    canRequestBannerAds = false;
    (void)extensionViewBottom.setConstant(105);
    unlockBtnImageBg->removeFromSuperview();
    if (hasUnlockEntryInView()) {
        placeUnlockEntry(false);
    }
}

void BPResultVC::removeUnlockEntry() {
    unlockBtn->removeFromSuperview();
    unlockBtnImageBg->removeFromSuperview();
}

// ---- the banner

void BPResultVC::loadBannerIfNeeded() {
    auto& banners = BannerAdsManager::shared();
    if (!banners.canLoadBanner(BannerADType::InsidePage)) {
        return;
    }
    if (bannerV || presentedViewController() || !canRequestBannerAds) {
        return;
    }
    std::weak_ptr<BPResultVC> weak = self();
    // The callbacks hold the screen weakly, because the banner can outlast it or report late.
    bannerV = banners.embedInsidePageBanner(
        std::static_pointer_cast<BannerViewDelegate>(self()), *view(), kBannerHeight,
        isTallScreen() ? -34 : 0,
        [weak](bool hidden) {
            auto screen = weak.lock();
            // Acts on the change to hidden alone; a report of false, or one that arrives when
            // there is no banner, changes nothing.
            if (screen && hidden && screen->bannerV) {
                screen->layoutForHiddenBanner();
            }
        },
        [weak](const std::string&) {
            if (auto screen = weak.lock()) {
                screen->bannerClosed();
            }
        });
}

void BPResultVC::bannerAdDidLoad() {
    // The load may finish after the banner was released, in which case there is nothing to show.
    if (!bannerV) {
        return;
    }
    bannerV->setHidden(false);
    layoutUnlockEntryForBanner();
}

void BPResultVC::layoutBanner() {
    if (bannerV) {
        (void)bannerV->pinAtFoot(*view(), bottomV().get(), kBannerHeight, isTallScreen() ? -34 : 0);
    }
}

void BPResultVC::bannerClosed() {
    BannerAdsManager::shared().releaseBanners(bannerV);
}

void BPResultVC::removeBanner() {
    // When the screen disappears behind a controller it presented, the banner stays, so it is
    // still there on return. loadBannerIfNeeded makes the matching check.
    if (bannerV && !presentedViewController()) {
        bannerClosed();
    }
}

// ---- back and like

void BPResultVC::backBtnClick() {
    AdManager::shared().showIntersAdBackResult = true;
    logPosition("c000_face_result_cli", "6", "");
    // Set by revealResult, so leaving before a first result was revealed plans no rating check.
    if (hasShowResult) {
        // The rating check must not hold the screen: it runs after the screen has gone.
        foundation::DispatchQueue::main().asyncAfter(kGradeDelay, [] {
            auto& hooks = BabyResultRatingHooks::shared();
            if (hooks.canShowGradeGuide) {
                hooks.canShowGradeGuide("1");
            }
        });
    }
    clearUnlockAndCache();
    FacialManage::shared().popToEntry(*this);
}

void BPResultVC::likeTapped(ui::Button& button) {
    logPosition("c000_face_result_cli", "5", "");
    auto& hooks = BabyResultRatingHooks::shared();
    if (hooks.uploadRateLikeClick) {
        hooks.uploadRateLikeClick("1");
    }
    // Selecting and disabling the button makes a like final: it cannot be tapped again and logged
    // twice.
    button.setSelected(true);
    button.setUserInteractionEnabled(false);
    // The event goes out only when both hooks are set and the first one agrees. The order of the
    // tests matters, as calling an empty std::function throws.
    if (hooks.canShowSystemGrade && hooks.canShowSystemGrade() && hooks.uploadSystemRateEvent) {
        hooks.uploadSystemRateEvent("1", "1");
    }
}

// Used on the ways out: the back button and both confirmed alerts. It empties the whole list of
// unlock ids, not just this screen's token, and the shared picture cache, so the next result
// screen starts locked unless a new token is added first.
void BPResultVC::clearUnlockAndCache() {
    RewardADManager::shared().unlockIds.clear();
    auto& cache = BPResultCacheHelper::shared();
    cache.caches.clear();
    cache.imageUrlCaches.clear();
    cache.bluryImageOnce.reset();
}

// ---- states of the two result views

void BPResultVC::setCard(BPResultViewStates state) {
    if (auto card = infoCard()) {
        card->states = state;
        card->updateForState();
    }
}

void BPResultVC::setSummary(AysResultStates state) {
    summaryView()->allowStates = state;
    summaryView()->updateForState();
}

// Hiding the view alone would leave its space in the column, so the height constraint drops to 0
// as well and the scrollable area shrinks with it.
void BPResultVC::setExtensionShown(bool shown) {
    extensionView()->setHidden(!shown);
    (void)extensionHeight.setConstant(shown ? kExtensionHeight : 0);
}

// Undoes both ways the summary can be out of sight: showResult removes it in favour of the expert
// view, and endRequestingIntro hides it. Constraints are made anew only when it was out of the
// area, since removal drops them.
void BPResultVC::restoreSummary() {
    auto area = resultLayout();
    if (!area) {
        return;
    }
    if (summaryView()->superview() != area.get()) {
        summaryView()->removeFromSuperview();
        area->addSubview(summaryView());
        summaryView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*area); });
    }
    summaryView()->setHidden(false);
}

void BPResultVC::showLoading() {
    LoadingIndicator::shared()->showInView(view());
}

void BPResultVC::hideLoading() {
    // Clearing the flag also cancels a pending showUnlockLoading, which would otherwise bring the
    // overlay back with nothing left to end it.
    loadingForRequest_ = false;
    LoadingIndicator::shared()->hide();
}

// ---- the start

void BPResultVC::setupResultState() {
    if (!hasToken()) {
        showLockedPlaceholder();
        showLockedIntro();
        setExtensionShown(false);
        return;
    }
    showLoading();
    if (auto card = infoCard(); card && card->effectView()) {
        card->effectView()->setHidden(false);
    }
    isShowRequestingUI = true;
    showCachedImage();
    auto screen = self();
    // The intro runs beside the request. Whichever ends first decides whether
    // deliverRequestedImage still has to wait.
    foundation::DispatchQueue::main().asyncAfter(kIntroSeconds, [screen] { screen->endRequestingIntro(); });
    if (babyReportModel) {
        showReport();
    } else {
        // Makes the completed request start the count-down, which in turn makes showResult choose
        // the expert view.
        delayShowReport = true;
        setCard(BPResultViewStates::initialize);
        setSummary(AysResultStates::aysResultStatesInit);
        loadResult();
    }
    (void)extensionViewBottom.setConstant(isTallScreen() ? 68 : 80);
}

void BPResultVC::showLockedPlaceholder() {
    setCard(BPResultViewStates::initialize);
    setSummary(AysResultStates::aysResultStatesInit);
    showTemplateBanner();
    auto screen = self();
    foundation::DispatchQueue::main().asyncAfter(kIntroSeconds, [screen] { screen->lockAfterIntro(); });
}

void BPResultVC::lockAfterIntro() {
    setCard(BPResultViewStates::normal);
    setSummary(AysResultStates::aysResultStatesNomal);
    summaryView()->refreshBlur();
}

void BPResultVC::observeRewardIfNeeded() {
    // Both the locked opening and loadResult come here, so the check keeps it to one registration
    // per screen.
    if (rewardObserver_.isRegistered()) {
        return;
    }
    std::weak_ptr<BPResultVC> weak = self();
    rewardObserver_ =
        foundation::NotificationCenter::defaultCenter().addObserver(kRewardNotification, [weak](const auto&) {
            if (auto screen = weak.lock()) {
                screen->rewardVideoWatchSuccess();
            }
        });
}

void BPResultVC::showLockedIntro() {
    logPosition("f000_face_result_show", "1", FacialStaticsHelper::shared().positionForHand);
    addUnlockEntryIfNeeded();
    observeRewardIfNeeded();
}

void BPResultVC::endRequestingIntro() {
    isShowRequestingUI = false;
    auto card = infoCard();
    // Moves on only a card that is still in its opening state. A result or failure that arrived
    // within the two seconds has already set vip or fail, and that must not be overwritten.
    if (card && card->states == BPResultViewStates::initialize) {
        setCard(BPResultViewStates::normal);
        // The summary stays out of sight until restoreSummary brings it back.
        summaryView()->setHidden(true);
        setSummary(AysResultStates::aysResultStatesNomal);
        summaryView()->refreshBlur();
    }
}

// Fills the baby picture with something to look at while no generated one is there: the chosen
// template's banner, or the placeholder when the template has none. The placeholder also stands in
// while the banner loads.
void BPResultVC::showTemplateBanner() {
    auto card = infoCard();
    auto baby = card ? card->babyIcon() : nullptr;
    if (!baby) {
        return;
    }
    const std::string banner = selectedModuleBanner();
    if (!banner.empty()) {
        ImageViewExtension::setCurrentImageURL(*baby, banner);
        ImageViewExtension::setImageWithURLString(*baby, banner, ui::imageNamed(kPlaceholderImageName),
                                                  kTemplateBannerRetries);
    } else {
        baby->setImage(ui::imageNamed(kPlaceholderImageName));
    }
}

// ---- the chosen module

std::optional<std::string> BPResultVC::selectedModuleId() const {
    if (!aiBabyDataSource || selectedIndex < 0 ||
        selectedIndex >= static_cast<int>(aiBabyDataSource->size())) {
        return std::nullopt;
    }
    const auto& module = (*aiBabyDataSource)[static_cast<std::size_t>(selectedIndex)];
    if (!module) {
        return std::nullopt;
    }
    return module->moduleId;
}

std::string BPResultVC::selectedModuleBanner() const {
    if (!aiBabyDataSource || selectedIndex < 0 ||
        selectedIndex >= static_cast<int>(aiBabyDataSource->size())) {
        return "";
    }
    const auto& module = (*aiBabyDataSource)[static_cast<std::size_t>(selectedIndex)];
    return module ? module->banner : "";
}

std::string BPResultVC::selectedTemplateCode() const {
    if (!aiBabyDataSource || selectedIndex < 0 ||
        selectedIndex >= static_cast<int>(aiBabyDataSource->size())) {
        return "";
    }
    const auto& module = (*aiBabyDataSource)[static_cast<std::size_t>(selectedIndex)];
    return module ? BPDataHelper::templateCode(module->extraParam) : "";
}

// ---- loading a result

void BPResultVC::templateSelected(const std::optional<nlohmann::json>& param, int index) {
    // Both values are stored before loadResult, which reads the index for the cache lookup and
    // passes the parameter on to the request.
    extraParam = param;
    selectedIndex = index;
    loadResult();
}

// The central step, with its checks in a fixed order: a cached picture is shown; missing parent
// models end it; a missing token shows the locked state; a running request ends it; otherwise a
// request starts. Putting the cache first means a template that was already paid for opens again
// without a new unlock.
void BPResultVC::loadResult() {
    const auto moduleId = selectedModuleId();
    logPosition("c000_face_result_cli", "2", moduleId.value_or(""));
    auto card = infoCard();
    auto bar = bottomV();
    if (moduleId) {
        if (auto cached = BPResultCacheHelper::shared().cachedResult(*moduleId)) {
            printLog("已有缓存图，直接显示");
            removeUnlockEntry();
            if (card && card->failedV()) {
                card->failedV()->setHidden(true);
            }
            if (bar) {
                bar->setHidden(false);
            }
            layoutBanner();
            // Runs after removeUnlockEntry, so no entry is found in the view and just its hidden
            // flag is refreshed.
            updateUnlockEntry();
            restoreSummary();
            setSummary(AysResultStates::aysResultStatesVip);
            setExtensionShown(true);
            setCard(BPResultViewStates::vip);
            if (card && card->babyIcon()) {
                card->babyIcon()->setHidden(false);
                card->babyIcon()->setImage(cached);
            }
            // The overlay of an unlock whose load shows a cached result has nothing to wait for.
            if (!isRequesting) {
                hideLoading();
            }
            return;
        }
    }
    // A request needs both parents. The overlay is closed here unless a running request still
    // needs it.
    if (!fatherModel || !motherModel) {
        if (!isRequesting) {
            hideLoading();
        }
        return;
    }
    if (!hasToken()) {
        printLog("没有解锁权限不请求接口");
        if (card && card->effectView()) {
            card->effectView()->setHidden(false);
        }
        addUnlockEntryIfNeeded();
        // Needed on this path too, since a screen opened with a token has not registered for the
        // reward yet.
        observeRewardIfNeeded();
        setSummary(AysResultStates::aysResultStatesNomal);
        summaryView()->refreshBlur();
        setExtensionShown(false);
        if (bar) {
            bar->setHidden(true);
        }
        layoutBanner();
        updateUnlockEntry();
        return;
    }
    // Admits one request at a time. The flag is released by completeRequestedResult,
    // completeUnlockedResult and showFailure.
    if (isRequesting) {
        return;
    }
    isRequesting = true;
    printLog("没有缓存图,且无正在请求的任务，开始请求接口");
    predictionHelper->updateFatherModel(fatherModel);
    predictionHelper->updateMotherModel(motherModel);
    showLoading();
    // Marks the overlay as belonging to a request, which showUnlockLoading checks together with
    // isRequesting before showing it again.
    loadingForRequest_ = true;
    if (card && card->effectView()) {
        card->effectView()->setHidden(false);
    }
    showTemplateBanner();
    if (card && card->failedV()) {
        card->failedV()->setHidden(true);
    }
    isShowRequestingUI = true;
    showCachedImage();
    // Held strongly until the answer arrives, so the screen lives at least as long as its request.
    auto screen = self();
    predictionHelper->request(
        extraParam, [screen](std::optional<BabyReportModel> report, std::optional<std::string> error) {
            // Moves the answer to the main queue, because the views and the picture cache must be
            // used there and the callback's thread is not fixed here.
            foundation::DispatchQueue::main().async(
                [screen, report = std::move(report), error = std::move(error)] {
                    screen->handleRequestResult(report, error);
                });
        });
}

void BPResultVC::handleRequestResult(const std::optional<BabyReportModel>& report,
                                     const std::optional<std::string>& error) {
    // A non-empty error wins over a report. The text is searched for the code: one containing
    // "-1009" gives the message about the lost connection, and other texts give the general one.
    if (error && !error->empty()) {
        showFailure(error->find("-1009") != std::string::npos ? "BP_Network_Disconnected"
                                                              : "BP_Error_Occurred");
        return;
    }
    babyReportModel = report;
    if (!report) {
        return;
    }
    std::weak_ptr<BPResultVC> weak = self();
    const std::string url = report->babyImageUrl;
    downloadResultImage(*report, [weak, url](const gfx::Image& image) {
        if (auto screen = weak.lock()) {
            screen->deliverRequestedImage(image, url);
        }
    });
}

// Fetches the picture of a report and calls the completion on success only. A bad address or a
// failed download goes to showFailure instead, so callers need no error branch of their own.
void BPResultVC::downloadResultImage(const BabyReportModel& report,
                                     std::function<void(const gfx::Image&)> completion) {
    const std::string url = report.babyImageUrl;
    // An address the downloader cannot fetch would end nothing; the request fails here instead.
    if (!isWebAddress(url)) {
        showFailure("BP_Error_Occurred");
        return;
    }
    // Held weakly because a download can outlast the screen. The completion is still called then,
    // and its own weak pointer finds nothing to update.
    std::weak_ptr<BPResultVC> weak = self();
    (void)ui::RemoteImageDownloader::shared().download(
        url, 0, [weak, url, completion = std::move(completion)](const ui::ImageDownload& download) {
            auto screen = weak.lock();
            if (!download.image) {
                printLog("宝宝结果图下载失败 " + url);
                if (screen) {
                    screen->showFailure("BP_Network_Disconnected");
                }
                return;
            }
            printLog("宝宝结果图下载成功 " + url);
            completion(*download.image);
        });
}

void BPResultVC::deliverRequestedImage(const gfx::Image& image, const std::string& url) {
    hideLoading();
    // The flag is still set when the opening intro has not ended, or when the request was started
    // later by a template or an unlock. A picture arriving 1.5 seconds after an unlocked opening
    // waits one more second; one arriving after 4 seconds is shown at once, because the intro
    // cleared the flag at 2.
    if (isShowRequestingUI) {
        auto screen = self();
        foundation::DispatchQueue::main().asyncAfter(
            kRequestedRevealDelay, [screen, image, url] { screen->completeRequestedResult(image, url); });
    } else {
        completeRequestedResult(image, url);
    }
}

void BPResultVC::completeRequestedResult(const gfx::Image& image, const std::string& url) {
    isRequesting = false;
    isShowRequestingUI = false;
    // One token pays for one result, so it is spent here, when the picture has arrived. A failed
    // request keeps it.
    removeAllTokens();
    // Must precede showResult, which takes the picture from the cache and not from an argument.
    cacheResultImage(image, url);
    if (delayShowReport) {
        // Must precede showResult too, which asks whether the count-down is running to choose
        // between the expert view and the summary.
        CountDownHelper::shared().startCountDown(false);
    }
    showResult();
    hideLoading();
}

// Shows a report the screen was opened with, without a new generation request. A cached picture is
// used directly unless delayShowReport is set; otherwise the picture is downloaded from the
// report's address.
void BPResultVC::showReport() {
    const auto moduleId = selectedModuleId();
    if (moduleId && BPResultCacheHelper::shared().cachedResult(*moduleId) && !delayShowReport) {
        completeUnlockedResult();
        return;
    }
    if (!babyReportModel) {
        return;
    }
    std::weak_ptr<BPResultVC> weak = self();
    const std::string url = babyReportModel->babyImageUrl;
    loadingForRequest_ = true;
    downloadResultImage(*babyReportModel, [weak, url](const gfx::Image& image) {
        auto screen = weak.lock();
        if (!screen) {
            return;
        }
        if (auto card = screen->infoCard(); card && card->babyIcon()) {
            card->babyIcon()->setImage(ui::imageNamed(kPlaceholderImageName));
        }
        // Stored first, because completeUnlockedResult leads to showCachedImage, which reads it
        // back.
        screen->cacheResultImage(image, url);
        screen->completeUnlockedResult();
    });
}

// The same ending as completeRequestedResult, but without caching: both callers reach it with the
// picture already stored.
void BPResultVC::completeUnlockedResult() {
    isRequesting = false;
    removeAllTokens();
    if (delayShowReport) {
        CountDownHelper::shared().startCountDown(false);
    }
    showResult();
    hideLoading();
}

void BPResultVC::cacheResultImage(const gfx::Image& image, const std::string& url) {
    if (const auto moduleId = selectedModuleId()) {
        BPResultCacheHelper::shared().addResult(*moduleId, image, url);
    }
}

// Puts the chosen template's stored picture on the card. With no template, no stored picture or no
// picture view, the card keeps what it shows.
void BPResultVC::showCachedImage() {
    const auto moduleId = selectedModuleId();
    if (!moduleId) {
        return;
    }
    auto cached = BPResultCacheHelper::shared().cachedResult(*moduleId);
    auto card = infoCard();
    if (!cached || !card || !card->babyIcon()) {
        return;
    }
    printLog("显示宝宝结果图: 素材id " + *moduleId + " 缓存结果图 " + describe(*cached));
    card->babyIcon()->setImage(cached);
}

// Prepares everything around the picture at once and leaves the switch of the card to revealResult
// half a second later. The result must be cached and the count-down started, if wanted, before
// this is called.
void BPResultVC::showResult() {
    showCachedImage();
    auto screen = self();
    foundation::DispatchQueue::main().asyncAfter(kRevealDelay, [screen] { screen->revealResult(); });
    auto card = infoCard();
    if (card) {
        if (const auto* info = storedInfo()) {
            card->updateInfo(*info);
        }
        card->updateSimilarity();
    }
    const auto& position = FacialStaticsHelper::shared().positionForHand;
    // While the count-down runs, the expert view takes the summary's place in the result area;
    // otherwise the summary returns in its vip state. The other view is removed each time, so the
    // two do not overlap.
    if (CountDownHelper::shared().isCountingDown(false)) {
        logPosition("f000_face_result_show", "2", position);
        summaryView()->removeFromSuperview();
        addExpertView();
    } else {
        logPosition("f000_face_result_show", "3", position);
        if (expertView) {
            expertView->removeFromSuperview();
        }
        restoreSummary();
        setSummary(AysResultStates::aysResultStatesVip);
    }
    layoutBanner();
    // Comes after the branch because it checks which of the two views is now in the area.
    adjustExtensionBottomForResult();
    setExtensionShown(true);
}

void BPResultVC::revealResult() {
    setCard(BPResultViewStates::vip);
    if (auto bar = bottomV()) {
        bar->setHidden(false);
    }
    // Tells backBtnClick that a result has been seen.
    hasShowResult = true;
    // The banner is pinned with the bottom bar as a reference, so it is placed again once the bar
    // is visible.
    layoutBanner();
}

void BPResultVC::addExpertView() {
    auto area = resultLayout();
    if (!area) {
        return;
    }
    // Scales the design height from a 375 wide layout: a width of 375 keeps it, and 414 gives
    // 1.104 times as much.
    const double height = ui::Screen::size().width / 375 * BabyResultAnaylsisView::kDesignHeight;
    if (!expertView) {
        expertView = ui::make<BabyResultAnaylsisView>(gfx::Rect{0, 0, area->frame().width(), height});
        expertView->delegate = std::static_pointer_cast<BabyResultAnaylsisViewDelegate>(self());
    }
    // Outside the creation block, so a reused view shows the current remaining time.
    expertView->timeLabel()->setText(CountDownHelper::shared().babyCountDown.remainingTime(false));
    area->addSubview(expertView);
    expertView->remakeConstraints([&](ConstraintMaker& make) {
        // The height has the lower priority and the bottom edge a higher one, so if the two
        // disagree the view follows the area instead of breaking the layout.
        make.height().equalTo(height).priorityLow();
        make.left().top().right().equalTo(*area);
        make.bottom().equalTo(*area).priorityMedium();
    });
}

void BPResultVC::adjustExtensionBottomForResult() {
    const auto& summary = summaryView();
    // Applies when one of the two result views is really in place. In the locked opening with a
    // hidden summary the constant is left alone.
    if ((summary->superview() && !summary->isHidden()) || (expertView && expertView->superview())) {
        (void)extensionViewBottom.setConstant(129);
    }
}

// ---- failure

void BPResultVC::showFailure(const std::string& key) {
    // Released at once, not in the delayed block, so a retry can start a new request. The unlock
    // token is not touched here, and the retry therefore passes the token check without another
    // video.
    isRequesting = false;
    loadingForRequest_ = false;
    auto screen = self();
    foundation::DispatchQueue::main().asyncAfter(kShortDelay, [screen, key] {
        ui::View* host = ui::Window::keyWindow().get();
        if (!host) {
            // With no key window the toast falls back to this screen's own view.
            host = screen->view().get();
        }
        ui::Toast::show(*host, localizedString(key), kToastSeconds, ui::ToastPosition::center);
        screen->hideLoading();
        if (auto card = screen->infoCard(); card && card->effectView()) {
            card->effectView()->setHidden(false);
        }
    });
    copyEnterType();
    FacialStaticsHelper::shared().logOperation("u000_face_result");
    showFailureState();
    setExtensionShown(false);
    if (auto bar = bottomV()) {
        bar->setHidden(true);
    }
}

void BPResultVC::showFailureState() {
    setCard(BPResultViewStates::fail);
    // Removed so that the failed summary is not covered by an expert view from an earlier result.
    if (expertView) {
        expertView->removeFromSuperview();
    }
    setSummary(AysResultStates::aysResultStatesFail);
    logPosition("f000_face_result_show", "1", FacialStaticsHelper::shared().positionForHand);
}

// Clears the traces of the failure, then takes the normal way through loadResult with the same
// template and parameter.
void BPResultVC::retryRequest() {
    auto card = infoCard();
    if (card) {
        if (card->failedV()) {
            card->failedV()->setHidden(true);
        }
        if (card->babyIcon()) {
            card->babyIcon()->setImage(ui::imageNamed(kPlaceholderImageName));
        }
    }
    loadResult();
}

// ---- the unlock

void BPResultVC::rewardVideoWatchSuccess() {
    // Added before applyUnlock, whose call to loadResult would otherwise end in the locked branch
    // again.
    RewardADManager::shared().unlockIds.emplace_back(kUnlockToken);
    applyUnlock();
}

void BPResultVC::applyUnlock() {
    std::weak_ptr<BPResultVC> weak = self();
    ui::View::animate(0.25, [weak] {
        if (auto screen = weak.lock()) {
            screen->layoutBanner();
        }
    });
    // The entry and its backdrop go before loadResult; should the token check fail there after
    // all, they are added again.
    removeUnlockEntry();
    if (auto card = infoCard(); card && card->babyIcon()) {
        card->babyIcon()->setImage(ui::imageNamed(kPlaceholderImageName));
    }
    loadResult();
    auto screen = self();
    // Loading may have ended without a request, for instance on a cached picture, so the delayed
    // block checks the flags before showing the overlay.
    foundation::DispatchQueue::main().asyncAfter(kShortDelay, [screen] { screen->showUnlockLoading(); });
}

void BPResultVC::showUnlockLoading() {
    // Only a request of this screen that is still running ends the overlay again.
    if (!isRequesting || !loadingForRequest_) {
        return;
    }
    showLoading();
    if (auto card = infoCard(); card && card->effectView()) {
        card->effectView()->setHidden(false);
    }
}

// ---- the featured extension's cards

void BPResultVC::timeMachineTapped() {
    logPosition("f000_face_result_show", "5", FacialStaticsHelper::shared().positionForHand);
    // Records which card was tapped. dismissAlert and alertConfirmed serve both alerts and tell
    // them apart by this flag.
    isClickTimeMachine = true;
    // An earlier alert of the same kind is taken off first, so repeated taps do not stack them.
    if (timeMachineAlert) {
        timeMachineAlert->removeFromSuperview();
    }
    timeMachineAlert = AIBabyAlertView::show(*view(), localizedString("BP_Time_Machine_back_Alert"),
                                             std::static_pointer_cast<AIBabyAlertViewDelegate>(self()));
}

void BPResultVC::customizationTapped() {
    logPosition("f000_face_result_show", "4", FacialStaticsHelper::shared().positionForHand);
    isClickTimeMachine = false;
    if (babyCustomizationAlert) {
        babyCustomizationAlert->removeFromSuperview();
    }
    babyCustomizationAlert =
        AIBabyAlertView::show(*view(), localizedString("BP_Baby_Customization_back_Alert"),
                              std::static_pointer_cast<AIBabyAlertViewDelegate>(self()));
}

void BPResultVC::dismissAlert() {
    const auto& alert = isClickTimeMachine ? timeMachineAlert : babyCustomizationAlert;
    if (alert) {
        // The member keeps its pointer after the removal, so the hidden flag is what tells
        // alertConfirmed that this alert is no longer open.
        alert->setHidden(true);
        alert->removeFromSuperview();
    }
}

// Confirms whichever alert is open. For the time machine it opens the ageing editor with the
// chosen baby picture; otherwise it goes back one screen. Both ways end by clearing the unlock ids
// and the cache.
void BPResultVC::alertConfirmed() {
    if (timeMachineAlert && !timeMachineAlert->isHidden() && isClickTimeMachine) {
        const auto enterType = tempEnterType.value_or(FacialEnterType::Tab);
        auto start = ui::make<OldFacialHomeVC>();
        start->backToHome = true;
        start->facialEnterType = enterType;
        // Without the chosen template's picture and its address there is nothing to hand over; the
        // alert stays for the user to dismiss.
        const auto moduleId = selectedModuleId();
        if (!moduleId) {
            return;
        }
        auto& cache = BPResultCacheHelper::shared();
        const auto image = cache.cachedResult(*moduleId);
        const auto url = cache.imageUrlCaches.find(*moduleId);
        if (!image || url == cache.imageUrlCaches.end()) {
            return;
        }
        const std::string imageUrl = url->second;
        logPosition("c000_face_result_cli", "9", "");
        if (auto* navigation = navigationController()) {
            // Pushed without animation, beneath the editor that openFaceAgeingEditor pushes next
            // with one. The user sees a single transition, and going back from the editor leads to
            // this start screen.
            navigation->pushViewController(start, false);
        }
        openFaceAgeingEditor(*image, imageUrl);
        dismissAlert();
        // Comes last: it empties the two maps that the picture and its address were read from.
        clearUnlockAndCache();
        return;
    }
    logPosition("c000_face_result_cli", "8", "");
    if (auto* navigation = navigationController()) {
        (void)navigation->popViewController(true);
    }
    dismissAlert();
    clearUnlockAndCache();
}

void BPResultVC::openFaceAgeingEditor(const gfx::Image& image, const std::string& imageUrl) {
    printLog("照片" + describe(image) + " imageUrl: " + imageUrl);
    auto edit = ui::make<OldFacialEditVC>();
    edit->facialEnterType = tempEnterType.value_or(FacialEnterType::Tab);
    edit->sourceImage = image;
    // The picture is already on the face service's storage, so ageing needs no new upload.
    edit->srcImageUrl = imageUrl;
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(edit, true);
    }
}

// ---- the share card, save and share

std::optional<gfx::Image> BPResultVC::makeShareImage() {
    auto card = makeShareCard();
    if (!card) {
        return std::nullopt;
    }
    return card->renderImage();
}

// Builds a separate card for the exported picture, filled from the same stored info, cache and
// parents' pictures as the screen. Null when the layout cannot be loaded, and then neither save
// nor share goes on.
std::shared_ptr<BPShareViewNoPersonality> BPResultVC::makeShareCard() {
    auto card = BPShareViewNoPersonality::loadFromNib();
    if (!card) {
        return nullptr;
    }
    if (const auto* info = storedInfo()) {
        card->fillInfo(*info);
    }
    card->fillSimilarity();
    if (const auto moduleId = selectedModuleId()) {
        if (auto baby = card->babyIcon()) {
            baby->setImage(BPResultCacheHelper::shared().cachedResult(*moduleId));
        }
    }
    // As on the screen's card, the parents' pictures are set together or not at all.
    if (fatherImage && motherImage) {
        if (auto icon = card->fatherIcon()) {
            icon->setImage(fatherImage);
        }
        if (auto icon = card->motherIcon()) {
            icon->setImage(motherImage);
        }
    }
    if (auto gender = card->genderText()) {
        auto result = infoCard();
        auto shownGender = result ? result->genderLabel() : nullptr;
        // Copied from the visible card, so the exported one names the same gender; without that
        // label the text becomes empty. sizeToFit follows because the new text may differ in
        // width.
        gender->setText(shownGender ? shownGender->text() : std::string());
        gender->sizeToFit();
    }
    return card;
}

void BPResultVC::saveTapped() {
    logPosition("c000_face_result_cli", "3", "");
    std::weak_ptr<BPResultVC> weak = self();
    // Asks for the permission when it is missing (the refusal ends on the go-to-settings alert);
    // the card is drawn once access is there.
    AuthTool::ensurePhotoAuthorization([weak] {
        if (auto screen = weak.lock()) {
            screen->saveShareCard();
        }
    });
}

void BPResultVC::saveShareCard() {
    if (!albumHelper) {
        return;
    }
    const auto image = makeShareImage();
    if (!image) {
        return;
    }
    std::weak_ptr<BPResultVC> weak = self();
    albumHelper->saveImageToAlbum(*image, "", [weak](bool saved) {
        if (auto screen = weak.lock()) {
            screen->saveFinished(saved);
            return;
        }
        // The screen can be gone when the album answers. A successful save is still logged, with
        // the entry type Tab and no template code, since both normally come from the screen.
        if (saved) {
            FacialStaticsHelper::shared().facialEnterType = FacialEnterType::Tab;
            FacialStaticsHelper::shared().logEvent("c000_face_result_save", "");
        }
    });
}

void BPResultVC::saveFinished(bool success) {
    // A failed save shows no toast and logs no event here.
    if (!success) {
        return;
    }
    copyEnterType();
    // The entry type is copied just before, because logEvent is called directly and not through
    // logPosition.
    FacialStaticsHelper::shared().logEvent("c000_face_result_save", selectedTemplateCode());
    ui::Toast::show(*view(), localizedString("Save_Successfully_Slogan"), kToastSeconds,
                    ui::ToastPosition::center);
}

void BPResultVC::shareTapped() {
    logPosition("c000_face_result_cli", "4", "");
    std::weak_ptr<BPResultVC> weak = self();
    // The sheet is prepared once photo access is granted, and a screen that was closed in the
    // meantime is left alone.
    AuthTool::ensurePhotoAuthorization([weak] {
        if (auto screen = weak.lock()) {
            screen->presentShareSheet();
        }
    });
}

void BPResultVC::presentShareSheet() {
    const auto image = makeShareImage();
    // Without a rendered card there is nothing to share, so no sheet opens.
    if (!image) {
        return;
    }
    // The sheet keeps the screen until it is done, so a completed share always finds it.
    auto screen = self();
    ShareHelper::share(*this, view(), {sys::ShareItem::fromImage(*image)},
                       [screen](const std::string& name) { screen->shareFinished(name); });
}

void BPResultVC::shareFinished(const std::string& targetName) {
    // The template code goes out as the tab and the chosen share target as the position.
    logPosition("c000_face_result_share", selectedTemplateCode(), targetName);
    ui::Toast::show(*view(), localizedString("Share_Successfully_Slogan"), kToastSeconds,
                    ui::ToastPosition::center);
}
