#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// One article of the article service, made only from the service's dictionary. A key that is
// missing or holds a value of another type (an "id" sent as text) leaves the field's default. The
// type is not read from the article: it is the type of the group the article came in.
//
// Records are immutable once made and shared between the list, its cache and the detail screen; any
// thread may read them.
class ArticleModel {
public:
    // The unlock level at which an article is locked.
    static constexpr long long kLockLevel = 6;

    [[nodiscard]] static std::shared_ptr<ArticleModel> initWithDict(std::string type,
                                                                    const nlohmann::json& dict);

    // The page the web views load: the bundle's "Article.html" with its three placeholders filled
    // with title, colour and content; the bare content when the template cannot be read.
    [[nodiscard]] std::string htmlPage() const;
    // The same over a given template (none: the bare content). The placeholders are filled in one
    // pass from left to right, so a "%@" inside a title is shown as it is and never taken for the
    // next placeholder.
    [[nodiscard]] std::string htmlPage(const std::optional<std::string>& pageTemplate) const;

    // `ext` as a number: an optional "+" or "-" and then only digits; none for anything else.
    [[nodiscard]] std::optional<long long> extLevel() const;
    // The level the lock compares, 0 when `ext` is not a number.
    [[nodiscard]] long long unlockLevel() const { return extLevel().value_or(0); }
    // Lockable and at level 6 or more.
    [[nodiscard]] bool isLocked() const { return isLockable && unlockLevel() >= kLockLevel; }

    long long id = 0;
    std::string title;
    std::string icon;
    std::string content;
    bool isLockable = false;
    std::string color;
    std::string type;
    std::string lang;
    std::string ext;

private:
    ArticleModel() = default;
};

// One theme group of the article list; its articles keep the order the service sent.
class ArticleGroupModel {
public:
    [[nodiscard]] static std::shared_ptr<ArticleGroupModel> initWithDict(const nlohmann::json& dict);

    std::string type;
    std::vector<std::shared_ptr<ArticleModel>> list;

private:
    ArticleGroupModel() = default;
};

// `text` read as an integer the way the article levels are: optional sign, then digits only.
[[nodiscard]] std::optional<long long> articleIntegerValue(std::string_view text);

// The ids of the articles the user liked, kept in the user defaults under "likeArticles" as an array
// of integers (an id liked twice is kept twice). Main thread.
class UserHelper {
public:
    static constexpr const char* kLikeArticlesKey = "likeArticles";

    UserHelper() = delete;

    // A stored value that is not an array of integers is replaced by an empty array first.
    [[nodiscard]] static std::vector<long long> likedArticleIds();
    // Liking appends; unliking removes the first copy of the id.
    static void setLiked(long long articleId, bool liked);
};
