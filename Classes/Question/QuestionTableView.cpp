/*
 * Runs the quiz as a conversation in a table, whose rows come from the shared
 * QuestionDataManager's answeredQuestions plus one closing row for waiting, failure or result.
 * Choosing an option leads after a delay to the next question or, when there is none, to
 * submitting the answers; the answer model is then rendered into two pictures and shown. Timed
 * steps go through afterDelay, which drops them once the manager's generation has changed. The
 * flags and pictures kept here decide what cellForRowAt builds, so a change to them shows only
 * after a reload. Saving, sharing and the detail view all use the first picture.
 */
#include "Classes/Question/QuestionTableView.h"

#include <string>
#include <vector>

#include "Classes/Common/Helper/ShareHelper.h"
#include "Classes/Facial/Common/AuthTool.h"
#include "Classes/Photo/AlbumHelper.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "Classes/Question/QuestionToImageView.h"
#include "analytics/QuestionStaticsHelper.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "platform/ui/layout/ConstraintMaker.h"

namespace {

constexpr double kSectionHeaderHeight = 12;
constexpr double kHeaderHeight = 24;
constexpr double kEstimatedRowHeight = 10000;
constexpr double kTallScreen = 812;

// The limit itself counts as tall: a height of 812 does, 811 does not.
bool tallScreen() {
    return ui::Screen::size().height >= kTallScreen;
}

void toast(ui::View& view, const char* key) {
    ui::Toast::show(view, localizedString(key), 3, view.bounds().center());
}

}  // namespace

std::shared_ptr<QuestionTableView> QuestionTableView::make() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto view = ui::make<QuestionTableView>();
    view->setBackgroundColor(gfx::colors::clear);
    return view;
}

// Works only once a shared_ptr owns the view, so nothing that reaches it, tableView() included,
// may be called from the constructor.
std::shared_ptr<QuestionTableView> QuestionTableView::strongSelf() {
    return std::static_pointer_cast<QuestionTableView>(shared_from_this());
}

// Builds the table on first use and returns the same one afterwards. The view owns the table while
// the table gets only weak references back, so the two do not keep each other alive.
const std::shared_ptr<ui::TableView>& QuestionTableView::tableView() {
    if (tableView_) {
        return tableView_;
    }
    questionfile::registerQuestionInterfaceFiles();
    tableView_ = ui::make<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::plain);
    auto self = strongSelf();
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    tableView_->setSectionHeaderHeight(kSectionHeaderHeight);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    tableView_->setBackgroundColor(gfx::colors::clear);
    tableView_->setContentInset({0, 0, kBottomInset, 0});
    tableView_->setTableHeaderView(
        ui::make<ui::View>(gfx::Rect{0, 0, ui::Screen::size().width, kHeaderHeight}));
    tableView_->setBounces(false);
    for (const char* name :
         {QuestionCell::kInterfaceFileName, ReportCell::kInterfaceFileName,
          QuestionResultCell::kInterfaceFileName, QuestionResultFailedCell::kInterfaceFileName,
          GuiderCell::kInterfaceFileName, GuiderClickedCell::kInterfaceFileName}) {
        // Each factory carries its own copy of the name, which is both the reuse identifier and
        // the interface file to load. cellForRowAt must ask for cells by these same names.
        const std::string file = name;
        tableView_->registerCell(file, [file] { return questionfile::loadFirst<ui::TableViewCell>(file); });
    }
    tableView_->setEstimatedRowHeight(kEstimatedRowHeight);
    tableView_->setRowHeight(ui::TableView::automaticDimension);
    return tableView_;
}

// Ties a step to the quiz run it was planned in: if the generation was 3 when planned and is 4
// when due, the step is dropped. The block holds the view strongly, so it lives at least until
// then. A delay of 0 still goes through the main queue, so the step does not run inside the
// caller.
void QuestionTableView::afterDelay(double delay, std::function<void(QuestionTableView&)> step) {
    const auto generation = QuestionDataManager::shared()->generation();
    foundation::DispatchQueue::main().asyncAfter(
        delay, [self = strongSelf(), generation, step = std::move(step)] {
            if (QuestionDataManager::shared()->generation() == generation) {
                step(*self);
            }
        });
}

