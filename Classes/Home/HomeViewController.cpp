#include "Classes/Home/HomeViewController.h"

#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "Classes/Home/HomeCell.h"
#include "Classes/Home/HomeListCell.h"
#include "Classes/Home/HomeTopBannerCell.h"
#include "Classes/Home/HomeVideoActivityView.h"
#include "Classes/Home/ShortCutItemCell.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Classes/RewardAd/Touch3DHook.h"
#include "Classes/Setting/UI/ViewController/Setting.h"
#include "analytics/AppGlobals.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kNaviHeight = 44;
constexpr double kTitleFontSize = 20;
constexpr double kSettingSide = 44;
constexpr double kPlaceholderFontSize = 15;
constexpr double kBackgroundScrollHeight = 3000;

// The screen: the background picture in a scroll view that follows the table, the top bar under a
// spacer for the status bar, and the content container with the table and the loading placeholder;
// the activity ball floats over everything.
void buildFile(ui::InterfaceFileBuilder& file) {
    const gfx::Size screen = ui::Screen::size();
    auto root = file.make<ui::View>();
    root->setFrame({{0, 0}, screen});
    root->setBackgroundColor(WidgetStyle::hexColor("1B1240"));

    auto background = file.make<ui::ScrollView>();
    background->setUserInteractionEnabled(false);
    background->setShowsVerticalScrollIndicator(false);
    background->setShowsHorizontalScrollIndicator(false);
    background->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    root->addSubview(background);
    background->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*root); });

    auto picture = file.make<ui::ImageView>(ui::imageNamed("home_bg"));
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setFrame({0, 0, screen.width, screen.height});
    picture->setHidden(true);
    background->addSubview(picture);

    auto padding = file.make<ui::View>();
    root->addSubview(padding);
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
    if (auto owner = file.ownerAs<HomeViewController>()) {
        setting->addTarget(owner, &HomeViewController::settingBtnClick, ui::ControlEvents::touchUpInside);
    }

    auto container = file.make<ui::View>();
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
    ui::layout::LayoutConstraint tableTop;
    table->makeConstraints([&](ConstraintMaker& make) {
        tableTop = make.top().equalTo(*container).offset(0);
        make.left().right().bottom().equalTo(*container);
    });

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

HomeViewController::HomeViewController()
    : ui::ViewController(kInterfaceFileName),
      failedView(LoadFailedView::loadFromNib()),
      dataHelper(HomeDataHelper::make()) {}

HomeViewController::~HomeViewController() = default;

std::shared_ptr<HomeViewController> HomeViewController::self() {
    return std::static_pointer_cast<HomeViewController>(weak_from_this().lock());
}

void HomeViewController::loadView() {
    widgetfile::ensureRegistered(kInterfaceFileName, registerInterfaceFile);
    ui::ViewController::loadView();
}

void HomeViewController::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    binder.outlet("navi", navi_) || binder.outlet("padding", padding_) ||
        binder.outlet("container", container_) || binder.outlet("titleLabel", titleLabel_) ||
        binder.outlet("tableView", tableView_) || binder.outlet("BGScrollView", BGScrollView_) ||
        binder.outlet("bgImage", bgImage_) || binder.outlet("loadingEmptyView", loadingEmptyView_) ||
        binder.outlet("activityTimeView", activityTimeView_) ||
        binder.outlet("tableViewTop", tableViewTop_) ||
        binder.outlet("paddingConstraint", paddingConstraint_);
}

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
    appOpenObserver_ = center.addObserver("app_open_ad_request_successKey",
                                          [this](const foundation::Notification&) { appOpenAdReceived(); });
    activityCloseObserver_ = center.addObserver(HomeVideoActivityView::kCloseNotification,
                                                [this](const foundation::Notification&) { activityClose(); });

    dataHelper->dataHelper->loadModuleData();

    logOperationEvent("f000_home_show", isFirstLaunch() ? "1" : "2");

    AdManager::shared().homeVC = me;
}

void HomeViewController::setupUI() {
    const gfx::Size screen = ui::Screen::size();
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
        box->addSubview(failedView);
        failedView->makeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(LoadFailedView::kHeight);
            make.left().right().equalTo(*box);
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
}

void HomeViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    isViewDidAppear = true;
    if (topHeader) {
        const auto& items = topHeader->itemsCollectionView();
        for (std::size_t i = 0; i < topHeader->titlesDataSource.size(); ++i) {
            const auto cell = std::dynamic_pointer_cast<ShortCutItemCell>(
                items->cellForItem(ui::IndexPath::forItem(static_cast<int>(i), 0)));
            if (cell && cell->aniView()) {
                cell->aniView()->play();
            }
        }
    }
}

void HomeViewController::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    isViewDidAppear = false;
}

void HomeViewController::settingBtnClick(ui::Control&) {
    if (!isViewDidAppear) {
        printLog("=======>Guard！view还没有显示，就切换到新页面，会出现异常");
        return;
    }
    if (auto* navigation = navigationController()) {
        Setting::pushOn(*navigation);
    }
}

bool HomeViewController::isActivityShowing() {
    auto ball = activityTimeView();
    if (!ball) {
        return false;
    }
    if (ball->delegate.lock()) {
        return true;
    }
    ball->refreshRemainingTime();
    return ball->isShowActivityView && !RewardADManager::shared().isShowing;
}

void HomeViewController::onListLoaded(const std::vector<HomeItemModel>& banners,
                                      const std::vector<HomeItemModel>& items,
                                      bool fromCache) {
    if (banners.empty() || items.empty()) {
        isLoadSuccess = false;
        isHadRequestByNet = true;
        showFailedLater_ =
            foundation::RunLoop::main().postAfter(kShowFailedDelay, [this] { showFailedView(); });
        return;
    }
    if (isNeedShowRewardEnter) {
        isNeedShowRewardEnter = false;
        if (auto ball = activityTimeView()) {
            ball->updateVisibility(isHome);
        }
    }
    dataSource = items;
    bannerDataSource = banners;
    if (isChinaCountry()) {
        const auto isPalm = [](const HomeItemModel& item) { return item.type == HomeItemType::Hand; };
        std::erase_if(dataSource, isPalm);
        std::erase_if(bannerDataSource, isPalm);
    }
    if (topHeader) {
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
        table->reloadData();
    }
}

void HomeViewController::onListLoadFailed(int code, bool fromCache) {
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
        return;
    }
    printLog("从网络加载失败");
    isLoadSuccess = false;
    isHadRequestByNet = true;
    showFailedLater_ = foundation::RunLoop::main().postAfter(kShowFailedDelay, [this] { showFailedView(); });
}

void HomeViewController::animateTableTop(double constant, std::function<void(bool)> completion) {
    (void)tableViewTop_.setConstant(constant);
    const auto root = view();
    ui::View::animate(
        kFailedAnimationDuration, [root] { root->layoutIfNeeded(); }, std::move(completion));
}

void HomeViewController::showFailedView() {
    if (!failedView || !failedView->isHidden()) {
        return;
    }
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
    dataHelper->dataHelper->loadModuleData();
}

void HomeViewController::shortCutItemDidClick(int) {}

void HomeViewController::bannerDidClick(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < bannerDataSource.size() &&
        bannerDataSource[static_cast<std::size_t>(index)].type == HomeItemType::Hand) {
        openPalmHome(navigationController(), FacialEnterType::Banner);
    }
}

int HomeViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<ui::TableViewCell> HomeViewController::cellForRowAt(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(HomeCell::kReuseIdentifier, indexPath);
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
    // The row's feature opens here once the features exist.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < dataSource.size() && dataSource[row].type == HomeItemType::Hand) {
        openPalmHome(navigationController(), FacialEnterType::HomeList);
    }
}

void HomeViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (auto background = BGScrollView()) {
        background->setContentOffset(scrollView.contentOffset());
    }
    if (isScrollToBottom) {
        return;
    }
    // The bottom is reached when the last row's end comes into view.
    if (scrollView.contentOffset().y + scrollView.bounds().height() >= scrollView.contentSize().height &&
        scrollView.contentSize().height > 0 && !dataSource.empty()) {
        isScrollToBottom = true;
        foundation::UserDefaults::standard().setDate(kLastLaunchDateKey, foundation::nowSeconds());
    }
}
