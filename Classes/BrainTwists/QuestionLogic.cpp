/*
 * Turns what happens on a question screen into a result alert, stars and saved progress. Each
 * outcome sets alertStyle and calls showAlert(), which swaps in a new alert; passes and reveals go
 * through finishQuestion(), which then awards stars and moves the level on. Level and progress
 * live in the shared BrainModelHelp store, so the order of showing, scoring and advancing matters.
 * Apart from this, submitQuizAnswers() sends one request per question and gathers the replies in a
 * shared Submission.
 */
#include "Classes/BrainTwists/QuestionLogic.h"

#include <vector>

#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "Classes/BrainTwists/BrainTwistsInterfaceFiles.h"
#include "Classes/BrainTwists/BrainTwistsQuestionVC.h"
#include "Classes/Question/QuestionAnswerDataHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/layout/ConstraintMaker.h"

int QuestionLogic::starsFor(int secondsLeft, bool isRepeat) {
    // 12 seconds used on a first try give 3 stars, the same on a repeated level 2; 21 seconds give
    // 1.
    const int used = QuestionTimeView::kSeconds - secondsLeft;
    if (used <= 12 && !isRepeat) {
        return 3;
    }
    return used <= 20 ? 2 : 1;
}

void QuestionLogic::seeButtonClick(ui::Control&) {
    finishQuestion(true);
}

// Resetting the pointer is a signal too: the countdown reads a null timer as stopped.
// `secondNumber` stays, so a later reveal is scored on the time used so far.
void QuestionLogic::stopCountdown() {
    if (auto screen = vc.lock()) {
        if (auto& countdown = screen->existingTimeView(); countdown && countdown->timer) {
            countdown->timer->invalidate();
            countdown->timer.reset();
        }
    }
}

void QuestionLogic::optionClicked(bool isRight) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (isRight) {
        finishQuestion(false);
        return;
    }
    stopCountdown();
    alertStyle = QuestionAlertStyle::WrongStyle;
    auto& store = BrainModelHelp::shared();
    // Marked before any reveal is scored: a wrong pick after 5 seconds followed by the answer
    // yields 2 stars, not 3.
    if (!store.currentLevelIsRepeat()) {
        store.markCurrentLevelRepeat();
        BrainTwistsHelp::saveProgress(store.brainTwistsModel);
    }
    showAlert();
}

void QuestionLogic::questionTimeOver() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    alertStyle = QuestionAlertStyle::TimeOutStyle;
    showAlert();
}

// A pass has already advanced the level in finishQuestion(), so going on only loads it; after a
// miss the answer is revealed first, and that awards and advances.
void QuestionLogic::alertNextClicked(bool isContinue) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!isContinue) {
        finishQuestion(true);
        return;
    }
    if (auto screen = vc.lock()) {
        screen->loadNextQuestion();
    }
}

void QuestionLogic::showAlert() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (alertView) {
        alertView->removeFromSuperview();
    }
    alertView = braintwistsfile::loadFirst<QuestionAlert>(QuestionAlert::kInterfaceFileName);
    if (!alertView) {
        return;
    }
    const auto& store = BrainModelHelp::shared();
    // Levels count from 1, so with 30 riddles level 30 is the last.
    alertView->isLastQuestion = static_cast<std::int64_t>(store.dataSource.size()) == store.nowLevel();
    alertView->style = alertStyle;
    auto screen = vc.lock();
    if (screen) {
        alertView->answerModel = screen->quectionAnswerModel;
        alertView->model = screen->model;
    }
    alertView->configureForStyle();
    alertView->setDelegate(weak_from_this());
    if (!screen) {
        return;
    }
    auto& root = *screen->view();
    alertView->setFrame(root.bounds());
    root.addSubview(alertView);
    alertView->makeConstraints([&](ui::layout::ConstraintMaker& make) { make.edges().equalTo(root); });
}

