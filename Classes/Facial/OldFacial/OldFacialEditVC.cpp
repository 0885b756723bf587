/*
 * Runs the screen that shows a photo at a chosen age, in a normal layout with one unlock for all
 * ages or an ads plan with an unlock per age. A tap goes through ageButtonTapped, which records
 * the age and, if it is unlocked, calls requestAgeing; that one takes the picture from the cache,
 * or asks the service and then downloads it, and ends in showResult or enterFailedState.
 * selectAgeNumber and clickAgeTab name the same age and change together, since late answers are
 * compared with the first and drawn by the second. Unlocks live in the shared RewardADManager, not
 * in the screen. Asynchronous callbacks hold the screen weakly.
 */
#include "Classes/Facial/OldFacial/OldFacialEditVC.h"

#include <algorithm>
#include <random>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/Helper/ShareHelper.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/ShareTail.h"
#include "Classes/Facial/Common/AuthTool.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "Classes/Facial/Common/FacialManage.h"
#include "Classes/RewardAd/ADShowViewController.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "analytics/StatisticShortcuts.h"
#include "analytics/StatisticsManager.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RemoteImageDownloader.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "statistics/ATDeviceInfo.h"

using ui::layout::ConstraintMaker;

namespace {

// Used both before the loading indicator appears and before a failure is shown.
constexpr double kShortDelay = 0.1;
constexpr double kSideInset = 15;
constexpr double kUnlockBackdropHeight = 204;
constexpr double kAnswerHeight = OldFacialAysResultView::kHeight;
constexpr double kShareCardWidth = 375;
constexpr gfx::Color kBackground = gfx::Color::fromRGBValue(0x1A1343);

// A missing country code counts as not Brazil. Just the two spellings "br" and "BR" match.
bool isBrazil() {
    const auto code = ATDeviceInfo::countryCode();
    return code && (*code == "br" || *code == "BR");
}

// rfind with position 0 can match at the start only, so this is a prefix test; it is
// case-sensitive.
bool isWebAddress(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

gfx::Font namedFont(const char* name, double size) {
    return gfx::Font::named(name, size).value_or(gfx::Font::system(size));
}

// The before-and-after card of save and share: the photo and the aged picture side by side under the
// feature's title, the app's share tail below.
class OldFacialShareCard : public ui::View {
public:
    OldFacialShareCard(const gfx::Image& photo, const gfx::Image& aged, const std::string& age)
        : ui::View(gfx::Rect{0, 0, kShareCardWidth, 400}) {
        setBackgroundColor(gfx::Color::fromRGBValue(0x2F2881));
        auto title = ui::make<ui::Label>();
        title->setText(localizedString("OldFaical_HomeVC_Title") + " · " + age);
        title->setFont(namedFont("GothamRounded-Bold", 20));
        title->setTextColor(gfx::colors::white);
        title->setTextAlignment(gfx::TextAlignment::center);
        title->setFrame({0, 20, kShareCardWidth, 28});
        addSubview(title);
        // Three gaps of 16 leave (375 - 48) / 2 = 163.5 for each picture, placed at x 16 and
        // 195.5. Their height is 218, so the content ends at 64 + 218 + 16 = 298; the card is 368
        // high with the tail and 308 without it.
        const double side = (kShareCardWidth - 3 * 16) / 2;
        double x = 16;
        for (const auto& image : {photo, aged}) {
            auto view = ui::make<ui::ImageView>(image);
            view->setContentMode(ui::ContentMode::scaleAspectFill);
            view->setClipsToBounds(true);
            view->layer().setCornerRadius(10);
            view->setFrame({x, 64, side, side * 4 / 3});
            addSubview(view);
            x += side + 16;
        }
        double bottom = 64 + side * 4 / 3 + 16;
        if (auto tail = ShareTail::loadFromNib()) {
            tail->setFrame({0, bottom, kShareCardWidth, 60});
            addSubview(tail);
            bottom += 60;
        }
        setFrame({0, 0, kShareCardWidth, bottom + 10});
    }
};

}  // namespace

OldFacialEditVC::OldFacialEditVC()
    : imageBg(ui::make<ui::ImageView>()),
      unlockView(ui::make<OldFacialUnlockButtonView>()),
      unlockBtn(ui::make<RewardEnterView>(gfx::Rect{})),
      constractView(ui::make<OldFacialConstrastView>()),
      adsPlanConstractView(ui::make<AdsPlanOldFacialConstrastView>()),
      answerView(ui::make<OldFacialAysResultView>()) {
    const auto style = BannerAdsManager::planStyle();
    isFromAdsPlanStyle = isAdsPlanStyle(style);
    // Style 20 and a missing style both become 0; the others keep their number, and
    // loadBannerIfNeeded later tells 11 from the rest by it.
    subStyle = style.value_or(0) == 20 ? 0 : style.value_or(0);
    startTime = foundation::nowSeconds();
    // Kept as a replaceable function that draws 0, 1 or 2 with equal chance. The engine is seeded
    // once per thread and reused by later screens.
    drawAnswerGroup = [] {
        static thread_local std::mt19937 engine{std::random_device{}()};
        return std::uniform_int_distribution<int>(0, 2)(engine);
    };
}

OldFacialEditVC::~OldFacialEditVC() {
    printLog("OldFacialEditVC dealloc");
}

std::shared_ptr<OldFacialEditVC> OldFacialEditVC::self() {
    return std::static_pointer_cast<OldFacialEditVC>(sharedController());
}

bool OldFacialEditVC::isTallScreen() {
    return ui::Screen::size().height >= ui::Screen::kNotchedScreenHeight;
}

bool OldFacialEditVC::isAdsPlanStyle(std::optional<int> planStyle) {
    return planStyle && (*planStyle == 10 || *planStyle == 11);
}

// ---- the age table

const std::array<std::string, 6>& OldFacialEditVC::ageList(OldFacialTargetAgeGroup) {
    // Every group offers the same six ages; the group only chooses the answer texts.
    static const std::array<std::string, 6> ages = {"10", "15", "25", "40", "60", "80"};
    return ages;
}

// Takes either a page index or an age, because the two pickers report different things. Values 0
// to 5 are read as an index, so 4 gives "60"; larger ones are compared with the ages, so 60 gives
// "60" as well. This works only while no age is below the number of entries. Anything unmatched,
// such as 33, falls back to the default entry.
std::pair<std::string, OldFacialAgeTarget> OldFacialEditVC::ageForItem(int indexOrAge) const {
    const auto& ages = ageList(selectAgeGroups);
    if (indexOrAge >= 0 && indexOrAge < static_cast<int>(ages.size())) {
        return {ages[static_cast<std::size_t>(indexOrAge)], kAllOldFacialAgeTargets[indexOrAge]};
    }
    for (std::size_t i = 0; i < std::size(kAllOldFacialAgeTargets); ++i) {
        if (std::to_string(indexOrAge) == rawValue(kAllOldFacialAgeTargets[i])) {
            return {ages[i], kAllOldFacialAgeTargets[i]};
        }
    }
    return {ages[kDefaultItem], OldFacialAgeTarget::age60};
}

std::string OldFacialEditVC::statisticTab(OldFacialAgeTarget target) {
    return std::string(rawValue(target));
}

// Decides the age that is shown without a tap. viewDidLoad, setPhoto and retryTapped all ask here,
// so the first request, the first page and the age exempt from a video stay the same one.
OldFacialAgeTarget OldFacialEditVC::defaultItem() const {
    if (isFromAdsPlanStyle && StatisticsManager::subChannelType() == SubChannelType::young) {
        return OldFacialAgeTarget::age10;
    }
    return OldFacialAgeTarget::age60;
}

// The list mixes ages such as "60" with kUnlockOnceId, which stands for all ages in the normal
// layout. As it belongs to the shared manager, an unlock made on one screen also counts on the
// next while it stays in the list.
bool OldFacialEditVC::isUnlocked(const std::string& id) const {
    const auto& ids = RewardADManager::shared().unlockIds;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Identifies the photo both towards the service and in imageCaches: the model's key if it has one,
// otherwise the source address. An empty result makes requestAgeing fail before anything is sent.
std::string OldFacialEditVC::photoKey() const {
    if (srcImageModel && srcImageModel->imageInfoModel && !srcImageModel->imageInfoModel->key.empty()) {
        return srcImageModel->imageInfoModel->key;
    }
    return srcImageUrl;
}

// Looks up with find at both levels, so a miss leaves no empty entry behind, which operator[]
// would create.
std::optional<gfx::Image> OldFacialEditVC::cachedPicture(const std::string& age) const {
    const auto photo = imageCaches.find(photoKey());
    if (photo == imageCaches.end()) {
        return std::nullopt;
    }
    const auto picture = photo->second.find(age);
    if (picture == photo->second.end()) {
        return std::nullopt;
    }
    return picture->second;
}

// Items 0 and 1, the ages 10 and 15, take the young text; items 2 to 5 take the old one. Both keys
// carry the group number drawn in setPhoto.
std::string OldFacialEditVC::answerKeyForItem(OldFacialAgeTarget item) const {
    return itemIndex(item) > 1 ? oldAnswersLocalKey : youngAnswersLocalKey;
}

// The statistics helper is shared, so the entry and feature are written before each event;
// otherwise it could be logged under values left there by someone else.
void OldFacialEditVC::logPosition(const std::string& operateCode,
                                  const std::string& tab,
                                  const std::string& position) const {
    auto& statistics = FacialStaticsHelper::shared();
    statistics.facialEnterType = facialEnterType;
    statistics.facialType = FacialType::OldFacial;
    statistics.logPositionEvent(operateCode, tab, position);
}

// ---- view cycle

const std::shared_ptr<CustomNavView>& OldFacialEditVC::navView() {
    if (!navView_) {
        navView_ = CustomNavView::loadFromNib(this);
        if (!navView_) {
            navView_ = ui::make<CustomNavView>();
        }
    }
    return navView_;
}

void OldFacialEditVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    auto& statistics = FacialStaticsHelper::shared();
    statistics.facialEnterType = facialEnterType;
    statistics.facialType = FacialType::OldFacial;
    // The age must be set before buildViews, which creates the ads plan's picker and scrolls its
    // carousel from clickAgeTab. setPhoto then sets selectAgeNumber from the same defaultItem(),
    // and this must happen before the first request below.
    clickAgeTab = defaultItem();
    albumHelper = AlbumHelper::make(self());
    albumHelper->facialEnterType = facialEnterType;
    buildViews();
    setPhoto();
    std::weak_ptr<OldFacialEditVC> weak = self();
    adsShowObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        kAdsShowingNotification, [weak](const auto&) {
            if (auto screen = weak.lock()) {
                screen->rewardAdsShow();
            }
        });
    // The ads plan gives its default age without a video: it is requested at once and entered in
    // the unlock list, so that coming back to it later is not treated as locked. The normal layout
    // first goes through its gate.
    if (isFromAdsPlanStyle) {
        requestAgeing(selectAgeNumber);
        RewardADManager::shared().unlockIds.push_back(selectAgeNumber);
    } else {
        runNormalPlanGate();
    }
}

void OldFacialEditVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    FacialStaticsHelper::shared().facialEnterType = facialEnterType;
    FacialStaticsHelper::shared().facialType = FacialType::OldFacial;
}

void OldFacialEditVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    loadBannerIfNeeded();
}

void OldFacialEditVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // Only the indicator goes; isDowloading stays set and the request runs on, so its answer is
    // still handled if the screen lives.
    if (isDowloading) {
        hideLoading();
    }
    // A controller presented over this screen also makes it disappear, and in that case the banner
    // is kept.
    if (bannerV && !presentedViewController()) {
        releaseBanner();
    }
}

void OldFacialEditVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    layoutContent();
}

void OldFacialEditVC::buildViews() {
    auto& root = *view();
    root.setBackgroundColor(kBackground);
    const auto& nav = navView();
    nav->setDel(std::static_pointer_cast<CustomNavDelegate>(self()));
    if (auto title = nav->titleLab()) {
        title->setText(
            localizedString(isFromAdsPlanStyle ? "AdsPlanOldFacial_Title" : "OldFaical_HomeVC_Title"));
        title->setFont(namedFont("GothamRounded-Bold", CustomNavView::kTitleFontSize));
    }
    if (auto right = nav->rightBtn()) {
        right->setHidden(true);
    }
    root.addSubview(nav);
    nav->makeConstraints([&](ConstraintMaker& make) { make.left().top().right().equalTo(root); });

    scrollView = ui::make<ui::ScrollView>();
    scrollView->setShowsVerticalScrollIndicator(false);
    scrollView->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    root.insertSubview(scrollView, 0);

    const double width = ui::Screen::size().width;
    // The views are owned by the screen and keep these closures, so a strong capture would form a
    // cycle that keeps the screen alive.
    std::weak_ptr<OldFacialEditVC> weak = self();
    const auto retry = [weak] {
        if (auto screen = weak.lock()) {
            screen->retryTapped();
        }
    };
    const auto tapped = [weak](int index) {
        if (auto screen = weak.lock()) {
            screen->ageButtonTapped(index);
        }
    };
    if (isFromAdsPlanStyle) {
        titleLabel = ui::make<ui::Label>();
        titleLabel->setText(localizedString("AdsPlanOldFacial_Detail_Title"));
        titleLabel->setFont(namedFont("GothamRounded-Bold", 18));
        titleLabel->setTextColor(gfx::colors::white);
        titleLabel->setTextAlignment(gfx::TextAlignment::center);
        scrollView->addSubview(titleLabel);
        adsPlanConstractView->retryRequest = retry;
        scrollView->addSubview(adsPlanConstractView);
        adsPlanSelectView = AdsPlanGrowOldSelectAgeView::make(
            {0, 0, width, AdsPlanGrowOldSelectAgeView::kHeight}, itemIndex(clickAgeTab));
        adsPlanSelectView->ageButtonTapped = tapped;
        // A tap and a scroll of the picker both report a page index and take the same path, so the
        // carousel follows either of them.
        adsPlanSelectView->scrollConstrastItem = tapped;
        scrollView->addSubview(adsPlanSelectView);
    } else {
        constractView->retryRequest = retry;
        scrollView->addSubview(constractView);
        selectView =
            GrowOldSelectAgeView::make({0, 0, width - 2 * kSideInset, GrowOldSelectAgeView::kHeight});
        // The row reports its button tags, 600 + the age.
        selectView->ageButtonTapped = [weak](int tag) {
            if (auto screen = weak.lock()) {
                screen->ageButtonTapped(tag - GrowOldSelectAgeView::kTagBase);
            }
        };
        scrollView->addSubview(selectView);
    }
    tipLabel = ui::make<ui::Label>();
    tipLabel->setText(localizedString(isFromAdsPlanStyle ? "AdsPlanOldFacial_ageSelect_Tip"
                                                         : "OldFacial_ageSelect_Tip_Text"));
    tipLabel->setFont(namedFont("GothamRounded-Book", 13));
    tipLabel->setTextColor(gfx::colors::white.withAlpha(0.7));
    tipLabel->setTextAlignment(gfx::TextAlignment::center);
    scrollView->addSubview(tipLabel);
    scrollView->addSubview(answerView);

    bottomVH = isTallScreen() ? 85 : 65;
    bottomView = ui::make<PABottomView>();
    bottomView->setBackgroundColor(gfx::Color::fromRGBValue(0x2F2881));
    std::vector<PABottomView::Item> items{PABottomView::Item::save, PABottomView::Item::download,
                                          PABottomView::Item::share};
    // The photo can be changed where a camera screen lies below; the baby time machine's picture
    // came from no camera.
    if (cameraBelow()) {
        items.insert(items.begin(), PABottomView::Item::changePhoto);
    }
    bottomView->setButtons(std::move(items));
    bottomView->delegate = std::static_pointer_cast<PABottomDelegate>(self());
    bottomView->setHidden(true);
    root.addSubview(bottomView);
    // These calls come after all views exist: updateBottomPadding runs layoutContent, which checks
    // only the root and scrollView and then uses the labels, the picker and bottomView directly. A
    // call placed earlier, once scrollView is set, would dereference null.
    updateCloseButton();
    updateBottomPadding();
    if (isFromAdsPlanStyle) {
        adsPlanConstractView->scrollToItem(itemIndex(clickAgeTab), ui::Animated::No);
    }
}

