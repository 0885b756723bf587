/*
 * Fetches a quiz detail from the service and falls back on the reply cached for that quiz.
 * loadQuizDetail() tries a fresh cache file first and otherwise calls fetchQuizDetail(), whose
 * callback uses static functions alone and so needs no living helper. Replies and cache files are
 * read the same way, through detailOf().
 */
#include "Classes/Question/QuestionDetailDataHelper.h"

#include "Classes/Question/QuizCacheFile.h"
#include "core/FileUtils.h"
#include "platform/foundation/DispatchQueue.h"

namespace {

constexpr const char* kFetchPath = "/api/v1/quiz/fetch";

std::shared_ptr<QuizDetailModel> detailOf(const nlohmann::json& reply) {
    if (!reply.is_object() || reply.empty()) {
        return nullptr;
    }
    const auto quiz = reply.find("quiz");
    if (quiz == reply.end() || !quiz->is_object()) {
        return nullptr;
    }
    return QuizDetailModel::initWithDict(*quiz);
}

}  // namespace

QuestionDetailDataHelper::QuestionDetailDataHelper()
    : netWorkHelper(std::make_unique<QuestionNetworkHelper>()) {}

std::string QuestionDetailDataHelper::cachePath(std::string_view quizId) {
    return quizcache::pathOf("question_detail_" + std::string(quizId));
}

std::shared_ptr<QuizDetailModel> QuestionDetailDataHelper::cachedQuizDetail(std::string_view quizId) {
    const auto cached = FileUtils::readJSONFile(cachePath(quizId));
    return cached ? detailOf(*cached) : nullptr;
}

std::shared_ptr<QuizDetailModel> QuestionDetailDataHelper::freshCachedQuizDetail(std::string_view quizId) {
    const double age = FileUtils::fileModificationDate(cachePath(quizId));
    // -1 is tested apart because it would otherwise pass as a very young file. A file aged 1799
    // seconds is used, one aged 1800 is not.
    if (age == -1 || age >= kFreshSeconds) {
        return nullptr;
    }
    return cachedQuizDetail(quizId);
}

void QuestionDetailDataHelper::fetchQuizDetail(const std::string& quizId, Completion completion) {
    netWorkHelper->body = nlohmann::json{{"quiz_id", quizId}, {"device", netWorkHelper->devicesDict}};
    netWorkHelper->postSigned(
        kFetchPath, [quizId, completion = std::move(completion)](std::optional<nlohmann::json> reply) {
            if (!reply) {
                completion(cachedQuizDetail(quizId));
                return;
            }
            auto detail = detailOf(*reply);
            if (!detail) {
                detail = cachedQuizDetail(quizId);
            }
            completion(std::move(detail));
            // Stored whole, since detailOf() looks for the "quiz" key when the file is read back.
            // The fallback above has already read the older file by now.
            quizcache::store(cachePath(quizId), *reply);
        });
}

void QuestionDetailDataHelper::loadQuizDetail(const std::string& quizId, Completion completion) {
    auto onMain = [completion = std::move(completion)](std::shared_ptr<QuizDetailModel> detail) {
        // `completion` is copied, not moved, because a lambda without `mutable` sees its captures
        // as const.
        foundation::dispatchToMain([completion, detail = std::move(detail)] { completion(detail); });
    };
    if (auto cached = freshCachedQuizDetail(quizId)) {
        onMain(std::move(cached));
        return;
    }
    fetchQuizDetail(quizId, std::move(onMain));
}
