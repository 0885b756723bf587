/*
 * Checks the quiz list, detail and answer helpers against a scripted local service: what they
 * send, what the caller hears and what their cache files hold afterwards. SetUp starts the
 * service; a test then prepares a cache file, a reply or an offline link, starts a request and
 * polls with waitFor. Recorders and blocking wrappers guard what callbacks leave behind with a
 * mutex, because the polling test reads it meanwhile. Fetched replies reach the file only after
 * the callback, so tests that inspect or reuse the file wait for it separately.
 */
#include <sys/stat.h>

#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "Classes/Question/QuestionAnswerDataHelper.h"
#include "Classes/Question/QuestionDetailDataHelper.h"
#include "Classes/Question/QuestionListDataHelper.h"
#include "core/FileUtils.h"
#include "platform/foundation/FileManager.h"
#include "platform/net/LinkMonitor.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using nlohmann::json;
using testsupport::SignedServicesTest;

const json kSuccess = {{"status_code", "SUCCESS"}, {"message", ""}};

// Turns each delegate call into a line such as "loaded 1 cached" or "failed -99", so a whole
// sequence can be compared with a list of strings.
class ListRecorder : public QuestionListDataDelegate {
public:
    void onListLoaded(const std::vector<std::shared_ptr<QuizModel>>& list, bool fromCache) override {
        std::lock_guard lock(mutex);
        events.push_back("loaded " + std::to_string(list.size()) + (fromCache ? " cached" : " fresh"));
    }
    void onListFailed(int code) override {
        std::lock_guard lock(mutex);
        events.push_back("failed " + std::to_string(code));
    }
    // Returns a copy made under the lock, so the caller can compare it while further events are
    // being added.
    std::vector<std::string> snapshot() {
        std::lock_guard lock(mutex);
        return events;
    }

    std::mutex mutex;
    std::vector<std::string> events;
};