void OldFacialEditVC::layoutContent() {
    auto root = viewIfLoaded();
    if (!root || !scrollView) {
        return;
    }
    // Stacks the content from top to bottom, with y carrying the next free position. At a width of
    // 375 inner is 345, so the normal card is 345 * 0.66 = 227.7 high and the ads plan's carousel
    // 379.5. The carousel gets the full width because its pages bring their own margins.
    const auto size = root->bounds().size;
    const double navHeight = CustomNavView::topViewHeight(size.height) + CustomNavView::kContentHeight;
    scrollView->setFrame({0, navHeight, size.width, size.height - navHeight});
    double y = 12;
    const double inner = size.width - 2 * kSideInset;
    if (isFromAdsPlanStyle) {
        titleLabel->setFrame({kSideInset, y, inner, 24});
        y += 36;
        const double height = inner * 1.1;
        adsPlanConstractView->setFrame({0, y, size.width, height});
        y += height + 14;
    } else {
        const double height = inner * 0.66;
        constractView->setFrame({kSideInset, y, inner, height});
        y += height + 14;
    }
    tipLabel->setFrame({kSideInset, y, inner, 20});
    y += 26;
    if (isFromAdsPlanStyle) {
        adsPlanSelectView->setFrame({0, y, size.width, AdsPlanGrowOldSelectAgeView::kHeight});
        y += AdsPlanGrowOldSelectAgeView::kHeight + 12;
    } else {
        selectView->setFrame({kSideInset, y, inner, GrowOldSelectAgeView::kHeight});
        y += GrowOldSelectAgeView::kHeight + 16;
    }
    answerView->setFrame({kSideInset, y, inner, kAnswerHeight});
    y += kAnswerHeight;
    // scrollPadding extends the content so that the answer can be scrolled clear of the bottom bar
    // and the banner.
    scrollView->setContentSize({size.width, y + scrollPadding});
    bottomView->setFrame({0, size.height - bottomVH, size.width, bottomVH});
    // The unlock controls are placed only while they are in the root view. Both get the same
    // frame, as just one is visible at a time. On a tall screen with a root 850 high and a btnH of
    // 60 they start at 850 - 100 - 60 = 690.
    if (unlockBtn->superview() == root.get() || unlockView->superview() == root.get()) {
        const double bottom = isTallScreen() ? 100 : 66;
        const double height = unlockBtn->btnH;
        const gfx::Rect frame{kSideInset, size.height - bottom - height, inner, height};
        unlockBtn->setFrame(frame);
        unlockView->setFrame(frame);
        imageBg->setFrame({0, size.height - kUnlockBackdropHeight, size.width, kUnlockBackdropHeight});
    }
}

