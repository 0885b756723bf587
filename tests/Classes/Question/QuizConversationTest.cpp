// The rows in a plain conversation table, the way the quiz page's table will hold them: the
// stand-in's ordinary quiz started from the guide row, a question answered, taken back and answered
// again, the answers submitted, the result rendered into its row, the picture opened in the viewer
// and flicked closed.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Question/GuiderCell.h"
#include "Classes/Question/QuestionCell.h"
#include "Classes/Question/QuestionResultCell.h"
#include "Classes/Question/QuestionResultDetailView.h"
#include "Classes/Question/QuestionToImageView.h"
#include "QuizViewsTestSupport.h"
#include "platform/ui/TableView.h"

namespace {

using quiztest::QuizViewsTest;

// A plain table over the running quiz: the guide, the questions put so far, then the report or the
// result. It answers every row's delegate the way the quiz page's table does, without its delays.
class Conversation : public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public GuiderCellDelegate,
                     public QuestionCellDelegate,
                     public QuestionResultViewDelegate,
                     public QuesResultDetailDelegate,
                     public QuestionAnswerReceiver,
                     public std::enable_shared_from_this<Conversation> {
public:
    // The quiz page puts the first question when it opens, the table once more after the guide; the
    // rows show the table's.
    static std::vector<std::shared_ptr<QuestionModel>> shownQuestions() {
        const auto& all = QuestionDataManager::shared()->answeredQuestions;
        return all.empty() ? all : std::vector(all.begin() + 1, all.end());
    }
    int numberOfRowsInSection(ui::TableView&, int) override {
        return 1 + static_cast<int>(shownQuestions().size()) + (submitted ? 1 : 0);
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& table,
                                                    const ui::IndexPath& indexPath) override {
        const auto questions = shownQuestions();
        const int row = indexPath.row;
        if (row == 0) {
            if (started) {
                return table.dequeueReusableCell("GuiderClickedCell", indexPath);
            }
            auto guide = table.dequeueReusableCell<GuiderCell>("GuiderCell", indexPath);
            guide->setDelegate(weak_from_this());
            return guide;
        }
        if (row <= static_cast<int>(questions.size())) {
            auto cell = table.dequeueReusableCell<QuestionCell>("QuestionCell", indexPath);
            cell->setDelegate(weak_from_this());
            cell->configure(questions[static_cast<std::size_t>(row - 1)]);
            return cell;
        }
        if (!results) {
            return table.dequeueReusableCell("ReportCell", indexPath);
        }
        auto cell = table.dequeueReusableCell<QuestionResultCell>("QuestionResultCell", indexPath);
        cell->resultV()->setDelegate(weak_from_this());
        cell->results = results;
        cell->reloadResult();
        return cell;
    }

    void guiderButtonClicked() override {
        if (started) {
            return;
        }
        started = true;
        QuestionDataManager::shared()->start();
        table->reloadData();
    }
    void questionOptionSelected(std::int64_t jumpQuestionId) override {
        auto manager = QuestionDataManager::shared();
        for (const auto& question : manager->answeredQuestions) {
            question->showRevoke = false;
        }
        manager->answeredQuestions.back()->showRevoke = true;
        if (auto next = manager->nextQuestion(jumpQuestionId)) {
            manager->setProgress(*next);
            manager->answeredQuestions.push_back(next);
        } else {
            submitted = true;
            manager->submitAnswers(std::weak_ptr<QuestionAnswerReceiver>(shared_from_this()));
        }
        table->reloadData();
    }
    void questionAnswerRevoked() override {
        QuestionDataManager::shared()->revokeLastAnswer();
        table->reloadData();
    }
    void onAnswerResult(std::shared_ptr<QuestionAnswerModel> result) override {
        auto renders = std::make_shared<QuestionResultImages>();
        auto pending = std::make_shared<int>(2);
        std::weak_ptr<Conversation> weak = shared_from_this();
        for (const bool mask : {true, false}) {
            QuestionToImageView::renderResult(
                result,
                [weak, renders, pending, mask](std::optional<gfx::Image> image) {
                    (mask ? renders->first : renders->second) = std::move(image);
                    auto self = weak.lock();
                    if (--*pending == 0 && self) {
                        self->results = *renders;
                        self->table->reloadData();
                    }
                },
                mask, table->bounds());
        }
    }
    void onAnswerFailure() override { failed = true; }

    void saveResultImageToAlbum() override {}
    void shareResultImage() override {}
    void openResultDetail() override {
        auto row = std::dynamic_pointer_cast<QuestionResultCell>(table->visibleCells().back());
        detail = QuestionResultDetailView::open(weak_from_this(), row->imageFrameInWindow(), results->first,
                                                isLiked);
        table->superview()->addSubview(detail);
    }
    void setIsLiked(bool liked) override { isLiked = liked; }
    void detailSaveImage(ui::View&) override {}
    void detailLike() override {}
    void detailShareImage() override {}
    void detailRemove() override {
        detail->removeFromSuperview();
        detail.reset();
        ++closed;
    }

    std::shared_ptr<ui::TableView> table;
    bool started = false;
    bool submitted = false;
    bool failed = false;
    bool isLiked = false;
    int closed = 0;
    std::optional<QuestionResultImages> results;
    std::shared_ptr<QuestionResultDetailView> detail;
};

class QuizConversationTest : public QuizViewsTest {
protected:
    void SetUp() override {
        QuizViewsTest::SetUp();
        startStandInWithResources();
        take("1201");
        QuestionDataManager::shared()->start();
        conversation->table = ui::make<ui::TableView>(gfx::Rect{0, 0, 375, 812});
        auto& table = *conversation->table;
        for (const char* file :
             {"GuiderCell", "GuiderClickedCell", "QuestionCell", "ReportCell", "QuestionResultCell"}) {
            const std::string name = file;
            table.registerCell(name, [name] { return questionfile::loadFirst<ui::TableViewCell>(name); });
        }
        table.setRowHeight(ui::TableView::automaticDimension);
        table.setEstimatedRowHeight(120);
        table.setDataSource(conversation);
        table.setDelegate(conversation);
        screen->view()->addSubview(conversation->table);
        host->pump();
    }
    void TearDown() override {
        // The table keeps its rows for reuse, and the result row's tip plays while it lives.
        conversation->table->removeFromSuperview();
        conversation->table.reset();
        conversation->detail.reset();
        QuizViewsTest::TearDown();
    }
    template <typename Cell>
    std::shared_ptr<Cell> lastRow() {
        host->pump();
        auto& table = *conversation->table;
        const int rows = conversation->numberOfRowsInSection(table, 0);
        return std::dynamic_pointer_cast<Cell>(table.cellForRow({0, rows - 1}));
    }
    // Brings the newest row into view, as the table scrolls to its bottom after each reload.
    void scrollToBottom() {
        auto& table = *conversation->table;
        // Rows coming into view replace their estimated heights, so the bottom moves until they all
        // have been laid out once.
        for (int pass = 0; pass < 4; ++pass) {
            host->pump();
            table.setContentOffset(table.maximumContentOffset());
        }
        host->pump();
    }
    void answer(std::size_t option) {
        scrollToBottom();
        auto row = lastRow<QuestionCell>();
        ASSERT_TRUE(row);
        ASSERT_TRUE(host->tap(*row->optionViews()[option]));
        scrollToBottom();
    }

