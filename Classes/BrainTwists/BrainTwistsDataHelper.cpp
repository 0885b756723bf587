/*
 * Chooses the quiz id for the app's language and publishes a loaded quiz on the main queue.
 * quizIdForCurrentLanguage() has to run before `quizId` is read for a fetch, as the id stays at
 * the default until then.
 */
#include "Classes/BrainTwists/BrainTwistsDataHelper.h"

#include <algorithm>

#include "core/AppSettings.h"
#include "core/SignedRequest.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"

namespace {

std::map<std::string, std::string> quizIdsByLanguage() {
    return {{"en", "2126"}, {"ja", "3298"}, {"zh", "3297"}, {"zh-TW", "3302"}, {"th", "7373"},
            {"ko", "7403"}, {"es", "7147"}, {"pt", "7149"}, {"fr", "13953"},   {"ru", "13963"}};
}

}  // namespace

BrainTwistsDataHelper& BrainTwistsDataHelper::shared() {
    // The unary plus turns the lambda into a plain function pointer.
    return *foundation::Environment::current().sharedPointer<BrainTwistsDataHelper>(
        +[] { return std::make_shared<BrainTwistsDataHelper>(); });
}

BrainTwistsDataHelper::BrainTwistsDataHelper()
    : quizIdArray(quizIdsByLanguage()), netWorkHelper(std::make_unique<QuestionDetailDataHelper>()) {}

void BrainTwistsDataHelper::quizIdForCurrentLanguage() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The language as the services name it: "zh-Hant" users read the Taiwanese quiz.
    std::string language = SignedRequest::languageCode();
    const auto& supported = appSupportedLanguages();
    if (std::find(supported.begin(), supported.end(), language) == supported.end()) {
        language = "en";
    }
    const auto row = quizIdArray.find(language);
    // Covers a language that the app supports but the table lacks, so `quizId` is never left empty
    // here.
    quizId = row == quizIdArray.end() ? kDefaultQuizId : row->second;
}

// Returns before the quiz is stored; code that needs the new `model` belongs in the completion.
// weak_from_this() works because shared() creates the object through make_shared.
void BrainTwistsDataHelper::setModelAndNotify(std::shared_ptr<QuizDetailModel> model, Completion completion) {
    foundation::DispatchQueue::main().async(
        [weak = weak_from_this(), model = std::move(model), completion = std::move(completion)]() mutable {
            if (auto self = weak.lock()) {
                // Copied, not moved, because the completion below still needs the pointer.
                self->model = model;
            }
            if (completion) {
                completion(std::move(model));
            }
        });
}