// ---- the photo and the answers

void OldFacialEditVC::setPhoto() {
    if (isFromAdsPlanStyle) {
        adsPlanConstractView->setSourceImage(sourceImage);
    } else {
        constractView->setSourceImage(sourceImage);
        constractView->setLocked(true);
    }
    // The draw can be replaced from outside, so its value is clamped before it becomes an enum
    // value and part of a key. Group 0 gives the keys ending in "young1" and "Answer1".
    const int group = std::clamp(drawAnswerGroup(), 0, 2);
    selectAgeGroups = static_cast<OldFacialTargetAgeGroup>(group);
    youngAnswersLocalKey = "OldFaical_EditVC_Secret_Answer_young" + std::to_string(group + 1);
    oldAnswersLocalKey = "OldFaical_EditVC_Secret_Answer" + std::to_string(group + 1);
    selectAgeNumber = ageList(selectAgeGroups)[static_cast<std::size_t>(itemIndex(defaultItem()))];
    setAnswerLocked(true);
}

void OldFacialEditVC::setAnswerLocked(bool locked) {
    answerView->setLocked(locked);
}

// ---- the normal plan's unlock

void OldFacialEditVC::runNormalPlanGate() {
    if (isUnlocked(kUnlockOnceId)) {
        applyUnlock();
        return;
    }
    logPosition("f000_face_result_show", "1", "");
    placeUnlockControls();
    std::weak_ptr<OldFacialEditVC> weak = self();
    rewardObserver_ =
        foundation::NotificationCenter::defaultCenter().addObserver(kRewardNotification, [weak](const auto&) {
            if (auto screen = weak.lock()) {
                screen->rewardVideoWatchSuccess();
            }
        });
}

void OldFacialEditVC::placeUnlockControls() {
    auto& root = *view();
    unlockBtn->enter = RewardEnter::OldFacial;
    imageBg->setImage(ui::imageNamed("unlockBannerAdsBG"));
    // The backdrop goes with the banner. When the banner comes later, loadBannerIfNeeded adds the
    // backdrop itself.
    if (bannerV) {
        root.addSubview(imageBg);
    }
    std::weak_ptr<OldFacialEditVC> weak = self();
    unlockView->unlockBlock = [weak] {
        if (auto screen = weak.lock()) {
            RewardADManager::shared().unlockIds.emplace_back(kUnlockOnceId);
            screen->applyUnlock();
        }
    };
    root.addSubview(unlockView);
    root.addSubview(unlockBtn);
    // Exactly one of the two controls is visible: the video entry if a rewarded video can be
    // offered, otherwise the plain button.
    const bool video = RewardADManager::shared().isCanShowRewardEnter();
    unlockBtn->setHidden(!video);
    unlockView->setHidden(video);
    layoutContent();
}

void OldFacialEditVC::removeUnlockControls() {
    unlockBtn->removeFromSuperview();
    unlockView->removeFromSuperview();
    imageBg->removeFromSuperview();
}

void OldFacialEditVC::rewardVideoWatchSuccess() {
    // The reward may be reported after the id was already added, so the check keeps a second copy
    // out of the list.
    if (!isUnlocked(kUnlockOnceId)) {
        RewardADManager::shared().unlockIds.emplace_back(kUnlockOnceId);
    }
    applyUnlock();
}

void OldFacialEditVC::applyUnlock() {
    // Clearing the observer first means that a later reward no longer leads here, which would log
    // and request again. The age requested is the one selected last, including taps made while the
    // screen was still locked.
    rewardObserver_ = {};
    removeUnlockControls();
    updateBottomPadding();
    logPosition("f000_face_result_show", "3", "");
    requestAgeing(selectAgeNumber);
}

// ---- choosing an age