    std::shared_ptr<Conversation> conversation = std::make_shared<Conversation>();
};

TEST_F(QuizConversationTest, AQuestionIsAnsweredTakenBackAndAnsweredAgainUpToTheResult) {
    auto manager = QuestionDataManager::shared();
    auto guide = lastRow<GuiderCell>();
    ASSERT_TRUE(guide);
    ASSERT_TRUE(host->tap(*guide->buttonB()));
    ASSERT_EQ(Conversation::shownQuestions().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<GuiderClickedCell>(conversation->table->visibleCells().front()));

    answer(0);
    answer(1);
    ASSERT_EQ(Conversation::shownQuestions().size(), 3u);
    const auto second = Conversation::shownQuestions()[1];
    EXPECT_EQ(second->answer, second->options[1]);

    // The newest answer's take-back: the second question is open again, the third gone.
    scrollToBottom();
    auto cells = conversation->table->visibleCells();
    std::shared_ptr<QuestionCell> secondRow;
    for (const auto& cell : cells) {
        if (auto row = std::dynamic_pointer_cast<QuestionCell>(cell); row && row->model == second) {
            secondRow = row;
        }
    }
    ASSERT_TRUE(secondRow);
    ASSERT_FALSE(secondRow->answerPanel()->revokeB()->isHidden());
    ASSERT_TRUE(host->tap(*secondRow->answerPanel()->revokeB()));
    ASSERT_EQ(Conversation::shownQuestions().size(), 2u);
    EXPECT_EQ(second->answer, nullptr);

    answer(2);
    EXPECT_EQ(second->answer, second->options[2]);
    answer(0);
    answer(1);
    answer(2);
    ASSERT_TRUE(conversation->submitted);
    // The report row stands in until both renders are back.
    EXPECT_TRUE(conversation->results || lastRow<ReportCell>());

    waitFor([&] { return conversation->results.has_value() || conversation->failed; });
    settle();
    ASSERT_TRUE(conversation->results);
    scrollToBottom();
    auto resultRow = lastRow<QuestionResultCell>();
    ASSERT_TRUE(resultRow);
    ASSERT_TRUE(resultRow->resultV()->contentIv()->image());
    EXPECT_EQ(manager->answerModel->title, "The Bridge");  // the scores 1 + 3 + 1 + 2 + 3 of the answers kept

    // The picture opens the viewer, which a downward flick closes.
    ASSERT_TRUE(host->tap(*resultRow->resultV()->contentIv()));
    ASSERT_TRUE(conversation->detail);
    settle(0.3);
    EXPECT_DOUBLE_EQ(conversation->detail->scrollView()->alpha(), 1);
    auto& detail = *conversation->detail;
    ASSERT_TRUE(host->drag(detail, {187, 200}, {187, 420}, 6, 0.016));
    settle(0.3);
    EXPECT_EQ(conversation->closed, 1);
    EXPECT_FALSE(conversation->detail);
}

}  // namespace