void QuestionTableView::start() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    afterDelay(kStartDelay, [](QuestionTableView& self) {
        // The manager starts first, so that the reload below already reads its new state.
        QuestionDataManager::shared()->start();
        const auto& table = self.tableView();
        // A repeated start finds the table in place and only reloads it, without adding its
        // constraints a second time.
        if (table->superview() != &self) {
            self.addSubview(table);
            table->makeConstraints([&](ui::layout::ConstraintMaker& make) { make.edges().equalTo(self); });
        }
        table->reloadData();
    });
}

// Brings the last row into view after a reload. With 5 entries that is row 4, or row 5 when the
// closing row is shown; without entries it stops before a row of -1 could arise.
void QuestionTableView::reloadAndScroll() {
    const auto& table = tableView();
    table->reloadData();
    const int count = static_cast<int>(QuestionDataManager::shared()->answeredQuestions.size());
    if (count < 1) {
        return;
    }
    // The rows are laid out before scrolling, because the estimated height of 10000 says little
    // about where the last one really ends.
    table->layoutIfNeeded();
    const int row = needShowReportCell ? count : count - 1;
    table->scrollToRow({0, row}, ui::ScrollPosition::bottom, ui::Animated::Yes);
}

// The closing row sits just past the entries: 5 entries and needShowReportCell make 6 rows, with
// row 5 as the closing one. cellForRowAt relies on this when it compares row with count.
int QuestionTableView::numberOfRowsInSection(ui::TableView&, int) {
    const int count = static_cast<int>(QuestionDataManager::shared()->answeredQuestions.size());
    return count + (needShowReportCell ? 1 : 0);
}

// The order of the tests matters. Row 0 is the guide whatever entry 0 holds, so questions are
// drawn from entry 1 on. For the closing row an answer model wins over showFailedView, and the
// waiting cell is what remains when neither is set.
std::shared_ptr<ui::TableViewCell> QuestionTableView::cellForRowAt(ui::TableView& table,
                                                                   const ui::IndexPath& indexPath) {
    const auto manager = QuestionDataManager::shared();
    const int row = indexPath.row;
    const int count = static_cast<int>(manager->answeredQuestions.size());
    auto self = strongSelf();
    if (row == 0 && isGuiderClicked) {
        return table.dequeueReusableCell(GuiderClickedCell::kInterfaceFileName, indexPath);
    }
    if (row == 0) {
        auto cell = table.dequeueReusableCell<GuiderCell>(GuiderCell::kInterfaceFileName, indexPath);
        if (cell) {
            cell->setDelegate(std::weak_ptr<GuiderCellDelegate>(self));
        }
        return cell;
    }
    if (row == count && manager->answerModel) {
        auto cell =
            table.dequeueReusableCell<QuestionResultCell>(QuestionResultCell::kInterfaceFileName, indexPath);
        if (cell) {
            // The pictures are handed over before reloadResult, so that the cell reloads with the
            // current ones. A reused cell gets them afresh each time, along with its delegate.
            cell->results = resultImages;
            cell->reloadResult();
            if (auto result = cell->resultV()) {
                result->setDelegate(std::weak_ptr<QuestionResultViewDelegate>(self));
            }
            // Kept weakly for openResultDetail and detailLike, which have to cope with the cell
            // being gone.
            resultCell = cell;
        }
        return cell;
    }
    if (row == count && showFailedView) {
        auto cell = table.dequeueReusableCell<QuestionResultFailedCell>(
            QuestionResultFailedCell::kInterfaceFileName, indexPath);
        if (cell) {
            if (auto failed = cell->failedV()) {
                failed->setDel(std::weak_ptr<QuesResultFaidedDelegate>(self));
            }
        }
        return cell;
    }
    if (row == count) {
        return table.dequeueReusableCell(ReportCell::kInterfaceFileName, indexPath);
    }
    auto cell = table.dequeueReusableCell<QuestionCell>(QuestionCell::kInterfaceFileName, indexPath);
    // The bound check protects the index below, should the table ask for a row the entries no
    // longer cover.
    if (cell && row < count) {
        cell->configure(manager->answeredQuestions[static_cast<std::size_t>(row)]);
        cell->setDelegate(std::weak_ptr<QuestionCellDelegate>(self));
    }
    return cell;
}

