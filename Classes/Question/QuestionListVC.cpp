/*
 * Shows the quiz list and leads from a row to its review pop-up and on to the detail screen; it
 * also builds the row cell. Lists come from the request helper and move to the main queue, where
 * the rows are replaced and the table reloaded. A selected row sets selectModel and reviewV, which
 * reviewStartTest() uses to request the detail; openQuiz() then takes the answer, fills the shared
 * data manager and pushes the next screen. isRequestDetail allows one detail request at a time,
 * and isEnterDetail lets viewWillAppear() show an ad on return.
 */
#include "Classes/Question/QuestionListVC.h"

#include <cstdio>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionDetailVC.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Extensions/ImageViewExtension.h"
#include "analytics/QuestionStaticsHelper.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

using ui::layout::ConstraintMaker;

// The row height at a screen width of 414; other widths scale it, so 375 gives 375 / 414 × 162 ≈
// 146.7. The cell's own frame and heightForRowAt() use the same formula and must agree.
constexpr double kDesignRowHeight = 162;
constexpr const char* kListTitleKey = "Question_List_Title";

// "+7", "-3", "12": a whole decimal number; anything else is 0.
long long wholeNumber(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) {
        return 0;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return 0;
        }
        value = value * 10 + (text[i] - '0');
        // Stopping here keeps the product in range: value is at most 10^12 before the next step,
        // so the result is at most 10^13 + 9, well within long long.
        if (value > 1'000'000'000'000LL) {
            break;
        }
    }
    return negative ? -value : value;
}

// The list frame titled for the quizzes, its back button going back, its views under the screen's
// outlet names.
void buildScreen(ui::InterfaceFileBuilder& file) {
    const auto views = RemoteListFrame::buildFile(file, kListTitleKey);
    if (auto owner = file.ownerAs<QuestionListVC>()) {
        // The button belongs to the view that the screen holds, so a strong pointer to the screen
        // here would make a cycle that keeps both alive.
        views.backButton->addAction(
            [weak = std::weak_ptr<QuestionListVC>(owner)](ui::Control&) {
                if (const auto screen = weak.lock()) {
                    screen->backBtnClick();
                }
            },
            ui::ControlEvents::touchUpInside);
    }
    file.connect("view", views.root);
    file.connect("padding", views.padding);
    file.connect("navi", views.navi);
    file.connect("container", views.container);
    file.connect("tableView", std::shared_ptr<ui::View>(views.tableView));
    file.connect("loadingEmptyView", std::shared_ptr<ui::View>(views.loadingView));
    file.connect("spaceHeight", views.spaceHeight);
    file.connect("tableViewTop", views.tableViewTop);
    file.connect("paddingHeight", views.paddingHeight);
    file.addTopLevelObject(views.root);
}

}  // namespace

// ---- the cell