void OldFacialEditVC::ageButtonTapped(int indexOrAge) {
    printLog("Button tapped: ", indexOrAge);
    const auto [age, item] = ageForItem(indexOrAge);
    // Compared before selectAgeNumber is overwritten, so tapping the age already shown logs
    // nothing.
    if (age != selectAgeNumber) {
        logPosition("c000_face_result_cli", "7", "");
    }
    selectAgeNumber = age;
    clickAgeTab = item;
    printLog("=========>ageButtonTapped selectAgeNumber:", age, " clickAgeTab:", itemIndex(item));
    FacialStaticsHelper::shared().positionForHand = statisticTab(item);
    // The answer text opens at once for an age whose result has been shown before; showResult sets
    // that entry. For other ages it stays blurred until a picture is there.
    const auto unlocked = answerLockDict.find(item);
    setAnswerLocked(unlocked == answerLockDict.end() || !unlocked->second);
    if (isFromAdsPlanStyle) {
        // A video's end reports its age here too: the picker follows.
        if (adsPlanSelectView && adsPlanSelectView->selectIndex != itemIndex(item)) {
            adsPlanSelectView->selectItem(itemIndex(item), ui::Animated::Yes);
        }
        adsPlanConstractView->scrollToItem(itemIndex(item), ui::Animated::Yes);
        // No request is made for a locked age. Its page shows the blurred photo with the button,
        // and the tap on that button reaches requestRewardedAd through retryTapped. A page that
        // already has a picture keeps it.
        if (!isUnlocked(age)) {
            // A locked age offers its video through the page's button.
            if (!adsPlanConstractView->item(itemIndex(item))->hasPicture()) {
                adsPlanConstractView->item(itemIndex(item))->showLocked(true);
            }
            bottomView->setHidden(true);
            return;
        }
    } else if (!isUnlocked(kUnlockOnceId)) {
        return;
    }
    requestAgeing(selectAgeNumber);
}

void OldFacialEditVC::retryTapped() {
    if (!isFromAdsPlanStyle) {
        requestAgeing(selectAgeNumber);
        return;
    }
    printLog("点击重试");
    // The button serves for unlocking as well as for retrying. If a video was opened, its closing
    // callbacks carry on from there; if requestRewardedAd returns false, the age is requested
    // right away. The default age never asks for a video.
    if (!isUnlocked(kUnlockOnceId) && clickAgeTab != defaultItem()) {
        printLog("点击重试,未解锁，进行激励视频广告请求");
        if (requestRewardedAd(itemIndex(clickAgeTab))) {
            return;
        }
    }
    requestAgeing(selectAgeNumber);
}

// Returns true only when the video screen was opened, and false when the caller should request the
// picture itself. On the way it may unlock the age without a video: in Brazil, and when the
// picture is already cached.
bool OldFacialEditVC::requestRewardedAd(int index) {
    if (!isFromAdsPlanStyle) {
        printLog("====> 非广告方案，不请求广告");
        return false;
    }
    const auto age = ageForItem(index).first;
    auto& ids = RewardADManager::shared().unlockIds;
    if (isBrazil()) {
        printLog("====> 巴西，不请求广告，解锁奖励");
        ids.push_back(age);
        return false;
    }
    if (isUnlocked(age)) {
        return false;
    }
    if (cachedPicture(age)) {
        printLog("====> 存在缓存图片，不请求广告");
        ids.push_back(age);
        return false;
    }
    auto top = ::topViewController();
    if (!top) {
        printLog("====> 获取当前VC失败，不请求广告");
        return false;
    }
    auto ad = ui::make<ADShowViewController>();
    ad->enter = RewardEnter::OldFacial;
    ad->syncEnterToLoader();
    std::weak_ptr<OldFacialEditVC> weak = self();
    ad->didFinishedAndSuccessCloseBlock = [weak, index, age] {
        if (auto screen = weak.lock()) {
            // The unlock must be recorded before ageButtonTapped, which would otherwise find the
            // age locked and stop. The index and age are those captured at the tap, so the screen
            // returns to that age even if the selection has changed since.
            RewardADManager::shared().unlockIds.push_back(age);
            screen->ageButtonTapped(index);
        }
    };
    ad->noWatchFinishedAndCloseBlock = [weak, index] {
        if (auto screen = weak.lock()) {
            // enterFailedState works on clickAgeTab, so the video's age has to be selected again
            // first; in the other order the button would appear on whichever page was current.
            screen->ageButtonTapped(index);
            screen->enterFailedState();
        }
    };
    ad->didLoadFailureBlock = [weak, index] {
        if (auto screen = weak.lock()) {
            screen->ageButtonTapped(index);
            screen->enterFailedState();
            // If no video can be loaded, the close button is released too, so the user has a way
            // out of the screen.
            foundation::UserDefaults::standard().set(kFAdsPlanCloseBtnShowKey, "true");
            screen->updateCloseButton();
        }
    };
    // The order follows view controller containment: add the child, add its view, then tell it
    // that the move is complete.
    top->addChildViewController(ad);
    top->view()->addSubview(ad->view());
    ad->didMoveToParentViewController(top.get());
    return true;
}

void OldFacialEditVC::rewardAdsShow() {
    if (!isFromAdsPlanStyle) {
        return;
    }
    // Stored in the user defaults, so the close button also shows on later screens, not just on
    // this one.
    foundation::UserDefaults::standard().set(kFAdsPlanCloseBtnShowKey, "true");
    updateCloseButton();
}

// ---- requesting an age

void OldFacialEditVC::showServiceErrorToast() {
    const char* key = serviceDetectError == OldFacialServiceError::MutilityFaceDetect
                          ? "Facial_Error_Multi_Face"
                          : "Facial_Error_Face_Not_Found";
    ui::Toast::show(*view(), localizedString(key), kToastSeconds, ui::ToastPosition::center);
}

