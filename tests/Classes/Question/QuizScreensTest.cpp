// Taking a quiz through its screens against the stand-in on the manual clock: the conversation
// table of the quiz page with its delays, the page's leaving and banner, the exit confirmation, the
// quiz list with its preview, and the home's shortcut into the list.

#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "Classes/BannerAds/AdManager.h"
#include "Classes/BannerAds/IntersAdHelper.h"
#include "Classes/Question/ExitConfirmAlertView.h"
#include "Classes/Question/QuestionDetailDataHelper.h"
#include "Classes/Question/QuestionDetailVC.h"
#include "Classes/Question/QuestionGradeHooks.h"
#include "Classes/Question/QuestionListVC.h"
#include "Classes/Question/QuestionReviewView.h"
#include "Classes/Question/QuestionTableView.h"
#include "QuizViewsTestSupport.h"
#include "analytics/QuestionStaticsHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/LinkMonitor.h"
#include "platform/system/Permissions.h"
#include "platform/system/ShareSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toast.h"
#include "tests/support/photos/PhotosTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

using analyticstest::fieldsOf;

// Gives the file a modification time `seconds` before the app's clock.
void setAge(const std::string& path, double seconds) {
    // On the manual clock the file system's own timestamps say nothing about age, so the time is
    // counted back from the app's clock. The file has to exist already, as utimensat changes times
    // but creates nothing.
    const double when = foundation::nowSeconds() - seconds;
    timespec times[2];
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(when);
    // The part of a second lost in the cast above goes into the nanoseconds: a clock at 5000.25
    // and an age of 1800 give 3200 seconds and 250000000 nanoseconds. Entry 0 is the access time
    // and entry 1 the modification time; both get the same value.
    times[0].tv_nsec = times[1].tv_nsec =
        static_cast<long>((when - static_cast<double>(times[0].tv_sec)) * 1e9);
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// Adds a navigation controller around the base fixture's plain screen, so pages are pushed, popped
// and presented as in the app while `screen` stays at the bottom of the stack.
class QuizScreensTest : public quiztest::QuizViewsTest {
protected:
    // The base set-up comes first because it creates the host and the screen used here. The
    // navigation controller then takes the screen's place as the window's root.
    void SetUp() override {
        QuizViewsTest::SetUp();
        startStandInWithResources();
        navigation = ui::make<ui::NavigationController>(screen);
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->pump();
    }
    // The hooks are dropped first: a test may have stored a lambda that refers to its own local
    // variables, which are gone by now. The pushed pages leave next and get two seconds of clock
    // for whatever they still have waiting, because the base tear-down ends by expecting nothing
    // pending. That tear-down still reads the screen's views, so the window is emptied after it.
    void TearDown() override {
        QuestionGradeHooks::shared() = {};
        navigation->popToRootViewController(false);
        settle(2);
        QuizViewsTest::TearDown();
        host->window().setRootContent(nullptr);
        host->pump();
    }

    // Makes the quiz the running one before the page is created. take() resets the shared manager,
    // so answers from a page opened earlier in the same test are gone; its returned results are
    // not needed here. The wait ends 0.01 s past the start delay, so the guide row is in.
    std::shared_ptr<QuestionDetailVC> openPage(const std::string& quizId) {
        take(quizId);
        auto page = ui::make<QuestionDetailVC>();
        navigation->pushViewController(page, false);
        settle(QuestionTableView::kStartDelay + 0.01);
        return page;
    }
    // Asks the table's data source and not the cells on show, so rows scrolled out of view count
    // too: 1 for the guide alone, 2 once the first question has come.
    static int rows(QuestionDetailVC& page) {
        auto& table = *page.tableView;
        return table.numberOfRowsInSection(*table.tableView(), 0);
    }
    // Returns null when the row holds another kind of cell, which lets the tests use it to check
    // which kind a row is. The row is scrolled into view and laid out before its cell is asked
    // for, so the call also moves the table.
    template <typename Cell>
    std::shared_ptr<Cell> row(QuestionDetailVC& page, int index) {
        auto& table = *page.tableView->tableView();
        table.scrollToRow({0, index}, ui::ScrollPosition::bottom, ui::Animated::No);
        host->pump();
        return std::dynamic_pointer_cast<Cell>(table.cellForRow({0, index}));
    }
    // Taps the guide and waits for the first question.
    void begin(QuestionDetailVC& page) {
        page.tableView->guiderButtonClicked();
        settle(QuestionTableView::kGuideStartDelay + 0.01);
    }
    // Chooses an option of the newest question (without the advance that follows).
    void choose(QuestionDetailVC& page, int option) {
        // The newest question is the last row only until the report row follows it. After that the
        // cast gives null and the check below fails.
        auto cell = row<QuestionCell>(page, rows(page) - 1);
        ASSERT_TRUE(cell);
        cell->selectOption(option);
    }
    // Goes by the report flag and not by a count of questions, so it suits quizzes that jump and
    // ones already partly answered. It returns with the report row showing and the answers not yet
    // submitted; waitForResult takes over from there.
    void answerAll(QuestionDetailVC& page, int option = 0) {
        while (!page.tableView->needShowReportCell) {
            choose(page, option);
            settle(QuestionTableView::kAdvanceDelay + 0.01);
        }
    }
    // Moves the manual clock on at each poll, since the delayed submission would otherwise not
    // become due. Success and failure both end the wait, so a caller that needs one of them has to
    // check which it got. The last 0.1 s lets the table show the new row.
    void waitForResult(QuestionDetailVC& page) {
        waitFor([&] {
            host->advance(0.05);
            return page.tableView->resultImages.has_value() || page.tableView->showFailedView;
        });
        settle(0.1);
    }
    // Lists the `position` field of the stored events with this code, in store order. The store
    // keeps growing during a test, so expectations name the whole list so far and not just the
    // latest entry.
    static std::vector<std::string> positions(const std::string& operateCode) {
        std::vector<std::string> out;
        for (const auto& record : storedEvents(operateCode)) {
            out.push_back(fieldsOf(record).position);
        }
        return out;
    }

    // The window's root for the length of a test. Its top controller tells whether a page was
    // opened or left, and its presented controller shows alerts and the interstitial.
    std::shared_ptr<ui::NavigationController> navigation;
};

// ---- the conversation

TEST_F(QuizScreensTest, TheOrdinaryQuizRunsFromTheGuideToTheResult) {
    auto page = openPage("1201");
    auto manager = QuestionDataManager::shared();
    const auto total = manager->detailModel->questions.size();
    ASSERT_EQ(rows(*page), 1);
    EXPECT_TRUE(row<GuiderCell>(*page, 0));

    page->tableView->guiderButtonClicked();
    // The two waits close in on the delay from both sides: 0.05 s short of it the tapped guide has
    // changed its cell but is still the only row, and 0.06 s later, 0.01 s past the delay, the
    // question is there.
    settle(QuestionTableView::kGuideStartDelay - 0.05);
    EXPECT_EQ(rows(*page), 1);
    EXPECT_TRUE(row<GuiderClickedCell>(*page, 0));
    settle(0.06);
    ASSERT_EQ(rows(*page), 2);
    EXPECT_EQ(row<QuestionCell>(*page, 1)->model, manager->detailModel->questions.front());
    // Entry 0 of the list belongs to the guide, so questions start at index 1. The list also holds
    // the question still waiting for its answer, which is why the first one is here before
    // anything was chosen.
    EXPECT_EQ(manager->answeredQuestions[1]->progress, "1/" + std::to_string(total));

    // Only the newest answered question keeps its take-back.
    for (std::size_t answered = 1; answered < total; ++answered) {
        choose(*page, 1);
        settle(QuestionTableView::kAdvanceDelay + 0.01);
        const auto& list = manager->answeredQuestions;
        // The last entry is the unanswered question and is left out. After two answers the list
        // has 4 entries, so 1 and 2 are checked: 2 + 2 equals 4 and entry 2 keeps its take-back,
        // while entry 1 must have lost it.
        for (std::size_t i = 1; i + 1 < list.size(); ++i) {
            EXPECT_EQ(list[i]->showRevoke, i + 2 == list.size()) << "entry " << i << " after " << answered;
        }
    }
    // The last answer brings the report row instead of another question, and from then on no entry
    // may offer a take-back, the newest included.
    choose(*page, 1);
    settle(QuestionTableView::kAdvanceDelay + 0.01);
    ASSERT_TRUE(page->tableView->needShowReportCell);
    EXPECT_TRUE(row<ReportCell>(*page, rows(*page) - 1));
    for (const auto& question : manager->answeredQuestions) {
        EXPECT_FALSE(question->showRevoke);
    }
    EXPECT_EQ(standIn->exchangeCount("/api/v1/quiz/answer"), 0u);  // the submission waits 0.1 s
    // The state stays "2" while the report row waits and turns to "3" with the unlocked result. A
    // locked result leaves it at "2", as the next test shows.
    EXPECT_EQ(page->pageState(), "2");

    waitForResult(*page);
    // Needed because waitForResult also returns on failure. The pair holds two pictures, and both
    // must have arrived.
    ASSERT_TRUE(page->tableView->resultImages);
    EXPECT_TRUE(page->tableView->resultImages->first && page->tableView->resultImages->second);
    auto result = row<QuestionResultCell>(*page, rows(*page) - 1);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->resultV()->contentIv()->image());
    EXPECT_EQ(manager->showResultCell, true);
    EXPECT_EQ(positions("f000_test_result"), (std::vector<std::string>{"2"}));
    EXPECT_EQ(page->pageState(), "3");
}

