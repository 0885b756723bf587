/*
 * Builds the home screen from code and runs it: a header of shortcuts and banners, a table of
 * features, a retry strip and the activity ball. The lists come in through delegate callbacks,
 * replace the data sources and decide whether table, placeholder or strip is seen. A tap on a row
 * or shortcut may first pass through an interstitial, is kept meanwhile, and goes on to its
 * feature when the ad closes; banner taps go straight there. Ads that are ready while the activity
 * card is up wait for its close notification. The rating timer runs while home is in front and
 * stops when a feature opens.
 */
#include "Classes/Home/HomeViewController.h"

#include "Classes/AICenter/AICenterViewController.h"
#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/Article/ArticleDetailVC.h"
#include "Classes/Article/ArticleListVC.h"
#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/BannerAds/OpenAdRequest.h"
#include "Classes/Common/Grade/GradeConfigHelper.h"
#include "Classes/Common/Grade/GradeUtil.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Facial/OldFacial/OldFacialHelper.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeListCell.h"
#include "Classes/Home/HomeTopBannerCell.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/ShortCutItemCell.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionDetailVC.h"
#include "Classes/Question/QuestionIntroduceView.h"
#include "Classes/Question/QuestionListVC.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "Classes/Setting/UI/ViewController/Setting.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kNaviHeight = 44;
constexpr double kTitleFontSize = 20;
constexpr double kSettingSide = 44;
constexpr double kPlaceholderFontSize = 15;
// The background is moved by copying the table's offset, so its content height is a fixed tall
// value and doesn't depend on the number of rows.
constexpr double kBackgroundScrollHeight = 3000;
// The header's shortcuts are told apart by position: 0 is the AI centre, 1 the quiz list, 2 the
// brain twists and 3 the articles.
constexpr int kArticleShortCutIndex = 3;

// Hands out a reference into the shared helper, so what is set through it stays on that slot's
// request for later users.
IntersAdRequest& interstitial(ADType type) {
    return IntersAdHelper::shared().intersAdRequest(type);
}

// A slot is ready when its request holds a loaded ad.
bool slotReady(ADType type) {
    // A request may have no ad helper yet; that counts as not ready and must be tested before the
    // helper is asked.
    const auto& proxy = interstitial(type).intersAdHelper;
    return proxy && proxy->isAdLoaded();
}

// Marks both the request and, if there is one, its ad helper. A helper that the request gets later
// is not reached from here, so callers mark the request again before each use.
void setHomePageEntry(IntersAdRequest& request) {
    request.enterType = ADEnterType::HomePage;
    if (request.intersAdHelper) {
        request.intersAdHelper->enterType = ADEnterType::HomePage;
    }
}

// The screen: the background picture in a scroll view that follows the table, the top bar under a
// spacer for the status bar, and the content container with the table and the loading placeholder;
// the activity ball floats over everything.
void buildFile(ui::InterfaceFileBuilder& file) {
    const gfx::Size screen = ui::Screen::size();
    auto root = file.make<ui::View>();
    root->setFrame({{0, 0}, screen});
    root->setBackgroundColor(WidgetStyle::hexColor("1B1240"));

    auto background = file.make<ui::ScrollView>();
    // This view only follows the table's scrolling and must not take touches of its own.
    background->setUserInteractionEnabled(false);
    background->setShowsVerticalScrollIndicator(false);
    background->setShowsHorizontalScrollIndicator(false);
    // The table is set to the same behaviour in setupUI. With no automatic insets on either side,
    // an offset copied from the table means the same position here.
    background->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    root->addSubview(background);
    background->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*root); });

    auto picture = file.make<ui::ImageView>(ui::imageNamed("home_bg"));
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setFrame({0, 0, screen.width, screen.height});
    // Stays hidden until onListLoaded has a usable list to show over it.
    picture->setHidden(true);
    background->addSubview(picture);

    auto padding = file.make<ui::View>();
    root->addSubview(padding);
    // The constraint is kept outside the block because it is connected as an outlet below; the
    // controller later changes its constant to fit the screen.
    ui::layout::LayoutConstraint paddingHeight;
    padding->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().top().equalTo(*root);
        paddingHeight = make.height().equalTo(20.0);
    });

    auto navi = file.make<ui::View>();
    root->addSubview(navi);
    navi->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*root);
        make.top().equalTo(padding->bottom());
        make.height().equalTo(kNaviHeight);
    });

    auto title = file.make<ui::Label>();
    title->setText(localizedString("app_name"));
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    title->setTextColor(gfx::colors::white);
    navi->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*navi).offset(16);
        make.centerY().equalTo(*navi);
    });

    auto setting = file.make<ui::Button>();
    setting->setImage(ui::imageNamed("home_setting"));
    navi->addSubview(setting);
    setting->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(*navi).offset(-6);
        make.centerY().equalTo(*navi);
        make.size().equalTo(gfx::Size{kSettingSide, kSettingSide});
    });
    // The button is wired only when the file is loaded for a HomeViewController; with another
    // owner the layout is still built, but the tap leads nowhere.
    if (auto owner = file.ownerAs<HomeViewController>()) {
        setting->addTarget(owner, &HomeViewController::settingBtnClick, ui::ControlEvents::touchUpInside);
    }

    auto container = file.make<ui::View>();
    // The retry strip and the banner hang above the table's top edge. With the table at offset 0
    // they lie above the container, and this clipping is what keeps them from being drawn over the
    // top bar.
    container->setClipsToBounds(true);
    root->addSubview(container);
    container->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*root);
        make.top().equalTo(navi->bottom());
    });

    auto table = file.make<ui::TableView>();
    table->setBackgroundColor(gfx::colors::clear);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    table->setShowsVerticalScrollIndicator(false);
    table->setHidden(true);
    container->addSubview(table);
    // Moving this one constraint down uncovers the strip, the banner or both, since they are
    // pinned to the table's top or to each other.
    ui::layout::LayoutConstraint tableTop;
    table->makeConstraints([&](ConstraintMaker& make) {
        tableTop = make.top().equalTo(*container).offset(0);
        make.left().right().bottom().equalTo(*container);
    });

    // Added after the table, so it covers it while the first list is on its way.
    auto placeholder = file.make<ui::View>();
    container->addSubview(placeholder);
    placeholder->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*container); });
    auto waiting = file.make<ui::Label>();
    waiting->setText(localizedString("Loading_Slogan"));
    waiting->setFont(WidgetStyle::appFont(kPlaceholderFontSize));
    waiting->setTextColor(gfx::colors::white.withAlpha(0.6));
    placeholder->addSubview(waiting);
    waiting->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*placeholder); });

    auto ball = file.make<HomeActivityTimeView>();
    root->addSubview(ball);

    // These names are the link to bindOutlets and must match it letter for letter. Views are
    // handed over as plain ui::View pointers, while the two constraints go in as they are.
    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("navi", std::shared_ptr<ui::View>(navi));
    file.connect("padding", std::shared_ptr<ui::View>(padding));
    file.connect("container", std::shared_ptr<ui::View>(container));
    file.connect("titleLabel", std::shared_ptr<ui::View>(title));
    file.connect("tableView", std::shared_ptr<ui::View>(table));
    file.connect("BGScrollView", std::shared_ptr<ui::View>(background));
    file.connect("bgImage", std::shared_ptr<ui::View>(picture));
    file.connect("loadingEmptyView", std::shared_ptr<ui::View>(placeholder));
    file.connect("activityTimeView", std::shared_ptr<ui::View>(ball));
    file.connect("tableViewTop", tableTop);
    file.connect("paddingConstraint", paddingHeight);
    file.addTopLevelObject(root);
}

}  // namespace