// Moves the file's times to `seconds` before the pinned clock, so a cache can be made exactly 1799
// or 1800 seconds old whatever the real time is.
void setAge(const std::string& path, double seconds) {
    const double when = testsupport::kPinnedNow - seconds;
    timespec times[2];
    // The whole seconds go to tv_sec and the rest becomes nanoseconds: a time of 1000.25 gives
    // 1000 and 250000000.
    times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(when);
    times[0].tv_nsec = times[1].tv_nsec =
        static_cast<long>((when - static_cast<double>(times[0].tv_sec)) * 1e9);
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// ASSERT_TRUE leaves only this function, so after a failed write the calling test goes on with the
// failure recorded.
void writeJSON(const std::string& path, const json& value) {
    ASSERT_TRUE(foundation::FileManager::writeAtomically(path, value.dump()));
}

class QuestionDataHelpersTest : public SignedServicesTest {
protected:
    void SetUp() override { startStandIn(); }

    // The override sits on the shared monitor, so ListSequences puts a reachable link back at the
    // end of each case.
    void goOffline() { net::LinkMonitor::shared().setOverrideForTesting(net::LinkState{}); }

    // Makes the asynchronous fetch a blocking call. The outer optional says that the completion
    // has run, the pointer inside may still be null. The completion shares ownership of the pair,
    // so it can write its result even after this frame is gone.
    std::shared_ptr<QuizDetailModel> fetchDetail(const std::string& quizId) {
        QuestionDetailDataHelper helper;
        auto done =
            std::make_shared<std::pair<std::mutex, std::optional<std::shared_ptr<QuizDetailModel>>>>();
        helper.fetchQuizDetail(quizId, [done](std::shared_ptr<QuizDetailModel> detail) {
            std::lock_guard lock(done->first);
            done->second = std::move(detail);
        });
        waitFor([&] {
            std::lock_guard lock(done->first);
            return done->second.has_value();
        });
        std::lock_guard lock(done->first);
        return done->second.value_or(nullptr);
    }

    // Does for answer submissions what fetchDetail does for details. `submit` gets a helper that
    // lives until the wait is over, and it must pass the completion on, because nothing else ends
    // the wait.
    std::shared_ptr<QuestionAnswerModel> await(
        const std::function<void(QuestionAnswerDataHelper&, QuestionAnswerDataHelper::Completion)>& submit) {
        QuestionAnswerDataHelper helper;
        auto done =
            std::make_shared<std::pair<std::mutex, std::optional<std::shared_ptr<QuestionAnswerModel>>>>();
        submit(helper, [done](std::shared_ptr<QuestionAnswerModel> result) {
            std::lock_guard lock(done->first);
            done->second = std::move(result);
        });
        waitFor([&] {
            std::lock_guard lock(done->first);
            return done->second.has_value();
        });
        std::lock_guard lock(done->first);
        return done->second.value_or(nullptr);
    }
};

// A cached list is reported first and the outcome of the request second: a fresh list, -99
// offline, or -300 for a reply that is refused or has no quizzes. A refused reply leaves the old
// file with its one quiz, while an accepted reply without "quizzes" still replaces it, hence the
// -1.
TEST_F(QuestionDataHelpersTest, ListSequences) {
    const json cached = {{"status_result", kSuccess}, {"quizzes", json::array({{{"quiz_id", 1}}})}};
    struct Case {
        const char* name;
        bool online;
        bool withCache;
        std::optional<json> scripted;
        std::vector<std::string> events;
        // What the cache file holds afterwards: the count of its "quizzes", -1 without that key, none
        // without a file.
        std::optional<int> fileQuizzes;
    };
    const Case cases[] = {
        {"offline, no cache", false, false, std::nullopt, {"failed -99"}, std::nullopt},
        {"offline with a cache", false, true, std::nullopt, {"loaded 1 cached", "failed -99"}, 1},
        {"online with a cache", true, true, std::nullopt, {"loaded 1 cached", "loaded 3 fresh"}, 3},
        {"empty quizzes",
         true,
         false,
         json{{"status_result", kSuccess}, {"quizzes", json::array()}},
         {"loaded 0 fresh"},
         0},
        {"no quizzes", true, true, json{{"status_result", kSuccess}}, {"loaded 1 cached", "failed -300"}, -1},
        {"refused",
         true,
         true,
         json{{"status_result", {{"status_code", "FAIL"}}}},
         {"loaded 1 cached", "failed -300"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one service and one cache path, so recorded requests, scripts and the
        // file must go before the next case counts them.
        standIn->clearScripts();
        standIn->clearExchanges();
        auto helper = std::make_unique<QuestionListDataHelper>();
        foundation::FileManager::removeItem(helper->cacheKey);
        if (c.withCache) {
            writeJSON(helper->cacheKey, cached);
        }
        // Without a script the service answers from its own catalogue, which gives the 3 fresh
        // quizzes of the third case.
        if (c.scripted) {
            standIn->script("/api/v1/quiz/list", {.json = *c.scripted, .times = 1});
        }
        if (!c.online) {
            goOffline();
        }
        auto recorder = std::make_shared<ListRecorder>();
        helper->delegate = recorder;
        helper->fetchList();
        // Only the number of events is awaited, so a wrong event shows up in the comparison below
        // and not as a wait that fails.
        waitFor([&] { return recorder->snapshot().size() >= c.events.size(); });
        const auto quizzesInFile = [&]() -> std::optional<int> {
            const auto file = FileUtils::readJSONFile(helper->cacheKey);
            if (!file) {
                return std::nullopt;
            }
            return file->contains("quizzes") ? static_cast<int>((*file)["quizzes"].size()) : -1;
        };
        // Offline cases fetch nothing, so their file stays as prepared and needs no wait.
        if (c.online) {
            // The delegate hears before the file is replaced.
            waitFor([&] { return quizzesInFile() == c.fileQuizzes; });
        }
        EXPECT_EQ(recorder->snapshot(), c.events);
        EXPECT_EQ(standIn->exchangeCount("/api/v1/quiz/list"), c.online ? 1U : 0U);
        EXPECT_EQ(quizzesInFile(), c.fileQuizzes);
        net::LinkState wifi;
        wifi.reachable = true;
        wifi.interfaceName = "wlan0";
        net::LinkMonitor::shared().setOverrideForTesting(wifi);
    }
}

TEST_F(QuestionDataHelpersTest, ListRequestIsTheOnePageOfPersonalityQuizzes) {
    QuestionListDataHelper helper;
    auto recorder = std::make_shared<ListRecorder>();
    helper.delegate = recorder;
    helper.fetchList();
    // The file is written after the delegate has heard.
    waitFor([&] { return FileUtils::readJSONFile(helper.cacheKey).has_value(); });
    const auto exchange = standIn->exchanges().at(0);
    EXPECT_EQ(exchange.request.target, "/api/v1/quiz/list?size=999");
    const auto& body = *exchange.verdict.bodyJSON;
    EXPECT_EQ(body["category_id"], "100");
    // JSON arrays compare in order, so the types must also be sent in this sequence.
    EXPECT_EQ(body["accept_types"], json({"ACCORDING_OPTION", "ACCORDING_SCORE", "JUMP", "COMBINATION"}));
    EXPECT_EQ(body["device"], helper.netWorkHelper->devicesDict);
    // The cover points back at the stand-in.
    const auto file = FileUtils::readJSONFile(helper.cacheKey);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["quizzes"][0]["cover_img"], standIn->baseURL() + "/pictures/quiz_cover_1201.png");
}

// The test drops its own reference to the recorder right after the fetch starts, so the reply may
// find the delegate gone. With no recorder left to ask, the cache file is the sign that the fetch
// still ran to its end.
TEST_F(QuestionDataHelpersTest, AListDelegateThatHasGoneHearsNothing) {
    QuestionListDataHelper helper;
    auto recorder = std::make_shared<ListRecorder>();
    helper.delegate = recorder;
    helper.fetchList();
    recorder.reset();
    waitFor([&] { return FileUtils::readJSONFile(helper.cacheKey).has_value(); });
}

// A detail is fresh for less than half an hour: 1799 seconds still counts, 1800 does not. Without
// a file there is no fresh detail at all.
TEST_F(QuestionDataHelpersTest, DetailCacheAge) {
    const auto path = QuestionDetailDataHelper::cachePath("1201");
    EXPECT_EQ(QuestionDetailDataHelper::freshCachedQuizDetail("1201"), nullptr);
    ASSERT_TRUE(fetchDetail("1201"));
    // The file must be there before setAge changes its times; a write landing later would make it
    // new again.
    waitFor([&] { return FileUtils::readJSONFile(path).has_value(); });
    struct Case {
        double age;
        bool fresh;
    };
    for (const auto& c : {Case{1799, true}, Case{1800, false}, Case{86400, false}}) {
        setAge(path, c.age);
        const auto detail = QuestionDetailDataHelper::freshCachedQuizDetail("1201");
        EXPECT_EQ(detail != nullptr, c.fresh) << c.age;
        // Any age serves when asked for the cached detail itself.
        EXPECT_NE(QuestionDetailDataHelper::cachedQuizDetail("1201"), nullptr) << c.age;
    }
}

// A cache 60 seconds old is served without a request, while a missing one or one 1800 seconds old
// leads to a single fetch. The title tells the sources apart: "cached" stands only in the prepared
// file.
TEST_F(QuestionDataHelpersTest, LoadingADetailAsTheScreensDo) {
    const auto path = QuestionDetailDataHelper::cachePath("1202");
    struct Case {
        const char* name;
        std::optional<double> cacheAge;
        std::size_t requests;
    };
    const json cached = {{"status_result", kSuccess}, {"quiz", {{"quiz_id", 1202}, {"title", "cached"}}}};
    const Case cases[] = {
        {"no cache", std::nullopt, 1},
        {"fresh cache", 60, 0},
        {"stale cache", 1800, 1},
    };
    const auto mainThread = std::this_thread::get_id();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn->clearExchanges();
        foundation::FileManager::removeItem(path);
        if (c.cacheAge) {
            writeJSON(path, cached);
            setAge(path, *c.cacheAge);
        }
        QuestionDetailDataHelper helper;
        std::shared_ptr<QuizDetailModel> detail;
        bool onMain = false;
        // The locals are captured by reference and without a lock. That relies on the completion
        // running on this thread while waitFor keeps the frame alive.
        helper.loadQuizDetail("1202", [&](std::shared_ptr<QuizDetailModel> loaded) {
            onMain = std::this_thread::get_id() == mainThread;
            detail = std::move(loaded);
        });
        // Never at once, even from the cache.
        EXPECT_EQ(detail, nullptr);
        waitFor([&] { return detail != nullptr; });
        EXPECT_TRUE(onMain);
        EXPECT_EQ(detail->title, c.requests == 0 ? "cached" : "Which explorer are you?");
        EXPECT_EQ(standIn->exchangeCount("/api/v1/quiz/fetch"), c.requests);
        // A fetched reply is written after the completion; let it land before the next case.
        waitFor([&] {
            const auto file = FileUtils::readJSONFile(path);
            // With a fresh cache both sides are true at once. With a stale one the file still says
            // "cached" while a request was expected, so this stays false until the fetched title
            // replaces it.
            return file && ((*file)["quiz"]["title"] == "cached") == (c.requests == 0);
        });
    }
}

// When a reply gives no usable quiz, the completion gets the cached detail however old it is, or
// null without a file. Acceptance alone decides whether the file is replaced: with "quiz" set to 5
// the caller still receives the old detail with its 1 question, and afterwards the file holds the
// number.
TEST_F(QuestionDataHelpersTest, DetailReplies) {
    const auto path = QuestionDetailDataHelper::cachePath("1201");
    struct Case {
        const char* name;
        bool withCache;
        std::optional<json> scripted;
        // The questions of the detail the completion gets; -1 for none.
        int questions;
        // The "quiz" the file holds afterwards: its type name, or none without a file.
        std::optional<std::string> fileQuiz;
    };
    const json oldReply = {{"status_result", kSuccess},
                           {"quiz", {{"quiz_id", 1201}, {"questions", json::array({json::object()})}}}};
    const Case cases[] = {
        {"fresh", false, std::nullopt, 5, "object"},
        {"failed, no cache", false, json{{"status_result", {{"status_code", "FAIL"}}}}, -1, std::nullopt},
        {"failed, stale cache", true, json{{"status_result", {{"status_code", "FAIL"}}}}, 1, "object"},
        {"quiz is not a dictionary", true, json{{"status_result", kSuccess}, {"quiz", 5}}, 1, "number"},
        {"no quiz, no cache", false, json{{"status_result", kSuccess}}, -1, "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        standIn->clearScripts();
        foundation::FileManager::removeItem(path);
        if (c.withCache) {
            writeJSON(path, oldReply);
            // Two hours is past the 1800 second limit, so this file can only serve as a fallback.
            setAge(path, 7200);
        }
        if (c.scripted) {
            standIn->script("/api/v1/quiz/fetch", {.json = *c.scripted, .times = 1});
        }
        const auto detail = fetchDetail("1201");
        EXPECT_EQ(detail ? static_cast<int>(detail->questions.size()) : -1, c.questions);
        const auto quizInFile = [&]() -> std::optional<std::string> {
            const auto file = FileUtils::readJSONFile(path);
            // An accepted reply without "quiz" reads as "null" through the default value, which
            // keeps it apart from a missing file.
            return file ? std::optional<std::string>(file->value("quiz", json()).type_name()) : std::nullopt;
        };
        // The reply is written after the completion has run.
        waitFor([&] { return quizInFile() == c.fileQuiz; });
    }
    // Recorded requests are cleared so that index 0 below is the one for 999, an id that yields no
    // detail but is still sent, as text.
    standIn->clearExchanges();
    EXPECT_EQ(fetchDetail("999"), nullptr);
    EXPECT_EQ(standIn->exchanges().at(0).verdict.bodyJSON->at("quiz_id"), "999");
}

// An ordinary submission carries the quiz's id in "question_id", as text although the model was
// given a number; a jump submission carries the id of the question there and the fixed type
// "JUMP".
TEST_F(QuestionDataHelpersTest, AnswerBodiesAsTheServiceReceivesThem) {
    const auto quiz = QuizModel::initWithDict({{"quiz_id", 1201}, {"type", "ACCORDING_SCORE"}});
    const auto a = AnswerModel::make("At home with a book", 120111);
    const auto b = AnswerModel::make("Suggest another day", 120122);
    const auto ordinary = await([&](auto& helper, auto done) {
        helper.submitAnswers(*quiz, {a, a, b}, done);
    });
    ASSERT_TRUE(ordinary);
    const auto jump = await([&](auto& helper, auto done) { helper.submitJumpAnswer("12024", *b, done); });
    EXPECT_EQ(jump, nullptr);  // 120122 is not an option of the branching quiz's last question
    const auto empty = await([&](auto& helper, auto done) { helper.submitAnswers(*quiz, {}, done); });

    // Each await has blocked until its completion ran, so the requests stand here in the order of
    // the calls.
    const auto exchanges = standIn->exchanges();
    ASSERT_EQ(exchanges.size(), 3U);
    const auto& first = *exchanges[0].verdict.bodyJSON;
    EXPECT_EQ(first["question_id"], "1201");
    EXPECT_EQ(first["quiz_type"], "ACCORDING_SCORE");
    // Comparing the dumped text settles the order of the answers, the repeated first one and the
    // integer ids together.
    EXPECT_EQ(
        first["answer_list"].dump(),
        R"([{"name":"At home with a book","option_id":120111},{"name":"At home with a book","option_id":120111},)"
        R"({"name":"Suggest another day","option_id":120122}])");
    EXPECT_TRUE(first["device"].is_object());
    const auto& second = *exchanges[1].verdict.bodyJSON;
    EXPECT_EQ(second["question_id"], "12024");
    EXPECT_EQ(second["quiz_type"], "JUMP");
    EXPECT_EQ(second["answer_list"], json::array({b->wireForm()}));
    // With no answers the list is still sent, as an empty array.
    EXPECT_EQ((*exchanges[2].verdict.bodyJSON)["answer_list"], json::array());
    (void)empty;
}

// The result is taken from the key "quzi_answer" and from nothing else. The other spelling, or a
// value that is not a dictionary, gives a null result even though the status is SUCCESS.
TEST_F(QuestionDataHelpersTest, ResultIsReadOnlyFromItsSpelling) {
    const auto quiz = QuizModel::initWithDict({{"quiz_id", 1201}, {"type", "ACCORDING_SCORE"}});
    struct Case {
        const char* name;
        json reply;
        std::optional<std::string> title;
    };
    const Case cases[] = {
        {"quzi_answer", {{"status_result", kSuccess}, {"quzi_answer", {{"title", "Water"}}}}, "Water"},
        {"quiz_answer", {{"status_result", kSuccess}, {"quiz_answer", {{"title", "Water"}}}}, std::nullopt},
        {"not a dictionary", {{"status_result", kSuccess}, {"quzi_answer", "Water"}}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The script serves one request, so each submission uses up its own reply and leaves none
        // for the next case.
        standIn->script("/api/v1/quiz/answer", {.json = c.reply, .times = 1});
        const auto result = await([&](auto& helper, auto done) { helper.submitAnswers(*quiz, {}, done); });
        EXPECT_EQ(result ? std::optional(result->title) : std::nullopt, c.title) << c.name;
    }
}

}  // namespace
