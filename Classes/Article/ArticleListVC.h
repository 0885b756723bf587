#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Article/ArticleDataHelper.h"
#include "Classes/Common/UI/Widget/LoadFailedView.h"
#include "Classes/Common/UI/Widget/RemoteListFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// The feed of all articles, one table section per theme group, largest group key first. It shows
// the cached list at once, refreshes it from the service, uncovers the load-failed strip above the
// table when there is no network or nothing could be listed, and opens an article by fetching it in
// full and pushing the detail screen.
//
// An article fetch can deliver twice (its cached copy, then the service's): the first delivery of a
// fetch pushes the detail screen, a later one only refreshes `cacheDict`, and a failure after the
// push shows nothing. Articles fetched once reopen from `cacheDict` without a request.
//
// Laid out by the interface file "ArticleListVC"; made with ArticleListVC::make(). Loader replies
// may come on the URL session's queue; every change of state is made on the main queue. Main thread.
class ArticleListVC : public ui::ViewController,
                      public ui::TableViewDataSource,
                      public ui::TableViewDelegate,
                      public ArticleListDataDelegate,
                      public ArticleDataDelegate,
                      public refreshDelegate {
public:
    static constexpr const char* kInterfaceFileName = "ArticleListVC";
    static constexpr double kFailedViewHeight = RemoteListFrame::kFailedViewHeight;
    static constexpr double kSlideDuration = RemoteListFrame::kSlideDuration;
    static constexpr double kFailDelay = RemoteListFrame::kFailDelay;
    static constexpr double kPushDelay = 0.1;

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<ArticleListVC> make();

    ArticleListVC();
    ~ArticleListVC() override;

    // The group key: the last three characters of the type (the whole type when shorter) as a
    // decimal number, 0 when they are not one.
    [[nodiscard]] static long long groupKey(const std::string& type);
    // The groups largest key first, ties in the order given.
    [[nodiscard]] static std::vector<std::shared_ptr<ArticleGroupModel>> sortedGroups(
        std::vector<std::shared_ptr<ArticleGroupModel>> groups);

    void backBtnClick();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;

    // TableViewDataSource
    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    // TableViewDelegate
    std::optional<double> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooterInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeaderInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // ArticleListDataDelegate
    void articleListDidLoad(const std::vector<std::shared_ptr<ArticleGroupModel>>& groups,
                            bool fromCache) override;
    void articleListDidFail(const std::string& message) override;
    // ArticleDataDelegate
    void articleDidLoad(const std::shared_ptr<ArticleModel>& article, bool fromCache) override;
    void articleDidFail(const std::string& message) override;
    // refreshDelegate
    void refreshData() override;

    [[nodiscard]] std::shared_ptr<ui::View> padding() const { return padding_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> navi() const { return navi_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> loadingView() const { return loadingView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> backButton() const { return backButton_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& tableViewTop() const { return tableViewTop_; }

    const std::shared_ptr<LoadFailedView> failedView;
    const std::unique_ptr<ArticleListDataHelper> listDataHelper;
    const std::unique_ptr<ArticleDataHelper> articleDataHelper;
    std::vector<std::shared_ptr<ArticleGroupModel>> listDataSource;
    bool isLoadSuccess = false;
    std::map<ui::IndexPath, std::shared_ptr<ArticleModel>> cacheDict;
    ui::IndexPath selectedIndexPath{0, 0};
    bool isFromCache = false;

private:
    void showLoaded();
    void showFailed();
    void hideLoadingIndicator();
    void pushDetail(const std::shared_ptr<ArticleModel>& article);
    [[nodiscard]] std::weak_ptr<ArticleListVC> weakSelf();

    std::weak_ptr<ui::View> padding_;
    std::weak_ptr<ui::View> navi_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::TableView> tableView_;
    std::weak_ptr<ui::View> loadingView_;
    std::weak_ptr<ui::Button> backButton_;
    ui::layout::LayoutConstraint spaceHeight_;
    ui::layout::LayoutConstraint tableViewTop_;
    ui::layout::LayoutConstraint paddingHeight_;

    // The fetch under way: its number, the row it was asked for, and whether it pushed already.
    std::uint64_t fetchNumber_ = 0;
    ui::IndexPath fetchIndexPath_{0, 0};
    bool fetchPushed_ = false;
};