// Registers the screen together with the cells it uses; loadView passes this function on, so the
// cells' files are known before setupUI asks for any cell.
void registerHomeInterfaceFiles() {
    HomeViewController::registerInterfaceFile();
    HomeCell::registerInterfaceFile();
    ShortCutItemCell::registerInterfaceFile();
    HomeTopBannerCell::registerInterfaceFile();
    HomeListCell::registerInterfaceFile();
}

void HomeViewController::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

// The strip and the data helper are made here, but their delegates are set only in viewDidLoad:
// self() gives null as long as no shared pointer owns the controller.
HomeViewController::HomeViewController()
    : ui::ViewController(kInterfaceFileName),
      failedView(LoadFailedView::loadFromNib()),
      dataHelper(HomeDataHelper::make()) {}

HomeViewController::~HomeViewController() = default;

// Gives an owning pointer to this controller, or null while it is being constructed or destroyed.
// Callbacks that outlive a call keep it as a weak pointer.
std::shared_ptr<HomeViewController> HomeViewController::self() {
    return std::static_pointer_cast<HomeViewController>(weak_from_this().lock());
}

void HomeViewController::loadView() {
    // Has to come before the base call, which loads the view by this file's name.
    widgetfile::ensureRegistered(kInterfaceFileName, registerInterfaceFile);
    ui::ViewController::loadView();
}

void HomeViewController::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    // The chain stops at the first call that returns true, so a name that has been taken by one
    // outlet is not offered to the rest. A new outlet needs both an entry here and a connect call
    // in buildFile.
    binder.outlet("navi", navi_) || binder.outlet("padding", padding_) ||
        binder.outlet("container", container_) || binder.outlet("titleLabel", titleLabel_) ||
        binder.outlet("tableView", tableView_) || binder.outlet("BGScrollView", BGScrollView_) ||
        binder.outlet("bgImage", bgImage_) || binder.outlet("loadingEmptyView", loadingEmptyView_) ||
        binder.outlet("activityTimeView", activityTimeView_) ||
        binder.outlet("tableViewTop", tableViewTop_) ||
        binder.outlet("paddingConstraint", paddingConstraint_);
}

// Sets up the views first, then delegates and observers, and starts the loads last, so that even
// an answer that comes at once finds its receiver. The status bar spacer depends on the screen's
// height: 812 points or more give 44, while a height of 667 gives 20.
void HomeViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (auto nav = navigationController()) {
        nav->setNavigationBarHidden(true);
    }
    (void)paddingConstraint_.setConstant(ui::Screen::size().height >= 812 ? 44 : 20);
    setupUI();

    const auto me = self();
    dataHelper->delegate = me;
    if (failedView) {
        failedView->setDelegate(me);
    }
    if (auto ball = activityTimeView()) {
        ball->showVC = me;
    }

    auto& center = foundation::NotificationCenter::defaultCenter();
    // The handlers capture a plain this, so they must not outlive the controller; their tokens are
    // therefore held in members and not dropped here.
    appOpenObserver_ = center.addObserver("app_open_ad_request_successKey",
                                          [this](const foundation::Notification&) { appOpenAdReceived(); });
    activityCloseObserver_ = center.addObserver(HomeVideoActivityView::kCloseNotification,
                                                [this](const foundation::Notification&) { activityClose(); });
    backgroundObserver_ =
        center.addObserver(foundation::UIApplicationDidEnterBackgroundNotification,
                           [this](const foundation::Notification&) { appDidEnterBackgroundHandle(); });
    foregroundObserver_ =
        center.addObserver(foundation::UIApplicationWillEnterForegroundNotification,
                           [this](const foundation::Notification&) { appDidEnterForcegroundHandle(); });

    dataHelper->dataHelper->loadModuleData();
    aiCenterDataHelper->delegate = me;
    aiCenterDataHelper->dataHelper->loadModuleData();
    // The closure is stored outside this call, so it holds the controller weakly and does nothing
    // once the controller is gone.
    std::weak_ptr<HomeViewController> weakHome = me;
    // A failed template load goes through the same handler as a failed home list and can bring up
    // the retry strip too. No success handler is set: the templates are read from
    // babySimilarModules when a screen that needs them opens.
    babySimilarModules->failed = [weakHome](int code, bool fromCache) {
        if (auto home = weakHome.lock()) {
            home->onListLoadFailed(code, fromCache);
        }
    };
    babySimilarModules->load();

    logOperationEvent("f000_home_show", isFirstLaunch() ? "1" : "2");

    // The launch rating prompt: never on a first launch, nor over the activity.
    if (!isFirstLaunch() && !isActivityShowing()) {
        // Whether the activity is up is asked when the screen loads, not when the delay ends;
        // timerAction, in contrast, asks at the moment it fires.
        later_.postAfter(kLaunchGradeDelay, [] {
            GradeUtil::shared().tab = "5";
            (void)GradeUtil::shared().canShowGradeGuide("5", IllegalGradeType::NoramlIllegalGrade, nullptr);
        });
    }

    // showBackHomeInterstitial reads this pointer back to know which controller to present on.
    AdManager::shared().homeVC = me;
    // With the card up, the launch ad is not shown but remembered. activityClose then calls
    // showFirstStartInterstitial, which checks the slot again, since the ad may no longer be
    // there.
    if (isActivityShowing()) {
        activityCloseShowFirst = slotReady(ADType::FristStart);
    } else {
        showFirstStartInterstitial();
    }
}

