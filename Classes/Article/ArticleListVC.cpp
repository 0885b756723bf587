/*
 * Shows a screen of articles grouped in sections, and opens the article of a tapped row. Two
 * helpers do the loading and answer through delegate calls: listDataHelper gives the groups, which
 * are sorted into listDataSource for the table to read, and articleDataHelper gives the full
 * article for a tap. The answers are handled in blocks queued on the main queue, where the shared
 * state is changed. A fetched article is kept in cacheDict by its index path, so a later tap on
 * that row opens it without a fetch. The delegates are set in viewDidLoad, before the first load
 * starts.
 */
#include "Classes/Article/ArticleListVC.h"

#include <algorithm>

#include "Classes/Article/ArticleCell.h"
#include "Classes/Article/ArticleDetailVC.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/RemoteListFrame.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"

namespace {

constexpr double kSectionHeaderHeight = 37;
constexpr double kSectionFooterHeight = 15;
// Row height for a screen 414 wide; heightForRowAt scales it to the actual width.
constexpr double kDesignRowHeight = 162;

// The list frame titled for the articles, its back button going back, its views under the screen's
// outlet names.
void buildFile(ui::InterfaceFileBuilder& file) {
    const auto views = RemoteListFrame::buildFile(file, "Article_List_Title");
    if (auto owner = file.ownerAs<ArticleListVC>()) {
        // The button sits inside the screen's own views, so its action holds the screen weakly; a
        // strong pointer would form a cycle and keep the screen alive.
        views.backButton->addAction(
            [weak = std::weak_ptr<ArticleListVC>(owner)](ui::Control&) {
                if (const auto screen = weak.lock()) {
                    screen->backBtnClick();
                }
            },
            ui::ControlEvents::touchUpInside);
    }

    // The names are matched as strings: each one here except "view" is also bound in bindOutlets,
    // so a rename has to be made in both places.
    file.connect("view", views.root);
    file.connect("padding", views.padding);
    file.connect("navi", views.navi);
    file.connect("titleLabel", std::shared_ptr<ui::View>(views.titleLabel));
    file.connect("container", views.container);
    file.connect("tableView", std::shared_ptr<ui::View>(views.tableView));
    file.connect("loadingView", std::shared_ptr<ui::View>(views.loadingView));
    file.connect("backButton", std::shared_ptr<ui::View>(views.backButton));
    file.connect("spaceHeight", views.spaceHeight);
    file.connect("tableViewTop", views.tableViewTop);
    file.connect("paddingHeight", views.paddingHeight);
    file.addTopLevelObject(views.root);
}

}  // namespace

void ArticleListVC::registerInterfaceFile() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
}

std::shared_ptr<ArticleListVC> ArticleListVC::make() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The constructor refers to the interface file by name, so it is registered before the first
    // screen is created; later calls find it and skip this.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    return ui::make<ArticleListVC>();
}

ArticleListVC::ArticleListVC()
    : ui::ViewController(kInterfaceFileName),
      failedView(LoadFailedView::loadFromNib()),
      listDataHelper(std::make_unique<ArticleListDataHelper>()),
      articleDataHelper(std::make_unique<ArticleDataHelper>()) {}

ArticleListVC::~ArticleListVC() {
    printLog("文章列表页deinit");
}

// Queued blocks hold this instead of the screen, so the screen can go away while a load is
// pending. Each block locks it first and does nothing if the screen is gone.
std::weak_ptr<ArticleListVC> ArticleListVC::weakSelf() {
    return std::dynamic_pointer_cast<ArticleListVC>(sharedController());
}

// The sort key is the number in the last three bytes of the type: one ending in "123" gives 123. A
// tail that can't be read as a number counts as 0.
long long ArticleListVC::groupKey(const std::string& type) {
    // A type shorter than three bytes is used whole. Without the test, size() - 3 would wrap round
    // to a huge offset and substr would throw.
    const std::string tail = type.size() < 3 ? type : type.substr(type.size() - 3);
    return articleIntegerValue(tail).value_or(0);
}

// Highest key first. The stable sort leaves groups with equal keys in the order they were loaded,
// including those that fell back to 0. The vector is taken by value, so the caller's order is
// unchanged, but the groups themselves are shared.
std::vector<std::shared_ptr<ArticleGroupModel>> ArticleListVC::sortedGroups(
    std::vector<std::shared_ptr<ArticleGroupModel>> groups) {
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return groupKey(a->type) > groupKey(b->type); });
    return groups;
}

void ArticleListVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    RemoteListFrame::prepare(*this, spaceHeight_, paddingHeight_);
    const auto table = tableView();
    const auto box = container();
    // Without the table or its container nothing is wired and no load is started.
    if (!table || !box) {
        return;
    }
    table->registerCell(ArticleCell::kReuseIdentifier, [] { return ArticleCell::loadFromNib(); });
    const auto self = weakSelf().lock();
    table->setDataSource(self);
    table->setDelegate(self);
    // Stays hidden until articleListDidLoad has something to show.
    table->setHidden(true);
    if (failedView) {
        RemoteListFrame::placeFailedView(*failedView, *box, *table);
        failedView->setDelegate(self);
    }
    // Both delegates are set before load() so that even an immediate answer has a receiver.
    listDataHelper->delegate = self;
    articleDataHelper->delegate = self;
    listDataHelper->load();
}

void ArticleListVC::viewDidAppear(bool animated) {
    // Logged at every appearance, so coming back from an article counts again.
    ui::ViewController::viewDidAppear(animated);
    logOperationEvent("f000_article_page");
}

void ArticleListVC::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    binder.outlet("padding", padding_);
    binder.outlet("navi", navi_);
    binder.outlet("titleLabel", titleLabel_);
    binder.outlet("container", container_);
    binder.outlet("tableView", tableView_);
    binder.outlet("loadingView", loadingView_);
    binder.outlet("backButton", backButton_);
    binder.outlet("spaceHeight", spaceHeight_);
    binder.outlet("tableViewTop", tableViewTop_);
    binder.outlet("paddingHeight", paddingHeight_);
}

void ArticleListVC::backBtnClick() {
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

int ArticleListVC::numberOfSections(ui::TableView&) {
    return static_cast<int>(listDataSource.size());
}

int ArticleListVC::numberOfRowsInSection(ui::TableView&, int section) {
    // Also covers the time before the first load, when there are no sections.
    if (section < 0 || section >= static_cast<int>(listDataSource.size())) {
        return 0;
    }
    return static_cast<int>(listDataSource[section]->list.size());
}

std::shared_ptr<ui::TableViewCell> ArticleListVC::cellForRowAt(ui::TableView& tableView,
                                                               const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell<ArticleCell>(ArticleCell::kReuseIdentifier, indexPath);
    // An index beyond the current data returns the cell without giving it an article, rather than
    // reading past the vectors.
    if (cell && indexPath.section < static_cast<int>(listDataSource.size())) {
        const auto& list = listDataSource[indexPath.section]->list;
        if (indexPath.row < static_cast<int>(list.size())) {
            cell->setArticliModel(list[indexPath.row]);
        }
    }
    return cell;
}

std::optional<double> ArticleListVC::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    // Keeps the row's proportion to the screen width: 414 wide gives 162, 375 wide gives about
    // 146.7.
    return ui::Screen::size().width / 414 * kDesignRowHeight;
}

std::optional<double> ArticleListVC::heightForHeaderInSection(ui::TableView&, int) {
    return kSectionHeaderHeight;
}

std::optional<double> ArticleListVC::heightForFooterInSection(ui::TableView&, int) {
    return kSectionFooterHeight;
}

std::shared_ptr<ui::View> ArticleListVC::viewForHeaderInSection(ui::TableView&, int section) {
    auto header = ArticleSectionHeader::loadFromNib();
    if (header && section < static_cast<int>(listDataSource.size())) {
        if (const auto label = header->titleLabel()) {
            label->setText("-" + listDataSource[section]->type + "-");
        }
    }
    return header;
}

std::shared_ptr<ui::View> ArticleListVC::viewForFooterInSection(ui::TableView&, int) {
    // A transparent view that only leaves a gap between sections.
    auto footer = ui::make<ui::View>();
    footer->setBackgroundColor(gfx::colors::clear);
    return footer;
}

void ArticleListVC::didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    selectedIndexPath = indexPath;
    // An article fetched before is opened at once, with no indicator and no request; the tap is
    // still logged.
    if (const auto cached = cacheDict.find(indexPath); cached != cacheDict.end()) {
        logOperationEvent("c000_article_cli", "3", std::to_string(cached->second->id));
        pushDetail(cached->second);
        return;
    }
    // The article comes from the visible cell, not from listDataSource. With no cell or no article
    // in it the tap ends here, though selectedIndexPath has already changed.
    const auto cell = std::dynamic_pointer_cast<ArticleCell>(tableView.cellForRow(indexPath));
    const auto article = cell ? cell->articliModel() : nullptr;
    if (!article) {
        return;
    }
    logOperationEvent("c000_article_cli", "3", std::to_string(article->id));
    LoadingIndicator::shared()->showInView(view());
    // The three fetch fields are set before the request, because the answer reads them to choose
    // the cache entry and to decide whether to push.
    ++fetchNumber_;
    fetchIndexPath_ = indexPath;
    fetchPushed_ = false;
    articleDataHelper->fetchArticles(article->type, article->id);
}