TEST_F(QuizScreensTest, ALockedResultWaitsForItsUnlockAndAJumpQuizFollowsItsBranches) {
    auto page = openPage("1203");
    begin(*page);
    answerAll(*page);
    waitForResult(*page);
    // For a locked result the optional stays empty and is not set to false, so code reading it
    // must allow for no value. The event tells the cases apart as well: position "1" when locked,
    // "2" when unlocked.
    EXPECT_FALSE(QuestionDataManager::shared()->showResultCell.has_value());
    EXPECT_EQ(positions("f000_test_result"), (std::vector<std::string>{"1"}));
    EXPECT_EQ(page->pageState(), "2");
    navigation->popViewController(false);
    settle();

    auto jump = openPage("1202");
    begin(*jump);
    answerAll(*jump);
    // Starts at 1 to pass over the guide's entry. The path through the branches depends on the
    // chosen options, so only the first question is pinned, together with the fact that the quiz
    // reaches its report row.
    std::vector<std::string> asked;
    for (std::size_t i = 1; i < QuestionDataManager::shared()->answeredQuestions.size(); ++i) {
        asked.push_back(QuestionDataManager::shared()->answeredQuestions[i]->questionId);
    }
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), "12021");
    EXPECT_EQ(jump->tableView->needShowReportCell, true);
}

