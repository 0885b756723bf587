#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Classes/AICenter/AIDataHelper.h"
#include "Classes/Common/UI/Widget/LoadFailedView.h"
#include "Classes/Facial/BabyPrediction/Logic/AIBabyDataSourceHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The AI centre: one picture card per AI feature of the store module "115669", in the service's
// order (palm reading left out in China), each opening its feature's first screen with the Tab entry;
// an announced feature (ComingSoon) offers a reminder instead (AICenterAlert), or says with a toast
// that one is already set. A row counts as reminded while the notification permission is granted
// and the user asked for reminders ("isAllowedNoti").
//
// The cached list shows at once, the network's replaces it; a failed network load opens the
// load-failure band over the table (66 points) and keeps what is shown, with the empty view when
// there is nothing; a later success closes it. The foreground notification re-reads the permission
// and redraws the rows. The home screen makes it, hands over its baby lists and pushes it.
//
// Views from the interface file "AICenterViewController" (outlets weak); the screen owns its loader,
// band and lists; observers and delayed steps are its members. Main thread only.
class AICenterViewController : public ui::ViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public OnAIDataListener,
                               public refreshDelegate {
public:
    static constexpr const char* kInterfaceFileName = "AICenterViewController";
    static constexpr double kRowHeight = 162;
    static constexpr double kBandHeight = 66;
    static constexpr double kBandAnimationDuration = 0.5;
    static constexpr double kShowFailedDelay = 0.1;
    static constexpr double kToastDuration = 3.0;
    static constexpr const char* kToastKey = "AI_CENTER_TOAST";

    AICenterViewController();
    ~AICenterViewController() override;

    static void registerInterfaceFile();

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void bindOutlets(ui::OutletBinder& binder) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    void backBtnClick(ui::Control& sender);
    void appDidBecomeActiveWithNoti();
    void userAllowNotiWithNoti();

    // Whether a row shows the reminded state now.
    [[nodiscard]] static bool isReminded();

    // OnAIDataListener
    void onAIDataLoaded(const std::vector<AIItemModel>& items, bool isCache) override;
    void onAIDataFailed(const std::string& message, int code, bool isCache) override;
    // refreshDelegate
    void refreshData() override;

    // Table
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> emptyView() const { return emptyView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& topMargin() const { return topMargin_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& backBtnLeft() const { return backBtnLeft_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& tableViewTopMargin() const {
        return tableViewTopMargin_;
    }

    std::vector<AIItemModel> dataSource;
    std::vector<AIBabyDataSourceGroup> aiBabyDataSource;
    AIBabyDataSourceList aiBabySimilarDatas;
    const std::shared_ptr<AIDataHelper> requesetHelper;
    const std::shared_ptr<LoadFailedView> failedView;

private:
    [[nodiscard]] std::shared_ptr<AICenterViewController> self();
    void openComingSoon(const AIItemModel& item);
    void logFaceEntry(FacialType type) const;
    void showFailed();

    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::TableView> tableView_;
    std::weak_ptr<ui::View> emptyView_;
    ui::layout::LayoutConstraint topMargin_;
    ui::layout::LayoutConstraint backBtnLeft_;
    ui::layout::LayoutConstraint tableViewTopMargin_;

    foundation::ObserverToken becomeActiveObserver_;
    foundation::ObserverToken userAllowObserver_;
    foundation::TaskHandle showFailedLater_;
};
