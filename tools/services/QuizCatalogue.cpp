/*
 * Answers quiz requests from a folder of JSON files and maps picture paths to bundled images. A
 * request loads the catalogue afresh, goes by its path to the list, fetch or answer builder, and
 * the finished reply has its address placeholders filled in last. The answer builder first
 * collects the chosen option ids, then lets the entry's rule turn them into a result id or a
 * result. A null result is the shared signal for "no answer" and becomes a status of its own.
 */
#include "tools/services/QuizCatalogue.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"

namespace services {

namespace {

constexpr std::string_view kListPath = "/api/v1/quiz/list";
constexpr std::string_view kFetchPath = "/api/v1/quiz/fetch";
constexpr std::string_view kAnswerPath = "/api/v1/quiz/answer";
constexpr std::string_view kPicturePrefix = "/pictures/";

nlohmann::json status(std::string_view code) {
    return {{"status_result", {{"status_code", std::string(code)}, {"message", ""}}}};
}

// Loads the entries that hold a "quiz" object and drops the rest, so a broken file costs only its
// own quiz and a missing folder gives an empty catalogue. Later code relies on this filter: it
// indexes entry["quiz"] on const entries, where a missing key would be undefined behaviour.
std::vector<nlohmann::json> loadCatalogue(const StandInConfig& config) {
    std::vector<nlohmann::json> entries;
    const auto files = foundation::FileManager::contentsOfDirectory(config.fixtures / "quiz");
    if (!files) {
        return entries;
    }
    for (const auto& file : *files) {
        if (file.extension() != ".json") {
            continue;
        }
        const auto text = foundation::FileManager::readTextFile(file);
        // With exceptions off, a syntax error gives a discarded value, which the is_object() test
        // below turns away like a file that could not be read.
        auto entry = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (entry.is_object() && entry.contains("quiz") && entry["quiz"].is_object()) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

// An id the app sends as text, or a number.
std::optional<std::string> idText(const nlohmann::json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return it->get<std::string>();
    }
    if (it->is_number_integer()) {
        return std::to_string(it->get<std::int64_t>());
    }
    return std::nullopt;
}

// Ids are compared as text throughout, so the stored number is converted here; a quiz without an
// id counts as "0".
std::string quizIdOf(const nlohmann::json& entry) {
    return std::to_string(entry["quiz"].value("quiz_id", std::int64_t{0}));
}

// The ids the entry answers to: its own, and those it is also served as.
bool answersTo(const nlohmann::json& entry, const std::string& id) {
    if (quizIdOf(entry) == id) {
        return true;
    }
    // The aliases are matched as JSON strings: "served_as" must list "34", since a bare number 34
    // would not equal the text id.
    const auto aliases = entry.find("served_as");
    return aliases != entry.end() && aliases->is_array() &&
           std::find(aliases->begin(), aliases->end(), nlohmann::json(id)) != aliases->end();
}

bool isPersonalityQuiz(const nlohmann::json& entry) {
    // The category is text in the files, "100" in quotes, just as the list request sends it.
    return entry["quiz"].value("category_id", std::string()) == "100";
}

nlohmann::json resultById(const nlohmann::json& entry, std::int64_t answerId) {
    for (const auto& result : entry.value("results", nlohmann::json::array())) {
        if (result.value("answer_id", std::int64_t{-1}) == answerId) {
            return result;
        }
    }
    // Null rather than an empty object, because answered() tells a missing result by is_null().
    return nullptr;
}

nlohmann::json answered(nlohmann::json result) {
    if (result.is_null()) {
        return status("ANSWER_NOT_FOUND");
    }
    auto reply = status("SUCCESS");
    reply["quzi_answer"] = std::move(result);
    return reply;
}

// The distinct option ids of "answer_list", in their first order.
std::vector<std::int64_t> chosenOptions(const nlohmann::json& body) {
    std::vector<std::int64_t> options;
    const auto list = body.find("answer_list");
    if (list == body.end() || !list->is_array()) {
        return options;
    }
    for (const auto& answer : *list) {
        // Answers without an integer "option_id" are passed over instead of failing the request.
        // Options 7, 9, 7 give 7, 9; the order matters because a branching quiz is decided by the
        // last element.
        if (answer.is_object() && answer.contains("option_id") && answer["option_id"].is_number_integer()) {
            const auto id = answer["option_id"].get<std::int64_t>();
            if (std::find(options.begin(), options.end(), id) == options.end()) {
                options.push_back(id);
            }
        }
    }
    return options;
}

std::optional<std::int64_t> mappedResult(const nlohmann::json& rule, std::int64_t optionId) {
    const auto map = rule.find("option_results");
    if (map == rule.end() || !map->is_object()) {
        return std::nullopt;
    }
    // JSON object keys are text, so option 12 is looked up as "12". A missing key and a value that
    // is not an integer both count as no mapping.
    const auto it = map->find(std::to_string(optionId));
    if (it == map->end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<std::int64_t>();
}

// Adds the scores of the chosen options over all questions, then takes the first range that holds
// the sum, both ends included. Scores 2 and 3 make 5, which misses a range 0 to 4 and hits 5 to 9.
// The caller comes here only when the rule's kind is "score", so entry["rule"] is present.
nlohmann::json scoreResult(const nlohmann::json& entry, const std::vector<std::int64_t>& chosen) {
    std::int64_t sum = 0;
    for (const auto& question : entry["quiz"].value("questions", nlohmann::json::array())) {
        for (const auto& option : question.value("options", nlohmann::json::array())) {
            const auto id = option.value("option_id", std::int64_t{0});
            if (std::find(chosen.begin(), chosen.end(), id) != chosen.end()) {
                sum += option.value("score", std::int64_t{0});
            }
        }
    }
    for (const auto& range : entry["rule"].value("ranges", nlohmann::json::array())) {
        if (sum >= range.value("min", std::int64_t{0}) && sum <= range.value("max", std::int64_t{0})) {
            return resultById(entry, range.value("result", std::int64_t{-1}));
        }
    }
    return nullptr;
}

// The result chosen most often; a tie goes to the result listed first.
nlohmann::json mostChosenResult(const nlohmann::json& entry, const std::vector<std::int64_t>& chosen) {
    std::map<std::int64_t, int> counts;
    for (const auto id : chosen) {
        if (const auto result = mappedResult(entry["rule"], id)) {
            ++counts[*result];
        }
    }
    int best = 0;
    nlohmann::json winner = nullptr;
    for (const auto& result : entry.value("results", nlohmann::json::array())) {
        const auto it = counts.find(result.value("answer_id", std::int64_t{-1}));
        // The strict comparison settles ties: with two results at 2 votes, the first listed sets
        // best to 2 and the second cannot exceed it. With no mapped option the winner stays null,
        // which ends as "ANSWER_NOT_FOUND".
        if (it != counts.end() && it->second > best) {
            best = it->second;
            winner = result;
        }
    }
    return winner;
}

nlohmann::json listReply(const std::vector<nlohmann::json>& catalogue,
                         const ReceivedRequest& request,
                         const nlohmann::json& body) {
    // The category is read with a JSON default so that a value of another type simply compares
    // unequal; a string default would make value() throw on a number.
    const bool wellFormed = request.rawParameter("size") == std::optional<std::string>("999") &&
                            body.value("category_id", nlohmann::json()) == "100" && body.contains("device") &&
                            body["device"].is_object();
    if (!wellFormed) {
        return status("PARAM_ERROR");
    }
    // Without "accept_types" the list is empty, so no type matches and the reply succeeds with no
    // quizzes.
    const auto types = body.value("accept_types", nlohmann::json::array());
    auto reply = status("SUCCESS");
    reply["quizzes"] = nlohmann::json::array();
    for (const auto& entry : catalogue) {
        // A copy, so erasing the questions leaves the catalogue entry whole, and reading "type"
        // from a quiz that lacks it yields null.
        auto quiz = entry["quiz"];
        if (!isPersonalityQuiz(entry) || std::find(types.begin(), types.end(), quiz["type"]) == types.end()) {
            continue;
        }
        quiz.erase("questions");
        reply["quizzes"].push_back(std::move(quiz));
    }
    return reply;
}

nlohmann::json fetchReply(const std::vector<nlohmann::json>& catalogue, const nlohmann::json& body) {
    const auto id = idText(body, "quiz_id");
    for (const auto& entry : catalogue) {
        if (id && answersTo(entry, *id)) {
            auto reply = status("SUCCESS");
            reply["quiz"] = entry["quiz"];
            // The reply repeats the id that was asked for, as a number. A quiz with id 12 that is
            // also served as "34" goes out with "quiz_id" 34 when fetched as 34.
            reply["quiz"]["quiz_id"] = std::stoll(*id);
            return reply;
        }
    }
    return status("QUIZ_NOT_FOUND");
}

// What "question_id" means depends on the quiz type: the last question's id for a branching quiz,
// a key of "interpretations" for riddles, and the quiz's own id for a personality quiz. An entry
// that does not match lets the search go on to the next one.
nlohmann::json answerReply(const std::vector<nlohmann::json>& catalogue, const nlohmann::json& body) {
    const auto id = idText(body, "question_id");
    const auto type = body.value("quiz_type", std::string());
    if (!id) {
        return status("PARAM_ERROR");
    }
    const auto chosen = chosenOptions(body);
    for (const auto& entry : catalogue) {
        const auto& rule = entry.value("rule", nlohmann::json::object());
        const auto kind = rule.value("kind", std::string());
        if (type == "JUMP" && kind == "jump") {
            // A branching quiz sends the answer of its last question, under that question's id.
            for (const auto& question : entry["quiz"].value("questions", nlohmann::json::array())) {
                if (std::to_string(question.value("question_id", std::int64_t{0})) == *id) {
                    // Only the last chosen option decides a branching quiz. No option, or one
                    // without a mapping, gives null and so "ANSWER_NOT_FOUND", not
                    // "QUIZ_NOT_FOUND".
                    const auto result = chosen.empty() ? std::nullopt : mappedResult(rule, chosen.back());
                    return answered(result ? resultById(entry, *result) : nlohmann::json());
                }
            }
        }
        if (type == "ACCORDING_OPTION" && kind == "riddles") {
            const auto interpretations = entry.value("interpretations", nlohmann::json::object());
            if (const auto it = interpretations.find(*id); it != interpretations.end()) {
                return answered(*it);
            }
        }
        if (type != "JUMP" && quizIdOf(entry) == *id && isPersonalityQuiz(entry)) {
            // "score" sums points into ranges; any other kind that gets this far is decided by
            // counting votes.
            return answered(kind == "score" ? scoreResult(entry, chosen) : mostChosenResult(entry, chosen));
        }
    }
    return status("QUIZ_NOT_FOUND");
}

}  // namespace

// Callers should ask this first: quizCatalogueReply() takes a path that is neither list nor fetch
// to be the answer endpoint.
bool isQuizCatalogueEndpoint(std::string_view path) {
    return path == kListPath || path == kFetchPath || path == kAnswerPath;
}

nlohmann::json quizCatalogueReply(const StandInConfig& config,
                                  const ReceivedRequest& request,
                                  const Verdict& verdict,
                                  const std::string& baseURL) {
    const auto catalogue = loadCatalogue(config);
    // A request with an empty body has no parsed JSON. The empty object stands in for it, because
    // the builders call value() on the body and that throws on null.
    const nlohmann::json body = verdict.bodyJSON ? *verdict.bodyJSON : nlohmann::json::object();
    const auto path = request.path();
    nlohmann::json reply = path == kListPath    ? listReply(catalogue, request, body)
                           : path == kFetchPath ? fetchReply(catalogue, body)
                                                : answerReply(catalogue, body);
    // Done last and on the whole reply, so the builders can copy catalogue texts without looking
    // for placeholders.
    reply = withOwnAddress(std::move(reply), baseURL);
    return reply;
}

std::optional<std::string> pictureFile(std::string_view path) {
    if (!path.starts_with(kPicturePrefix)) {
        return std::nullopt;
    }
    std::string name(path.substr(kPicturePrefix.size()));
    if (!name.ends_with(".png")) {
        return std::nullopt;
    }
    // Drops the four characters of ".png", so "/pictures/cat_1.png" becomes "cat_1" and is looked
    // up as "cat_1@2x" in the images folder.
    name.resize(name.size() - 4);
    // A plain picture name only: nothing that could leave the images folder.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        })) {
        return std::nullopt;
    }
    const auto file = foundation::Bundle::main()->pathForResource(name + "@2x", "png", "images");
    return file ? std::optional<std::string>(file->string()) : std::nullopt;
}

}  // namespace services