TEST_F(QuizScreensTest, AFailedSubmissionShowsTheFailureRowAndRetryResubmitsLater) {
    standIn->script("/api/v1/quiz/answer", {.status = 500, .times = 1});
    auto page = openPage("1201");
    begin(*page);
    answerAll(*page);
    waitForResult(*page);
    ASSERT_TRUE(page->tableView->showFailedView);
    EXPECT_TRUE(row<QuestionResultFailedCell>(*page, rows(*page) - 1));

    page->tableView->retryResultRequest();
    host->pump();
    EXPECT_TRUE(row<ReportCell>(*page, rows(*page) - 1));
    // Counted after the retry call, so a request sent at once would already be included; the final
    // count of `sent` + 1 then shows that the resubmission came later. The wait below stops 0.1 s
    // short of the delay, where the count must not have moved.
    const auto sent = standIn->exchangeCount("/api/v1/quiz/answer");
    settle(QuestionTableView::kResubmitDelay - 0.1);
    EXPECT_EQ(standIn->exchangeCount("/api/v1/quiz/answer"), sent);
    waitForResult(*page);
    EXPECT_EQ(standIn->exchangeCount("/api/v1/quiz/answer"), sent + 1);
    EXPECT_TRUE(row<QuestionResultCell>(*page, rows(*page) - 1));
}

TEST_F(QuizScreensTest, ATakeBackWhileTheNextQuestionComesIsIgnoredAndALeftPageLeavesTheNextQuizAlone) {
    auto page = openPage("1201");
    begin(*page);
    choose(*page, 0);
    page->tableView->questionAnswerRevoked();  // inside the 0.5 s
    settle(QuestionTableView::kAdvanceDelay + 0.01);
    // Three entries are the guide, the answered question and the next one. Had the take-back
    // worked, the first answer would be gone and the next question would not have followed.
    ASSERT_EQ(QuestionDataManager::shared()->answeredQuestions.size(), 3u);
    EXPECT_TRUE(QuestionDataManager::shared()->answeredQuestions[1]->answer);

    // Left while the report row waits for its submission: the old page's steps and reply are void.
    answerAll(*page);
    page->leave(false);
    settle();
    auto next = openPage("1202");
    // Long enough for the old page's delayed submission to have fired. The manager is shared and
    // now holds the other quiz, so a late reply would show up here as an answer model or a result
    // event that does not belong to it.
    settle(2);
    const auto manager = QuestionDataManager::shared();
    EXPECT_FALSE(manager->answerModel);
    // The one entry is the guide of the new quiz.
    EXPECT_EQ(manager->answeredQuestions.size(), 1u);
    EXPECT_FALSE(next->tableView->needShowReportCell);
    EXPECT_TRUE(storedEvents("f000_test_result").empty());
}

TEST_F(QuizScreensTest, SavingTheResultFollowsThePhotoAccess) {
    struct Case {
        sys::AuthorizationStatus status;
        bool saved;
    };
    // Full access is the only status that saves; limited access is treated as a refusal just like
    // denied and restricted.
    const Case cases[] = {{sys::AuthorizationStatus::authorized, true},
                          {sys::AuthorizationStatus::denied, false},
                          {sys::AuthorizationStatus::restricted, false},
                          {sys::AuthorizationStatus::limited, false}};
    auto page = openPage("1201");
    begin(*page);
    answerAll(*page);
    waitForResult(*page);
    // Runs on across the cases because the event store is not emptied between them: after the
    // three refusing statuses it stands at 3.
    std::size_t refusals = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        photostest::setPhotoStatus(c.status);
        // The library folder may not exist before the first save, and a directory iterator would
        // throw on a missing path, so a missing folder counts as empty. Comparing before and after
        // keeps the picture saved in the first case from counting in the later ones.
        const auto before =
            std::filesystem::exists(photostest::libraryFolder())
                ? std::distance(std::filesystem::directory_iterator(photostest::libraryFolder()), {})
                : 0;
        page->tableView->saveResultImageToAlbum();
        settle(0.5);
        if (!c.saved) {
            ++refusals;
            // The go-to-settings alert; its dismiss button answers.
            auto alert =
                std::dynamic_pointer_cast<ui::AlertController>(navigation->presentedViewController());
            ASSERT_TRUE(alert);
            alert->chooseAction(alert->actions()[0]);
            settle();
            EXPECT_EQ(storedEvents("c000_sys_guide").size(), refusals);
            EXPECT_EQ(fieldsOf(storedEvents("c000_sys_guide").back()).tab, "2");
            EXPECT_EQ(fieldsOf(storedEvents("f000_sys_guide").back()).enter, "2");
        }
        EXPECT_EQ(storedEvents("f000_sys_guide").size(), refusals);
        const auto after =
            std::filesystem::exists(photostest::libraryFolder())
                ? std::distance(std::filesystem::directory_iterator(photostest::libraryFolder()), {})
                : 0;
        EXPECT_EQ(after > before, c.saved);
    }
}