void ArticleListVC::articleListDidLoad(const std::vector<std::shared_ptr<ArticleGroupModel>>& groups,
                                       bool fromCache) {
    const bool reachable = RemoteListFrame::networkReachable();
    // The groups are captured by copy, since the reference may no longer be valid when the block
    // runs. The network state is the one read when the answer arrived.
    foundation::DispatchQueue::main().async([weak = weakSelf(), groups, fromCache, reachable] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        self->isFromCache = fromCache;
        self->listDataSource = sortedGroups(groups);
        // With a network, any answer counts as loaded, even an empty one. Without one, only a
        // non-empty cached list reveals the table, and isLoadSuccess and the failed view stay as
        // they are.
        if (reachable) {
            self->showLoaded();
        }
        if (fromCache && !self->listDataSource.empty()) {
            if (const auto loading = self->loadingView()) {
                loading->setHidden(true);
            }
            if (const auto table = self->tableView()) {
                table->setHidden(false);
            }
        }
        // Reloaded in every case, even while hidden, so the table's counts match the replaced
        // listDataSource.
        if (const auto table = self->tableView()) {
            table->reloadData();
        }
    });
}

void ArticleListVC::articleListDidFail(const std::string& message) {
    printLog(message);
    RemoteListFrame::scheduleFailed(
        message == articlefailure::kNoNetwork, weakSelf(),
        +[](const ArticleListVC& screen) { return screen.listDataSource.empty(); },
        &ArticleListVC::showFailed);
}

void ArticleListVC::showLoaded() {
    isLoadSuccess = true;
    if (const auto loading = loadingView()) {
        loading->setHidden(true);
    }
    if (const auto table = tableView()) {
        table->setHidden(false);
    }
    RemoteListFrame::coverFailed(failedView, tableViewTop_, view());
}

void ArticleListVC::showFailed() {
    RemoteListFrame::uncoverFailed(failedView.get(), tableViewTop_, view());
}

// The answer comes back through articleListDidLoad or articleListDidFail, as for the first load.
void ArticleListVC::refreshData() {
    listDataHelper->load();
}

void ArticleListVC::articleDidLoad(const std::shared_ptr<ArticleModel>& article, bool) {
    foundation::DispatchQueue::main().async([weak = weakSelf(), article, number = fetchNumber_] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // A delivery of an earlier fetch, or the second delivery of this one: the copy is kept,
        // the screen is not pushed again.
        if (number != self->fetchNumber_ || self->fetchPushed_) {
            if (number == self->fetchNumber_) {
                self->cacheDict[self->fetchIndexPath_] = article;
            }
            return;
        }
        // Set before the delay, not after it, so a second delivery during the wait only replaces
        // the cached copy and does not push a second screen.
        self->fetchPushed_ = true;
        self->cacheDict[self->fetchIndexPath_] = article;
        foundation::DispatchQueue::main().asyncAfter(kPushDelay, [weak, article] {
            // The screen may have gone during the delay, so the weak pointer is locked again.
            if (const auto screen = weak.lock()) {
                screen->hideLoadingIndicator();
                screen->pushDetail(article);
            }
        });
    });
}

void ArticleListVC::articleDidFail(const std::string& message) {
    printLog(message);
    foundation::DispatchQueue::main().async([weak = weakSelf(), number = fetchNumber_] {
        const auto self = weak.lock();
        // Once an article has been delivered for the current fetch, a later failure is ignored: no
        // message appears over an article that is opening.
        if (!self || number != self->fetchNumber_ || self->fetchPushed_) {
            return;
        }
        self->hideLoadingIndicator();
        const auto root = self->view();
        ui::Toast::show(*root, localizedString("LoadingFailed_Tips"), 3, root->bounds().center());
    });
}

void ArticleListVC::hideLoadingIndicator() {
    LoadingIndicator::shared()->hide();
}

void ArticleListVC::pushDetail(const std::shared_ptr<ArticleModel>& article) {
    auto detail = ArticleDetailVC::make();
    // The model and the entry value are set before the push, as the detail screen requires. "3" is
    // also the value logged with the tap.
    detail->articleModel = article;
    detail->enter = "3";
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(detail, true);
    }
}
