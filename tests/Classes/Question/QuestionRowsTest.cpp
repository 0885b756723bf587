// The quiz conversation's question, guide and answer rows and the navigation bar, on the stand-in's
// ordinary quiz in the headless host: what a row shows for its question record, what a tap writes
// on the record and tells the table, and what a take-back leaves.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Question/GuiderCell.h"
#include "Classes/Question/QuestionCell.h"
#include "Classes/Question/QuestionNavView.h"
#include "QuizViewsTestSupport.h"
#include "core/AppSettings.h"
#include "platform/foundation/UserDefaults.h"

namespace {

using quiztest::QuizViewsTest;

// One recorder takes the delegate calls of the question rows, the guide row and the navigation
// bar. It changes no quiz record itself, so a test that needs the page's reaction has to drive the
// manager by hand.
class Table : public QuestionCellDelegate, public GuiderCellDelegate, public QuestionNavDelegate {
public:
    void questionOptionSelected(std::int64_t jumpQuestionId) override { jumps.push_back(jumpQuestionId); }
    void questionAnswerRevoked() override { ++revokes; }
    void guiderButtonClicked() override { ++starts; }
    void questionNavLeftClicked() override { ++lefts; }
    void questionNavRightClicked() override { ++rights; }

    // Ids are kept in the order reported, so the size tells how many taps were passed on and the
    // values tell where they lead.
    std::vector<std::int64_t> jumps;
    int revokes = 0;
    int starts = 0;
    int lefts = 0;
    int rights = 0;
};

class QuestionRowsTest : public QuizViewsTest {
protected:
    // Loads a row from its file, gives it a fixed frame on the screen's view and pumps the host,
    // so the row is laid out before a test reads frames or taps it. A failed load is reported with
    // the file name and returned as null.
    template <typename Row>
    std::shared_ptr<Row> row(const char* file) {
        auto cell = questionfile::loadFirst<Row>(file);
        EXPECT_TRUE(cell) << file;
        if (cell) {
            cell->setFrame({0, 0, 375, 400});
            screen->view()->addSubview(cell);
            host->pump();
        }
        return cell;
    }
    std::shared_ptr<QuestionCell> questionRow(const std::shared_ptr<QuestionModel>& question) {
        auto cell = row<QuestionCell>("QuestionCell");
        cell->setDelegate(table);
        cell->configure(question);
        host->pump();
        return cell;
    }
    // An option counts as marked only when its flag is set to true and its image is visible as
    // well. An unset flag reads as false, so a view with just one of the two in place is not
    // counted.
    static std::vector<bool> marks(const QuestionCell& cell) {
        std::vector<bool> out;
        for (const auto& view : cell.optionViews()) {
            out.push_back(view->select.value_or(false) && !view->selectIV()->isHidden());
        }
        return out;
    }

