// The article records: defaults for missing and mistyped keys, the unlock level, the page template
// and the liked-article store.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/Article/ArticleModel.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TestEnvironment.h"

namespace {

using nlohmann::json;

using ArticleModelTest = testsupport::AppTest;

TEST_F(ArticleModelTest, FieldsTakeTheirDefaultsUnlessTheKeyHoldsTheRightType) {
    // The "type" inside the dictionary is there to lose: an article takes its type from the first
    // argument, as the last check of this block shows.
    const auto full = ArticleModel::initWithDict("Sleep_010", {{"id", 7},
                                                               {"title", "T"},
                                                               {"icon", "http://i"},
                                                               {"content", "<p>c</p>"},
                                                               {"purchase", true},
                                                               {"color", "Sleep"},
                                                               {"lang", "en"},
                                                               {"ext", "6"},
                                                               {"type", "ignored"}});
    EXPECT_EQ(full->id, 7);
    EXPECT_EQ(full->title, "T");
    EXPECT_EQ(full->icon, "http://i");
    EXPECT_EQ(full->content, "<p>c</p>");
    EXPECT_TRUE(full->isLockable);
    EXPECT_EQ(full->color, "Sleep");
    EXPECT_EQ(full->lang, "en");
    EXPECT_EQ(full->ext, "6");
    EXPECT_EQ(full->type, "Sleep_010");

    // Each value has the wrong JSON type. Nothing is converted: the string "7" does not become the
    // id 7, nor the string "true" a lock, and the number 6 does not become the text "6".
    const auto mistyped = ArticleModel::initWithDict(
        "G", {{"id", "7"}, {"title", 3}, {"purchase", "true"}, {"ext", 6}, {"content", json::array()}});
    EXPECT_EQ(mistyped->id, 0);
    EXPECT_EQ(mistyped->title, "");
    EXPECT_FALSE(mistyped->isLockable);
    EXPECT_EQ(mistyped->ext, "");
    EXPECT_EQ(mistyped->content, "");
    // A value that is no object at all is accepted too and gives an article with default fields.
    EXPECT_EQ(ArticleModel::initWithDict("G", json::array())->id, 0);
}

TEST_F(ArticleModelTest, GroupsGiveTheirTypeToTheirArticles) {
    // The first article names another type, which the group's own type overrides.
    const auto group = ArticleGroupModel::initWithDict(
        {{"type", "Palm_002"}, {"article_list", {{{"id", 1}, {"type", "other"}}, {{"id", 2}}}}});
    ASSERT_EQ(group->list.size(), 2u);
    EXPECT_EQ(group->list[0]->id, 1);
    EXPECT_EQ(group->list[1]->id, 2);
    EXPECT_EQ(group->list[0]->type, "Palm_002");

    // The list is missing, is a string, or holds numbers in place of dictionaries. In all three
    // cases the group keeps its type and has no articles.
    for (const json& dict : {json{{"type", "A"}}, json{{"type", "A"}, {"article_list", "x"}},
                             json{{"type", "A"}, {"article_list", {1, 2}}}}) {
        const auto empty = ArticleGroupModel::initWithDict(dict);
        EXPECT_EQ(empty->type, "A");
        EXPECT_TRUE(empty->list.empty()) << dict.dump();
    }
}

TEST_F(ArticleModelTest, ExtIsANumberOnlyWhenItIsASignAndDigits) {
    struct Case {
        const char* ext;
        std::optional<long long> value;
        bool lockedWhenLockable;
    };
    // A level of 6 or more locks a lockable article, so "6" locks and "5" does not. Text that is
    // not entirely a number gives no level, and without a level there is no lock: "6a" is not read
    // as 6.
    const Case cases[] = {
        {"6", 6, true},
        {"+6", 6, true},
        {"5", 5, false},
        {"-1", -1, false},
        {"", std::nullopt, false},
        {"abc", std::nullopt, false},
        {"6a", std::nullopt, false},
        {"+", std::nullopt, false},
        {" 6", std::nullopt, false},
        {"99", 99, true},
    };
    for (const auto& c : cases) {
        const auto lockable = ArticleModel::initWithDict("G", {{"purchase", true}, {"ext", c.ext}});
        EXPECT_EQ(lockable->extLevel(), c.value) << c.ext;
        EXPECT_EQ(lockable->isLocked(), c.lockedWhenLockable) << c.ext;
        // Without the purchase flag even level 99 leaves the article open.
        EXPECT_FALSE(ArticleModel::initWithDict("G", {{"purchase", false}, {"ext", c.ext}})->isLocked())
            << c.ext;
    }
}

TEST_F(ArticleModelTest, PageFillsThePlaceholdersInOnePass) {
    struct Case {
        const char* name;
        std::optional<std::string> pageTemplate;
        const char* title;
        const char* page;
    };
    // Values go in as title, colour, content. Without a template the page is the bare content, and
    // a template with one placeholder takes only the title. Text that has been inserted is not
    // scanned again; with repeated replacement the "%@" inside the title would swallow the colour.
    const Case cases[] = {
        {"no template", std::nullopt, "T", "<p>c</p>"},
        {"template", "<h1>%@</h1><i>%@</i>%@", "T", "<h1>T</h1><i>Red</i><p>c</p>"},
        {"title that looks like placeholders", "<h1>%@</h1><i>%@</i>%@", "%@ %d %s",
         "<h1>%@ %d %s</h1><i>Red</i><p>c</p>"},
        {"fewer placeholders", "<h1>%@</h1>", "T", "<h1>T</h1>"},
    };
    for (const auto& c : cases) {
        const auto article =
            ArticleModel::initWithDict("G", {{"title", c.title}, {"color", "Red"}, {"content", "<p>c</p>"}});
        EXPECT_EQ(article->htmlPage(c.pageTemplate), c.page) << c.name;
    }
    // The bundle's template holds the three, in order.
    const auto article =
        ArticleModel::initWithDict("G", {{"title", "TITLE"}, {"color", "COLOR"}, {"content", "CONTENT"}});
    // Without an argument the template is read from the bundle.
    const std::string page = article->htmlPage();
    const auto title = page.find("TITLE");
    const auto color = page.find("COLOR");
    const auto content = page.find("CONTENT");
    // Checking the content is enough: npos is the largest value of its type, so a missing title or
    // colour would fail one of the comparisons below.
    ASSERT_NE(content, std::string::npos);
    EXPECT_LT(title, color);
    EXPECT_LT(color, content);
    EXPECT_EQ(page.find("%@"), std::string::npos);
}

TEST_F(ArticleModelTest, LikesAppendAndUnlikesRemoveOneCopy) {
    auto& defaults = foundation::UserDefaults::standard();
    EXPECT_TRUE(UserHelper::likedArticleIds().empty());
    // Reading the likes of an empty store has written an empty array into it.
    EXPECT_EQ(defaults.objectForKey(UserHelper::kLikeArticlesKey), json::array());
    UserHelper::setLiked(7, true);
    // Liking the same article twice stores its id twice, and one unlike takes away a single copy,
    // leaving {7}.
    UserHelper::setLiked(7, true);
    EXPECT_EQ(UserHelper::likedArticleIds(), (std::vector<long long>{7, 7}));
    UserHelper::setLiked(7, false);
    EXPECT_EQ(UserHelper::likedArticleIds(), (std::vector<long long>{7}));
    // Removing an id that is not stored changes nothing.
    UserHelper::setLiked(8, false);
    EXPECT_EQ(UserHelper::likedArticleIds(), (std::vector<long long>{7}));

    // A string, an object, and an array with one element of the wrong type. The last loses its
    // valid 1 as well, because a list is taken whole or not at all, and reading resets the store
    // to an empty array.
    for (const json& stored : {json("7"), json{{"a", 1}}, json{1, "2"}}) {
        defaults.set(UserHelper::kLikeArticlesKey, stored);
        EXPECT_TRUE(UserHelper::likedArticleIds().empty()) << stored.dump();
        EXPECT_EQ(defaults.objectForKey(UserHelper::kLikeArticlesKey), json::array());
    }
}

}  // namespace
