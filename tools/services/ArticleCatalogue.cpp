/*
 * Answers the article list and fetch requests from JSON files that are read anew each time, so
 * edits to the fixtures show without a restart. A request must first pass the device check; then
 * the entries are loaded and either grouped into summaries or searched for one id. Successful
 * replies get their address placeholders replaced at the end.
 */
#include "tools/services/ArticleCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/foundation/FileManager.h"
#include "tools/services/QuizCatalogue.h"

namespace services {

namespace {

constexpr std::string_view kListPath = "/api/v1/article/list/by_lang";
constexpr std::string_view kFetchPath = "/api/v1/article/fetch";

nlohmann::json status(std::string_view code) {
    return {{"status_result", {{"status_code", std::string(code)}, {"message", ""}}}};
}

// The catalogue's entries in file-name order.
std::vector<nlohmann::json> loadArticles(const StandInConfig& config) {
    // A missing folder yields no entries, so the list then succeeds with an empty array and a
    // fetch finds nothing.
    std::vector<nlohmann::json> entries;
    auto files = foundation::FileManager::contentsOfDirectory(config.fixtures / "article");
    if (!files) {
        return entries;
    }
    // Directory order is not defined. Sorting fixes both the order of articles within a group and
    // the order of the groups, which follows their first article.
    std::sort(files->begin(), files->end());
    for (const auto& file : *files) {
        if (file.extension() != ".json") {
            continue;
        }
        const auto text = foundation::FileManager::readTextFile(file);
        // Unreadable text becomes null and malformed JSON a discarded value; neither is an object,
        // so the check below skips the file and the others are still served.
        auto entry = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        if (entry.is_object() && entry.contains("group") && entry["group"].is_string() &&
            entry.contains("article") && entry["article"].is_object()) {
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

}  // namespace

bool isArticleCatalogueEndpoint(std::string_view path) {
    return path == kListPath || path == kFetchPath;
}

nlohmann::json articleCatalogueReply(const StandInConfig& config,
                                     const ReceivedRequest& request,
                                     const Verdict& verdict,
                                     const std::string& baseURL) {
    // A request without a JSON body counts as an empty object and so gets PARAM_ERROR for the
    // absent device.
    const nlohmann::json body = verdict.bodyJSON.value_or(nlohmann::json::object());
    if (!body.is_object() || !body.contains("device") || !body["device"].is_object()) {
        return status("PARAM_ERROR");
    }
    const auto entries = loadArticles(config);
    nlohmann::json reply;
    // Any other path is handled as a fetch, so callers ask isArticleCatalogueEndpoint first.
    if (request.path() == kListPath) {
        reply = status("SUCCESS");
        nlohmann::json groups = nlohmann::json::array();
        for (const auto& entry : entries) {
            const auto& type = entry["group"];
            auto group = std::find_if(groups.begin(), groups.end(),
                                      [&](const nlohmann::json& g) { return g["type"] == type; });
            if (group == groups.end()) {
                groups.push_back({{"type", type}, {"article_list", nlohmann::json::array()}});
                // push_back may move the array's elements and invalidate the iterator, so it is
                // taken again from the new end.
                group = groups.end() - 1;
            }
            nlohmann::json summary = entry["article"];
            summary.erase("content");
            (*group)["article_list"].push_back(std::move(summary));
        }
        reply["data"] = std::move(groups);
    } else {
        const auto id = body.find("article_id");
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const nlohmann::json& entry) {
            // The id must be a JSON integer: 7 can match an article, the text "7" cannot and ends
            // in ARTICLE_NOT_FOUND.
            return id != body.end() && id->is_number_integer() &&
                   entry["article"].value("id", -1LL) == id->get<long long>();
        });
        if (found == entries.end()) {
            return status("ARTICLE_NOT_FOUND");
        }
        reply = status("SUCCESS");
        reply["article"] = (*found)["article"];
    }
    reply = withOwnAddress(std::move(reply), baseURL);
    return reply;
}

}  // namespace services
