#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/BannerAds/BannerView.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BPDataHelper.h"
#include "Classes/Facial/BabyPrediction/Logic/BabyReportModel.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/AIBabyAlertView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyFeaturedExtensionView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPResultView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BPShareViewNoPersonality.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyAysResultView.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyResultAnaylsisView.h"
#include "Classes/Facial/Common/FaceInfoModel.h"
#include "Classes/Facial/PalmRecognition/PABottomView.h"
#include "Classes/Photo/AlbumHelper.h"
#include "Classes/RewardAd/RewardEnterView.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

// The rating prompts that back and like ask for. The rating feature fills these in; until then
// they ask nothing (no guide, no system prompt, no events).
struct BabyResultRatingHooks {
    std::function<void(const std::string& tab)> canShowGradeGuide;
    std::function<void(const std::string& tab)> uploadRateLikeClick;
    std::function<bool()> canShowSystemGrade;
    std::function<void(const std::string& enter, const std::string& tab)> uploadSystemRateEvent;

    // One set per environment.
    static BabyResultRatingHooks& shared();
};

// The baby result screen: the result card with the parents, the baby picture and the template
// strip; under it the analysis summary or, while the pending report counts down, the countdown
// panel; the featured extension; the bottom bar; a banner; and while the result is locked the
// entry that unlocks it with a rewarded ad.
//
// A result stays locked until the unlock token "unlock_baby_once" is in RewardADManager's
// unlockIds: only then does the screen request (or download the report's picture); every success
// consumes every copy of the token. A result already cached for the chosen template shows at once.
// Leaving through back empties every unlock token and the result cache.
//
// The prediction screen makes it with the plain initializer and sets the parents, the report (none
// when the prediction was not unlocked), the template parameters and modules, the module id and the
// entry type before the push. Its view comes from the interface file "BPResultVC". Main thread.
class BPResultVC : public ui::ViewController,
                   public PABottomDelegate,
                   public BPResultViewDelegate,
                   public BabyResultAnaylsisViewDelegate,
                   public AIBabyAlertViewDelegate,
                   public BannerViewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "BPResultVC";
    static constexpr const char* kUnlockToken = "unlock_baby_once";
    static constexpr const char* kRewardNotification = "kRewardVideoDidFinishedAndSuccessCloseNoti";
    static constexpr double kExtensionHeight = 213;
    static constexpr double kBannerHeight = 54;
    static constexpr double kUnlockBackdropHeight = 204;

    BPResultVC();
    ~BPResultVC() override;

    static void registerInterfaceFile();

    // ---- outlets
    [[nodiscard]] std::shared_ptr<ui::View> navi() const { return navi_.lock(); }
    [[nodiscard]] std::shared_ptr<PABottomView> bottomV() const { return bottomV_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    [[nodiscard]] std::shared_ptr<BPResultView> infoCard() const { return infoCard_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> resultLayout() const { return resultLayout_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> featuredExtensionView() const {
        return featuredExtensionView_.lock();
    }
    [[nodiscard]] std::shared_ptr<ui::Button> closeB() const { return closeB_.lock(); }
    ui::layout::LayoutConstraint navHeight;
    ui::layout::LayoutConstraint bottomVH;
    ui::layout::LayoutConstraint extensionViewBottom;
    ui::layout::LayoutConstraint topBgImageTop;
    ui::layout::LayoutConstraint extensionHeight;

    // ---- state
    std::shared_ptr<BabyResultAnaylsisView> expertView;
    bool isRequesting = false;
    bool isShowRequestingUI = false;
    std::optional<BabyReportModel> babyReportModel;
    std::optional<nlohmann::json> extraParam;
    std::optional<std::vector<std::shared_ptr<AIBabyDataSourceModel>>> aiBabyDataSource;
    std::shared_ptr<FaceInfoModel> fatherModel;
    std::shared_ptr<FaceInfoModel> motherModel;
    std::optional<gfx::Image> fatherImage;
    std::optional<gfx::Image> motherImage;
    std::optional<std::string> aiBabyRaceID;
    std::shared_ptr<BannerView> bannerV;
    std::shared_ptr<ui::ImageView> unlockBtnImageBg;
    bool canRequestBannerAds = true;
    bool hasShowResult = false;
    bool delayShowReport = false;
    std::optional<FacialEnterType> tempEnterType;
    std::shared_ptr<BPDataHelper> predictionHelper;
    int selectedIndex = 0;
    std::shared_ptr<RewardEnterView> unlockBtn;
    std::shared_ptr<AIBabyAlertView> timeMachineAlert;
    std::shared_ptr<AIBabyAlertView> babyCustomizationAlert;
    bool isClickTimeMachine = false;
    // Album access for saving the share card; made when the view loads.
    std::shared_ptr<AlbumHelper> albumHelper;

    const std::shared_ptr<BabyAysResultView>& summaryView();
    const std::shared_ptr<BabyFeaturedExtensionView>& extensionView();

    // ---- set-up and layout
    void setupViews();
    void configureInfoCard();
    [[nodiscard]] bool isOpenedFromPrediction() const;
    [[nodiscard]] static bool isTallScreen();
    void addUnlockEntryIfNeeded();
    void updateUnlockEntry();
    void layoutUnlockEntryForBanner();
    void layoutForHiddenBanner();
    void loadBannerIfNeeded();
    void layoutBanner();
    void bannerClosed();
    void removeBanner();
    void backBtnClick();
    void likeTapped(ui::Button& button);
    void clearUnlockAndCache();

    // ---- result states
    void setupResultState();
    void showLockedPlaceholder();
    void lockAfterIntro();
    void showLockedIntro();
    void endRequestingIntro();
    void showTemplateBanner();
    void templateSelected(const std::optional<nlohmann::json>& extraParam, int index);
    void loadResult();
    void handleRequestResult(const std::optional<BabyReportModel>& report,
                             const std::optional<std::string>& error);
    void downloadResultImage(const BabyReportModel& report,
                             std::function<void(const gfx::Image&)> completion);
    void deliverRequestedImage(const gfx::Image& image, const std::string& url);
    void completeRequestedResult(const gfx::Image& image, const std::string& url);
    void showReport();
    void completeUnlockedResult();
    void cacheResultImage(const gfx::Image& image, const std::string& url);
    void showCachedImage();
    void showResult();
    void revealResult();
    void addExpertView();
    void adjustExtensionBottomForResult();
    void showFailure(const std::string& key);
    void showFailureState();
    void retryRequest();
    void rewardVideoWatchSuccess();
    void applyUnlock();
    void showUnlockLoading();

    [[nodiscard]] std::optional<std::string> selectedModuleId() const;
    [[nodiscard]] std::string selectedModuleBanner() const;
    [[nodiscard]] std::string selectedTemplateCode() const;
    [[nodiscard]] bool isRewardObserved() const { return rewardObserver_.isRegistered(); }

    // ---- the hand-offs of the featured extension: each card asks for confirmation first; the time
    // machine hands the chosen template's cached picture and its address to face ageing (start
    // screen without animation, then the edit screen), customization goes back to the prediction
    // screen. Both confirmations empty the unlock tokens and the result cache.
    void timeMachineTapped();
    void customizationTapped();
    void dismissAlert();
    void alertConfirmed();
    void openFaceAgeingEditor(const gfx::Image& image, const std::string& imageUrl);

    // ---- the bar's share and save: both hand out the share card, drawn anew each time, and both
    // need the photo-library permission first (share too, although it writes nothing there).
    [[nodiscard]] std::optional<gfx::Image> makeShareImage();
    // The filled card that makeShareImage draws: the stored values, the chosen template's cached
    // picture, both parents' photos when there are both, and the gender as the result card shows it.
    [[nodiscard]] std::shared_ptr<BPShareViewNoPersonality> makeShareCard();
    void shareTapped();
    void saveTapped();
    // The album's answer; the event and the toast only for a save that succeeded.
    void saveFinished(bool success);
    // Only a completed share arrives here, with the target's name.
    void shareFinished(const std::string& targetName);

    // ---- delegates
    void likeClick(ui::Button& button) override { likeTapped(button); }
    void shareClick() override { shareTapped(); }
    void saveClick() override { saveTapped(); }
    void didClickRefresh() override { retryRequest(); }
    void countDownDidFinish() override { showResult(); }
    void alertNegativeClick() override { dismissAlert(); }
    void alertPositiveClick() override { alertConfirmed(); }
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
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    [[nodiscard]] std::shared_ptr<BPResultVC> self();
    void copyEnterType() const;
    void logPosition(const std::string& operateCode,
                     const std::string& tab,
                     const std::string& position) const;
    void observeRewardIfNeeded();
    void setCard(BPResultViewStates state);
    void setSummary(AysResultStates state);
    void setExtensionShown(bool shown);
    // The summary back in the result area, edge to edge and visible (after the countdown panel left,
    // or after the requesting intro hid it).
    void restoreSummary();
    void placeUnlockEntry(bool withBanner);
    [[nodiscard]] bool hasUnlockEntryInView() const;
    void removeUnlockEntry();
    void hideLoading();
    void showLoading();
    void saveShareCard();
    void presentShareSheet();

    std::weak_ptr<ui::View> navi_;
    std::weak_ptr<PABottomView> bottomV_;
    std::weak_ptr<ui::ScrollView> scrollView_;
    std::weak_ptr<BPResultView> infoCard_;
    std::weak_ptr<ui::View> resultLayout_;
    std::weak_ptr<ui::View> featuredExtensionView_;
    std::weak_ptr<ui::Button> closeB_;
    std::weak_ptr<ui::View> scrollContent_;
    std::shared_ptr<BabyAysResultView> summaryView_;
    std::shared_ptr<BabyFeaturedExtensionView> extensionView_;
    foundation::ObserverToken rewardObserver_;
    // True while the overlay belongs to a request of this screen that has not ended.
    bool loadingForRequest_ = false;
};