void OldFacialEditVC::requestAgeing(const std::string& age) {
    // A face error concerns the photo and not the age, so while it is set another age would meet
    // the same answer: the toast is repeated and neither the cache nor the service is asked.
    if (serviceDetectError) {
        showServiceErrorToast();
        return;
    }
    if (!sourceImage || photoKey().empty()) {
        printLog("sourceImage数据缺失");
        showFailedState(age);
        return;
    }
    if (auto cached = cachedPicture(age)) {
        hideLoading();
        isDowloading = false;
        // With the picture in the cache, an address still waiting for download has no use.
        resultImageUrls.erase(age);
        resultImage = cached;
        showResult();
        return;
    }
    isDowloading = true;
    std::weak_ptr<OldFacialEditVC> weak = self();
    loadingTask_ = foundation::RunLoop::main().postAfter(kShortDelay, [weak, age] {
        auto screen = weak.lock();
        // The indicator appears only if, after the delay, this age is still selected and still
        // loading. A fast answer or a quick change of age therefore causes no flicker.
        if (screen && screen->isDowloading && screen->selectAgeNumber == age) {
            screen->showLoading();
        }
    });
    // inFlight_ covers the service request and the download together. Tapping away and back while
    // either runs starts no second one, but the indicator above is scheduled again.
    if (inFlight_.contains(age)) {
        // Its answer is on the way; it shows when it comes.
        return;
    }
    // An address left here means that the service answered and the download failed, so a retry
    // resumes at the download without a new service request.
    if (const auto pending = resultImageUrls.find(age); pending != resultImageUrls.end()) {
        download(age, pending->second);
        return;
    }
    startTime = foundation::nowSeconds();
    // stoi needs decimal text and throws on anything else; the ages come from the table. "10"
    // becomes 10, which lies above the index range and is therefore matched as an age.
    const auto item = ageForItem(std::stoi(age)).second;
    logPosition("a000_effect_request", statisticTab(item), "");
    inFlight_.insert(age);
    OldFacialHelper::shared().requestOldFacial(
        photoKey(), age, [weak, age](std::optional<std::string> url, std::optional<std::string> error) {
            // The reply is moved to the main queue before it touches the screen's state, which is
            // used there without locks.
            foundation::DispatchQueue::main().async(
                [weak, age, url = std::move(url), error = std::move(error)] {
                    if (auto screen = weak.lock()) {
                        screen->ageingFinished(age, url, error);
                    }
                });
        });
}

void OldFacialEditVC::ageingFinished(const std::string& age,
                                     const std::optional<std::string>& url,
                                     const std::optional<std::string>& error) {
    const auto tab = statisticTab(ageForItem(std::stoi(age)).second);
    auto& statistics = FacialStaticsHelper::shared();
    statistics.facialEnterType = facialEnterType;
    statistics.facialType = FacialType::OldFacial;
    if (url) {
        statistics.logFullEvent("a000_effect_result", "suc", tab,
                                shortestDecimalText(foundation::nowSeconds() - startTime), "");
        printLog("请求变老回调成功");
        // The age stays in inFlight_ when the address arrives, because the download that follows
        // belongs to the same piece of work.
        serviceDetectError.reset();
        download(age, *url);
        return;
    }
    // Must be cleared on failure, or the next retry would take the request as still running and
    // return early.
    inFlight_.erase(age);
    statistics.logFullEvent("a000_effect_result", "fail", tab, "", "");
    // Comparing an empty optional with text gives false, so a failure without a code skips this
    // block and shows just the retry state.
    if (error == "4007" || error == "4008") {
        serviceDetectError = *error == "4007" ? OldFacialServiceError::NoFaceDetect
                                              : OldFacialServiceError::MutilityFaceDetect;
        showServiceErrorToast();
    }
    showFailedState(age);
}

void OldFacialEditVC::download(const std::string& age, const std::string& url) {
    printLog("正在下载变老图片...");
    // The address is kept until the picture is there, so a failed download can be repeated. The
    // age is inserted again because requestAgeing may come straight here, without a service
    // request before.
    resultImageUrls[age] = url;
    inFlight_.insert(age);
    // An address that cannot be downloaded is removed, unlike after a failed download, so that a
    // retry asks the service for a new one.
    if (!isWebAddress(url)) {
        inFlight_.erase(age);
        resultImageUrls.erase(age);
        showFailedState(age);
        return;
    }
    std::weak_ptr<OldFacialEditVC> weak = self();
    (void)ui::RemoteImageDownloader::shared().download(url, 0, [weak, age](const ui::ImageDownload& result) {
        auto screen = weak.lock();
        if (!screen) {
            return;
        }
        if (!result.image) {
            printLog("下载变老图片失败");
            screen->inFlight_.erase(age);
            screen->showFailedState(age);
            return;
        }
        screen->resultImageUrls.erase(age);
        printLog("下载变老图片成功");
        screen->pictureArrived(age, *result.image);
    });
}

// Stores the picture before looking at the selection, so an answer for an age the user has left is
// not lost. Example: 25 is requested, 40 is tapped, then 25 arrives: it is cached, its page in the
// ads plan is filled, and the loading state of 40 stays untouched.
void OldFacialEditVC::pictureArrived(const std::string& age, const gfx::Image& image) {
    imageCaches[photoKey()].insert_or_assign(age, image);
    inFlight_.erase(age);
    if (age != selectAgeNumber) {
        // Another age is on show now; this picture waits in the cache (and on its own page).
        if (isFromAdsPlanStyle) {
            adsPlanConstractView->item(itemIndex(ageForItem(std::stoi(age)).second))->showPicture(image);
        }
        return;
    }
    resultImage = image;
    hideLoading();
    isDowloading = false;
    showResult();
}

