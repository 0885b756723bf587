/*
 * Calls services::articleCatalogueReply directly, with no server running, and checks the JSON it
 * returns. The reply helper builds a request and an already accepted verdict, and the target alone
 * picks between the grouped list and a single article. The expected ids and group names depend on
 * the catalogue that testConfig() leads to, so the two have to change together.
 */
#include "tools/services/ArticleCatalogue.h"

#include <gtest/gtest.h>

#include "tests/tools/services/StandInTestConfig.h"

namespace {

using nlohmann::json;

// Articles go through with the Quiz form as well. The base address is only text to look for in the
// picture addresses; the tests never connect to it.
json reply(const std::string& target, const json& body) {
    services::ReceivedRequest request;
    request.method = "POST";
    request.target = target;
    services::Verdict verdict;
    verdict.form = services::Form::Quiz;
    verdict.bodyJSON = body;
    return services::articleCatalogueReply(servicestest::testConfig(), request, verdict,
                                           "http://127.0.0.1:9");
}

const json kDevice = {{"did", "x"}};

TEST(ArticleCatalogue, ListGroupsInFileOrderWithoutContent) {
    const auto answer = reply("/api/v1/article/list/by_lang", {{"device", kDevice}});
    EXPECT_EQ(answer["status_result"]["status_code"], "SUCCESS");
    std::vector<std::string> groups;
    std::vector<long long> ids;
    for (const auto& group : answer["data"]) {
        groups.push_back(group["type"]);
        for (const auto& article : group["article_list"]) {
            ids.push_back(article["id"]);
            EXPECT_FALSE(article.contains("content"));
            EXPECT_EQ(
                article["icon"].get<std::string>().rfind("http://127.0.0.1:9/pictures/article_icon_", 0), 0u);
        }
    }
    // Groups keep their own order and so do the articles inside them: 504 comes before 503, so a
    // reply sorted by id would fail here.
    EXPECT_EQ(groups, (std::vector<std::string>{"Face_001", "Sleep_010", "Palm_002"}));
    EXPECT_EQ(ids, (std::vector<long long>{501, 502, 504, 503}));
}

TEST(ArticleCatalogue, FetchAnswersTheNamedArticle) {
    struct Case {
        json body;
        std::string status;
        long long id;
    };
    // The id has to be a JSON number: the string "503" finds no article. A body without a device
    // is a parameter error even though article 503 exists.
    const Case cases[] = {
        {{{"device", kDevice}, {"article_id", 503}}, "SUCCESS", 503},
        {{{"device", kDevice}, {"article_id", 42}}, "ARTICLE_NOT_FOUND", 0},
        {{{"device", kDevice}, {"article_id", "503"}}, "ARTICLE_NOT_FOUND", 0},
        {{{"article_id", 503}}, "PARAM_ERROR", 0},
    };
    for (const auto& c : cases) {
        const auto answer = reply("/api/v1/article/fetch", c.body);
        EXPECT_EQ(answer["status_result"]["status_code"], c.status) << c.body.dump();
        if (c.id) {
            EXPECT_EQ(answer["article"]["id"], c.id);
            const std::string content = answer["article"]["content"];
            EXPECT_NE(content.find("http://127.0.0.1:9/pictures/article_pic_hand.png"), std::string::npos);
            // The placeholder in the stored text must have been replaced by the base address.
            EXPECT_EQ(content.find("{{standin}}"), std::string::npos);
        }
    }
}

}  // namespace