std::optional<double> QuestionTableView::heightForHeaderInSection(ui::TableView&, int) {
    return kSectionHeaderHeight;
}

// The flag lets only the first tap through and makes row 0 the clicked guide at the next reload.
// Two steps follow, each with its own delay: one just redraws the table, the other starts the
// manager again and then redraws.
void QuestionTableView::guiderButtonClicked() {
    if (isGuiderClicked) {
        return;
    }
    isGuiderClicked = true;
    afterDelay(kGuideReloadDelay, [](QuestionTableView& self) { self.reloadAndScroll(); });
    afterDelay(kGuideStartDelay, [](QuestionTableView& self) {
        QuestionDataManager::shared()->start();
        self.reloadAndScroll();
    });
}

void QuestionTableView::questionOptionSelected(std::int64_t jumpQuestionId) {
    const auto manager = QuestionDataManager::shared();
    const auto count = manager->answeredQuestions.size();
    if (count > 1) {
        // Entries 0 and 1 are the same first question: with two entries it keeps its button.
        const std::size_t limit = count > 2 ? count - 1 : 0;
        // Only the newest entry may still be revoked: with 5 entries, 0 to 3 lose the button and 4
        // keeps it. With 2 the limit is 0 and nothing changes.
        for (std::size_t i = 0; i < limit; ++i) {
            manager->answeredQuestions[i]->showRevoke = false;
        }
    }
    reloadAndScroll();
    // Until the delayed advance has run, questionAnswerRevoked ignores taps; otherwise an answer
    // could be taken back while the move to its next question is already planned.
    advancePending_ = true;
    afterDelay(kAdvanceDelay, [jumpQuestionId](QuestionTableView& self) {
        self.advancePending_ = false;
        self.advance(jumpQuestionId);
    });
}

void QuestionTableView::advance(std::int64_t jumpQuestionId) {
    const auto manager = QuestionDataManager::shared();
    if (auto next = manager->nextQuestion(jumpQuestionId)) {
        // Progress is set before the push, because the move leaves next empty.
        manager->setProgress(*next);
        manager->answeredQuestions.push_back(std::move(next));
        reloadAndScroll();
        return;
    }
    // No question is left: the closing row appears and every revoke button goes, the newest
    // entry's too, before the answers are submitted after a further delay.
    needShowReportCell = true;
    for (const auto& question : manager->answeredQuestions) {
        question->showRevoke = false;
    }
    reloadAndScroll();
    afterDelay(kSubmitDelay, [](QuestionTableView& self) { self.submit(); });
}

void QuestionTableView::submit() {
    // The manager is handed a weak receiver; the outcome comes back through onAnswerResult or
    // onAnswerFailure.
    QuestionDataManager::shared()->submitAnswers(std::weak_ptr<QuestionAnswerReceiver>(strongSelf()));
}

void QuestionTableView::questionAnswerRevoked() {
    if (advancePending_) {
        return;
    }
    // The closing row is taken away as well, since the quiz is no longer at its end once an answer
    // is withdrawn.
    needShowReportCell = false;
    QuestionDataManager::shared()->revokeLastAnswer();
    reloadAndScroll();
}

void QuestionTableView::onAnswerFailure() {
    afterDelay(0, [](QuestionTableView& self) {
        self.showFailedView = true;
        self.reloadAndScroll();
    });
}

