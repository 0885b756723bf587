// The quiz road from a launched app: the home's quiz shortcut, the list, the preview, the quiz page
// answered by taps up to the rendered result from the stand-in, and back to the list.

#include <memory>

#include <gtest/gtest.h>

#include "Classes/Home/HomeViewController.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionDetailVC.h"
#include "Classes/Question/QuestionListVC.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/app/AppHarness.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace {

// Both helpers look at the stack afresh on each call, so their answers follow every push and pop
// of the walk.
class QuizWalkTest : public apptest::AppHarness {
protected:
    // The stack the home screen stands at the bottom of.
    [[nodiscard]] ui::NavigationController* navigation() const {
        // The result is a plain pointer that owns nothing. It is good while the app keeps the
        // stack alive, so use it at once and don't store it.
        auto root = rootController();
        return root ? root->navigationController() : nullptr;
    }
    template <typename Screen>
    [[nodiscard]] std::shared_ptr<Screen> top() const {
        // Null both without a stack and when another kind of screen is on top, which lets
        // settleUntil use it as its condition.
        auto* stack = navigation();
        return stack ? std::dynamic_pointer_cast<Screen>(stack->topViewController()) : nullptr;
    }
};

TEST_F(QuizWalkTest, FromTheHomeShortcutToAResultAndBack) {
    decideTracking();
    testsupport::setCountry("US");
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }, 20));
    auto home = top<HomeViewController>();
    ASSERT_TRUE(home);

    home->shortCutItemDidClick(1);
    // Waits for the questions as well as the screen, since row 0 is selected next and needs one to
    // show.
    ASSERT_TRUE(settleUntil([&] {
        auto list = top<QuestionListVC>();
        return list && !list->questions.empty();
    }));
    auto list = top<QuestionListVC>();
    EXPECT_EQ(events("c000_home_tab").size(), 1u);

    list->didSelectRowAt(*list->tableView(), {0, 0});
    ASSERT_TRUE(list->reviewV);
    settle(0.5);
    list->reviewStartTest();
    ASSERT_TRUE(settleUntil([&] { return static_cast<bool>(top<QuestionDetailVC>()); }));
    auto page = top<QuestionDetailVC>();
    settle(1);

    page->tableView->guiderButtonClicked();
    settle(1);
    // Each turn answers the question in the last row, then counts the rows again, because an
    // answer can add more. With 5 rows, last is 4. The page ends the loop by asking for the report
    // cell.
    while (!page->tableView->needShowReportCell) {
        auto& table = *page->tableView->tableView();
        const int last = page->tableView->numberOfRowsInSection(table, 0) - 1;
        // Brings the last row on screen first, so that the table has a cell to hand out for it.
        table.scrollToRow({0, last}, ui::ScrollPosition::bottom, ui::Animated::No);
        settle(0.05);
        auto cell = std::dynamic_pointer_cast<QuestionCell>(table.cellForRow({0, last}));
        ASSERT_TRUE(cell);
        cell->selectOption(0);
        settle(1);
    }
    ASSERT_TRUE(settleUntil([&] { return page->tableView->resultImages.has_value(); }));
    EXPECT_TRUE(QuestionDataManager::shared()->answerModel);

    page->questionNavLeftClicked();
    settle(1);
    // Compares the pointers: the very list left earlier must be on top again, not a new one.
    EXPECT_EQ(top<QuestionListVC>(), list);
    EXPECT_FALSE(QuestionDataManager::shared()->detailModel);
}

}  // namespace