void QuestionListCell::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto cell = file.make<QuestionListCell>();
    const double width = ui::Screen::size().width;
    cell->setFrame({0, 0, width, width / 414 * kDesignRowHeight});
    cell->setBackgroundColor(gfx::colors::clear);
    auto& content = *cell->contentView();
    content.setBackgroundColor(gfx::colors::clear);
    auto container = file.make<ui::View>();
    container->layer().setCornerRadius(12);
    container->setClipsToBounds(true);
    content.addSubview(container);
    container->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(content).offset(16);
        make.right().equalTo(content).offset(-16);
        make.top().equalTo(content).offset(8);
        make.bottom().equalTo(content).offset(-8);
    });
    auto picture = file.make<ui::ImageView>();
    picture->setContentMode(ui::ContentMode::scaleAspectFill);
    picture->setClipsToBounds(true);
    picture->layer().setCornerRadius(8);
    container->addSubview(picture);
    // The height comes from the row and the width from the height. In a row of 414 × 162 the
    // container is 146 high, the picture 146 - 20 = 126, and so 189 wide, which leaves 163 for the
    // title.
    picture->makeConstraints([&](ConstraintMaker& make) {
        make.left().top().equalTo(*container).offset(10);
        make.bottom().equalTo(*container).offset(-10);
        make.width().equalTo(picture->height()).multipliedBy(1.5);
    });
    auto lock = file.make<ui::ImageView>();
    lock->setImage(ui::imageNamed("article_lock"));
    container->addSubview(lock);
    lock->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(picture->top()).offset(6);
        make.right().equalTo(picture->right()).offset(-6);
        make.size().equalTo(gfx::Size{20, 20});
    });
    auto title = file.make<ui::Label>();
    title->setNumberOfLines(3);
    title->setTextColor(gfx::colors::white);
    title->setFont(WidgetStyle::appFont(16));
    container->addSubview(title);
    title->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(picture->right()).offset(10);
        make.right().equalTo(*container).offset(-10);
        make.top().equalTo(*container).offset(10);
    });
    auto type = file.make<ui::Label>();
    type->setTextColor(WidgetStyle::hexColor("FFD535"));
    type->setFont(WidgetStyle::appFont(12));
    container->addSubview(type);
    type->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(title->left());
        make.right().equalTo(*container).offset(-10);
        make.bottom().equalTo(*container).offset(-10);
    });
    file.connect(cell, "container", std::shared_ptr<ui::View>(container));
    file.connect(cell, "contentImageView", std::shared_ptr<ui::View>(picture));
    file.connect(cell, "vipIcon", std::shared_ptr<ui::View>(lock));
    file.connect(cell, "titleLabel", std::shared_ptr<ui::View>(title));
    file.connect(cell, "typeLabel", std::shared_ptr<ui::View>(type));
    file.addTopLevelObject(cell);
}

void QuestionListCell::awakeFromNib() {
    ui::TableViewCell::awakeFromNib();
    setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    if (const auto box = container()) {
        box->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
}

void QuestionListCell::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("container", container_);
    binder.outlet("contentImageView", contentImageView_);
    binder.outlet("vipIcon", vipIcon_);
    binder.outlet("titleLabel", titleLabel_);
    binder.outlet("typeLabel", typeLabel_);
}

// The badge shows only for a quiz marked purchase whose ext is a number above 5: "6" shows it,
// while "5", an empty text or "abc" hide it.
bool QuestionListCell::lockBadgeHidden(const QuizModel& quiz) {
    return !(quiz.purchase && !quiz.ext.empty() && wholeNumber(quiz.ext) > 5);
}

// Runs again for each row a reused cell takes on, so the badge is set in both directions, not just
// shown. A null model is stored, but the views keep their content.
void QuestionListCell::setQuizModel(std::shared_ptr<QuizModel> model) {
    quizModel = std::move(model);
    if (!quizModel) {
        return;
    }
    vipHidden = lockBadgeHidden(*quizModel);
    if (const auto badge = vipIcon()) {
        badge->setHidden(vipHidden);
    }
    if (const auto picture = contentImageView()) {
        ImageViewExtension::setImageWithURLString(*picture, quizModel->coverImg,
                                                  ui::imageNamed(kPlaceholderImageName), 0);
    }
    if (const auto title = titleLabel()) {
        // Font and colour are read from the label, so the attributed text keeps the look set in
        // the interface file.
        gfx::ParagraphStyle paragraph;
        paragraph.minimumLineHeight = 21;
        paragraph.lineBreakMode = gfx::LineBreakMode::truncateTail;
        title->setAttributedText(gfx::AttributedText(
            quizModel->title, gfx::TextStyle{.font = title->font(), .color = title->textColor()}, paragraph));
    }
    if (const auto type = typeLabel()) {
        type->setText(quizModel->summary);
    }
}

// ---- the screen

QuestionListVC::QuestionListVC()
    : ui::ViewController(kInterfaceFileName),
      failedView(LoadFailedView::loadFromNib()),
      requestHelper(std::make_unique<QuestionListDataHelper>()),
      dataHelper(std::make_unique<QuestionDetailDataHelper>()) {
    auto& registry = ui::InterfaceFileRegistry::shared();
    if (!registry.contains(kInterfaceFileName)) {
        registry.add(kInterfaceFileName, buildScreen);
    }
    questionfile::registerQuestionInterfaceFiles();
}

std::weak_ptr<QuestionListVC> QuestionListVC::weakSelf() {
    return std::dynamic_pointer_cast<QuestionListVC>(sharedController());
}

