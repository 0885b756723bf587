#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Classes/BrainTwists/BTQuestionView.h"
#include "Classes/BrainTwists/QuestionAlert.h"
#include "Classes/BrainTwists/QuestionTimeView.h"
#include "Classes/Question/QuizModels.h"
#include "platform/ui/Control.h"

class BrainTwistsQuestionVC;

// The answer flow of a brain-teaser question screen: an option tap, the reveal button, the end of the
// countdown and the result alert's buttons. It shows the result alert, awards the stars (3 for at
// most 12 seconds used on a level never answered wrongly, 2 for at most 20, else 1), advances and
// saves the progress, and after a pass asks the screen for the next level. A wrong answer marks the
// level once; a time-out stores nothing.
//
// submitQuizAnswers() is the game's other half: it answers every riddle with its right option at
// the quiz service, all requests side by side, and collects the interpretations by question id.
//
// One per question screen, which owns it; `vc` is weak and every action that needs the screen does
// nothing (or counts 0 seconds left) once it has gone. Main thread only.
class QuestionLogic : public BTQuestionViewDelegate,
                      public QuestionTimeViewDelegate,
                      public QuestionAlertDelegate,
                      public std::enable_shared_from_this<QuestionLogic> {
public:
    using AnswerDictionary = std::map<std::string, std::shared_ptr<QuestionAnswerModel>>;
    using AnswersCompletion = std::function<void(std::optional<AnswerDictionary> answers)>;

    // The stars for a pass with `secondsLeft` on the clock.
    [[nodiscard]] static int starsFor(int secondsLeft, bool isRepeat);

    void seeButtonClick(ui::Control& sender);
    // BTQuestionViewDelegate
    void optionClicked(bool isRight) override;
    // QuestionTimeViewDelegate
    void questionTimeOver() override;
    // QuestionAlertDelegate
    void alertNextClicked(bool isContinue) override;

    void showAlert();
    void finishQuestion(bool revealed);
    void awardStars(int stars);

    // The completion runs exactly once, on the main queue: with the interpretations keyed by the
    // question ids' numbers in decimal once every request has answered (duplicate ids answer under
    // one key), or with none at the first failure (later replies of the call are dropped) and for a
    // quiz without questions.
    static void submitQuizAnswers(const QuizDetailModel& quiz, AnswersCompletion completion);

    std::weak_ptr<BrainTwistsQuestionVC> vc;
    std::optional<QuestionAlertStyle> alertStyle;
    std::shared_ptr<QuestionAlert> alertView;

private:
    void stopCountdown();
};
