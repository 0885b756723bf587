#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Classes/BannerAds/BannerView.h"
#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "Classes/Facial/OldFacial/AdsPlanGrowOldSelectAgeView.h"
#include "Classes/Facial/OldFacial/GrowOldSelectAgeView.h"
#include "Classes/Facial/OldFacial/OldFacialAysResultView.h"
#include "Classes/Facial/OldFacial/OldFacialConstrastView.h"
#include "Classes/Facial/OldFacial/OldFacialHelper.h"
#include "Classes/Facial/PalmRecognition/PABottomView.h"
#include "Classes/Photo/AlbumHelper.h"
#include "Classes/RewardAd/RewardEnterView.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class FaceInfoModel;

// The face errors the ageing service reports for a photo; once one is known, every later age of the
// same screen shows its toast without asking the service again.
enum class OldFacialServiceError { NoFaceDetect, MutilityFaceDetect, Unknown };

// The face-ageing edit screen: the photo beside its aged versions, one per target age. The creator
// sets the entry, the photo and either its face (whose upload key names the photo to the service) or,
// when the photo is already on the face service's storage (the baby time machine's picture), its
// address. Made with ui::make. Main thread only.
//
// Two layouts, chosen by the plan style of the settings ("ads.planStyle"): 10 (V plan) and 11
// (W plan) give the ads plan, a carousel of one page per age in which every age but the default one
// is unlocked by its own rewarded video; any other style gives the normal layout, one before-and-after
// card unlocked once for every age (RewardADManager's "unlock_old_once").
//
// Pictures are cached per photo and age for the screen's life. Each request, its download and its
// picture belong to the age that asked: a download that finishes after the user moved to another
// age is cached under its own age and shown only when that age is chosen again.
class OldFacialEditVC : public ui::ViewController,
                        public PABottomDelegate,
                        public CustomNavDelegate,
                        public BannerViewDelegate {
public:
    static constexpr const char* kFAdsPlanCloseBtnShowKey = "kFAdsPlanCloseBtnShowKey";
    static constexpr const char* kUnlockOnceId = "unlock_old_once";
    static constexpr const char* kRewardNotification = "kRewardVideoDidFinishedAndSuccessCloseNoti";
    static constexpr const char* kAdsShowingNotification = "adsWillShowingNotificationKey";
    static constexpr int kDefaultItem = 4;
    static constexpr double kBannerHeight = 54;
    static constexpr double kToastSeconds = 3;

    OldFacialEditVC();
    ~OldFacialEditVC() override;

    FacialEnterType facialEnterType = FacialEnterType::HomeList;
    std::optional<gfx::Image> sourceImage;
    // The photo's address on the face service's storage; empty until the photo is uploaded.
    std::string srcImageUrl;
    // The face check's record of the photo; its upload key names the photo to the service.
    std::shared_ptr<FaceInfoModel> srcImageModel;

    // ---- the age table
    // The six ages of a group, by item.
    [[nodiscard]] static const std::array<std::string, 6>& ageList(OldFacialTargetAgeGroup group);
    // An item index (0 to 5) or an age (10, 15, 25, 40, 60, 80) to its age text and item; anything
    // else is "60", item 4.
    [[nodiscard]] std::pair<std::string, OldFacialAgeTarget> ageForItem(int indexOrAge) const;
    [[nodiscard]] static int itemIndex(OldFacialAgeTarget target) { return static_cast<int>(target); }
    // The statistics tab of an item: its age text.
    [[nodiscard]] static std::string statisticTab(OldFacialAgeTarget target);
    // The plan styles that open the ads plan.
    [[nodiscard]] static bool isAdsPlanStyle(std::optional<int> planStyle);

    // Draws the answer group (0 to 2) when the photo is set; uniform at random unless replaced.
    std::function<int()> drawAnswerGroup;

    // ---- state
    bool isFromImmersedStyle = false;
    bool isFromAdsPlanStyle = false;
    int subStyle = 0;
    std::string youngAnswersLocalKey;
    std::string oldAnswersLocalKey;
    std::string curAnswerStrKey;
    std::optional<gfx::Image> resultImage;
    std::string selectAgeNumber = "55";
    OldFacialTargetAgeGroup selectAgeGroups = OldFacialTargetAgeGroup::normalGroup;
    OldFacialAgeTarget clickAgeTab = OldFacialAgeTarget::age60;
    std::map<OldFacialAgeTarget, bool> answerLockDict;
    // Photo -> age -> picture.
    std::map<std::string, std::map<std::string, gfx::Image>> imageCaches;
    // The aged picture's address per age while its download has not succeeded.
    std::map<std::string, std::string> resultImageUrls;
    std::optional<OldFacialServiceError> serviceDetectError;
    bool hasShowResult = false;
    // A request or download of the age on show is running.
    bool isDowloading = false;
    bool canRequestBannerAds = true;
    double startTime = 0;
    double scrollPadding = 75;
    double bottomVH = 65;

    // ---- views
    std::shared_ptr<BannerView> bannerV;
    std::shared_ptr<ui::ImageView> imageBg;
    std::shared_ptr<OldFacialUnlockButtonView> unlockView;
    std::shared_ptr<RewardEnterView> unlockBtn;
    std::shared_ptr<OldFacialConstrastView> constractView;
    std::shared_ptr<AdsPlanOldFacialConstrastView> adsPlanConstractView;
    std::shared_ptr<GrowOldSelectAgeView> selectView;
    std::shared_ptr<AdsPlanGrowOldSelectAgeView> adsPlanSelectView;
    std::shared_ptr<OldFacialAysResultView> answerView;
    std::shared_ptr<PABottomView> bottomView;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Label> tipLabel;
    std::shared_ptr<AlbumHelper> albumHelper;
    const std::shared_ptr<CustomNavView>& navView();

    // ---- behaviour
    void ageButtonTapped(int indexOrAge);
    void retryTapped();
    void requestAgeing(const std::string& age);
    [[nodiscard]] bool requestRewardedAd(int index);
    void rewardAdsShow();
    void rewardVideoWatchSuccess();
    void applyUnlock();
    [[nodiscard]] std::string photoKey() const;
    [[nodiscard]] std::optional<gfx::Image> cachedPicture(const std::string& age) const;
    // The key of the answer text of an item: the old answers from age 25, the young ones below.
    [[nodiscard]] std::string answerKeyForItem(OldFacialAgeTarget item) const;
    // The photo and, drawn at random, the answer group.
    void setPhoto();
    // The before-and-after card that save and share use: the photo, the aged picture and the tail.
    [[nodiscard]] std::optional<gfx::Image> shareCardImage();
    [[nodiscard]] bool closeButtonShown() const;
    void closeClick();

    // PABottomDelegate
    void likeClick(ui::Button& button) override;
    void shareClick() override;
    void saveClick() override;
    void changePhotoClick() override;
    void downloadClick() override;
    // CustomNavDelegate
    void clickNavLeft() override { closeClick(); }
    // BannerViewDelegate
    void bannerAdDidLoad() override;

    // ---- the platform's
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

private:
    [[nodiscard]] std::shared_ptr<OldFacialEditVC> self();
    [[nodiscard]] static bool isTallScreen();
    [[nodiscard]] bool isUnlocked(const std::string& id) const;
    [[nodiscard]] OldFacialAgeTarget defaultItem() const;
    void buildViews();
    void layoutContent();
    void runNormalPlanGate();
    void placeUnlockControls();
    void removeUnlockControls();
    void download(const std::string& age, const std::string& url);
    void ageingFinished(const std::string& age,
                        const std::optional<std::string>& url,
                        const std::optional<std::string>& error);
    void pictureArrived(const std::string& age, const gfx::Image& image);
    void showResult();
    void showFailedState(const std::string& age);
    void enterFailedState();
    void showServiceErrorToast();
    void showLoading();
    void hideLoading();
    void setAnswerLocked(bool locked);
    void loadBannerIfNeeded();
    void layoutBanner();
    void releaseBanner();
    void updateBottomPadding();
    void updateCloseButton();
    void logPosition(const std::string& operateCode,
                     const std::string& tab,
                     const std::string& position) const;
    [[nodiscard]] bool cameraBelow() const;

    std::shared_ptr<CustomNavView> navView_;
    foundation::ObserverToken adsShowObserver_;
    foundation::ObserverToken rewardObserver_;
    // The ages whose request or download is running.
    std::set<std::string> inFlight_;
    foundation::TaskHandle loadingTask_;
    foundation::TaskHandle failedTask_;
};