TEST_F(QuizScreensTest, ShareToastsAndLogsItsTargetAndALikeInTheViewerHoldsInBoth) {
    auto page = openPage("1201");
    begin(*page);
    answerAll(*page);
    waitForResult(*page);
    struct Case {
        sys::ShareOutcome outcome;
        bool logged;
    };
    // The first outcome is a completed share to a named target, the second a sheet closed without
    // choosing one. Only the first may add an event, so the expected list is the same after both
    // rounds.
    const Case cases[] = {{{std::string(sys::ActivityType::postToFacebook), true}, true},
                          {{std::nullopt, false}, false}};
    std::vector<std::string> targets;
    for (const auto& c : cases) {
        sys::ActivityViewController::setScriptedOutcome(c.outcome);
        page->tableView->shareResultImage();
        settle(0.5);
        if (c.logged) {
            targets.push_back("Facebook");
        }
        EXPECT_EQ(positions("c000_test_share"), targets);
    }
    // The scripted outcome is static and would otherwise carry over into later tests of the same
    // process.
    sys::ActivityViewController::clearScriptedOutcome();
    // The closed sheet counts as well: the history records that a sheet was put up, not that
    // something was shared.
    ASSERT_EQ(sys::ActivityViewController::history().size(), 2u);
    EXPECT_TRUE(sys::ActivityViewController::history().front().items.front().image);

    // The viewer grows from the row's picture; its like holds in the row too.
    auto result = row<QuestionResultCell>(*page, rows(*page) - 1);
    page->tableView->openResultDetail();
    settle(0.3);
    auto detail = page->tableView->resultDetailView;
    ASSERT_TRUE(detail);
    // The viewer takes over the place of the row's picture on the window. The result row was
    // fetched just before opening, which also scrolled it into view, so both frames describe the
    // same position.
    EXPECT_EQ(detail->imageOldFrame, result->imageFrameInWindow());
    // A like cannot be taken back: the button goes dead in the viewer and in the row, and the
    // table's flag keeps the two in step.
    detail->clickLike(*detail->likeButton());
    EXPECT_FALSE(detail->likeButton()->isUserInteractionEnabled());
    EXPECT_TRUE(page->tableView->isLiked);
    EXPECT_TRUE(result->resultV()->likeButton()->isSelected());
    EXPECT_FALSE(result->resultV()->likeButton()->isUserInteractionEnabled());
    // The viewer is removed by hand here and not through its own closing, so the table view has to
    // be told separately that it is gone.
    detail->removeFromSuperview();
    page->tableView->detailRemove();
}

TEST_F(QuizScreensTest, ComingBackFromAStartedQuizMayShowTheInterstitial) {
    auto list = ui::make<QuestionListVC>();
    navigation->pushViewController(list, false);
    waitFor([&] {
        host->advance(0.05);
        return !list->questions.empty();
    });
    EXPECT_FALSE(navigation->presentedViewController());  // never on the first visit
    // The refusing round comes first and leaves nothing presented. The permitted round ends by
    // dismissing what it presented, so the tear-down finds a plain stack.
    for (const bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        list->didSelectRowAt(*list->tableView(), {0, 0});
        list->reviewStartTest();
        waitFor([&] {
            host->advance(0.05);
            return navigation->topViewController() != list;
        });
        // The interstitial prepared as the quiz opened.
        waitFor([&] {
            // The ad has to be loaded before the page is left. Without that, seeing nothing in the
            // refusing round would prove only that no ad was ready.
            host->advance(0.1);
            const auto& request = IntersAdHelper::shared().intersAdRequest(ADType::Test);
            return request.intersAdHelper && request.intersAdHelper->isAdLoaded();
        });
        // The rating prompt has priority: when it can show, the interstitial must not, hence the
        // negation. `allowed` is captured by value because the hook stays in place after this
        // round of the loop has ended.
        QuestionGradeHooks::shared().canShowIllegalGrade = [allowed] { return !allowed; };
        auto page = std::dynamic_pointer_cast<QuestionDetailVC>(navigation->topViewController());
        ASSERT_TRUE(page);
        page->leave(false);
        settle(1);
        EXPECT_EQ(static_cast<bool>(navigation->presentedViewController()), allowed);
        if (auto shown = navigation->presentedViewController()) {
            shown->dismissViewController(false);
            settle();
        }
    }
}

