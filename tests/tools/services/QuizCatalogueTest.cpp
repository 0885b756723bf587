/*
 * Calls services::quizCatalogueReply directly for the list, answer and fetch endpoints, and
 * pictureFile for picture paths. The reply helper supplies an accepted verdict, so the codes seen
 * here come from the catalogue and not from request verification. Quiz ids, titles and question
 * counts are those of the catalogue reached through testConfig() and have to change with it.
 */
#include "tools/services/QuizCatalogue.h"

#include <gtest/gtest.h>

#include "tests/tools/services/StandInTestConfig.h"

namespace {

using nlohmann::json;

// The target goes in whole, query included, because the list endpoint checks its size parameter.
json reply(const std::string& target, const json& body) {
    services::ReceivedRequest request;
    request.method = "POST";
    request.target = target;
    services::Verdict verdict;
    verdict.form = services::Form::Quiz;
    verdict.bodyJSON = body;
    return services::quizCatalogueReply(servicestest::testConfig(), request, verdict, "http://127.0.0.1:9");
}

const json kDevice = {{"did", "x"}};

TEST(QuizCatalogue, ListChecksItsRequestAndFiltersByType) {
    // Braces holding plain strings make a JSON array, and so does the single {"JUMP"} below. The
    // library builds an object only when every element is a pair that starts with a string.
    const json all = {"ACCORDING_OPTION", "ACCORDING_SCORE", "JUMP", "COMBINATION"};
    struct Case {
        const char* name;
        std::string target;
        json body;
        std::string status;
        std::vector<int> quizIds;
    };
    // Each refused case differs from the first in one point: the page size is not 999, the
    // category is a number and not the string "100", or the device is missing.
    const Case cases[] = {
        {"every type",
         "/api/v1/quiz/list?size=999",
         {{"category_id", "100"}, {"device", kDevice}, {"accept_types", all}},
         "SUCCESS",
         {1201, 1202, 1203}},
        {"jump only",
         "/api/v1/quiz/list?size=999",
         {{"category_id", "100"}, {"device", kDevice}, {"accept_types", {"JUMP"}}},
         "SUCCESS",
         {1202}},
        {"another page size",
         "/api/v1/quiz/list?size=20",
         {{"category_id", "100"}, {"device", kDevice}, {"accept_types", all}},
         "PARAM_ERROR",
         {}},
        {"category as a number",
         "/api/v1/quiz/list?size=999",
         {{"category_id", 100}, {"device", kDevice}, {"accept_types", all}},
         "PARAM_ERROR",
         {}},
        {"no device",
         "/api/v1/quiz/list?size=999",
         {{"category_id", "100"}, {"accept_types", all}},
         "PARAM_ERROR",
         {}},
    };
    for (const auto& c : cases) {
        const auto answer = reply(c.target, c.body);
        EXPECT_EQ(answer["status_result"]["status_code"], c.status) << c.name;
        std::vector<int> ids;
        // A refused reply may have no quizzes; the empty default then leaves ids empty, which is
        // what those cases expect.
        for (const auto& quiz : answer.value("quizzes", json::array())) {
            ids.push_back(quiz["quiz_id"].get<int>());
            EXPECT_FALSE(quiz.contains("questions")) << c.name;
            // The id is a number, so dump() gives 1201 without quotes and the name becomes
            // quiz_cover_1201.png.
            EXPECT_EQ(quiz["cover_img"],
                      "http://127.0.0.1:9/pictures/quiz_cover_" + quiz["quiz_id"].dump() + ".png");
        }
        EXPECT_EQ(ids, c.quizIds) << c.name;
    }
}

TEST(QuizCatalogue, AnswersByEachQuizsRule) {
    // Folds both outcomes into one string, the result's title or else the status code, so the
    // table needs a single expected column. The key quzi_answer is spelled as the reply spells it.
    const auto answer = [](json questionId, const std::string& type, const std::vector<int>& options) {
        json list = json::array();
        for (const int id : options) {
            list.push_back({{"name", "n"}, {"option_id", id}});
        }
        const auto got = reply(
            "/api/v1/quiz/answer",
            {{"question_id", questionId}, {"quiz_type", type}, {"answer_list", list}, {"device", kDevice}});
        return got.contains("quzi_answer") ? got["quzi_answer"]["title"].get<std::string>()
                                           : got["status_result"]["status_code"].get<std::string>();
    };
    struct Case {
        const char* name;
        json questionId;
        std::string type;
        std::vector<int> options;
        std::string result;
    };
    // The first option is sent twice and must count once. In the tie case, dropping the repeat
    // leaves 120313 and 120321 with one vote each, and the earlier result, Water, wins; counted
    // twice, 120313 would lead by two to one. The id is a quiz id such as 1201 for scored and
    // most-chosen quizzes, but a longer one such as 12025 for jumps and riddles. It may be a
    // string or a number.
    const Case cases[] = {
        // 3 + 3 + 3 + 3 = 12 with the first answer counted once; 15 if it were counted twice.
        {"score, first answer twice",
         "1201",
         "ACCORDING_SCORE",
         {120113, 120113, 120123, 120133, 120143},
         "The Bonfire"},
        {"score, low",
         "1201",
         "ACCORDING_SCORE",
         {120111, 120111, 120121, 120131, 120141, 120151},
         "The Quiet Lantern"},
        {"score, middle",
         "1201",
         "ACCORDING_SCORE",
         {120112, 120112, 120122, 120132, 120142, 120152},
         "The Bridge"},
        {"most chosen", "1203", "ACCORDING_OPTION", {120312, 120312, 120322, 120331, 120343}, "Fire"},
        {"tie goes to the first result", "1203", "ACCORDING_OPTION", {120313, 120313, 120321}, "Water"},
        {"jump, by the last option", "12025", "JUMP", {120252}, "The Diplomat"},
        {"jump, unanswered", "12025", "JUMP", {1}, "ANSWER_NOT_FOUND"},
        {"riddle", "212601", "ACCORDING_OPTION", {2126011}, "A piano"},
        {"riddle id as a number", 212612, "ACCORDING_OPTION", {2126121}, "Water"},
        {"unknown quiz", "4242", "ACCORDING_SCORE", {1}, "QUIZ_NOT_FOUND"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(answer(c.questionId, c.type, c.options), c.result) << c.name;
    }
}

TEST(QuizCatalogue, FetchServesTheBrainTeaserUnderEveryLanguagesId) {
    for (const char* id :
         {"2126", "3298", "3297", "3302", "7373", "7403", "7147", "7149", "13953", "13963"}) {
        const auto got = reply("/api/v1/quiz/fetch", {{"quiz_id", id}, {"device", kDevice}});
        // The reply carries the id that was asked for, as a number: dump() would put quotes around
        // a string and the comparison would fail.
        EXPECT_EQ(got["quiz"]["quiz_id"].dump(), id);
        EXPECT_EQ(got["quiz"]["questions"].size(), 12U) << id;
    }
    // This body has no device either, and the answer is still QUIZ_NOT_FOUND, not PARAM_ERROR.
    EXPECT_EQ(reply("/api/v1/quiz/fetch", {{"quiz_id", "55"}})["status_result"]["status_code"],
              "QUIZ_NOT_FOUND");
    EXPECT_FALSE(reply("/api/v1/quiz/fetch", {{"quiz_id", "55"}}).contains("quiz"));
}

TEST(QuizCatalogue, PicturesAreOnlyPlainNames) {
    for (const char* path : {"/pictures/quiz_cover_1201.png", "/pictures/quiz_banner_2126.png"}) {
        EXPECT_TRUE(services::pictureFile(path)) << path;
    }
    // Refused in turn: a path that climbs out of the directory, a name without .png, an empty
    // name, and a path outside /pictures/.
    for (const char* path :
         {"/pictures/../Settings.png", "/pictures/quiz_cover_1201", "/pictures/.png", "/other/x.png"}) {
        EXPECT_EQ(services::pictureFile(path), std::nullopt) << path;
    }
}

}  // namespace