void HomeViewController::setupUI() {
    const gfx::Size screen = ui::Screen::size();
    // A table header is sized by its frame, not by constraints, so it gets the full screen width
    // and its fixed height at creation.
    topHeader = ui::make<HomeTopHeader>(gfx::Rect(0, 0, screen.width, HomeTopHeader::kHeight));
    topHeader->delegate = self();
    auto table = tableView();
    if (table) {
        table->setTableHeaderView(topHeader);
        table->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
        table->registerCell(HomeCell::kReuseIdentifier, [] {
            return std::static_pointer_cast<ui::TableViewCell>(HomeCell::loadFromNib());
        });
        table->setDataSource(self());
        table->setDelegate(self());
        table->setHidden(false);
    }
    if (auto box = container(); box && failedView && table) {
        // Added after the placeholder and so drawn over it: the strip stays visible even when
        // there are no rows and the placeholder fills the container.
        box->addSubview(failedView);
        failedView->makeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(LoadFailedView::kHeight);
            make.left().right().equalTo(*box);
            // Pinning the strip's bottom to the table's top lets animateTableTop slide both with a
            // single constant.
            make.bottom().equalTo(table->top());
        });
        failedView->setHidden(true);
    }
    if (auto background = BGScrollView()) {
        background->setContentSize({0, kBackgroundScrollHeight});
    }
}

void HomeViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // Worked out before viewDidAppear because showFeatureInterstitial, called from there, holds
    // its ad back when a rating prompt is due.
    isCanshowScore = GradeUtil::shared().canShowIllegalGrade();
    // The ball is brought up to date now if a list is already loaded. Otherwise the flag leaves
    // that to onListLoaded, so the ball doesn't appear over an empty screen. A launch from a
    // shortcut changes neither the flag nor the ball.
    if (!Touch3DHook::isShortcutLaunch()) {
        if (isLoadSuccess) {
            isNeedShowRewardEnter = false;
            if (auto ball = activityTimeView()) {
                ball->updateVisibility(isHome);
            }
        } else {
            isNeedShowRewardEnter = true;
        }
    }
    // A system alert on screen holds the app-open ad back; appOpenAdReceived applies the same rule
    // to an ad that loads later.
    if (!ActiveAdHelper::shared().isSystemAlertShowing()) {
        showAppOpenAd(self());
    }
}

// Asks for the next home interstitial, puts up a banner, restarts the shortcut animations and the
// rating timer, and then shows or postpones the ads that wait for a return home. It runs on each
// return, so every step checks whether its work is already done or still allowed.
void HomeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // An ad waiting in one of these three slots is enough; a home interstitial is requested only
    // when all three are empty.
    if (slotReady(ADType::FristStart) || slotReady(ADType::Feature) || slotReady(ADType::Test)) {
        printLog("HomePage Inters: 存在其他插屏广告缓存，不进行请求");
    } else {
        auto& request = interstitial(ADType::HomePage);
        setHomePageEntry(request);
        if (request.canRequestIntersAd()) {
            (void)AdManager::shared().requestIntersAdIfAllowed(ADType::HomePage, ADEnterType::HomePage);
        }
    }
    isViewDidAppear = true;
    auto& banners = BannerAdsManager::shared();
    // bannerV keeps this to one banner at a time, since removeBanner empties it when home is left.
    // A banner isn't started under a presented screen either.
    if (banners.canLoadBanner(BannerADType::HomePage) && !bannerV && !presentedViewController()) {
        if (auto banner = banners.showBannerAd(self(), BannerADType::HomePage)) {
            banner->enterType = ADEnterType::HomePage_Banner;
            // The controller keeps the banner and the banner keeps these closures, so a strong
            // pointer here would make a cycle and neither would be freed.
            const std::weak_ptr<HomeViewController> weak = self();
            banner->toggleHiddenCallBack = [weak](bool hidden) {
                if (const auto me = weak.lock()) {
                    me->bannerHiddenChanged(hidden);
                }
            };
            banner->closeBtnActionCallBack = [weak](const std::string&) {
                if (const auto me = weak.lock()) {
                    me->removeBanner();
                }
            };
            // The banner is hung just above the table's top edge, where the container clips it at
            // offset 0; bannerAdDidLoad later moves the table down to uncover it.
            if (auto box = container(); box && tableView()) {
                box->addSubview(banner);
                banner->makeConstraints([&](ConstraintMaker& make) {
                    make.height().equalTo(kBannerHeight);
                    make.left().right().equalTo(*box);
                    make.bottom().equalTo(tableView()->top());
                });
            }
            bannerV = banner;
        }
    }
    if (topHeader) {
        const auto& items = topHeader->itemsCollectionView();
        for (std::size_t i = 0; i < topHeader->titlesDataSource.size(); ++i) {
            const auto cell = std::dynamic_pointer_cast<ShortCutItemCell>(
                items->cellForItem(ui::IndexPath::forItem(static_cast<int>(i), 0)));
            // The collection view may have no cell for an item, for instance one scrolled out of
            // sight. The cast then gives null and the item is passed over.
            if (cell && cell->aniView()) {
                cell->aniView()->play();
            }
        }
    }
    startGradeTimer();
    // While the card covers home, only the readiness of the two slots is noted.
    // showIntersAdWhenBackHome is left set, so that showBackHomeInterstitial still finds it when
    // activityClose calls it.
    if (isActivityShowing()) {
        activityCloseShowFeature = slotReady(ADType::Feature);
        activityCloseShowTest = slotReady(ADType::Test) && AdManager::shared().showIntersAdWhenBackHome;
    } else {
        showBackHomeInterstitial();
        showFeatureInterstitial();
    }
    // The display event is logged only if the ball can be seen; the small threshold treats an
    // alpha that is nearly zero as hidden.
    if (auto ball = activityTimeView(); ball && ball->alpha() > 0.001) {
        logOperationEvent("f000_ad_unlock_ball", {}, {}, {}, {}, {}, authorizationStatusText());
    }
}

void HomeViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    isViewDidAppear = false;
    stopGradeTimer();
    // An interstitial or another screen presented over home keeps the banner.
    if (bannerV && !presentedViewController()) {
        removeBanner();
    }
}

void HomeViewController::settingBtnClick(ui::Control&) {
    // The flag is true from viewDidAppear to viewDidDisappear, so a tap made while home is still
    // sliding in is dropped and does not push a second screen into that transition.
    if (!isViewDidAppear) {
        printLog("=======>Guard！view还没有显示，就切换到新页面，会出现异常");
        return;
    }
    if (auto* navigation = navigationController()) {
        Setting::pushOn(*navigation);
    }
}