// ---- the page

TEST_F(QuizScreensTest, LeavingAsksOnlyWhileAnswersWouldBeLost) {
    struct Case {
        const char* name;
        const char* quiz;
        int answers;  // -1: every question
        bool revoke;
        bool toRoot;
        bool asks;
    };
    // The question is asked while there are answers and no unlocked result. Taking the only answer
    // back lifts it, and so does an unlocked result, whereas a locked result counts as something
    // to lose.
    const Case cases[] = {
        {"nothing answered", "1201", 0, false, false, false},
        {"answered then taken back", "1201", 1, true, true, false},
        {"answering", "1201", 2, false, true, true},
        {"result unlocked", "1201", -1, false, false, false},
        {"result locked", "1203", -1, false, false, true},
    };
    int guides = 0;
    // Counts through a reference to a local, so the hook must not outlive the test; the tear-down
    // resets it before the pages are popped.
    QuestionGradeHooks::shared().showGradeGuide = [&](const std::string& tab) {
        EXPECT_EQ(tab, "3");
        ++guides;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto pops = storedEvents("f000_test_close_pop").size();
        const int guidesBefore = guides;
        auto page = openPage(c.quiz);
        begin(*page);
        // A count of -1 answers to the end and waits for the result. The loop below then does
        // nothing, since 0 is not less than -1.
        if (c.answers < 0) {
            answerAll(*page);
            waitForResult(*page);
        }
        for (int i = 0; i < c.answers; ++i) {
            choose(*page, 0);
            settle(QuestionTableView::kAdvanceDelay + 0.01);
        }
        // Two calls for one answer: the extra one must not put the page back into a state where it
        // asks.
        if (c.revoke) {
            page->tableView->questionAnswerRevoked();
            page->tableView->questionAnswerRevoked();
        }
        // Read before leaving, while the manager still holds this quiz's outcome. A locked result
        // has no value here and so counts as not unlocked.
        const bool unlocked = QuestionDataManager::shared()->showResultCell.value_or(false);
        // The page lies directly on the root, so going back and going to the root end on the same
        // screen. What tells the two buttons apart is `isToRoot`, checked while the question is
        // up.
        if (c.toRoot) {
            page->questionNavRightClicked();
        } else {
            page->questionNavLeftClicked();
        }
        host->pump();
        EXPECT_EQ(storedEvents("f000_test_close_pop").size(), pops + (c.asks ? 1 : 0));
        if (c.asks) {
            ASSERT_TRUE(page->exitView()->superview());
            EXPECT_EQ(page->isToRoot, c.toRoot);
            EXPECT_EQ(navigation->topViewController(), page);
            // One page serves both choices: cancelling must take the question away and keep the
            // page, and quitting is then called directly although the question is no longer on
            // show.
            page->exitConfirmCancel();
            EXPECT_FALSE(page->exitView()->superview());
            EXPECT_EQ(navigation->topViewController(), page);
            page->exitConfirmQuit();
        }
        // The rating guide comes with a delay after leaving, so its count is read only once that
        // has passed.
        settle(QuestionDetailVC::kGradeDelay + 0.01);
        EXPECT_NE(navigation->topViewController(), page);
        EXPECT_EQ(guides - guidesBefore, unlocked ? 1 : 0);
        EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey("user_default_first_enter_key"));
    }
    std::vector<std::string> associates;
    for (const auto& record : storedEvents("c000_test_close_pop")) {
        associates.push_back(fieldsOf(record).associate);
    }
    // Of the five cases two ask, and each of them cancels first and then quits. Cancel is stored
    // as "2" and quit as "1", which gives 2, 1, 2, 1.
    EXPECT_EQ(associates, (std::vector<std::string>{"2", "1", "2", "1"}));
}

TEST_F(QuizScreensTest, TheAdFlagsOnLeavingFollowTheRatingPrompt) {
    // The flags live in a shared manager and keep their values between rounds. The first round
    // must turn them on and the second must turn them off again, so leaving has to write both
    // values and not only the true one.
    for (const bool ratingShows : {false, true}) {
        QuestionGradeHooks::shared().canShowIllegalGrade = [ratingShows] { return ratingShows; };
        auto page = openPage("1201");
        page->leave(false);
        settle();
        EXPECT_EQ(AdManager::shared().showIntersBackQuestionList, !ratingShows);
        EXPECT_EQ(AdManager::shared().showIntersAdWhenBackHome, !ratingShows);
    }
}

