#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/AICenter/AIDataHelper.h"
#include "Classes/Article/ArticleDataHelper.h"
#include "Classes/BannerAds/BannerView.h"
#include "Classes/Common/UI/Widget/LoadFailedView.h"
#include "Classes/Home/HomeActivityTimeView.h"
#include "Classes/Home/HomeBabySimilarModules.h"
#include "Classes/Home/HomeBrainTwistsEntry.h"
#include "Classes/Home/HomeDataHelper.h"
#include "Classes/Home/HomeTopHeader.h"
#include "Classes/Home/VideoActivityHelp.h"
#include "Classes/Question/QuestionDetailDataHelper.h"
#include "Classes/Question/QuizModels.h"
#include "analytics/FacialStaticsHelper.h"
#include "analytics/QuestionStaticsHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The home screen: the feature table under the header with the shortcut items and the looping
// banner, the floating video-activity ball, and the retry strip for a failed load. It is the root of
// the one navigation stack after the splash and lives for the rest of the process; it may be made on
// its own with ui::make<HomeViewController>() and put at the root of a ui::NavigationController.
//
// The module lists come from HomeDataHelper, the cached copy first, then the network's; an answer
// with an empty list keeps the rows shown before and offers a retry. Its views come from the
// interface file "HomeViewController" (the outlets are weak: the view tree owns them). Observers and
// delayed steps are the screen's own members. Main thread only.
class HomeViewController : public ui::ViewController,
                           public ui::TableViewDataSource,
                           public ui::TableViewDelegate,
                           public OnHomeDataListener,
                           public refreshDelegate,
                           public HomeTopHeaderDelegate,
                           public BannerViewDelegate,
                           public ArticleDataDelegate,
                           public OnAIDataListener {
public:
    static constexpr const char* kInterfaceFileName = "HomeViewController";
    static constexpr double kRowHeight = 162;
    static constexpr double kFailedTableTop = 66;
    static constexpr double kShowFailedDelay = 0.1;
    static constexpr double kFailedAnimationDuration = 0.5;
    static constexpr double kLastLaunchDateDelay = 2;
    static constexpr const char* kLastLaunchDateKey = "lastLaunchDateKey";
    static constexpr double kGradeTimerInterval = 10;
    static constexpr double kLaunchGradeDelay = 0.5;
    static constexpr double kBannerHeight = 54;
    static constexpr double kBannerAnimationDuration = 0.25;
    static constexpr double kToastDuration = 3;
    // The table's top by what shows above it: the retry strip, the banner, both.
    static constexpr double kTableTopWithBanner = 54;
    static constexpr double kTableTopWithBoth = 120;
    // The header's shortcut items and the table's rows, as a held-back tap remembers them.
    static constexpr int kHeaderTap = 0;
    static constexpr int kRowTap = 1;

    HomeViewController();
    ~HomeViewController() override;

    static void registerInterfaceFile();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;

    virtual void setupUI();
    virtual void showFailedView();
    virtual void hideFailedView();

    // The settings button: pushes the settings screen; a tap while the screen is not on screen opens
    // nothing.
    void settingBtnClick(ui::Control& sender);

    // The video activity's state for the screen's other steps: a card is open, or the ball is about
    // to open one by itself.
    [[nodiscard]] bool isActivityShowing();

    // OnHomeDataListener
    void onListLoaded(const std::vector<HomeItemModel>& banners,
                      const std::vector<HomeItemModel>& items,
                      bool fromCache) override;
    void onListLoadFailed(int code, bool fromCache) override;
    // refreshDelegate
    void refreshData() override;
    // HomeTopHeaderDelegate: the AI centre opens from item 0, the quiz list from item 1, the brain
    // teasers from item 2 and the articles from item 3.
    void shortCutItemDidClick(int index) override;
    void bannerDidClick(int index) override;
    // A banner page: indexes outside the pages open nothing.
    void openBannerItem(int index);

    // ---- the home ads
    // Holds a header or row tap back behind a ready HomePage interstitial; the tap replays when the
    // ad closes or fails. True when held back.
    bool showInterstitialBeforeOpening(int kind, const ui::IndexPath& indexPath);
    void intersAdRequestSuccess();
    void intersAdRequestFailure();
    void intersAdClose();
    void showFirstStartInterstitial();
    void showFeatureInterstitial();
    void showBackHomeInterstitial();
    void removeBanner();
    // BannerViewDelegate
    void bannerAdDidLoad() override;
    void bannerHiddenChanged(bool hidden);

    // ---- the rating timer: a one-shot 10 s while the rating configuration's home switch is on.
    void startGradeTimer();
    void stopGradeTimer();
    void timerAction();
    void appDidEnterBackgroundHandle();
    void appDidEnterForcegroundHandle();

    // OnAIDataListener: the face-ageing entry of the AI list.
    void onAIDataLoaded(const std::vector<AIItemModel>& items, bool isCache) override;
    void onAIDataFailed(const std::string& message, int code, bool isCache) override;

    // ArticleDataDelegate
    void articleDidLoad(const std::shared_ptr<ArticleModel>& article, bool fromCache) override;
    void articleDidFail(const std::string& message) override;

    // Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    // The outlets.
    [[nodiscard]] std::shared_ptr<ui::View> navi() const { return navi_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> padding() const { return padding_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ScrollView> BGScrollView() const { return BGScrollView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bgImage() const { return bgImage_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> loadingEmptyView() const { return loadingEmptyView_.lock(); }
    [[nodiscard]] std::shared_ptr<HomeActivityTimeView> activityTimeView() const {
        return activityTimeView_.lock();
    }
    [[nodiscard]] const ui::layout::LayoutConstraint& tableViewTop() const { return tableViewTop_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& paddingConstraint() const { return paddingConstraint_; }

    std::shared_ptr<LoadFailedView> failedView;
    std::vector<HomeItemModel> dataSource;
    std::vector<HomeItemModel> bannerDataSource;
    AIBabyDataSource aiBabyDataSource;
    std::shared_ptr<HomeDataHelper> dataHelper;
    // The baby-similarity templates the home hands to the similarity screen and the AI centre.
    std::shared_ptr<HomeBabySimilarModules> babySimilarModules = HomeBabySimilarModules::make();
    bool isNeedShowRewardEnter = false;
    bool isLoadSuccess = false;
    bool isCanshowScore = false;
    int netPermissionState = 0;
    std::optional<bool> isHadRequestByNet;
    bool isScrollToBottom = false;
    bool isHome = true;
    std::shared_ptr<HomeTopHeader> topHeader;
    std::string articleVCEnter;
    bool activityCloseShowFirst = false;
    bool activityCloseShowFeature = false;
    bool activityCloseShowTest = false;
    bool isViewDidAppear = false;
    std::shared_ptr<BannerView> bannerV;
    std::optional<std::pair<int, ui::IndexPath>> intersAdCloseContinueInfo;
    std::unique_ptr<foundation::Timer> timer;
    std::shared_ptr<ArticleDataHelper> articleDataHelper;

    // The AI list, for the face-ageing entry's parameters; the AI centre loads its own.
    std::shared_ptr<AIDataHelper> aiCenterDataHelper = AIDataHelper::make();
    // One quiz's detail, before its introduction.
    std::shared_ptr<QuestionDetailDataHelper> quezDataHelper;
    // The delay between a row's detail arriving and its introduction.
    static constexpr double kQuizIntroDelay = 0.2;

    [[nodiscard]] bool isObservingInterstitial() const { return intersAdSuccessObserver_.isRegistered(); }

    // The brain teasers: header item 2 and the quiz rows of the brain-teaser quizzes. Made on first
    // use; it keeps the loaded quiz for the next opening.
    [[nodiscard]] const std::shared_ptr<HomeBrainTwistsEntry>& brainTwistsEntry();

protected:
    // The home ads' steps: an app-open ad arrived, the activity card closed.
    virtual void appOpenAdReceived();
    virtual void activityClose();

private:
    [[nodiscard]] std::shared_ptr<HomeViewController> self();
    // Sends the entry's usage event, then opens the grid (or loads it first).
    void openBrainTwists();
    // The face-ageing home, entered from a banner page or a list row.
    void openOldFacial(FacialEnterType enterType);
    void animateTableTop(double constant, std::function<void(bool)> completion = {});
    void openShortCutItem(int index);
    void openRow(int row);
    void openArticle(const HomeItemModel& item, const std::string& enter);
    // The AI centre, with the home's lists.
    void openAICenter();
    // A quiz row or banner page: its detail (the cached one under the 30-minute rule, else the
    // service's), then the introduction, whose start opens the quiz page.
    void openQuiz(const HomeItemModel& item, QuesEnterType enter);
    void openQuizIntro(const HomeItemModel& item, const std::shared_ptr<QuizDetailModel>& detail);
    void openQuizDetail(const HomeItemModel& item, const std::shared_ptr<QuizDetailModel>& detail);
    void showLoadingIndicator();
    void showLoadFailedToast();
    void showAppOpenAd(const std::shared_ptr<ui::ViewController>& on);

    std::weak_ptr<ui::View> navi_;
    std::weak_ptr<ui::View> padding_;
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::TableView> tableView_;
    std::weak_ptr<ui::ScrollView> BGScrollView_;
    std::weak_ptr<ui::ImageView> bgImage_;
    std::weak_ptr<ui::View> loadingEmptyView_;
    std::weak_ptr<HomeActivityTimeView> activityTimeView_;
    ui::layout::LayoutConstraint tableViewTop_;
    ui::layout::LayoutConstraint paddingConstraint_;

    foundation::ObserverToken appOpenObserver_;
    foundation::ObserverToken activityCloseObserver_;
    foundation::ObserverToken intersAdSuccessObserver_;
    foundation::ObserverToken intersAdFailureObserver_;
    foundation::ObserverToken intersAdCloseObserver_;
    foundation::ObserverToken backgroundObserver_;
    foundation::ObserverToken foregroundObserver_;
    // Which article fetch is current, and whether it already pushed its detail.
    int articleFetch_ = 0;
    bool articlePushed_ = false;
    foundation::TaskScope later_;
    foundation::TaskHandle showFailedLater_;
    std::shared_ptr<HomeBrainTwistsEntry> brainTwistsEntry_;
    // Which quiz opening is current: a later tap replaces an earlier one still loading.
    int quizFetch_ = 0;
    foundation::TaskHandle quizIntroLater_;
};

// Registers the home screen's interface files ("HomeViewController", "HomeCell", "ShortCutItemCell",
// "HomeTopBannerCell", "HomeListCell"); each is also registered on first use. Main thread only.
void registerHomeInterfaceFiles();