void QuestionListVC::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    binder.outlet("padding", padding_);
    binder.outlet("navi", navi_);
    binder.outlet("container", container_);
    binder.outlet("tableView", tableView_);
    binder.outlet("loadingEmptyView", loadingEmptyView_);
    binder.outlet("spaceHeight", spaceHeight_);
    binder.outlet("tableViewTop", tableViewTop_);
    binder.outlet("paddingHeight", paddingHeight_);
}

void QuestionListVC::viewDidLoad() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::ViewController::viewDidLoad();
    RemoteListFrame::prepare(*this, spaceHeight_, paddingHeight_);
    const auto table = tableView();
    const auto box = container();
    const auto self = weakSelf().lock();
    if (table && box) {
        table->registerCell(QuestionListCell::kInterfaceFileName, [] {
            return questionfile::loadFirst<QuestionListCell>(QuestionListCell::kInterfaceFileName);
        });
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
        table->setContentInset({0, 0, 21, 0});
        table->setHidden(true);
        if (const auto empty = loadingEmptyView()) {
            empty->setHidden(false);
        }
        if (failedView) {
            RemoteListFrame::placeFailedView(*failedView, *box, *table);
            failedView->setDelegate(std::weak_ptr<refreshDelegate>(self));
        }
    }
    // Set before fetchList(), which delivers a cached list during the call; without a delegate
    // that list would be dropped.
    requestHelper->delegate = std::weak_ptr<QuestionListDataDelegate>(self);
    requestHelper->fetchList();
    logOperationEvent("f000_test_show");
}

void QuestionListVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // isEnterDetail is set by reviewStartTest(), which ties the ad to a test having been started
    // here.
    if (!isEnterDetail || !AdManager::shared().showIntersBackQuestionList) {
        return;
    }
    auto& request = IntersAdHelper::shared().intersAdRequest(ADType::Test);
    // The ad was requested by openQuiz(). If it has not loaded by now, the list appears without
    // one; nothing waits for it.
    if (request.intersAdHelper && request.intersAdHelper->isAdLoaded()) {
        request.showIntersAd(sharedController());
    }
}

void QuestionListVC::backBtnClick() {
    if (auto* navigation = navigationController()) {
        navigation->popViewController(true);
    }
}

int QuestionListVC::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(questions.size());
}

