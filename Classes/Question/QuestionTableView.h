#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Classes/Question/GuiderCell.h"
#include "Classes/Question/QuestionCell.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionResultCell.h"
#include "Classes/Question/QuestionResultDetailView.h"
#include "Classes/Question/QuestionResultFailedView.h"
#include "Classes/Question/QuestionResultView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

// One personality quiz as a growing conversation over the running-quiz state: the guide row, one
// row per question put so far (row 1 onwards: the state's first entry lies under the guide), and
// after the last answer the closing row: the report while the answers are submitted, then the
// result, or the failure with its retry. It puts the next question after each answer, takes the
// last answer back, renders the result into its two pictures and offers the viewer, like, save and
// share.
//
// Every delayed step (the start, the guide's two, the advance, the submit and the resubmit) holds
// the view strongly and runs only while the state still holds the quiz it was scheduled for: a
// step of a page already left never touches the next quiz. A take-back that arrives while the next
// question is being put is ignored, since the newest entry is then the answered question itself.
//
// Lives as long as its quiz page; made with make(). Main thread only.
class QuestionTableView : public ui::View,
                          public ui::TableViewDataSource,
                          public ui::TableViewDelegate,
                          public QuestionCellDelegate,
                          public GuiderCellDelegate,
                          public QuestionResultViewDelegate,
                          public QuesResultFaidedDelegate,
                          public QuesResultDetailDelegate,
                          public QuestionAnswerReceiver {
public:
    static constexpr double kStartDelay = 0.4;
    static constexpr double kGuideReloadDelay = 0.1;
    static constexpr double kGuideStartDelay = 0.5;
    static constexpr double kAdvanceDelay = 0.5;
    static constexpr double kSubmitDelay = 0.1;
    static constexpr double kResubmitDelay = 0.8;
    static constexpr double kBottomInset = 21;
    static constexpr const char* kShareSuccessKey = "Share_Successfully_Slogan";
    static constexpr const char* kSaveSuccessKey = "Question_Test_Result_Save_Success_Tips";

    [[nodiscard]] static std::shared_ptr<QuestionTableView> make();

    // The table, made on first use.
    [[nodiscard]] const std::shared_ptr<ui::TableView>& tableView();

    void start();
    void reloadAndScroll();
    // The quiz page's banner over the result viewer (none without a viewer).
    void detailBannerShown(bool shown);

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeaderInSection(ui::TableView& tableView, int section) override;

    // GuiderCellDelegate
    void guiderButtonClicked() override;
    // QuestionCellDelegate
    void questionOptionSelected(std::int64_t jumpQuestionId) override;
    void questionAnswerRevoked() override;
    // QuestionAnswerReceiver
    void onAnswerResult(std::shared_ptr<QuestionAnswerModel> result) override;
    void onAnswerFailure() override;
    // QuesResultFaidedDelegate
    void retryResultRequest() override;
    // QuestionResultViewDelegate
    void saveResultImageToAlbum() override;
    void shareResultImage() override;
    void openResultDetail() override;
    void setIsLiked(bool liked) override { isLiked = liked; }
    // QuesResultDetailDelegate
    void detailSaveImage(ui::View& toastHost) override;
    void detailLike() override;
    void detailShareImage() override;
    void detailRemove() override;

    bool needShowReportCell = false;
    bool showFailedView = false;
    bool isLiked = false;
    bool isGuiderClicked = false;
    std::optional<QuestionResultImages> resultImages;
    std::shared_ptr<QuestionResultDetailView> resultDetailView;
    std::weak_ptr<QuestionResultCell> resultCell;
    std::function<void()> showedDetailResultV;

    // A next question is being put (the advance after an answer is pending).
    [[nodiscard]] bool advancePending() const { return advancePending_; }

private:
    // Runs `step` after `delay` with this view held, only while the state holds the same quiz.
    void afterDelay(double delay, std::function<void(QuestionTableView&)> step);
    void advance(std::int64_t jumpQuestionId);
    void submit();
    void showResult(std::optional<QuestionResultImages> images);
    void saveResult(std::weak_ptr<ui::View> asking);
    [[nodiscard]] std::shared_ptr<QuestionTableView> strongSelf();

    std::shared_ptr<ui::TableView> tableView_;
    bool advancePending_ = false;
};