TEST_F(QuizScreensTest, TheBannerSitsAtThePageFootAndItsRoomFollowsIt) {
    struct Case {
        double height;
        double bannerBottom;
        bool strip;
        double insetAfterHide;
        double viewerInset;
    };
    // On the 812 screen the banner ends at 778 with a filled strip below it; on the 667 screen it
    // reaches the very bottom and needs none. The viewer's insets differ by the same 34: 153
    // against 119.
    const Case cases[] = {{812, 812 - 34, true, 6, 153}, {667, 667, false, 24, 119}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        // Changing the device facts does not resize a window that already exists, so its frame is
        // set as well. Both come before the page is opened, because its layout depends on them.
        quiztest::setScreen(375, c.height);
        host->window().setFrame(ui::Screen::bounds());
        auto page = openPage("1201");
        settle(1);
        auto banner = page->bannerV;
        ASSERT_TRUE(banner);
        EXPECT_EQ(banner->frame().size.height, QuestionDetailVC::kBannerHeight);
        EXPECT_EQ(banner->frame().maxY(), c.bannerBottom);
        EXPECT_EQ(static_cast<bool>(page->bannerV_fillColor), c.strip);
        if (c.strip) {
            EXPECT_EQ(page->bannerV_fillColor->frame().size.height, 42);
        }
        const double loadedInset = page->tableView->tableView()->contentInset().bottom;
        // Either inset is accepted, as the test does not fix whether the banner's ad has loaded by
        // now. Calling bannerAdDidLoad directly then brings both cases to 64.
        EXPECT_TRUE(loadedInset == 64 || loadedInset == 21) << loadedInset;
        page->bannerAdDidLoad();
        EXPECT_EQ(page->tableView->tableView()->contentInset().bottom, 64);

        // The viewer gets room above the banner.
        begin(*page);
        answerAll(*page);
        waitForResult(*page);
        page->tableView->openResultDetail();
        settle(0.3);
        ASSERT_TRUE(page->tableView->resultDetailView);
        // The viewer's foot is raised by 51 while the banner is there and must return to 0 when
        // the banner closes, even though the viewer is still open.
        EXPECT_EQ(page->tableView->resultDetailView->bottomConstant().constant(), -51);
        EXPECT_EQ(page->tableView->resultDetailView->scrollView()->contentInset().bottom, c.viewerInset);

        // Closed: the room goes, and no banner is asked for again.
        banner->closeBtnActionCallBack("");
        host->pump();
        EXPECT_FALSE(page->bannerV);
        EXPECT_FALSE(page->canRequestBannerAds);
        EXPECT_EQ(page->tableView->tableView()->contentInset().bottom, c.insetAfterHide);
        EXPECT_EQ(page->tableView->resultDetailView->bottomConstant().constant(), 0);
        // Appearing again is a moment at which a page could ask for a banner; after a close by the
        // user the cleared flag must hold it back.
        page->viewDidAppear(false);
        EXPECT_FALSE(page->bannerV);
        page->tableView->detailRemove();
        page->leave(false);
        settle();
    }
}

// ---- the exit confirmation

class Choices : public ExitConfirmDelegate {
public:
    void exitConfirmCancel() override { told.push_back("cancel"); }
    void exitConfirmQuit() override { told.push_back("quit"); }
    // Both choices go into one list, so the test sees their order as well as their number.
    std::vector<std::string> told;
};

// Looks only at the layers directly below the view's own and not at nested ones, so a gradient
// inside a subview does not count for its parent.
std::size_t gradientsIn(const ui::View& view) {
    std::size_t count = 0;
    for (const auto& layer : view.layer().sublayers()) {
        count += std::dynamic_pointer_cast<ui::GradientLayer>(layer) ? 1 : 0;
    }
    return count;
}

TEST_F(QuizScreensTest, TheExitConfirmationReportsItsChoiceAndPaintsOnce) {
    auto alert = questionfile::loadFirst<ExitConfirmAlertView>(ExitConfirmAlertView::kInterfaceFileName);
    ASSERT_TRUE(alert);
    alert->setFrame(ui::Screen::bounds());
    screen->view()->addSubview(alert);
    // No delegate is set yet. The taps must reach the buttons and still leave the view where it
    // is, since removing it is up to whoever receives the choice.
    ASSERT_TRUE(host->tap(*alert->cancelBtn()));
    ASSERT_TRUE(host->tap(*alert->quitBtn()));
    EXPECT_TRUE(alert->superview());  // nobody to tell: nothing happens

    auto choices = std::make_shared<Choices>();
    alert->setDel(choices);
    ASSERT_TRUE(host->tap(*alert->cancelBtn()));
    ASSERT_TRUE(host->tap(*alert->quitBtn()));
    EXPECT_EQ(choices->told, (std::vector<std::string>{"cancel", "quit"}));

    // setNeedsLayout only marks the view; the pump inside settle does the layout. A gradient added
    // in every layout instead of once would show up as a count above one.
    for (int pass = 0; pass < 3; ++pass) {
        alert->setNeedsLayout();
        settle(0.05);
    }
    EXPECT_EQ(gradientsIn(*alert->cancelBtn()), 1u);
    EXPECT_EQ(gradientsIn(*alert->quitBtn()), 1u);
    EXPECT_EQ(gradientsIn(*alert->rootV()), 1u);
    alert->removeFromSuperview();
}