// Tells whether the activity has the screen, which makes the ads and rating prompts wait. It is
// more than a plain query, as it may refresh the ball's remaining time on the way.
bool HomeViewController::isActivityShowing() {
    auto ball = activityTimeView();
    if (!ball) {
        return false;
    }
    // The ball holds its delegate weakly, and the activity card implements that delegate
    // interface. A delegate that is still alive therefore counts as the card being up, whatever
    // the time left.
    if (ball->delegate.lock()) {
        return true;
    }
    // Refreshed before the flag below is read, so that the answer rests on the current time. A
    // rewarded video on screen makes the result false even if the flag is set.
    ball->refreshRemainingTime();
    return ball->isShowActivityView && !RewardADManager::shared().isShowing;
}

void HomeViewController::onListLoaded(const std::vector<HomeItemModel>& banners,
                                      const std::vector<HomeItemModel>& items,
                                      bool fromCache) {
    // One empty list is enough to count as a failure: five banners with no items change neither
    // data source, and what was on screen stays until the delayed strip appears.
    if (banners.empty() || items.empty()) {
        isLoadSuccess = false;
        isHadRequestByNet = true;
        showFailedLater_ =
            foundation::RunLoop::main().postAfter(kShowFailedDelay, [this] { showFailedView(); });
        return;
    }
    // Makes up for a viewWillAppear that ran before a list was there.
    if (isNeedShowRewardEnter) {
        isNeedShowRewardEnter = false;
        if (auto ball = activityTimeView()) {
            ball->updateVisibility(isHome);
        }
    }
    dataSource = items;
    bannerDataSource = banners;
    // The palm entries are taken out of the stored lists, not just hidden, so that positions still
    // match. With article, palm and quiz loaded, two rows remain and a tap on row 1 finds the quiz
    // in dataSource.
    if (isChinaCountry()) {
        const auto isPalm = [](const HomeItemModel& item) { return item.type == HomeItemType::Hand; };
        std::erase_if(dataSource, isPalm);
        std::erase_if(bannerDataSource, isPalm);
    }
    if (topHeader) {
        // Gets the filtered list, because bannerDidClick later returns an index that is looked up
        // in bannerDataSource.
        topHeader->banner()->setDataSource(bannerDataSource);
    }
    auto table = tableView();
    if (table) {
        table->setHidden(false);
    }
    if (auto placeholder = loadingEmptyView()) {
        placeholder->setHidden(true);
    }
    if (auto picture = bgImage()) {
        picture->setHidden(false);
    }
    isLoadSuccess = true;
    if (fromCache) {
        printLog("从缓存加载成功");
        // Only a list from the cache starts this delayed write; scrolling to the end of the list
        // writes the same key in scrollViewDidScroll.
        later_.postAfter(kLastLaunchDateDelay, [] {
            foundation::UserDefaults::standard().setDate(kLastLaunchDateKey, foundation::nowSeconds());
        });
    } else {
        printLog("从网络加载成功");
        isHadRequestByNet = true;
        // A failure shown a moment ago (an empty cached copy) must not come back over this answer.
        showFailedLater_.cancel();
        hideFailedView();
    }
    if (table) {
        // Comes after the data source has been replaced, since the table asks for row count and
        // cells from it.
        table->reloadData();
    }
}

// Handles failures of both the home list and the similarity templates. A cache miss only brings
// back the loading placeholder, while a network failure marks the list as not loaded and shows the
// strip after a delay.
void HomeViewController::onListLoadFailed(int code, bool fromCache) {
    // This code shows the strip without delay and then still goes through the branches below. A
    // second showFailedView posted there does no harm, as it returns when the strip is already
    // visible.
    if (code == -99) {
        showFailedView();
    }
    if (fromCache) {
        printLog("从缓存加载失败、没有缓存");
        if (auto placeholder = loadingEmptyView()) {
            placeholder->setHidden(false);
        }
        if (auto table = tableView()) {
            table->setHidden(true);
        }
        // Leaves before isHadRequestByNet is set: a missing cached copy says nothing about the
        // network's answer.
        return;
    }
    printLog("从网络加载失败");
    // With this false, the next viewWillAppear leaves the ball's update to the next good list.
    isLoadSuccess = false;
    isHadRequestByNet = true;
    showFailedLater_ = foundation::RunLoop::main().postAfter(kShowFailedDelay, [this] { showFailedView(); });
}

void HomeViewController::animateTableTop(double constant, std::function<void(bool)> completion) {
    (void)tableViewTop_.setConstant(constant);
    // The constant is changed before the animation starts; the layout pass inside the block is
    // what turns the change into movement. The block owns the root view, so the view lives until
    // the animation lets go of it.
    const auto root = view();
    ui::View::animate(
        kFailedAnimationDuration, [root] { root->layoutIfNeeded(); }, std::move(completion));
}

void HomeViewController::showFailedView() {
    // A strip that is already up is left alone, so several failures in a row don't restart its
    // animation.
    if (!failedView || !failedView->isHidden()) {
        return;
    }
    // Rows from an earlier load stay usable under the strip. Only with no rows at all does the
    // placeholder take the table's place.
    const bool empty = dataSource.empty();
    if (auto placeholder = loadingEmptyView()) {
        placeholder->setHidden(!empty);
    }
    if (auto table = tableView()) {
        table->setHidden(empty);
    }
    failedView->setHidden(false);
    failedView->showFailed();
    animateTableTop(kFailedTableTop);
}

void HomeViewController::hideFailedView() {
    if (!failedView || failedView->isHidden()) {
        return;
    }
    // The strip vanishes at once and the table then slides up to close the gap. The refresh icon's
    // animation is removed only when the slide has ended.
    failedView->setHidden(true);
    const std::weak_ptr<LoadFailedView> strip = failedView;
    animateTableTop(0, [strip](bool) {
        if (auto view = strip.lock()) {
            if (auto icon = view->refreshIcon()) {
                icon->layer().removeAllAnimations();
            }
        }
    });
}

void HomeViewController::refreshData() {
    // Only the home list is asked for again, not the AI list or the similarity templates; the
    // answer arrives through the same callbacks as the first one.
    dataHelper->dataHelper->loadModuleData();
}

// ---- opening the features

const std::shared_ptr<HomeBrainTwistsEntry>& HomeViewController::brainTwistsEntry() {
    // Made on first use and then kept. The entry belongs to this controller, so its two timer
    // closures hold the controller weakly to avoid a cycle.
    if (!brainTwistsEntry_) {
        brainTwistsEntry_ = std::make_shared<HomeBrainTwistsEntry>(sharedController());
        brainTwistsEntry_->stopRatingTimer = [weak = std::weak_ptr(self())] {
            if (auto me = weak.lock()) {
                me->stopGradeTimer();
            }
        };
        brainTwistsEntry_->restartRatingTimer = [weak = std::weak_ptr(self())] {
            if (auto me = weak.lock()) {
                me->startGradeTimer();
            }
        };
    }
    return brainTwistsEntry_;
}