// A null result takes the failure path. Otherwise the same model is rendered twice, with the mask
// for first and without it for second, and showResult runs once after both have reported.
void QuestionTableView::onAnswerResult(std::shared_ptr<QuestionAnswerModel> result) {
    if (!result) {
        onAnswerFailure();
        return;
    }
    afterDelay(0, [result](QuestionTableView& self) {
        auto renders = std::make_shared<QuestionResultImages>();
        // Shared by both callbacks, which outlive this block. The count goes from 2 to 1 at the
        // first and to 0 at the second, and only the latter goes on. It is a plain int, so the
        // callbacks must not run at the same time.
        auto pending = std::make_shared<int>(2);
        const auto generation = QuestionDataManager::shared()->generation();
        for (const bool mask : {true, false}) {
            QuestionToImageView::renderResult(
                result,
                [self = self.strongSelf(), renders, pending, mask,
                 generation](std::optional<gfx::Image> image) {
                    (mask ? renders->first : renders->second) = std::move(image);
                    // The generation is checked again because rendering may end after the quiz has
                    // been restarted; such pictures are discarded.
                    if (--*pending != 0 || QuestionDataManager::shared()->generation() != generation) {
                        return;
                    }
                    std::optional<QuestionResultImages> both;
                    // Both or nothing: if one rendering fails, the other is dropped too, and
                    // showResult gets an empty value.
                    if (renders->first && renders->second) {
                        both = *renders;
                    }
                    self->showResult(std::move(both));
                },
                mask, self.bounds());
        }
    });
}

void QuestionTableView::showResult(std::optional<QuestionResultImages> images) {
    resultImages = std::move(images);
    showFailedView = false;
    // The reload is queued, so on the main thread it runs after the lines below have updated
    // showResultCell.
    afterDelay(0, [](QuestionTableView& self) { self.reloadAndScroll(); });
    const auto manager = QuestionDataManager::shared();
    // A locked result leaves showResultCell as it was; if it has no value yet, the event reports
    // "1".
    if (!manager->isResultLocked()) {
        manager->showResultCell = true;
    }
    QuestionStaticsHelper::shared().logPositionEvent("f000_test_result",
                                                     manager->showResultCell.value_or(false) ? "2" : "1", "");
}

// With the failure flag cleared the closing row turns back into the waiting cell, as long as there
// is no answer model, and the same answers are submitted again after a delay.
void QuestionTableView::retryResultRequest() {
    showFailedView = false;
    reloadAndScroll();
    afterDelay(kResubmitDelay, [](QuestionTableView& self) { self.submit(); });
}

// The detail view is given the picture's place in the window, or an empty rect if the result cell
// is gone. It also gets the current like state, so a like given earlier shows there.
void QuestionTableView::openResultDetail() {
    const auto cell = resultCell.lock();
    std::optional<gfx::Image> image;
    if (resultImages) {
        image = resultImages->first;
    }
    auto detail =
        QuestionResultDetailView::open(std::weak_ptr<QuesResultDetailDelegate>(strongSelf()),
                                       cell ? cell->imageFrameInWindow() : gfx::Rect{}, image, isLiked);
    if (!detail) {
        return;
    }
    resultDetailView = detail;
    // Added beside the table view in the parent, not inside it, so that it can lie over the whole
    // conversation.
    if (auto* host = superview()) {
        host->addSubview(detail);
    }
    if (showedDetailResultV) {
        showedDetailResultV();
    }
}

// Makes room for a banner: the detail's bottom constant becomes -51, and its scroll view gets a
// bottom inset of 153 on a screen 812 high, or 119 on one 667 high. Hiding the banner puts both
// back to zero.
void QuestionTableView::detailBannerShown(bool shown) {
    if (!resultDetailView) {
        return;
    }
    auto bottom = resultDetailView->bottomConstant();
    (void)bottom.setConstant(shown ? -51 : 0);
    if (auto scroll = resultDetailView->scrollView()) {
        scroll->setContentInset(shown ? gfx::EdgeInsets{0, 0, tallScreen() ? 153.0 : 119.0, 0}
                                      : gfx::EdgeInsets{});
    }
}

