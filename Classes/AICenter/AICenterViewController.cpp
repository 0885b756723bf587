/*
 * Shows a list of features, keeps its reminder marks up to date and opens the screen behind a
 * tapped row. Loading starts in viewDidLoad and answers through onAIDataLoaded or onAIDataFailed;
 * both tell a cached answer from a fresh one, and dataSource is what the table methods read. A
 * failure band sits directly above the table, and changing the single constraint
 * tableViewTopMargin_ slides it in or out. Reminder marks are not stored per row: isReminded works
 * them out anew on each reload, which follows a return to the app or a granted permission.
 */
#include "Classes/AICenter/AICenterViewController.h"

#include "Classes/AICenter/AICenterAlert.h"
#include "Classes/AICenter/AICenterListCell.h"
#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Common/UI/Widget/internal/WidgetInterfaceFile.h"
#include "Classes/Facial/BabyPrediction/UI/BabyPredictionVC.h"
#include "Classes/Facial/BabySimilar/VC/BabySimilarVC.h"
#include "Classes/Facial/OldFacial/OldFacialHomeVC.h"
#include "Classes/Facial/PalmRecognition/PAHomeVC.h"
#include "analytics/AppGlobals.h"
#include "analytics/FacialStaticsHelper.h"
#include "analytics/PolygraphStatisticHelper.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"
#include "platform/ui/layout/ConstraintMaker.h"
#include "statistics/ATDeviceInfo.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kNaviHeight = 44;
constexpr double kBackSide = 44;
constexpr double kTitleFontSize = 20;
constexpr double kEmptyFontSize = 15;

// The screen: the background picture, a spacer for the status bar, the bar with the back button and
// the title, and the content container with the table and the empty view.
void buildFile(ui::InterfaceFileBuilder& file) {
    const gfx::Size screen = ui::Screen::size();
    auto root = file.make<ui::View>();
    root->setFrame({{0, 0}, screen});
    root->setBackgroundColor(WidgetStyle::hexColor("1B1240"));

    // First child of the root, so everything added later is drawn on top of it.
    auto background = file.make<ui::ImageView>(ui::imageNamed("bg"));
    background->setContentMode(ui::ContentMode::scaleAspectFill);
    background->setClipsToBounds(true);
    root->addSubview(background);
    background->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*root); });

    // Pushes the bar below the status area. The height of 20 is a starting value that viewDidLoad
    // replaces through topMargin_: 44 on screens at least 812 high, otherwise 20.
    auto spacer = file.make<ui::View>();
    root->addSubview(spacer);
    // Declared outside the lambda because the handle is assigned inside it and connected as an
    // outlet at the end; the same goes for backLeft and tableTop.
    ui::layout::LayoutConstraint top;
    spacer->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().top().equalTo(*root);
        top = make.height().equalTo(20.0);
    });

    auto navi = file.make<ui::View>();
    root->addSubview(navi);
    navi->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*root);
        make.top().equalTo(spacer->bottom());
        make.height().equalTo(kNaviHeight);
    });
    auto back = file.make<ui::Button>();
    back->setImage(ui::imageNamed("back"));
    navi->addSubview(back);
    ui::layout::LayoutConstraint backLeft;
    back->makeConstraints([&](ConstraintMaker& make) {
        backLeft = make.left().equalTo(*navi).offset(6);
        make.centerY().equalTo(*navi);
        make.size().equalTo(gfx::Size{kBackSide, kBackSide});
    });
    // The click handler lives on the controller, not on a view, so it is attached only if the
    // file's owner really is this class.
    if (auto owner = file.ownerAs<AICenterViewController>()) {
        back->addTarget(owner, &AICenterViewController::backBtnClick, ui::ControlEvents::touchUpInside);
    }
    auto title = file.make<ui::Label>();
    title->setText(localizedString("AI_Center_Title"));
    title->setFont(WidgetStyle::appFont(kTitleFontSize));
    title->setTextColor(gfx::colors::white);
    navi->addSubview(title);
    // Centred in the whole bar, not in the space beside the back button.
    title->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*navi); });

    auto container = file.make<ui::View>();
    // The clipping is what hides the failure band: while the table's top margin is 0, the band
    // lies just above this view's upper edge and is cut off.
    container->setClipsToBounds(true);
    root->addSubview(container);
    container->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*root);
        make.top().equalTo(navi->bottom());
    });

    auto table = file.make<ui::TableView>();
    table->setBackgroundColor(gfx::colors::clear);
    table->setShowsVerticalScrollIndicator(false);
    container->addSubview(table);
    ui::layout::LayoutConstraint tableTop;
    table->makeConstraints([&](ConstraintMaker& make) {
        // The one constraint that opens and closes the failure band; onAIDataLoaded and showFailed
        // change its constant.
        tableTop = make.top().equalTo(*container).offset(0);
        make.left().right().bottom().equalTo(*container);
    });

    auto empty = file.make<ui::View>();
    empty->setHidden(true);
    container->addSubview(empty);
    empty->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*container);
        // Follows the table's top rather than the container's, so the empty text moves down
        // together with the table when the band opens.
        make.top().equalTo(table->top());
    });
    auto emptyText = file.make<ui::Label>();
    emptyText->setText(localizedString("LoadingFailed_Tips"));
    emptyText->setFont(WidgetStyle::appFont(kEmptyFontSize));
    emptyText->setTextColor(gfx::colors::white.withAlpha(0.6));
    empty->addSubview(emptyText);
    emptyText->makeConstraints([&](ConstraintMaker& make) { make.center().equalTo(*empty); });

    // "view" is left to the base class in bindOutlets; the other names are matched there by this
    // class, constraints in the same way as views.
    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("container", std::shared_ptr<ui::View>(container));
    file.connect("tableView", std::shared_ptr<ui::View>(table));
    file.connect("emptyView", std::shared_ptr<ui::View>(empty));
    file.connect("topMargin", top);
    file.connect("backBtnLeft", backLeft);
    file.connect("tableViewTopMargin", tableTop);
    file.addTopLevelObject(root);
}

}  // namespace