// ---- the list and the preview

TEST(QuizListBadge, TheLockShowsForABoughtQuizAboveFive) {
    struct Case {
        bool purchase;
        const char* ext;
        bool hidden;
    };
    // The badge shows when the quiz is marked for purchase and the whole text is a number above
    // five. "+7" reads as 7 and passes, "5" is the limit and does not, and "6a" fails for its
    // trailing letter although it starts with a 6.
    const Case cases[] = {{true, "6", false}, {true, "+7", false}, {true, "5", true}, {true, "", true},
                          {true, "6a", true}, {true, "-9", true},  {false, "9", true}};
    for (const auto& c : cases) {
        const auto quiz = QuizModel::initWithDict({{"purchase", c.purchase}, {"ext", c.ext}});
        // Both fields are set directly as well, so the cases do not depend on how the dictionary's
        // values are read.
        quiz->purchase = c.purchase;
        quiz->ext = c.ext;
        EXPECT_EQ(QuestionListCell::lockBadgeHidden(*quiz), c.hidden) << c.purchase << " " << c.ext;
    }
}

TEST_F(QuizScreensTest, TheListLoadsPreviewsAndOpensAQuiz) {
    auto list = ui::make<QuestionListVC>();
    navigation->pushViewController(list, false);
    waitFor([&] {
        host->advance(0.05);
        return !list->questions.empty();
    });
    settle(1);
    EXPECT_FALSE(list->tableView()->isHidden());
    EXPECT_EQ(list->tableViewTop().constant(), 0);
    EXPECT_EQ(storedEvents("f000_test_show").size(), 1u);

    // Each of the first three rows previews with its own picture.
    for (int r = 0; r < static_cast<int>(std::min<std::size_t>(3, list->questions.size())); ++r) {
        list->didSelectRowAt(*list->tableView(), {0, r});
        ASSERT_TRUE(list->reviewV);
        EXPECT_TRUE(list->reviewV->topImage) << "Test_In_" << r + 1;
        // The preview starts at 0.2 and reaches full opacity within 0.2 s. Closing runs the other
        // way: still in the tree after 0.1 s, gone by 0.25 s, with the opacity back at 0.2 so that
        // the next opening fades in the same way.
        EXPECT_DOUBLE_EQ(list->reviewV->alpha(), 0.2);
        settle(0.21);
        EXPECT_DOUBLE_EQ(list->reviewV->alpha(), 1);
        ASSERT_TRUE(host->tap(*list->reviewV->cancelBtn()));
        settle(0.1);
        EXPECT_TRUE(list->reviewV->superview());  // still fading
        settle(0.15);
        EXPECT_FALSE(list->reviewV->superview());
        EXPECT_DOUBLE_EQ(list->reviewV->alpha(), 0.2);
    }

    // Start twice: one detail load, then the quiz page.
    list->didSelectRowAt(*list->tableView(), {0, 0});
    const auto quizId = list->selectModel->quizId;
    const auto fetches = standIn->exchangeCount("/api/v1/quiz/fetch");
    // With a cached detail the page could open without a request, and the count below would not
    // show whether the second start was held back.
    std::filesystem::remove(QuestionDetailDataHelper::cachePath(quizId));
    list->reviewStartTest();
    list->reviewStartTest();
    waitFor([&] {
        host->advance(0.05);
        return navigation->topViewController() != list;
    });
    // The second start is logged as a tap but shares the load already running: two events, one
    // request.
    EXPECT_EQ(standIn->exchangeCount("/api/v1/quiz/fetch"), fetches + 1);
    EXPECT_EQ(storedEvents("c000_test_start").size(), 2u);
    EXPECT_TRUE(std::dynamic_pointer_cast<QuestionDetailVC>(navigation->topViewController()));
    // Compares pointers: the running quiz is the list's own model object and not a copy of equal
    // content.
    EXPECT_EQ(QuestionDataManager::shared()->quizModel, list->selectModel);
    EXPECT_TRUE(list->selectModel->localOvrviewImg);
    EXPECT_TRUE(list->isEnterDetail);
    navigation->popViewController(false);
    settle();
}

TEST_F(QuizScreensTest, ADetailCachedLessThanHalfAnHourAgoOpensWithoutARequest) {
    auto list = ui::make<QuestionListVC>();
    navigation->pushViewController(list, false);
    waitFor([&] {
        host->advance(0.05);
        return !list->questions.empty();
    });
    const auto quizId = list->questions.front()->quizId;
    // A first open writes the cache file.
    list->didSelectRowAt(*list->tableView(), {0, 0});
    list->reviewStartTest();
    waitFor([&] {
        host->advance(0.05);
        return navigation->topViewController() != list;
    });
    // Goes back to the same list, so the rounds below reuse its loaded questions and the cache
    // file just written.
    navigation->popToViewController(*list, false);
    settle();
    // Pins the limit from both sides: 1799 s still counts as fresh, while exactly 1800 s is
    // already too old and is fetched again.
    for (const auto& [age, fetched] : {std::pair{1799.0, false}, std::pair{1800.0, true}}) {
        SCOPED_TRACE(age);
        setAge(QuestionDetailDataHelper::cachePath(quizId), age);
        const auto fetches = standIn->exchangeCount("/api/v1/quiz/fetch");
        list->didSelectRowAt(*list->tableView(), {0, 0});
        list->reviewStartTest();
        waitFor([&] {
            host->advance(0.05);
            return navigation->topViewController() != list;
        });
        EXPECT_EQ(standIn->exchangeCount("/api/v1/quiz/fetch"), fetches + (fetched ? 1 : 0));
        navigation->popToViewController(*list, false);
        settle();
    }
}