void QuestionTableView::detailLike() {
    // The flag is set first and does not depend on the cell, so the like survives for the next
    // opening even if the cell is gone. The button in the bubble is then selected and stops taking
    // taps.
    isLiked = true;
    if (const auto cell = resultCell.lock()) {
        if (const auto result = cell->resultV()) {
            if (const auto like = result->likeButton()) {
                like->setSelected(true);
                like->setUserInteractionEnabled(false);
            }
        }
    }
}

void QuestionTableView::detailRemove() {
    // Lets go of the reference that openResultDetail keeps; from then on detailBannerShown does
    // nothing.
    resultDetailView = nullptr;
}

void QuestionTableView::shareResultImage() {
    const auto top = topViewController();
    if (!top) {
        return;
    }
    // Without pictures the sheet still opens, with one empty item.
    sys::ShareItem item;
    if (resultImages && resultImages->first) {
        item = sys::ShareItem::fromImage(*resultImages->first);
    }
    std::weak_ptr<ui::ViewController> weakTop = top;
    // The screen is held weakly while the sheet is open. If it has gone by then, the toast is left
    // out but the event is still logged.
    ShareHelper::share(*top, top->view(), {std::move(item)}, [weakTop](const std::string& name) {
        if (const auto screen = weakTop.lock()) {
            toast(*screen->view(), kShareSuccessKey);
        }
        QuestionStaticsHelper::shared().logPositionEvent("c000_test_share", name, "");
    });
}

void QuestionTableView::detailShareImage() {
    shareResultImage();
}

void QuestionTableView::saveResultImageToAlbum() {
    saveResult(std::static_pointer_cast<ui::View>(shared_from_this()));
}

// The caller names the view for the toast, so the message appears on the screen where the save was
// asked for and not on the table beneath.
void QuestionTableView::detailSaveImage(ui::View& toastHost) {
    saveResult(std::weak_ptr<ui::View>(std::static_pointer_cast<ui::View>(toastHost.shared_from_this())));
}

// Saves the first picture once photo access is settled, and does nothing without a picture or a
// top screen. The asking view is held weakly: if it closes meanwhile, the picture is still saved
// and only the toast is missed.
void QuestionTableView::saveResult(std::weak_ptr<ui::View> asking) {
    const auto top = topViewController();
    if (!top || !resultImages || !resultImages->first) {
        return;
    }
    std::weak_ptr<ui::ViewController> weakTop = top;
    auto answer = [self = strongSelf(), weakTop, asking](bool granted) {
        const auto screen = weakTop.lock();
        if (!screen) {
            return;
        }
        if (!granted) {
            logOperationEvent("f000_sys_guide", "2");
            AuthTool::showPermissionAlert(PermissionKind::album, *screen, [](bool toSettings) {
                logOperationEvent("c000_sys_guide", "2", toSettings ? "1" : "2");
            });
            return;
        }
        // Checked again because the permission question may stay open for a while, and the
        // pictures may have been replaced or cleared in the meantime.
        if (!self->resultImages || !self->resultImages->first) {
            return;
        }
        auto album = AlbumHelper::make(weakTop);
        album->facialEnterType = FacialEnterType::Tab;
        // The callback captures album to keep the helper alive until the save has ended. The
        // picture is named after the current time in milliseconds.
        album->saveImageToAlbum(*self->resultImages->first, std::to_string(foundation::nowMilliseconds()),
                                [album, asking](bool saved) {
                                    if (const auto view = asking.lock(); view && saved) {
                                        toast(*view, kSaveSuccessKey);
                                    }
                                });
    };
    // Restricted and limited access get no answer from the request; they are treated as refused,
    // so the tap always ends in a result or in the way to the settings.
    const auto status = sys::Permissions::shared().status(sys::PermissionKind::photoLibrary);
    if (status == sys::AuthorizationStatus::restricted || status == sys::AuthorizationStatus::limited) {
        foundation::DispatchQueue::main().async([answer] { answer(false); });
        return;
    }
    AuthTool::requestPhotoAuthorization("2", answer);
}