// ---- showing

void OldFacialEditVC::showResult() {
    if (isFromAdsPlanStyle) {
        if (resultImage) {
            adsPlanConstractView->item(itemIndex(clickAgeTab))->showPicture(*resultImage);
        }
    } else {
        constractView->setAfterImage(resultImage);
        constractView->setLocked(false);
        constractView->setRetryShown(false);
    }
    answerLockDict[clickAgeTab] = true;
    const auto key = answerKeyForItem(clickAgeTab);
    if (key != curAnswerStrKey) {
        curAnswerStrKey = key;
        answerView->setAnswerKey(key);
    }
    setAnswerLocked(false);
    hasShowResult = true;
    // The bar must be visible before layoutBanner runs, as that reads its hidden state to choose
    // the banner's distance from the bottom.
    bottomView->setHidden(false);
    updateBottomPadding();
    layoutBanner();
}

void OldFacialEditVC::showFailedState(const std::string& age) {
    // A failure of an age that is no longer selected must not disturb the one on show; it is
    // noticed when that age is requested again.
    if (age != selectAgeNumber) {
        return;
    }
    // Cleared at once and not after the delay, so a loading task still waiting finds nothing to
    // show.
    isDowloading = false;
    std::weak_ptr<OldFacialEditVC> weak = self();
    failedTask_ = foundation::RunLoop::main().postAfter(kShortDelay, [weak] {
        if (auto screen = weak.lock()) {
            screen->enterFailedState();
        }
    });
}

void OldFacialEditVC::enterFailedState() {
    hideLoading();
    isDowloading = false;
    // Without a result, save, download and share do nothing, which fits the hidden bar below.
    resultImage.reset();
    bottomView->setHidden(true);
    setAnswerLocked(true);
    if (isFromAdsPlanStyle) {
        adsPlanConstractView->item(itemIndex(clickAgeTab))->showLocked(true);
    } else {
        constractView->setAfterImage(std::nullopt);
        constractView->setLocked(true);
        constractView->setRetryShown(true);
    }
    layoutBanner();
}

void OldFacialEditVC::showLoading() {
    LoadingIndicator::shared()->showInView(view());
}

void OldFacialEditVC::hideLoading() {
    loadingTask_ = {};
    if (LoadingIndicator::shared()->superview()) {
        LoadingIndicator::shared()->hide();
    }
}

// Without a banner the padding is the bar height plus 10: 85 + 10 = 95 on a tall screen, 65 + 10 =
// 75 otherwise. A banner adds 54 in both cases. Call it whenever bannerV changes, since the value
// is stored and not derived during layout.
void OldFacialEditVC::updateBottomPadding() {
    const bool tall = isTallScreen();
    if (bannerV) {
        scrollPadding = tall ? 149 : 129;
    } else {
        scrollPadding = tall ? 95 : 75;
    }
    if (viewIfLoaded()) {
        layoutContent();
    }
}

// ---- the close button

bool OldFacialEditVC::closeButtonShown() const {
    if (!isFromAdsPlanStyle || isBrazil()) {
        return true;
    }
    return foundation::UserDefaults::standard().stringForKey(kFAdsPlanCloseBtnShowKey) == "true";
}

void OldFacialEditVC::updateCloseButton() {
    auto left = navView()->leftBtn();
    if (!left) {
        return;
    }
    left->setHidden(!closeButtonShown());
    double alpha = 1;
    if (isFromAdsPlanStyle) {
        auto* navigation = navigationController();
        // In the ads plan the button is fully opaque only if the home screen is at the root of the
        // navigation stack; otherwise, or without a navigation controller, it is dimmed to 0.3.
        // Dimming does not disable it.
        const bool homeFirst = navigation && !navigation->viewControllers().empty() &&
                               ui::lastNameComponent(navigation->viewControllers().front()->className()) ==
                                   FacialManage::kHomeClassName;
        alpha = homeFirst ? 1 : 0.3;
    }
    left->setAlpha(alpha);
}

// Looks for the camera screen by class name anywhere in the stack. buildViews uses this to offer a
// change of photo, and closeClick to choose where to return.
bool OldFacialEditVC::cameraBelow() const {
    auto* navigation = navigationController();
    if (!navigation) {
        return false;
    }
    const auto& stack = navigation->viewControllers();
    return std::any_of(stack.begin(), stack.end(), [](const auto& controller) {
        return ui::lastNameComponent(controller->className()) == "TakePhotoVC";
    });
}

void OldFacialEditVC::closeClick() {
    logPosition("c000_face_result_cli", "6", "");
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    // Through the camera flow the feature's own screens lie below: back to where it was entered.
    // Opened by another feature's result (the baby time machine), back to that result.
    if (cameraBelow()) {
        FacialManage::shared().popToEntry(*this);
    } else {
        (void)navigation->popViewController(true);
    }
}

// ---- the bottom bar

std::optional<gfx::Image> OldFacialEditVC::shareCardImage() {
    if (!sourceImage || !resultImage) {
        return std::nullopt;
    }
    auto card = ui::make<OldFacialShareCard>(*sourceImage, *resultImage, selectAgeNumber);
    // The card is never put on screen, so its layout has to be forced before it is drawn.
    card->layoutIfNeeded();
    return card->renderToImage(ui::Screen::scale());
}

// One-way: after the first tap the button stays selected and takes no more touches.
void OldFacialEditVC::likeClick(ui::Button& button) {
    button.setSelected(true);
    button.setUserInteractionEnabled(false);
}

