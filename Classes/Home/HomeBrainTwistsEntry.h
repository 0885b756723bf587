#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Classes/BrainTwists/QuestionLogic.h"
#include "Classes/Question/QuizModels.h"
#include "platform/ui/ViewController.h"

// How the home screen opens the brain teasers: the quiz for the user's language and every riddle's
// interpretation are loaded once (the quiz kept by BrainTwistsDataHelper, its cache file fresh for
// 30 minutes) behind the loading indicator, then the level grid is pushed with both. The entry
// keeps the quiz and the interpretations, so a later opening sends nothing. A failure hides the
// indicator, restarts the rating timer and shows the failure toast.
//
// Owned by the home screen, which it reaches weakly. Main thread only.
class HomeBrainTwistsEntry : public std::enable_shared_from_this<HomeBrainTwistsEntry> {
public:
    using AnswerDictionary = QuestionLogic::AnswerDictionary;

    // Quiz rows with these ids open the brain teasers instead of a quiz.
    static constexpr std::array<std::int64_t, 10> kQuizIds{2126, 3297, 3298, 3302,  7147,
                                                           7149, 7373, 7403, 13953, 13963};
    static constexpr const char* kFailedToastKey = "LoadingFailed_Tips";

    [[nodiscard]] static bool isBrainTwistsQuizId(std::int64_t id);

    explicit HomeBrainTwistsEntry(std::weak_ptr<ui::ViewController> home) : home_(std::move(home)) {}

    // Pushes the grid at once when the quiz and its interpretations are known, else loads them; an
    // opening while they load does nothing, so the grid is pushed once.
    void open();
    [[nodiscard]] bool isLoading() const { return loading_; }

    std::shared_ptr<QuizDetailModel> quizDetailModel;
    std::optional<AnswerDictionary> answerDic;

    // The rating prompt's timer, which the home screen's rating owns: stopped while the quiz
    // loads, restarted after a failure. Empty until the rating is wired in.
    std::function<void()> stopRatingTimer;
    std::function<void()> restartRatingTimer;

private:
    void load();
    void answersLoaded(std::optional<AnswerDictionary> answers);
    void fail();
    void push();

    std::weak_ptr<ui::ViewController> home_;
    bool loading_ = false;
};
