#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Common/UI/Widget/LoadFailedView.h"
#include "Classes/Common/UI/Widget/RemoteListFrame.h"
#include "Classes/Question/QuestionDetailDataHelper.h"
#include "Classes/Question/QuestionListDataHelper.h"
#include "Classes/Question/QuestionReviewView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/layout/LayoutConstraint.h"

// One quiz of the list: its cover, title, summary and the lock badge of a quiz whose result must be
// unlocked. Built from the interface file "QuestionListCell". Main thread only.
class QuestionListCell : public ui::TableViewCell, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "QuestionListCell";
    static constexpr const char* kPlaceholderImageName = "bannerHolder";

    QuestionListCell() : ui::TableViewCell(kInterfaceFileName) {}
    explicit QuestionListCell(ui::FromInterfaceFile) : QuestionListCell() {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

    // The badge shows for a bought quiz whose `ext` reads as a whole number above 5.
    [[nodiscard]] static bool lockBadgeHidden(const QuizModel& quiz);
    void setQuizModel(std::shared_ptr<QuizModel> model);

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> contentImageView() const { return contentImageView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> vipIcon() const { return vipIcon_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> typeLabel() const { return typeLabel_.lock(); }

    bool vipHidden = true;
    std::shared_ptr<QuizModel> quizModel;

private:
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::ImageView> contentImageView_;
    std::weak_ptr<ui::ImageView> vipIcon_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::Label> typeLabel_;
};

// Every personality quiz of the service: the cached list at once, then the service's, the
// load-failed strip above the table when there is none to be had, the preview of a tapped quiz,
// and from the preview's test the quiz's detail (a cache younger than 30 minutes, else the
// service) into the running-quiz state and the quiz page. Coming back from a started quiz may show
// the test interstitial, when the page allowed it on leaving and one is loaded.
//
// Laid out by the interface file "QuestionListVC"; plain construction. Loader replies come on any
// queue and are handled on the main queue. Main thread only.
class QuestionListVC : public ui::ViewController,
                       public ui::TableViewDataSource,
                       public ui::TableViewDelegate,
                       public QuestionListDataDelegate,
                       public refreshDelegate,
                       public QuestionReviewDelegate {
public:
    static constexpr const char* kInterfaceFileName = "QuestionListVC";
    static constexpr double kFailedViewHeight = RemoteListFrame::kFailedViewHeight;
    static constexpr double kSlideDuration = RemoteListFrame::kSlideDuration;
    static constexpr double kFailDelay = RemoteListFrame::kFailDelay;

    QuestionListVC();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }
    void bindOutlets(ui::OutletBinder& binder) override;
    void backBtnClick();

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // QuestionListDataDelegate
    void onListLoaded(const std::vector<std::shared_ptr<QuizModel>>& list, bool fromCache) override;
    void onListFailed(int code) override;
    // refreshDelegate
    void refreshData() override;
    // QuestionReviewDelegate
    void reviewDidClose() override;
    void reviewStartTest() override;

    [[nodiscard]] std::shared_ptr<ui::View> navi() const { return navi_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> padding() const { return padding_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::View> loadingEmptyView() const { return loadingEmptyView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& tableViewTop() const { return tableViewTop_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& paddingHeight() const { return paddingHeight_; }

    const std::shared_ptr<LoadFailedView> failedView;
    const std::unique_ptr<QuestionListDataHelper> requestHelper;
    std::vector<std::shared_ptr<QuizModel>> questions;
    const std::unique_ptr<QuestionDetailDataHelper> dataHelper;
    std::shared_ptr<QuestionReviewView> reviewV;
    std::shared_ptr<QuizModel> selectModel;
    bool isRequestDetail = false;
    bool isEnterDetail = false;

private:
    void showFailed();
    void hideFailed();
    void openQuiz(const std::shared_ptr<QuizModel>& quiz, std::shared_ptr<QuizDetailModel> detail);
    [[nodiscard]] std::weak_ptr<QuestionListVC> weakSelf();

    std::weak_ptr<ui::View> navi_;
    std::weak_ptr<ui::View> padding_;
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::TableView> tableView_;
    std::weak_ptr<ui::View> loadingEmptyView_;
    ui::layout::LayoutConstraint spaceHeight_;
    ui::layout::LayoutConstraint tableViewTop_;
    ui::layout::LayoutConstraint paddingHeight_;
};
