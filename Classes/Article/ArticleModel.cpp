/*
 * Builds article and group records from the service's JSON, fills the web page template with an
 * article's texts, and keeps the liked ids in the user defaults. Parsing runs from the group down:
 * the group reads its own type first and hands it on with every element of its list, because an
 * article takes its type from the caller. Input of the wrong shape falls back to defaults or an
 * empty list instead of raising an error. Liked ids are read and written back as one whole array.
 */
#include "Classes/Article/ArticleModel.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"

namespace {

constexpr std::string_view kPlaceholder = "%@";

// A missing key, a null and a value that is not a string all give the empty string, so the record
// does not show which of them it was.
std::string textOf(const nlohmann::json& dict, const char* key) {
    const auto it = dict.find(key);
    return it != dict.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// For example "-7" gives -7 and "+6" gives 6, while "", "+", " 6" and "6a" give none.
std::optional<long long> articleIntegerValue(std::string_view text) {
    std::string_view digits = text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // One sign has been taken off by now, so a second one, as in "--5", fails here like any other
    // character that is not a digit.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    unsigned long long magnitude = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    // The magnitude is checked before the cast, so neither the cast nor the negation below can
    // overflow. The limit is the same for both signs: the text "-9223372036854775808" is refused,
    // although a long long could hold that value.
    if (error != std::errc() || end != digits.data() + digits.size() ||
        magnitude > static_cast<unsigned long long>(std::numeric_limits<long long>::max())) {
        return std::nullopt;
    }
    const auto value = static_cast<long long>(magnitude);
    return negative ? -value : value;
}

std::shared_ptr<ArticleModel> ArticleModel::initWithDict(std::string type, const nlohmann::json& dict) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<ArticleModel> article(new ArticleModel());
    article->type = std::move(type);
    // The type is already set here, so a value that is not an object still gives a record carrying
    // its group's type.
    if (!dict.is_object()) {
        return article;
    }
    if (const auto id = dict.find("id"); id != dict.end() && id->is_number_integer()) {
        article->id = id->get<long long>();
    }
    if (const auto purchase = dict.find("purchase"); purchase != dict.end() && purchase->is_boolean()) {
        article->isLockable = purchase->get<bool>();
    }
    article->title = textOf(dict, "title");
    article->icon = textOf(dict, "icon");
    article->content = textOf(dict, "content");
    article->color = textOf(dict, "color");
    article->lang = textOf(dict, "lang");
    article->ext = textOf(dict, "ext");
    return article;
}

std::string ArticleModel::htmlPage() const {
    std::optional<std::string> pageTemplate;
    if (const auto path = foundation::Bundle::main()->pathForResource("Article", "html")) {
        pageTemplate = foundation::FileManager::readTextFile(*path);
    }
    return htmlPage(pageTemplate);
}

std::string ArticleModel::htmlPage(const std::optional<std::string>& pageTemplate) const {
    if (!pageTemplate) {
        return content;
    }
    // The order is the contract with the template: its first placeholder takes the title, the
    // second the colour, the third the content.
    const std::string* const values[] = {&title, &color, &content};
    std::string page;
    page.reserve(pageTemplate->size() + title.size() + color.size() + content.size());
    std::size_t from = 0;
    for (const std::string* value : values) {
        const std::size_t at = pageTemplate->find(kPlaceholder, from);
        // With fewer placeholders than values the remaining values are dropped: "<b>%@</b>%@" with
        // title "A" and colour "red" gives "<b>A</b>red", without the content. A fourth
        // placeholder would stay in the page as text.
        if (at == std::string::npos) {
            break;
        }
        page.append(*pageTemplate, from, at - from);
        page.append(*value);
        from = at + kPlaceholder.size();
    }
    // Copies what follows the last filled placeholder, or the whole template when it has none.
    // `from` is at most the template's size, which append accepts, adding nothing.
    page.append(*pageTemplate, from);
    return page;
}

std::optional<long long> ArticleModel::extLevel() const {
    return articleIntegerValue(ext);
}

std::shared_ptr<ArticleGroupModel> ArticleGroupModel::initWithDict(const nlohmann::json& dict) {
    std::shared_ptr<ArticleGroupModel> group(new ArticleGroupModel());
    if (!dict.is_object()) {
        return group;
    }
    group->type = textOf(dict, "type");
    const auto list = dict.find("article_list");
    // The list is taken whole or not at all: a single element that is not an object leaves the
    // group with its type and no articles.
    if (list == dict.end() || !list->is_array() ||
        !std::all_of(list->begin(), list->end(), [](const nlohmann::json& e) { return e.is_object(); })) {
        return group;
    }
    for (const auto& element : *list) {
        group->list.push_back(ArticleModel::initWithDict(group->type, element));
    }
    return group;
}

// Reading can also write: a missing or unusable value is overwritten with an empty array before
// the second read.
std::vector<long long> UserHelper::likedArticleIds() {
    auto& defaults = foundation::UserDefaults::standard();
    const auto read = [&]() -> std::optional<std::vector<long long>> {
        const auto stored = defaults.objectForKey(kLikeArticlesKey);
        if (!stored || !stored->is_array()) {
            return std::nullopt;
        }
        std::vector<long long> ids;
        for (const auto& element : *stored) {
            // One bad element rejects the whole array: [4, "5"] is reset to [] and the 4 goes with
            // it.
            if (!element.is_number_integer()) {
                return std::nullopt;
            }
            ids.push_back(element.get<long long>());
        }
        return ids;
    };
    if (auto ids = read()) {
        return *ids;
    }
    defaults.set(kLikeArticlesKey, nlohmann::json::array());
    return read().value_or(std::vector<long long>{});
}

// Unliking 3 in [3, 5, 3] stores [5, 3]. Unliking an id that is not in the list stores the list
// unchanged.
void UserHelper::setLiked(long long articleId, bool liked) {
    auto ids = likedArticleIds();
    if (liked) {
        ids.push_back(articleId);
    } else if (const auto it = std::find(ids.begin(), ids.end(), articleId); it != ids.end()) {
        ids.erase(it);
    }
    foundation::UserDefaults::standard().set(kLikeArticlesKey, nlohmann::json(ids));
}
