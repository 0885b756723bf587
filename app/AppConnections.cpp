/*
 * Fills the hook tables of the rating, article, quiz, palm and baby-result code with lambdas that
 * reach GradeUtil, the ad helpers and the feedback screen. The lambdas capture nothing and look up
 * the shared objects when called, so they hold no state that could go stale. The one piece of
 * state kept here is the delegate for the palm hand-type alert, which needs an owner while the
 * alert is open.
 */
#include "app/AppConnections.h"

#include "Classes/Article/ArticleConnections.h"
#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Classes/Common/Grade/GradeConfigHelper.h"
#include "Classes/Common/Grade/GradeUtil.h"
#include "Classes/Facial/BabyPrediction/UI/BPResultVC.h"
#include "Classes/Facial/PalmRecognition/PAResultBaseVC.h"
#include "Classes/Home/HomeViewController.h"
#include "Classes/Question/QuestionGradeHooks.h"
#include "Classes/Setting/UI/ViewController/Feedback.h"
#include "app/Touch3DHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace {

// The palm analysis's hand-type rating alert tells its close through a delegate, which GradeUtil
// holds weakly: the one waiting lives here, in the environment, until the next alert replaces it.
struct HandGradeClose final : GradeUtilDelegate {
    std::function<void()> closed;
    void gradeDidClose() override {
        // The callback moves into a local before it runs. It therefore stays alive even if it
        // opens another hand-type alert, which replaces the slot's delegate and can release this
        // object.
        if (auto call = std::move(closed)) {
            call();
        }
    }
};

// Holds a single delegate, so storing a new one gives up the slot's ownership of the previous one
// along with its callback.
struct HandGradeSlot {
    std::shared_ptr<HandGradeClose> waiting;
};

HandGradeSlot& handGradeSlot() {
    return foundation::Environment::current().shared<HandGradeSlot>(
        +[] { return std::unique_ptr<HandGradeSlot>(new HandGradeSlot()); });
}

}  // namespace

void installAppConnections() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    Touch3DHelper::install();
    GradeConfigHelper::install();

    auto& grade = gradeConnections();
    grade.openFeedback = [](ui::NavigationController& navigation, const std::string& emailContent) {
        auto feedback = Feedback::fromInterfaceFile();
        // Without a screen from the interface file nothing is pushed, and the caller is not told.
        if (!feedback) {
            return;
        }
        // The text is set before the push so that the screen already has it when it comes into
        // view.
        feedback->emailContent = emailContent;
        navigation.pushViewController(feedback, true);
    };
    grade.isHomeShowingActivity = [](ui::ViewController& top) {
        // The cast yields null for a screen other than the home screen, so the answer there is
        // false.
        auto* home = dynamic_cast<HomeViewController*>(&top);
        return home && home->isActivityShowing();
    };
    grade.isShowScore = [] { return AdManager::shared().isShowScore; };
    grade.setShowScore = [](bool shown) { AdManager::shared().isShowScore = shown; };
    grade.showOpenAdAfterDelay = [] { ActiveAdHelper::shared().showOpenAdAfterDelay(); };

    auto& article = articleconnections::rating();
    article.showGradeGuide = [](const std::string& tab) {
        // The article hook stores its tab in GradeUtil before asking for the guide. The quiz, palm
        // and baby hooks pass the tab as an argument and leave the stored one alone.
        GradeUtil::shared().tab = tab;
        (void)GradeUtil::shared().canShowGradeGuide(tab, IllegalGradeType::NoramlIllegalGrade, nullptr);
    };
    article.uploadRateLikeClick = [](const std::string& tab) { GradeUtil::uploadRateLikeClick(tab); };
    article.canShowSystemGrade = [] { return GradeUtil::shared().canShowSystemGrade(false); };
    article.uploadSystemRateEvent = [](const std::string& enter, const std::string& tab) {
        GradeUtil::shared().uploadSystemRateEvent(enter, tab);
    };

    auto& quiz = QuestionGradeHooks::shared();
    quiz.uploadRateLikeClick = [](const std::string& tab) { GradeUtil::uploadRateLikeClick(tab); };
    // The quiz passes its own immediately flag through, while the article, palm and baby hooks fix
    // this argument to false.
    quiz.canShowSystemGrade = [](bool immediately) {
        return GradeUtil::shared().canShowSystemGrade(immediately);
    };
    quiz.uploadSystemRateEvent = [](const std::string& enter, const std::string& tab) {
        GradeUtil::shared().uploadSystemRateEvent(enter, tab);
    };
    quiz.canShowIllegalGrade = [] { return GradeUtil::shared().canShowIllegalGrade(); };
    quiz.showGradeGuide = [](const std::string& tab) {
        (void)GradeUtil::shared().canShowGradeGuide(tab, IllegalGradeType::NoramlIllegalGrade, nullptr);
    };

    auto& palm = PalmRatingHooks::shared();
    // The palm result gets GradeUtil's answer back; the article, quiz and baby versions of this
    // call discard it.
    palm.canShowGradeGuide = [](const std::string& tab) {
        return GradeUtil::shared().canShowGradeGuide(tab, IllegalGradeType::NoramlIllegalGrade, nullptr);
    };
    palm.uploadRateLikeClick = [](const std::string& tab) { GradeUtil::uploadRateLikeClick(tab); };
    palm.canShowSystemGrade = [] { return GradeUtil::shared().canShowSystemGrade(false); };
    palm.uploadSystemRateEvent = [](const std::string& enter, const std::string& tab) {
        GradeUtil::shared().uploadSystemRateEvent(enter, tab);
    };
    palm.showHandTypeGrade = [](std::function<void()> closed) {
        auto delegate = std::make_shared<HandGradeClose>();
        delegate->closed = std::move(closed);
        // GradeUtil does not keep the delegate alive, and the local pointer ends with this lambda.
        // Without the slot the close would find no delegate and closed would not run. The slot is
        // filled before the alert is requested, so a close during the call is covered too.
        handGradeSlot().waiting = delegate;
        return GradeUtil::shared().canShowGradeGuide("7", IllegalGradeType::HandIllegalGrade, delegate);
    };

    auto& baby = BabyResultRatingHooks::shared();
    baby.canShowGradeGuide = [](const std::string& tab) {
        (void)GradeUtil::shared().canShowGradeGuide(tab, IllegalGradeType::NoramlIllegalGrade, nullptr);
    };
    baby.uploadRateLikeClick = [](const std::string& tab) { GradeUtil::uploadRateLikeClick(tab); };
    baby.canShowSystemGrade = [] { return GradeUtil::shared().canShowSystemGrade(false); };
    baby.uploadSystemRateEvent = [](const std::string& enter, const std::string& tab) {
        GradeUtil::shared().uploadSystemRateEvent(enter, tab);
    };
}