void HomeViewController::openBrainTwists() {
    StatisticEditor().userAction.operateCode("c000_home_tab").enter("4").upload104();
    brainTwistsEntry()->open();
}

void HomeViewController::openOldFacial(FacialEnterType enterType) {
    auto* navigation = navigationController();
    // Checked before the screen is made, so without a navigation controller nothing is created.
    // The entry type is set before the push, ready for when the screen loads.
    if (!navigation) {
        return;
    }
    auto screen = ui::make<OldFacialHomeVC>();
    screen->facialEnterType = enterType;
    navigation->pushViewController(screen, true);
}

void HomeViewController::shortCutItemDidClick(int index) {
    // If this returns true, the tap has been taken over: intersAdClose opens the shortcut later,
    // reading the index back from the row of this index path. Opening it here as well would push
    // the feature twice.
    if (showInterstitialBeforeOpening(kHeaderTap, ui::IndexPath::forRow(index, 0))) {
        return;
    }
    openShortCutItem(index);
}

// Opens the feature without asking for an ad, which is why intersAdClose calls it directly. An
// index outside 0 to 3 does nothing.
void HomeViewController::openShortCutItem(int index) {
    if (index == 1) {
        if (auto* navigation = navigationController()) {
            stopGradeTimer();
            navigation->pushViewController(ui::make<QuestionListVC>(), true);
        }
        logOperationEvent("c000_home_tab", "2");
        return;
    }
    if (index == 2) {
        // The rating timer is not stopped here, because the entry has been given closures to stop
        // and restart it itself.
        openBrainTwists();
        return;
    }
    if (index == 0) {
        openAICenter();
        return;
    }
    if (index != kArticleShortCutIndex) {
        return;
    }
    if (auto* navigation = navigationController()) {
        stopGradeTimer();
        navigation->pushViewController(ArticleListVC::make(), true);
        logOperationEvent("c000_home_tab", "3");
    }
}

namespace {

// The baby prediction screen loads its own modules: the home's list holds none of its kind.
void pushBabyPrediction(ui::ViewController& home, FacialEnterType enter) {
    auto screen = ui::make<BabyPredictionVC>();
    screen->facialEnterType = enter;
    if (auto* navigation = home.navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

}  // namespace

namespace {

// The similarity screen gets the home's loaded templates, so it asks for them only when none came.
void pushBabySimilar(ui::ViewController& home, FacialEnterType enter, const AIBabyDataSourceList& templates) {
    // The statistics object is shared between the face features, so entry and kind are set for
    // this screen before the event is logged.
    auto& statistics = FacialStaticsHelper::shared();
    statistics.facialEnterType = enter;
    statistics.facialType = FacialType::BabySimilar;
    statistics.logOperation("c000_face_ent");
    auto screen = ui::make<BabySimilarVC>();
    screen->facialEnterType = enter;
    screen->dataSource = templates;
    if (auto* navigation = home.navigationController()) {
        navigation->pushViewController(screen, true);
    }
}

}  // namespace

void HomeViewController::bannerDidClick(int index) {
    // Unlike shortcuts and rows, a banner page opens without going through
    // showInterstitialBeforeOpening.
    openBannerItem(index);
}

void HomeViewController::openBannerItem(int index) {
    // With three banners the indices 0 to 2 pass. The sign is tested first because a negative
    // index would turn into a huge number in the cast.
    if (index < 0 || static_cast<std::size_t>(index) >= bannerDataSource.size()) {
        printLog("点击Banner失败 bannerDataSource.count < index");
        return;
    }
    // A copy, so the item stays valid if a new list replaces bannerDataSource while the feature is
    // being opened.
    const HomeItemModel item = bannerDataSource[static_cast<std::size_t>(index)];
    switch (item.type) {
        case HomeItemType::Article: {
            // An article with id 12 is logged as article_ID_12, whereas openRow logs the bare id.
            const std::string tab = "article_ID_" + std::to_string(item.id);
            openArticle(item, "1");
            logOperationEvent("c000_article_cli", "1", tab);
            break;
        }
        case HomeItemType::Hand:
            openPalmHome(navigationController(), FacialEnterType::Banner);
            break;
        case HomeItemType::Baby:
            pushBabyPrediction(*this, FacialEnterType::Banner);
            break;
        case HomeItemType::OldFacial:
            openOldFacial(FacialEnterType::Banner);
            break;
        case HomeItemType::BabySimilar:
            logOperationEvent("c000_home_tab", "5", "babysimilar");
            pushBabySimilar(*this, FacialEnterType::Banner, babySimilarModules->babySimilarDataSource);
            break;
        case HomeItemType::Question:
            openQuiz(item, QuesEnterType::HomeBanner);
            break;
        default:
            // A lie-detector or default page opens nothing.
            break;
    }
    // Reached by every case, even one that opens nothing. If an article or quiz then fails to
    // load, its failure handler starts the timer again.
    stopGradeTimer();
}

// Opens the feature of a table row and stops the rating timer; a row outside the list returns
// early and leaves the timer running. The article's entry code tells the sources apart: "2" from
// here, "1" from a banner.
void HomeViewController::openRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= dataSource.size()) {
        return;
    }
    const HomeItemModel item = dataSource[static_cast<std::size_t>(row)];
    if (item.type == HomeItemType::Article) {
        openArticle(item, "2");
        logOperationEvent("c000_article_cli", "2", std::to_string(item.id));
    } else if (item.type == HomeItemType::Question && HomeBrainTwistsEntry::isBrainTwistsQuizId(item.id)) {
        openBrainTwists();
    } else if (item.type == HomeItemType::Hand) {
        openPalmHome(navigationController(), FacialEnterType::HomeList);
    } else if (item.type == HomeItemType::Baby) {
        pushBabyPrediction(*this, FacialEnterType::HomeList);
    } else if (item.type == HomeItemType::Polygraph) {
        auto& statistics = PolygraphStatisticHelper::shared();
        // The source has to be set on the shared statistics object before the event is logged.
        statistics.polygraphAssociateType = PolygraphAssociateType::PolygraphEnterTypeHomeList;
        statistics.logEnterEvent("c000_face_ent", "3");
        PolyGraphHelper::shared().pushPolyGraphVC(*this, FacialEnterType::HomeList);
    } else if (item.type == HomeItemType::OldFacial) {
        openOldFacial(FacialEnterType::HomeList);
    } else if (item.type == HomeItemType::BabySimilar) {
        pushBabySimilar(*this, FacialEnterType::HomeList, babySimilarModules->babySimilarDataSource);
    } else if (item.type == HomeItemType::Question) {
        openQuiz(item, QuesEnterType::HomeList);
    }
    // A default row opens nothing.
    stopGradeTimer();
}