    std::shared_ptr<Table> table = std::make_shared<Table>();
};

TEST_F(QuestionRowsTest, ARowShowsItsQuestionRecord) {
    take("1201");
    auto manager = QuestionDataManager::shared();
    manager->start();
    const auto question = manager->answeredQuestions.front();
    auto cell = questionRow(question);
    const auto views = cell->optionViews();
    // This stops the test on a mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(views.size(), question->options.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        EXPECT_EQ(views[i]->tag(), static_cast<int>(i));
        EXPECT_EQ(views[i]->optionModel, question->options[i]);
        // The row adds a full stop to the option's name, so a name of "Blue" is shown as "Blue.".
        EXPECT_EQ(views[i]->optTitle()->attributedText().text(), question->options[i]->name + ".");
    }
    // Stacked without gaps, filling the container.
    EXPECT_DOUBLE_EQ(views[1]->frame().y(), views[0]->frame().maxY());
    EXPECT_DOUBLE_EQ(views.back()->frame().maxY(), cell->optionsContainer()->bounds().height());
    EXPECT_EQ(marks(*cell), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(cell->progressL()->isHidden());
    EXPECT_EQ(cell->progressL()->text(), "Progress 0/5");
    EXPECT_TRUE(cell->answerPanel()->isHidden());

    // Marked only for the very option object the question holds, not an equal-looking one.
    question->answer = QuestionOptionModel::init({{"name", question->options[1]->name}});
    // The row has to be configured again after each change to the record, because marks() reads
    // the views and not the question.
    cell->configure(question);
    EXPECT_EQ(marks(*cell), (std::vector<bool>{false, false, false}));
    question->answer = question->options[1];
    cell->configure(question);
    EXPECT_EQ(marks(*cell), (std::vector<bool>{false, true, false}));

    // An unset progress flag leaves the label as the last question left it.
    const auto other = QuestionModel::initWithDictionary({{"question_id", 9}, {"title", "Other"}});
    other->progress = "9/9";
    cell->configure(other);
    EXPECT_EQ(cell->progressL()->text(), "Progress 0/5");
    // A question without options leaves no option views behind, even though the same row showed
    // three a moment ago.
    EXPECT_TRUE(cell->optionViews().empty());
}

TEST_F(QuestionRowsTest, ATapAnswersOnceAndPassesTheJumpOn) {
    take("1202");
    auto manager = QuestionDataManager::shared();
    manager->start();
    const auto question = manager->answeredQuestions.front();
    auto cell = questionRow(question);
    const auto views = cell->optionViews();
    ASSERT_GE(views.size(), 2u);
    ASSERT_TRUE(host->tap(*views[1]));
    EXPECT_EQ(question->answer, question->options[1]);
    // The tap stores an explicit false, which differs from the unset flag: the next configure
    // hides the progress label for false but would leave it alone if the flag were unset.
    EXPECT_EQ(question->showProgress, false);
    // The braces build a list holding one id, so this also proves that the tap was reported
    // exactly once.
    EXPECT_EQ(table->jumps, (std::vector<std::int64_t>{question->options[1]->jumpQuestionId}));
    // Zero is what an option without a jump id carries, so the comparison above could pass without
    // any real id being handed on.
    EXPECT_NE(table->jumps.front(), 0);
    auto expected = std::vector<bool>(views.size(), false);
    expected[1] = true;
    // The mark is already there before the row is configured again, so the tap itself updates the
    // option views.
    EXPECT_EQ(marks(*cell), expected);

    // The table redraws the row: the reply bubble carries the answer.
    cell->configure(question);
    EXPECT_FALSE(cell->answerPanel()->isHidden());
    EXPECT_EQ(cell->answerPanel()->answerL()->text(), "I choose " + question->options[1]->name);
    EXPECT_TRUE(cell->progressL()->isHidden());

    // An answered question is changed only by taking the answer back.
    ASSERT_TRUE(host->tap(*cell->optionViews()[0]));
    EXPECT_EQ(question->answer, question->options[1]);
    // Still one entry, so the second tap was not reported to the table either.
    EXPECT_EQ(table->jumps.size(), 1u);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_FALSE(cell->isSelected());
}

TEST_F(QuestionRowsTest, ATakeBackReachesTheTableAndLeavesTheQuestionOpen) {
    take("1201");
    auto manager = QuestionDataManager::shared();
    manager->start();
    const auto first = manager->answeredQuestions.front();
    auto cell = questionRow(first);
    ASSERT_TRUE(host->tap(*cell->optionViews()[2]));
    // The test plays the table's part here: it fetches the next question, sets its progress and
    // appends it, so that the answered question is no longer the last one when the take-back
    // comes.
    auto next = manager->nextQuestion(0);
    manager->setProgress(*next);
    manager->answeredQuestions.push_back(next);
    cell->configure(first);
    ASSERT_TRUE(host->tap(*cell->answerPanel()->revokeB()));
    EXPECT_EQ(table->revokes, 1);

    // The button only told the recorder, so the manager is asked to take the answer back here, and
    // the row must be configured again to show the reopened question.
    manager->revokeLastAnswer();
    cell->configure(first);
    EXPECT_EQ(marks(*cell), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(cell->answerPanel()->isHidden());
    EXPECT_FALSE(cell->progressL()->isHidden());

    // A press outside the options picks nothing and shows no press.
    host->tap(*cell->questionL());
    // Both setters are called with true and both getters must still say false, so the row ignores
    // the request rather than merely starting out unpressed.
    cell->setHighlighted(true);
    cell->setSelected(true);
    EXPECT_FALSE(cell->isHighlighted());
    EXPECT_FALSE(cell->isSelected());
    EXPECT_EQ(first->answer, nullptr);
    // The one entry comes from the first tap; neither the take-back nor the press on the question
    // text added another.
    EXPECT_EQ(table->jumps.size(), 1u);
}

TEST_F(QuestionRowsTest, TheGuideGreetsByTheFirstEnterFlag) {
    struct Case {
        bool left;
        const char* greetingKey;
    };
    const Case cases[] = {{false, "Question_Test_Guider_Title_First"},
                          {true, "Question_Test_Guider_Title_Normal"}};
    for (const auto& c : cases) {
        // The flag is written before the rows are loaded, because the greeting is read straight
        // after loading with no configure call between. False gives the first-time greeting, true
        // the normal one.
        foundation::UserDefaults::standard().set("user_default_first_enter_key", c.left);
        auto guide = row<GuiderCell>("GuiderCell");
        EXPECT_EQ(guide->titleL()->attributedText().text(), localizedString(c.greetingKey));
        EXPECT_EQ(guide->buttonB()->title(ui::ControlState::normal), "Let's start");
        guide->setDelegate(table);
        ASSERT_TRUE(host->tap(*guide->buttonB()));

        auto clicked = row<GuiderClickedCell>("GuiderClickedCell");
        EXPECT_EQ(clicked->titleL()->attributedText().text(), localizedString(c.greetingKey));
        EXPECT_TRUE(clicked->answerV()->revokeB()->isHidden());
        EXPECT_EQ(clicked->answerV()->answerL()->text(), "Let's start");
        // Both rows sit at the same frame, so they are taken off the screen before the next case
        // adds its own pair there.
        guide->removeFromSuperview();
        clicked->removeFromSuperview();
    }
    // One start for each of the two cases; the clicked rows add none.
    EXPECT_EQ(table->starts, 2);
}

TEST_F(QuestionRowsTest, TheBarFollowsTheScreenAndHoldsItsPageWeakly) {
    struct Case {
        double height;
        double barHeight;
    };
    for (const auto& c : {Case{812, 75}, Case{667, 60}}) {
        quiztest::setScreen(375.6, c.height);
        auto bar = QuestionNavView::make();
        // The width loses its fraction, 375.6 giving 375 where rounding would give 376. The height
        // depends on the screen: 75 at 812 and 60 at 667.
        EXPECT_EQ(bar->frame(), (gfx::Rect{0, 0, 375, c.barHeight}));
        ASSERT_TRUE(bar->leftBtn());
        ASSERT_TRUE(bar->titleL());
        // The bar gets a page of its own because the fixture keeps its table alive, and that one
        // could never expire here.
        auto page = std::make_shared<Table>();
        bar->setDelegate(page);
        bar->leftBtn()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
        bar->rightBtn()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
        EXPECT_EQ(page->lefts + page->rights, 2);
        std::weak_ptr<Table> gone = page;
        // This drops the only strong reference the test holds, so the page expires only if the bar
        // kept none, and the bar's delegate must then read as empty.
        page.reset();
        EXPECT_TRUE(gone.expired());
        EXPECT_FALSE(bar->delegate());
    }
    // The screen size is set outside the bar and outlives it, so it is put back for whatever runs
    // next.
    quiztest::setScreen(375, 812);
}

}  // namespace