void AICenterViewController::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

// The band is created with the controller, before any view exists, and is placed in viewDidLoad.
// Later uses check it for null.
AICenterViewController::AICenterViewController()
    : ui::ViewController(kInterfaceFileName),
      requesetHelper(AIDataHelper::make()),
      failedView(LoadFailedView::loadFromNib()) {}

AICenterViewController::~AICenterViewController() = default;

// Gives null while no shared pointer owns the object, as during construction, so it is first used
// in viewDidLoad.
std::shared_ptr<AICenterViewController> AICenterViewController::self() {
    return std::static_pointer_cast<AICenterViewController>(weak_from_this().lock());
}

void AICenterViewController::loadView() {
    // The file has to be registered before the base class loads it by name, so this call comes
    // first.
    widgetfile::ensureRegistered(kInterfaceFileName, registerInterfaceFile);
    ui::ViewController::loadView();
}

void AICenterViewController::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    binder.outlet("container", container_) || binder.outlet("tableView", tableView_) ||
        binder.outlet("emptyView", emptyView_) || binder.outlet("topMargin", topMargin_) ||
        binder.outlet("backBtnLeft", backBtnLeft_) ||
        binder.outlet("tableViewTopMargin", tableViewTopMargin_);
}

// Both halves are needed: the system's permission and the user's own wish. If the wish is stored
// but the permission was later refused, the result is false, and the row offers the reminder
// again.
bool AICenterViewController::isReminded() {
    return notificationAuthorized() && readIsAllowedNoti();
}

void AICenterViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    const auto me = self();
    auto& center = foundation::NotificationCenter::defaultCenter();
    // The observers hold the screen weakly, so a subscription doesn't keep it alive after it has
    // been closed.
    std::weak_ptr<AICenterViewController> weak = me;
    becomeActiveObserver_ = center.addObserver(foundation::UIApplicationDidBecomeActiveNotification,
                                               [weak](const foundation::Notification&) {
                                                   if (auto screen = weak.lock()) {
                                                       screen->appDidBecomeActiveWithNoti();
                                                   }
                                               });
    userAllowObserver_ =
        center.addObserver(AICenterAlert::kUserAllowNotiName, [weak](const foundation::Notification&) {
            if (auto screen = weak.lock()) {
                screen->userAllowNotiWithNoti();
            }
        });

    if (auto* navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    (void)topMargin_.setConstant(ui::Screen::size().height >= 812 ? 44 : 20);

    auto table = tableView();
    if (table) {
        // The factory builds the cell through its own interface file; the identifier must be the
        // one cellForRowAt asks for.
        table->registerCell(AICenterListCell::kReuseIdentifier, [] {
            return std::static_pointer_cast<ui::TableViewCell>(AICenterListCell::loadFromNib());
        });
        table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
        table->setDataSource(me);
        table->setDelegate(me);
        // Stays hidden until the first non-empty list arrives, so no blank table is seen while
        // loading.
        table->setHidden(true);
    }
    // The band is tied to both the container and the table, so it is added only when all three
    // exist.
    if (auto box = container(); box && failedView && table) {
        box->addSubview(failedView);
        failedView->setDelegate(me);
        // The band's foot rests on the table's top. With a margin of 0 it spans from -kBandHeight
        // to 0 and is clipped away; with a margin of kBandHeight it exactly fills the gap above
        // the table.
        failedView->makeConstraints([&](ConstraintMaker& make) {
            make.height().equalTo(kBandHeight);
            make.left().right().equalTo(*box);
            make.bottom().equalTo(table->top());
        });
    }
    // The delegate is set before loading starts, so even an answer given during the call finds its
    // receiver.
    requesetHelper->delegate = me;
    requesetHelper->dataHelper->loadModuleData();
}

// Runs on every appearance, also when the user comes back from a pushed screen, so the event is
// logged and the ad checked each time.
void AICenterViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    logOperationEvent("f000_ai_center");
    auto& request = IntersAdHelper::shared().intersAdRequest(ADType::Feature);
    // The inner helper may be null, so it is tested before it is asked whether an ad is loaded.
    const bool hasInterstitial = request.intersAdHelper && request.intersAdHelper->isAdLoaded();
    if (hasInterstitial) {
        request.showIntersAd(self());
    }
}

void AICenterViewController::backBtnClick(ui::Control&) {
    if (auto* navigation = navigationController()) {
        (void)navigation->popViewController(true);
    }
}

// The user may have changed the permission in the system settings while the app was in the
// background, so the stored flag is refreshed before the rows are rebuilt.
void AICenterViewController::appDidBecomeActiveWithNoti() {
    sys::Permissions::shared().getNotificationSettings(
        [weak = std::weak_ptr(self())](sys::AuthorizationStatus status) {
            // The status may arrive on another thread. Both the flag and the table are therefore
            // handled on the main queue, and the flag is updated even if the screen has gone by
            // then.
            foundation::DispatchQueue::main().async([weak, status] {
                // Only a clear yes or no overwrites the stored flag. Another status, such as
                // notDetermined, leaves it as it is, though the table still reloads.
                if (status == sys::AuthorizationStatus::denied) {
                    setNotificationAuthorized(false);
                } else if (status == sys::AuthorizationStatus::authorized) {
                    setNotificationAuthorized(true);
                }
                if (auto screen = weak.lock()) {
                    if (auto table = screen->tableView()) {
                        table->reloadData();
                    }
                }
            });
        });
}

// Reached when AICenterAlert posts a grant. The flag has been stored by then, so the reload is
// enough to switch the strips to the reminded state.
void AICenterViewController::userAllowNotiWithNoti() {
    if (auto table = tableView()) {
        table->reloadData();
    }
}