void HomeViewController::openAICenter() {
    auto* navigation = navigationController();
    if (!navigation) {
        return;
    }
    // Stopped only once it is certain that a screen will be pushed; without a navigation
    // controller home stays in front and its timer goes on.
    stopGradeTimer();
    auto screen = ui::make<AICenterViewController>();
    // The baby prediction screen loads its own modules (the home's list holds none of its kind).
    screen->aiBabySimilarDatas = babySimilarModules->babySimilarDataSource;
    navigation->pushViewController(screen, true);
    logOperationEvent("c000_home_tab", "1");
}

void HomeViewController::onAIDataLoaded(const std::vector<AIItemModel>& items, bool) {
    // The loop has no early exit, so of several face-ageing items the last one wins. If the list
    // has none, the parameters set earlier are kept.
    std::optional<AIItemModel> oldModel;
    for (const auto& item : items) {
        if (item.type == AIType::OldFacial) {
            oldModel = item;
        }
    }
    if (oldModel) {
        OldFacialParamHelper::shared().setOldModel(std::move(oldModel));
    }
}

// The AI list only carries the face-ageing parameters: its failure keeps the last ones and leaves the
// home's own list, table and retry strip as they are.
void HomeViewController::onAIDataFailed(const std::string& message, int code, bool isCache) {
    printLog("AI list failed: ", code, " ", message, isCache ? " (cache)" : "");
}

void HomeViewController::openQuiz(const HomeItemModel& item, QuesEnterType enter) {
    // Blocks the view with the indicator until the detail arrives. The request is numbered so that
    // only the latest tap gets an introduction.
    showLoadingIndicator();
    if (enter == QuesEnterType::HomeBanner) {
        logOperationEvent("c000_home_tab", "5", "test_ID_" + std::to_string(item.id));
    }
    auto& statistics = QuestionStaticsHelper::shared();
    statistics.questionID = std::to_string(item.id);
    statistics.enterType = enter;
    statistics.logEvent("c000_test_cli");
    if (!quezDataHelper) {
        quezDataHelper = std::make_shared<QuestionDetailDataHelper>();
    }
    // Replaces the handle of an introduction still waiting out its delay, so that a new tap
    // doesn't leave the former quiz scheduled.
    quizIntroLater_ = {};
    // Tap quiz A, then quiz B: A's request carries 1, B's carries 2 and quizFetch_ is 2. A's
    // answer finds 1 and is dropped without hiding the indicator, which by then belongs to B.
    const int number = ++quizFetch_;
    quezDataHelper->loadQuizDetail(
        std::to_string(item.id),
        [weak = std::weak_ptr(self()), item, enter, number](std::shared_ptr<QuizDetailModel> detail) {
            const auto me = weak.lock();
            if (!me || number != me->quizFetch_) {
                return;
            }
            LoadingIndicator::shared()->hide();
            // A null detail is how a failed load arrives. Home stays in front then, so the rating
            // timer that was stopped by the tap is started again.
            if (!detail) {
                me->startGradeTimer();
                me->showLoadFailedToast();
                return;
            }
            // From a banner the introduction opens at once; from a row it waits for
            // kQuizIntroDelay, and the controller is looked up again when that has passed.
            if (enter == QuesEnterType::HomeBanner) {
                me->openQuizIntro(item, detail);
                return;
            }
            me->quizIntroLater_ =
                foundation::RunLoop::main().postAfter(kQuizIntroDelay, [weak, item, detail] {
                    if (const auto home = weak.lock()) {
                        home->openQuizIntro(item, detail);
                    }
                });
        });
}

void HomeViewController::openQuizIntro(const HomeItemModel& item,
                                       const std::shared_ptr<QuizDetailModel>& detail) {
    QuestionStaticsHelper::shared().logEvent("f000_test_intro");
    auto introduction = QuestionIntroduceView::loadFromNib();
    if (!introduction) {
        return;
    }
    // The picture from the home list takes the place of the detail's own. The detail is shared, so
    // openQuizDetail hands on the changed one.
    detail->overviewImg = item.questionBanner;
    introduction->quizModel = detail;
    introduction->configure();
    introduction->show();
    // The closure keeps copies of the item and the detail pointer, since both are needed after
    // this call has ended, but holds the controller weakly.
    introduction->testClosure = [weak = std::weak_ptr(self()), item, detail] {
        if (const auto home = weak.lock()) {
            home->openQuizDetail(item, detail);
        }
    };
}

void HomeViewController::openQuizDetail(const HomeItemModel& item,
                                        const std::shared_ptr<QuizDetailModel>& detail) {
    (void)AdManager::shared().requestIntersAdIfAllowed(ADType::Test, ADEnterType::Test);
    // The interstitial asked for just above goes into the Test slot, the one that
    // showBackHomeInterstitial shows on the way back, so it has the length of the quiz to load.
    QuestionStaticsHelper::shared().logEvent("c000_test_start");
    // QuestionDetailVC is created without arguments, so the quiz has to be placed in the shared
    // manager before the push.
    const auto manager = QuestionDataManager::shared();
    manager->quizModel = QuizModel::initWithDict({{"quiz_id", item.id},
                                                  {"title", item.title},
                                                  {"overview_img", item.questionBanner},
                                                  {"description", item.questionContent}});
    manager->detailModel = detail;
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(ui::make<QuestionDetailVC>(), true);
    }
}

void HomeViewController::openArticle(const HomeItemModel& item, const std::string& enter) {
    showLoadingIndicator();
    // Kept in a member because the answer comes back through the delegate, which carries no entry
    // code.
    articleVCEnter = enter;
    if (!articleDataHelper) {
        articleDataHelper = std::make_shared<ArticleDataHelper>();
    }
    articleDataHelper->delegate = self();
    // A new number makes blocks still queued for the previous article drop out, and the cleared
    // flag allows one detail screen for this one.
    ++articleFetch_;
    articlePushed_ = false;
    articleDataHelper->fetchArticles(item.articleType, item.id);
}

