/*
 * Loads a quiz, then the answers for it, and pushes the level grid with both. open starts the
 * chain, load fetches the two in order, and answersLoaded either stores the answers and calls push
 * or hands over to fail. loading_ is set at the start and cleared on success and on failure, so a
 * failed attempt can be repeated.
 */
#include "Classes/Home/HomeBrainTwistsEntry.h"

#include <algorithm>

#include "Classes/BannerAds/ADType.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/BrainTwists/BrainTwistsDataHelper.h"
#include "Classes/BrainTwists/BrainTwistsVC.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Toast.h"

bool HomeBrainTwistsEntry::isBrainTwistsQuizId(std::int64_t id) {
    return std::find(kQuizIds.begin(), kQuizIds.end(), id) != kQuizIds.end();
}

void HomeBrainTwistsEntry::open() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Both are checked because load stores the quiz before its answers arrive: a failed answer
    // step leaves just the quiz, and the next opening loads again.
    if (quizDetailModel && answerDic) {
        push();
        return;
    }
    if (loading_) {
        return;
    }
    loading_ = true;
    if (auto home = home_.lock()) {
        LoadingIndicator::shared()->showInView(home->view());
    }
    if (stopRatingTimer) {
        stopRatingTimer();
    }
    load();
}

void HomeBrainTwistsEntry::load() {
    // The callbacks hold this object weakly, so a result that arrives after it is gone is dropped.
    std::weak_ptr<HomeBrainTwistsEntry> weak = weak_from_this();
    auto withQuiz = [weak](std::shared_ptr<QuizDetailModel> quiz) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (!quiz) {
            self->fail();
            return;
        }
        self->quizDetailModel = quiz;
        QuestionLogic::submitQuizAnswers(*quiz, [weak](std::optional<AnswerDictionary> answers) {
            if (auto self = weak.lock()) {
                self->answersLoaded(std::move(answers));
            }
        });
    };
    auto& data = BrainTwistsDataHelper::shared();
    // A quiz the shared helper already holds needs no request and goes straight to the answers
    // step.
    if (data.model) {
        withQuiz(data.model);
        return;
    }
    data.quizIdForCurrentLanguage();
    // The helper outlives every screen, so the request's completion may hold it.
    data.netWorkHelper->loadQuizDetail(data.quizId, [withQuiz](std::shared_ptr<QuizDetailModel> detail) {
        BrainTwistsDataHelper::shared().setModelAndNotify(std::move(detail), withQuiz);
    });
}

void HomeBrainTwistsEntry::answersLoaded(std::optional<AnswerDictionary> answers) {
    loading_ = false;
    if (!answers) {
        fail();
        return;
    }
    LoadingIndicator::shared()->hide();
    answerDic = std::move(answers);
    push();
}

void HomeBrainTwistsEntry::fail() {
    loading_ = false;
    LoadingIndicator::shared()->hide();
    if (restartRatingTimer) {
        restartRatingTimer();
    }
    if (auto home = home_.lock()) {
        ui::Toast::show(*home->view(), localizedString(kFailedToastKey), 3, ui::ToastPosition::center);
    }
}

void HomeBrainTwistsEntry::push() {
    // The home screen may be gone by the time the answers arrive; then no ad is requested and no
    // grid is made.
    auto home = home_.lock();
    if (!home) {
        return;
    }
    AdManager::shared().requestIntersAdIfAllowed(ADType::Test, ADEnterType::Test);
    auto grid = ui::make<BrainTwistsVC>();
    grid->answerDic = answerDic;
    grid->setQuizDetailModel(quizDetailModel);
    if (auto* navigation = home->navigationController()) {
        navigation->pushViewController(grid, true);
    }
}