namespace {

// Both the permission and the saving answer later, so the screen is looked up again in each
// callback; if it has gone, nothing more happens. The toast appears only after a successful save.
void saveToAlbum(const std::shared_ptr<OldFacialEditVC>& screen, const gfx::Image& image) {
    std::weak_ptr<OldFacialEditVC> weak = screen;
    AuthTool::ensurePhotoAuthorization([weak, image] {
        auto me = weak.lock();
        if (!me || !me->albumHelper) {
            return;
        }
        me->albumHelper->saveImageToAlbum(image, "", [weak](bool saved) {
            auto again = weak.lock();
            if (again && saved) {
                ui::Toast::show(*again->view(), localizedString("Save_Successfully_Slogan"),
                                OldFacialEditVC::kToastSeconds, ui::ToastPosition::center);
            }
        });
    });
}

}  // namespace

// Saves the composed before-and-after card, whereas downloadClick saves the aged picture alone.
void OldFacialEditVC::saveClick() {
    if (auto card = shareCardImage()) {
        logPosition("c000_face_result_cli", "3", statisticTab(clickAgeTab));
        saveToAlbum(self(), *card);
    }
}

void OldFacialEditVC::downloadClick() {
    if (resultImage) {
        logPosition("c000_face_result_cli", "4", statisticTab(clickAgeTab));
        saveToAlbum(self(), *resultImage);
    }
}

void OldFacialEditVC::shareClick() {
    auto card = shareCardImage();
    if (!card) {
        return;
    }
    logPosition("c000_face_result_cli", "2", statisticTab(clickAgeTab));
    std::weak_ptr<OldFacialEditVC> weak = self();
    ShareHelper::share(*this, view(), {sys::ShareItem::fromImage(*card)}, [weak](const std::string&) {
        if (auto screen = weak.lock()) {
            ui::Toast::show(*screen->view(), localizedString("Share_Successfully_Slogan"), kToastSeconds,
                            ui::ToastPosition::center);
        }
    });
}

void OldFacialEditVC::changePhotoClick() {
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    const auto& stack = navigation->viewControllers();
    // Searches from the top, so with several camera screens in the stack the nearest one is used.
    // The return right after the pop matters: the stack has changed and the iterator must not be
    // used again.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (ui::lastNameComponent((*it)->className()) == "TakePhotoVC") {
            (void)navigation->popToViewController(**it, true);
            return;
        }
    }
}

// ---- the banner

void OldFacialEditVC::loadBannerIfNeeded() {
    if (isFromImmersedStyle) {
        return;
    }
    auto& banners = BannerAdsManager::shared();
    const auto type = isFromAdsPlanStyle ? BannerADType::VWPlan : BannerADType::InsidePage;
    // At most one banner is held at a time, none is loaded under a presented controller, and none
    // after a banner was hidden through its callback, which clears canRequestBannerAds.
    if (!banners.canLoadBanner(type) || bannerV || presentedViewController() || !canRequestBannerAds) {
        return;
    }
    printLog(banners.cacheBannerViews.contains(std::string(rawValue(type)))
                 ? "有缓存banner广告，使用缓存"
                 : "没有缓存banner广告，新建banner广告");
    auto banner = banners.showBannerAd(std::static_pointer_cast<BannerViewDelegate>(self()), type);
    if (!banner) {
        return;
    }
    banner->enterType = !isFromAdsPlanStyle ? ADEnterType::InsidePage_Banner
                        : subStyle == 11    ? ADEnterType::WPlan_Banner
                                            : ADEnterType::VPlan_Banner;
    std::weak_ptr<OldFacialEditVC> weak = self();
    banner->toggleHiddenCallBack = [weak](bool hidden) {
        auto screen = weak.lock();
        if (screen && hidden && screen->bannerV) {
            screen->canRequestBannerAds = false;
            screen->imageBg->removeFromSuperview();
        }
    };
    banner->closeBtnActionCallBack = [weak](const std::string&) {
        if (auto screen = weak.lock()) {
            screen->releaseBanner();
            screen->updateBottomPadding();
        }
    };
    view()->addSubview(banner);
    // bannerV must be set before the calls below, because layoutBanner returns without it and
    // updateBottomPadding picks the larger padding by it.
    bannerV = banner;
    // The unlock button in the root view means that the gate is still closed. The calls then stack
    // the scroll view, the backdrop, and the two controls on top, so the backdrop covers the
    // content but not the buttons. Its frame is set by the layout that updateBottomPadding starts.
    if (unlockBtn->superview() == view().get()) {
        view()->insertSubview(imageBg, 0);
        view()->bringSubviewToFront(scrollView.get());
        view()->bringSubviewToFront(imageBg.get());
        view()->bringSubviewToFront(unlockView.get());
        view()->bringSubviewToFront(unlockBtn.get());
    }
    layoutBanner();
    updateBottomPadding();
}

void OldFacialEditVC::bannerAdDidLoad() {
    if (bannerV) {
        bannerV->setHidden(false);
        layoutBanner();
    }
}

// Run again whenever the bar appears or disappears. With the bar shown the banner sits right above
// it, 85 or 65 from the bottom; without it, it keeps 34 on a tall screen and 0 otherwise. The
// constraints are remade, so the old distance does not remain beside the new one.
void OldFacialEditVC::layoutBanner() {
    if (!bannerV || !bannerV->superview()) {
        return;
    }
    auto& root = *view();
    root.bringSubviewToFront(bannerV.get());
    const bool barShown = bottomView && !bottomView->isHidden();
    const double bottomInset = barShown ? bottomVH : (isTallScreen() ? 34 : 0);
    bannerV->remakeConstraints([&](ConstraintMaker& make) {
        make.height().equalTo(kBannerHeight);
        make.left().right().equalTo(root);
        make.bottom().equalTo(root).offset(-bottomInset);
    });
}

void OldFacialEditVC::releaseBanner() {
    BannerAdsManager::shared().releaseBanners(bannerV);
}