void HomeViewController::articleDidLoad(const std::shared_ptr<ArticleModel>& article, bool) {
    // The number is read when the answer arrives and compared when the block runs. If another
    // article is tapped in between, articleFetch_ has moved on and the old block does nothing.
    foundation::DispatchQueue::main().async([weak = std::weak_ptr(self()), article, number = articleFetch_] {
        const auto me = weak.lock();
        // The loader delivers the cached copy, then the service's: one detail per fetch.
        if (!me || number != me->articleFetch_ || me->articlePushed_) {
            return;
        }
        // Set before the push, so when the cached copy has opened the screen, the service's copy
        // that follows finds the flag and is ignored.
        me->articlePushed_ = true;
        LoadingIndicator::shared()->hide();
        auto detail = ArticleDetailVC::make();
        detail->articleModel = article;
        detail->enter = me->articleVCEnter;
        if (auto* navigation = me->navigationController()) {
            navigation->pushViewController(detail, true);
        }
    });
}

void HomeViewController::articleDidFail(const std::string& message) {
    printLog(message);
    foundation::DispatchQueue::main().async([weak = std::weak_ptr(self()), number = articleFetch_] {
        const auto me = weak.lock();
        // A failure is passed over once a detail has been pushed: if the cached copy is already
        // open, a failed service request shows no toast.
        if (!me || number != me->articleFetch_ || me->articlePushed_) {
            return;
        }
        me->startGradeTimer();
        LoadingIndicator::shared()->hide();
        me->showLoadFailedToast();
    });
}

void HomeViewController::showLoadingIndicator() {
    LoadingIndicator::shared()->showInView(view());
}

void HomeViewController::showLoadFailedToast() {
    const auto root = view();
    ui::Toast::show(*root, localizedString("LoadingFailed_Tips"), kToastDuration, root->bounds().center());
}

// ---- the home ads

bool HomeViewController::showInterstitialBeforeOpening(int kind, const ui::IndexPath& indexPath) {
    // Returns false if the caller should open the feature itself, and true if the tap was taken
    // over, even when the ad was refused and intersAdClose has already opened the feature.
    auto& request = interstitial(ADType::HomePage);
    setHomePageEntry(request);
    if (!request.canRequestIntersAd() || !slotReady(ADType::HomePage)) {
        return false;
    }
    printLog("首页插屏广告已准备完成，展示HomePage插屏广告");
    // The observers and the stored tap must be in place before the ad is shown, because a failure
    // or close may be reported while the show call is still running.
    auto& center = foundation::NotificationCenter::defaultCenter();
    intersAdSuccessObserver_ =
        center.addObserver("app_inters_ad_request_successKey",
                           [this](const foundation::Notification&) { intersAdRequestSuccess(); });
    intersAdFailureObserver_ =
        center.addObserver("app_inters_ad_request_failureKey",
                           [this](const foundation::Notification&) { intersAdRequestFailure(); });
    intersAdCloseObserver_ = center.addObserver("app_inters_ad_closeKey",
                                                [this](const foundation::Notification&) { intersAdClose(); });
    // All that is needed to go on later: the kind says whether the index path's row counts table
    // rows or header shortcuts.
    intersAdCloseContinueInfo = std::pair{kind, indexPath};
    if (slotReady(ADType::HomePage)) {
        // An ad that really goes up is recognised by a new mask view, so the present one is noted
        // for comparison.
        const auto before = request.intersAdHelper->maskView;
        request.showIntersAd(self());
        // A show that the country rule or the cool-down refused posts nothing: the tap goes on now.
        const auto after = request.intersAdHelper ? request.intersAdHelper->maskView : nullptr;
        if (!after || after == before) {
            intersAdClose();
        }
    }
    return true;
}

void HomeViewController::intersAdRequestSuccess() {
    LoadingIndicator::shared()->hide();
}

void HomeViewController::intersAdRequestFailure() {
    // A failed ad must not swallow the tap, so it goes on just as after a close.
    intersAdClose();
}

// The common end of a held tap, reached by the close notice, by a failure or directly after a
// refused show. It drops the observers, takes the stored tap and opens its feature.
void HomeViewController::intersAdClose() {
    LoadingIndicator::shared()->hide();
    intersAdSuccessObserver_.reset();
    intersAdFailureObserver_.reset();
    intersAdCloseObserver_.reset();
    // Without a stored tap there is nothing to open; this also stops a second call for the same
    // ad.
    if (!intersAdCloseContinueInfo) {
        printLog("========> 跳转失败？信息错误");
        return;
    }
    removeBanner();
    // The values are copied out and the store is emptied before the feature opens, so that a
    // further close notice cannot open it again.
    const auto [kind, indexPath] = *intersAdCloseContinueInfo;
    intersAdCloseContinueInfo.reset();
    // Past the gate: a refused show leaves the slot ready, and the tap must not be held again.
    if (kind == kRowTap) {
        openRow(indexPath.row);
    } else {
        openShortCutItem(indexPath.row);
    }
}

void HomeViewController::showFirstStartInterstitial() {
    // Put off to a later turn of the main queue, as viewDidLoad calls this before the screen is
    // up. The slot is checked when the block runs, not when it is queued.
    foundation::DispatchQueue::main().async([weak = std::weak_ptr(self())] {
        const auto me = weak.lock();
        if (me && slotReady(ADType::FristStart)) {
            interstitial(ADType::FristStart).showIntersAd(me);
        }
    });
}

void HomeViewController::showFeatureInterstitial() {
    // A rating prompt that is due, as found in viewWillAppear, takes precedence over this ad.
    if (isCanshowScore || !slotReady(ADType::Feature)) {
        return;
    }
    interstitial(ADType::Feature).showIntersAd(self());
}

void HomeViewController::showBackHomeInterstitial() {
    auto& manager = AdManager::shared();
    if (!manager.showIntersAdWhenBackHome) {
        return;
    }
    // Cleared before the slot is checked, so each request for a return ad gets one try; if no ad
    // is loaded, the chance passes.
    manager.showIntersAdWhenBackHome = false;
    if (const auto home = manager.homeVC.lock(); home && slotReady(ADType::Test)) {
        interstitial(ADType::Test).showIntersAd(home);
    }
}

void HomeViewController::activityClose() {
    logOperationEvent("f000_ad_unlock_ball", {}, {}, {}, {}, {}, authorizationStatusText());
    // At most one kind of ad follows the card. The launch ad comes first, then the feature ad,
    // then the one for coming back from a quiz.
    if (activityCloseShowFirst) {
        showFirstStartInterstitial();
    } else if (activityCloseShowFeature) {
        showFeatureInterstitial();
    } else if (activityCloseShowTest) {
        showBackHomeInterstitial();
    }
}