std::shared_ptr<ui::TableViewCell> QuestionListVC::cellForRowAt(ui::TableView& tableView,
                                                                const ui::IndexPath& indexPath) {
    auto cell =
        tableView.dequeueReusableCell<QuestionListCell>(QuestionListCell::kInterfaceFileName, indexPath);
    if (cell && indexPath.row < static_cast<int>(questions.size())) {
        cell->setQuizModel(questions[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

std::optional<double> QuestionListVC::heightForRowAt(ui::TableView&, const ui::IndexPath&) {
    return ui::Screen::size().width / 414 * kDesignRowHeight;
}

void QuestionListVC::onListLoaded(const std::vector<std::shared_ptr<QuizModel>>& list, bool fromCache) {
    const bool reachable = RemoteListFrame::networkReachable();
    // The list is captured by value, because the reference is only good for this call. The weak
    // pointer lets a block that runs after the screen has gone do nothing.
    foundation::DispatchQueue::main().async([weak = weakSelf(), list, fromCache, reachable] {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        // An empty cached list keeps the loading view up, as the service may still answer; an
        // empty list from the service does show the table, with no rows.
        if (!fromCache || !list.empty()) {
            if (reachable) {
                self->hideFailed();
            }
            if (const auto table = self->tableView()) {
                table->setHidden(false);
            }
            if (const auto empty = self->loadingEmptyView()) {
                empty->setHidden(true);
            }
        }
        // Changed on the main queue together with the reload, so that the row count and the cells
        // come from the same list.
        self->questions = list;
        if (const auto table = self->tableView()) {
            table->reloadData();
        }
    });
}

// The predicate reports whether the screen has no rows, so a failure after a cached list can be
// told from one with nothing to show. The unary plus turns the lambda into a plain function
// pointer.
void QuestionListVC::onListFailed(int code) {
    RemoteListFrame::scheduleFailed(
        code == QuestionListDataHelper::kNotReachable, weakSelf(),
        +[](const QuestionListVC& screen) { return screen.questions.empty(); }, &QuestionListVC::showFailed);
}

void QuestionListVC::showFailed() {
    RemoteListFrame::uncoverFailed(failedView.get(), tableViewTop_, view());
}

void QuestionListVC::hideFailed() {
    RemoteListFrame::coverFailed(failedView, tableViewTop_, view());
}

// Called through the failed view's delegate. It repeats the whole sequence, the cached list
// included.
void QuestionListVC::refreshData() {
    requestHelper->fetchList();
}

void QuestionListVC::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (indexPath.row < 0 || indexPath.row >= static_cast<int>(questions.size())) {
        return;
    }
    selectModel = questions[static_cast<std::size_t>(indexPath.row)];
    char name[32];
    // Picture names count from 1, so row 0 looks up Test_In_1. The longest name, with a ten-digit
    // number, needs 19 of the 32 bytes.
    std::snprintf(name, sizeof name, "Test_In_%d", indexPath.row + 1);
    auto picture = ui::imageNamed(name);

    auto& statistics = QuestionStaticsHelper::shared();
    // Set before the events are logged, as the helper is shared and could still hold the quiz
    // selected earlier.
    statistics.questionID = selectModel->quizId;
    statistics.enterType = QuesEnterType::QuesLIst;
    statistics.logEvent("c000_test_cli");
    statistics.logEvent("f000_test_intro");

    const auto root = view();
    reviewV = QuestionReviewView::make(root->frame());
    reviewV->setDelegate(std::weak_ptr<QuestionReviewDelegate>(weakSelf().lock()));
    reviewV->model = selectModel;
    reviewV->configure();
    reviewV->topImage = picture;
    // Applied after configure(), so the numbered picture is the last one set; without one the
    // banner stays as configure() left it.
    if (picture) {
        if (const auto banner = reviewV->bannerV()) {
            banner->setImage(picture);
        }
    }
    root->addSubview(reviewV);
}

// Only takes the view off the screen; reviewV keeps it until the next selection replaces it.
void QuestionListVC::reviewDidClose() {
    if (reviewV) {
        reviewV->removeFromSuperview();
    }
}

void QuestionListVC::reviewStartTest() {
    QuestionStaticsHelper::shared().logEvent("c000_test_start");
    LoadingIndicator::shared()->showInView(view());
    // Further taps while a detail is loading start no second request; openQuiz() clears the flag
    // on success and failure alike.
    if (selectModel && !isRequestDetail) {
        isRequestDetail = true;
        // A separate image object for the model; null clears one left from an earlier start.
        selectModel->localOvrviewImg =
            reviewV && reviewV->topImage ? std::make_shared<gfx::Image>(*reviewV->topImage) : nullptr;
        // The quiz is captured with the request, so the detail is paired with the quiz it was
        // asked for even if another row is selected meanwhile.
        dataHelper->loadQuizDetail(selectModel->quizId, [weak = weakSelf(), quiz = selectModel](
                                                            std::shared_ptr<QuizDetailModel> detail) {
            if (const auto self = weak.lock()) {
                self->openQuiz(quiz, std::move(detail));
            }
        });
    }
    isEnterDetail = true;
}

void QuestionListVC::openQuiz(const std::shared_ptr<QuizModel>& quiz,
                              std::shared_ptr<QuizDetailModel> detail) {
    LoadingIndicator::shared()->hide();
    isRequestDetail = false;
    const auto root = view();
    // On failure the review view stays in place, so the user can press start again.
    if (!detail) {
        ui::Toast::show(*root, localizedString("LoadingFailed_Tips"), 3, root->bounds().center());
        return;
    }
    // The detail screen is made without arguments, so the quiz and its detail are put into the
    // shared manager before it is pushed.
    const auto manager = QuestionDataManager::shared();
    manager->quizModel = quiz;
    manager->detailModel = std::move(detail);
    if (reviewV) {
        reviewV->removeFromSuperview();
    }
    // Requested now so that it can be ready when the user comes back and viewWillAppear() looks
    // for it.
    AdManager::shared().requestIntersAdIfAllowed(ADType::Test, ADEnterType::Test);
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(ui::make<QuestionDetailVC>(), true);
    }
}