// Can run for a cached list and again for a fresh one; each call replaces the whole list. The
// cached one leaves an open failure band in place, since it says nothing about the connection.
void AICenterViewController::onAIDataLoaded(const std::vector<AIItemModel>& items, bool isCache) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    dataSource = items;
    // Filters the screen's own copy, so the caller's list is untouched. Row numbers count from the
    // filtered list, which is why the table methods must read dataSource only.
    if (ATDeviceInfo::isChinesePhone()) {
        std::erase_if(dataSource, [](const AIItemModel& item) { return item.type == AIType::Palm; });
    }
    if (!isCache && tableViewTopMargin_.constant() != 0) {
        (void)tableViewTopMargin_.setConstant(0);
        // The animation captures the root view and the band instead of the controller, so it can
        // finish without it.
        const auto root = view();
        ui::View::animate(
            kBandAnimationDuration, [root] { root->layoutIfNeeded(); },
            [band = failedView](bool) {
                // The refresh icon is stopped in the completion, once the band has slid out, so it
                // doesn't freeze while still in view.
                if (auto icon = band ? band->refreshIcon() : nullptr) {
                    icon->layer().removeAllAnimations();
                }
            });
    }
    auto table = tableView();
    if (table) {
        table->reloadData();
    }
    // Only a list with rows swaps the empty view for the table; an empty one changes neither.
    if (!dataSource.empty()) {
        if (table) {
            table->setHidden(false);
        }
        if (auto empty = emptyView()) {
            empty->setHidden(true);
        }
    }
}

void AICenterViewController::onAIDataFailed(const std::string&, int, bool isCache) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A failed cache read is dropped silently; the band is meant for failures of the fresh load.
    if (isCache) {
        return;
    }
    // The band appears after a delay, not at once. The callback uses this directly, so the handle
    // kept in showFailedLater_ must not outlive the controller.
    showFailedLater_ = foundation::RunLoop::main().postAfter(kShowFailedDelay, [this] { showFailed(); });
}

// Switches the band to its failed look first and then slides it in, so it doesn't open with
// outdated content.
void AICenterViewController::showFailed() {
    if (failedView) {
        failedView->showFailed();
    }
    // A positive margin means the band is already open, for example after a failed retry, and then
    // the slide isn't repeated.
    if (tableViewTopMargin_.constant() <= 0) {
        (void)tableViewTopMargin_.setConstant(kBandHeight);
        const auto root = view();
        ui::View::animate(kBandAnimationDuration, [root] { root->layoutIfNeeded(); });
    }
    // Rows that are already loaded stay visible below the band, for example from the cache. The
    // empty view takes over only when there is nothing to show.
    if (dataSource.empty()) {
        if (auto table = tableView()) {
            table->setHidden(true);
        }
        if (auto empty = emptyView()) {
            empty->setHidden(false);
        }
    }
}

// Starts a new load and puts the band into its loading look. Even if the load fails at once,
// showFailed is only posted for later and so runs after showLoading.
void AICenterViewController::refreshData() {
    requesetHelper->dataHelper->loadModuleData();
    if (failedView) {
        failedView->showLoading();
    }
}

int AICenterViewController::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<ui::TableViewCell> AICenterViewController::cellForRowAt(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell(AICenterListCell::kReuseIdentifier, indexPath);
    auto card = std::dynamic_pointer_cast<AICenterListCell>(cell);
    // The cast turns a negative row into a huge number, so the single upper bound check below
    // covers both ends.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!card || row >= dataSource.size()) {
        return cell;
    }
    // The item must be in place before configure, which reads it. The reminder state comes last,
    // because configure doesn't set it.
    card->itemModel = dataSource[row];
    card->configure();
    // Worked out for each row on each call, since a reused cell may still carry the state from
    // before the permission changed.
    card->isAllowNoti = isReminded();
    if (card->isAllowNoti) {
        card->showReminded();
    } else {
        card->showRemindMe();
    }
    return cell;
}