TEST_F(QuizScreensTest, AFailedDetailKeepsThePreviewWithAToast) {
    auto list = ui::make<QuestionListVC>();
    navigation->pushViewController(list, false);
    waitFor([&] {
        host->advance(0.05);
        return !list->questions.empty();
    });
    list->didSelectRowAt(*list->tableView(), {0, 1});
    // The cached detail has to go, or the quiz could open from it and the scripted failure would
    // never be met.
    std::filesystem::remove(QuestionDetailDataHelper::cachePath(list->selectModel->quizId));
    standIn->script("/api/v1/quiz/fetch", {.status = 500, .times = 1});
    list->reviewStartTest();
    // The page does not change on a failure, so the end of the load is read from the request flag
    // instead of the navigation stack.
    waitFor([&] {
        host->advance(0.05);
        return !list->isRequestDetail;
    });
    host->pump();
    EXPECT_EQ(navigation->topViewController(), list);
    EXPECT_TRUE(list->reviewV->superview());
    // The message is compared too, so a toast about something else does not pass. Only direct
    // subviews of the list's view are searched.
    bool toast = false;
    for (const auto& view : list->view()->subviews()) {
        if (auto shown = std::dynamic_pointer_cast<ui::ToastView>(view)) {
            toast = toast || shown->message() == localizedString("LoadingFailed_Tips");
        }
    }
    EXPECT_TRUE(toast);
}

TEST_F(QuizScreensTest, WithoutNetworkTheStripSlidesIn) {
    net::LinkState link;
    link.reachable = false;
    // Set before the list is created, so that its first appearance already finds no network.
    net::LinkMonitor::shared().setOverrideForTesting(link);
    auto list = ui::make<QuestionListVC>();
    navigation->pushViewController(list, false);
    settle(0.05);
    // The strip has not started to push the table down at 0.05 s, and by 0.15 s it must have its
    // full height.
    EXPECT_EQ(list->tableViewTop().constant(), 0);
    settle(0.1);
    EXPECT_EQ(list->tableViewTop().constant(), QuestionListVC::kFailedViewHeight);
    EXPECT_TRUE(list->tableView()->isHidden());
    EXPECT_FALSE(list->loadingEmptyView()->isHidden());
}

}  // namespace

namespace {

// ---- the looks

// The path part of an address the stand-in serves.
std::string pathOf(const std::string& url) {
    // The search for the path starts behind the scheme mark, or the mark's own slashes would be
    // taken for it: with a four-letter scheme the mark is at 4 and the search begins at 7. An
    // address without a path comes back unchanged.
    const auto scheme = url.find("://");
    const auto slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    return slash == std::string::npos ? url : url.substr(slash);
}

TEST_F(QuizScreensTest, GoldenQuizList) {
    auto list = ui::make<QuestionListVC>();
    navigation->pushViewController(list, false);
    waitFor([&] {
        host->advance(0.05);
        if (list->questions.empty()) {
            return false;
        }
        // Covers load after the list itself. Waiting until each one has been requested keeps the
        // picture from being taken with some still missing; the second that follows lets them
        // arrive and be drawn.
        for (const auto& quiz : list->questions) {
            if (standIn->exchangeCount(pathOf(quiz->coverImg)) == 0) {
                return false;
            }
        }
        return true;
    });
    settle(1);
    // Rendered at scale 2 whatever the screen's own scale of 3, to match the size of the stored
    // picture.
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "quiz-list-375x812@2x"));
}

TEST_F(QuizScreensTest, GoldenQuizPage) {
    auto page = openPage("1201");
    begin(*page);
    for (int i = 0; i < 3; ++i) {
        // The remainder picks options 0, 1 and 2 in turn, so the picture shows a different choice
        // in each answered row.
        choose(*page, i % 3);
        settle(QuestionTableView::kAdvanceDelay + 0.01);
    }
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "quiz-page-answering-375x812@2x"));
    // Carries on from the three answers above, as answerAll starts with whichever question is
    // newest.
    answerAll(*page);
    waitForResult(*page);
    // Brings the table to its place by one known call, so the picture does not depend on where the
    // earlier row updates left the scrolling.
    page->tableView->reloadAndScroll();
    settle(1);
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(2), "quiz-page-result-375x812@2x"));
}

}  // namespace