void HomeViewController::appOpenAdReceived() {
    if (ui::Application::shared().applicationState() == ui::ApplicationState::background ||
        ActiveAdHelper::shared().isSystemAlertShowing()) {
        return;
    }
    // The ad may arrive while another screen is in front, so it is presented from the topmost
    // controller, and from home only if none is found.
    const auto top = ::topViewController();
    showAppOpenAd(top ? top : self());
}

void HomeViewController::showAppOpenAd(const std::shared_ptr<ui::ViewController>& on) {
    const auto& request = OpenAdHelper::shared().openAdRequest;
    // Both the request and its helper may be absent; then, as with an ad that isn't loaded,
    // nothing is shown.
    if (request && request->openAdHelper && request->openAdHelper->isAdLoaded()) {
        request->showOpenAd(on);
    }
}

void HomeViewController::bannerAdDidLoad() {
    if (!bannerV) {
        return;
    }
    bannerV->setHidden(false);
    bannerV->setBannerRootViewController(self());
    // The strip moves from the table's top to the banner's, giving the order strip, banner, table.
    // The constraints are remade, because the old bottom pin would put the strip in the banner's
    // place.
    if (failedView) {
        failedView->remakeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(LoadFailedView::kHeight);
            make.left().right().equalTo(*container());
            make.bottom().equalTo(bannerV->top());
        });
    }
    (void)tableViewTop_.setConstant(failedView && !failedView->isHidden() ? kTableTopWithBoth
                                                                          : kTableTopWithBanner);
    // The table's offset has already been set to make room for the banner alone or for banner and
    // strip; this layout pass animates the move.
    const auto root = view();
    ui::View::animate(kBannerAnimationDuration, [root] { root->layoutIfNeeded(); });
}

void HomeViewController::bannerHiddenChanged(bool hidden) {
    if (!hidden || !bannerV) {
        return;
    }
    // Undoes the change made by bannerAdDidLoad: the strip sits directly on the table again, and
    // the table's offset falls back to the strip's room or to 0.
    if (failedView && tableView()) {
        failedView->remakeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(LoadFailedView::kHeight);
            make.left().right().equalTo(*container());
            make.bottom().equalTo(tableView()->top());
        });
    }
    // A banner that has left the view tree needs no slide, so the offset is left as it is.
    if (!bannerV->superview()) {
        return;
    }
    (void)tableViewTop_.setConstant(failedView && !failedView->isHidden() ? kFailedTableTop : 0);
    const auto root = view();
    ui::View::animate(kBannerAnimationDuration, [root] { root->layoutIfNeeded(); });
}

void HomeViewController::removeBanner() {
    auto& banners = BannerAdsManager::shared();
    // The shared manager keeps its own pointer to the banner on show, so both pointers are
    // cleared. With bannerV null, the next viewDidAppear may put up a new banner.
    if (banners.currentShowBannerView) {
        banners.currentShowBannerView->destroyBanner();
        banners.currentShowBannerView = nullptr;
    }
    if (bannerV) {
        bannerV->destroyBanner();
        bannerV = nullptr;
    }
}

// ---- the rating timer

void HomeViewController::startGradeTimer() {
    // A running timer is kept, not restarted, so the many callers don't have to know whether it
    // runs, and a repeated call doesn't push back the prompt.
    if (!GradeConfigHelper::shared().gradeHomeSwitch || timer) {
        return;
    }
    timer =
        foundation::Timer::scheduled(kGradeTimerInterval, foundation::Repeats::No, [this] { timerAction(); });
}

void HomeViewController::stopGradeTimer() {
    if (timer) {
        timer->invalidate();
        // Emptying the member matters as much as stopping the timer, since startGradeTimer refuses
        // to work while it is set.
        timer = nullptr;
    }
}

void HomeViewController::timerAction() {
    // With the activity up the prompt is skipped but the timer is still used up; the next one
    // comes from a later startGradeTimer.
    if (!isActivityShowing()) {
        GradeUtil::shared().tab = "6";
        (void)GradeUtil::shared().canShowGradeGuide("6", IllegalGradeType::NoramlIllegalGrade, nullptr);
    }
    // The one-shot timer may not be destroyed inside its own callback.
    timer->invalidate();
    // The move empties the member at once, so a new timer can be started, while the block owns the
    // old one until this callback has returned.
    foundation::DispatchQueue::main().async(
        [spent = std::shared_ptr<foundation::Timer>(std::move(timer))] {});
}

void HomeViewController::appDidEnterBackgroundHandle() {
    stopGradeTimer();
}

void HomeViewController::appDidEnterForcegroundHandle() {
    // Class names are compared so that the timer restarts only if home itself is in front; with a
    // feature screen on top it stays stopped until viewDidAppear.
    if (const auto top = ::topViewController();
        top && ui::runtimeClassName(*top) == ui::runtimeClassName(*this)) {
        startGradeTimer();
    }
}

int HomeViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<ui::TableViewCell> HomeViewController::cellForRowAt(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(HomeCell::kReuseIdentifier, indexPath);
    // Cells are reused, so the model is set and configure called each time. A cell of another
    // class is returned unchanged.
    if (auto row = std::dynamic_pointer_cast<HomeCell>(cell)) {
        row->homeItemModel = dataSource.at(static_cast<std::size_t>(indexPath.row));
        row->configure();
    }
    return cell;
}

std::optional<double> HomeViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

std::optional<double> HomeViewController::heightForHeaderInSection(ui::TableView&, int) {
    return 0.1;
}

std::shared_ptr<ui::View> HomeViewController::viewForHeaderInSection(ui::TableView&, int) {
    return ui::make<ui::View>();
}

void HomeViewController::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    // As with the shortcuts, true means that intersAdClose opens this row later, or has already
    // done so.
    if (showInterstitialBeforeOpening(kRowTap, indexPath)) {
        return;
    }
    openRow(indexPath.row);
}

void HomeViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (auto background = BGScrollView()) {
        background->setContentOffset(scrollView.contentOffset());
    }
    // Once the end has been seen, later scroll events leave here and the date isn't written again
    // with each of them.
    if (isScrollToBottom) {
        return;
    }
    // The bottom is reached when the last row's end comes into view.
    if (scrollView.contentOffset().y + scrollView.bounds().height() >= scrollView.contentSize().height &&
        scrollView.contentSize().height > 0 && !dataSource.empty()) {
        // With an offset of 900, a visible height of 700 and a content height of 1600, the sum
        // just reaches the end. The test for rows is needed because the header alone gives the
        // table a height before a list is loaded.
        isScrollToBottom = true;
        foundation::UserDefaults::standard().setDate(kLastLaunchDateKey, foundation::nowSeconds());
    }
}