std::optional<double> AICenterViewController::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return kRowHeight;
}

// The statistics object is shared by the whole app, so both fields are set before the event is
// logged; otherwise it could go out with the values of an earlier entry.
void AICenterViewController::logFaceEntry(FacialType type) const {
    auto& statistics = FacialStaticsHelper::shared();
    statistics.facialEnterType = FacialEnterType::Tab;
    statistics.facialType = type;
    statistics.logOperation("c000_face_ent");
}

// Logs the entry and opens the matching screen. Each target is told that it was reached from the
// tab, and without a navigation controller the screens created here are not pushed.
void AICenterViewController::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataSource.size()) {
        return;
    }
    // A copy, so the item stays valid even if a new load replaces dataSource while the tap is
    // being handled.
    const AIItemModel item = dataSource[row];
    auto* navigation = navigationController();
    switch (item.type) {
        case AIType::Palm:
            logFaceEntry(FacialType::Hand);
            openPalmHome(navigation, FacialEnterType::Tab);
            break;
        case AIType::BabyPrediction: {
            logFaceEntry(FacialType::Baby);
            auto screen = ui::make<BabyPredictionVC>();
            screen->facialEnterType = FacialEnterType::Tab;
            // The baby screens receive lists this controller holds separately from dataSource;
            // they have to be handed over before the push.
            screen->aiBabyDataSource = aiBabyDataSource;
            if (navigation) {
                navigation->pushViewController(screen, true);
            }
            break;
        }
        case AIType::Polygraph: {
            // Uses its own statistics object instead of logFaceEntry but logs the same event name,
            // with "3" as its value. The helper does the pushing and gets this controller to start
            // from.
            auto& statistics = PolygraphStatisticHelper::shared();
            statistics.polygraphAssociateType = PolygraphAssociateType::PolygraphEnterTypeTab;
            statistics.logEnterEvent("c000_face_ent", "3");
            PolyGraphHelper::shared().pushPolyGraphVC(*this, FacialEnterType::Tab);
            break;
        }
        // No entry event here, since no feature is opened; openComingSoon logs its own.
        case AIType::ComingSoon:
            openComingSoon(item);
            break;
        case AIType::OldFacial: {
            logFaceEntry(FacialType::OldFacial);
            auto screen = ui::make<OldFacialHomeVC>();
            screen->facialEnterType = FacialEnterType::Tab;
            if (navigation) {
                navigation->pushViewController(screen, true);
            }
            break;
        }
        case AIType::BabySimilar: {
            logFaceEntry(FacialType::BabySimilar);
            auto screen = ui::make<BabySimilarVC>();
            screen->facialEnterType = FacialEnterType::Tab;
            screen->dataSource = aiBabySimilarDatas;
            if (navigation) {
                navigation->pushViewController(screen, true);
            }
            break;
        }
        case AIType::Unknown:
            break;
    }
}

// Answers a tap on an announced feature with a toast if the reminder is already active, otherwise
// with the alert. The closing event tells the two apart: "2" for the toast, "1" for the alert.
void AICenterViewController::openComingSoon(const AIItemModel& item) {
    const auto window = ui::Window::keyWindow();
    std::string code;
    if (isReminded()) {
        if (window) {
            ui::Toast::show(*window, localizedString(kToastKey), kToastDuration, window->bounds().center());
        }
        code = "2";
    } else {
        auto alert = AICenterAlert::loadFromNib();
        code = "1";
        if (alert) {
            // Set before the alert becomes visible, because its button handlers log this value.
            alert->preID = item.moduleId;
            logOperationEvent("f000_remind_pop", item.moduleId);
            if (window) {
                // Replaces the screen-sized frame from the builder. Added to the window rather
                // than to this view, the alert also covers the bar and stays up independently of
                // this controller.
                alert->setFrame(window->bounds());
                window->addSubview(alert);
            }
        }
    }
    logOperationEvent("c000_coming_soon", item.moduleId, code);
}