void QuestionLogic::finishQuestion(bool revealed) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    alertStyle = revealed ? QuestionAlertStyle::SeeAnswerStyle : QuestionAlertStyle::BingoStyle;
    // Before the award, so the alert's last-level flag and events name the level just answered.
    showAlert();
    int left = 0;
    if (auto screen = vc.lock()) {
        if (const auto& countdown = screen->existingTimeView()) {
            left = countdown->secondNumber;
        }
        stopCountdown();
    }
    awardStars(starsFor(left, BrainModelHelp::shared().currentLevelIsRepeat()));
}

void QuestionLogic::awardStars(int stars) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& store = BrainModelHelp::shared();
    const auto& progress = store.brainTwistsModel;
    if (!progress || !progress->nowLevel) {
        return;
    }
    // Stars are indexed from 0: level 7 writes entry 6, then the level becomes 8. The write must
    // come before the increment.
    store.setStarNumber(*progress->nowLevel - 1, stars);
    *progress->nowLevel += 1;
    BrainTwistsHelp::saveProgress(progress);
}

namespace {

// What one submitQuizAnswers call shares between its requests.
struct Submission {
    QuestionLogic::AnswersCompletion completion;
    QuestionLogic::AnswerDictionary results;
    std::size_t expected = 0;
    std::size_t answered = 0;
    bool finished = false;
    // Kept until the call has finished, so no request loses its sender.
    std::vector<std::shared_ptr<QuestionAnswerDataHelper>> helpers;

    void finish(std::optional<QuestionLogic::AnswerDictionary> answers) {
        finished = true;
        auto done = std::move(completion);
        // Released on a later turn: the helper whose request is completing may be on the stack.
        foundation::DispatchQueue::main().async([doomed = std::move(helpers)] {});
        if (done) {
            done(std::move(answers));
        }
    }
};

void collectAnswerResult(const std::shared_ptr<Submission>& submission,
                         const std::string& key,
                         std::shared_ptr<QuestionAnswerModel> result) {
    if (submission->finished) {
        return;
    }
    if (!result) {
        submission->finish(std::nullopt);
        return;
    }
    submission->results[key] = std::move(result);
    // Counts replies, not keys: three questions of which two share an id still reach 3, with two
    // entries in the result.
    submission->answered += 1;
    if (submission->answered == submission->expected) {
        submission->finish(std::move(submission->results));
    }
}

}  // namespace

void QuestionLogic::submitQuizAnswers(const QuizDetailModel& quiz, AnswersCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto submission = std::make_shared<Submission>();
    submission->completion = std::move(completion);
    submission->expected = quiz.questions.size();
    if (quiz.questions.empty()) {
        // Deferred, so the completion does not run before this call returns.
        foundation::DispatchQueue::main().async([submission] { submission->finish(std::nullopt); });
        return;
    }
    for (const auto& question : quiz.questions) {
        std::shared_ptr<QuestionOptionModel> chosen;
        if (question) {
            for (const auto& option : question->options) {
                // The loop does not stop at a match, so the last one wins: scores 1, 0, 1 choose
                // the third.
                if (option && option->score >= 1) {
                    chosen = option;
                }
            }
        }
        // A question without a match, or a null one, is still sent with an empty name and option
        // 0, so the reply count can reach `expected`.
        auto answer = AnswerModel::make(chosen ? chosen->name : std::string(), chosen ? chosen->optionId : 0);
        const auto id = question ? BrainTwistsHelp::integerFromText(question->questionId).value_or(0) : 0;
        auto record = QuizModel::initWithDict({{"quiz_id", id}, {"type", "ACCORDING_OPTION"}});
        auto helper = std::make_shared<QuestionAnswerDataHelper>();
        submission->helpers.push_back(helper);
        helper->submitAnswers(*record, {answer}, [submission, key = record->quizId](auto result) {
            // The hop to the main queue puts even an immediate reply after the loop, so `helpers`
            // is not moved away while it is being filled, and the counters need no lock.
            foundation::DispatchQueue::main().async([submission, key, result = std::move(result)]() mutable {
                collectAnswerResult(submission, key, std::move(result));
            });
        });
    }
}
