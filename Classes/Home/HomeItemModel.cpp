/*
 * Turns one JSON object into a HomeItemModel, with small parsers that answer bad input with an
 * empty value. initWithDict starts from the defaults and overwrites what it can read, section by
 * section, so a broken "layout" doesn't keep the texts or the pictures from being read.
 */
#include "Classes/Home/HomeItemModel.h"

#include <charconv>

#include "core/AppSettings.h"

namespace {

std::string textMember(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Empty pieces are kept: "a__b" split at "_" gives "a", "" and "b", and an empty text gives one
// empty piece. The separator must not be empty, or start would never advance.
std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

}  // namespace

std::optional<HomeItemType> homeItemTypeFromRawValue(std::int64_t raw) {
    if (raw < 1 || raw > 8) {
        return std::nullopt;
    }
    return static_cast<HomeItemType>(raw);
}

std::optional<std::int64_t> parseDecimalInteger(std::string_view text) {
    // from_chars takes a minus but no plus, so the plus is cut off here. "+-5" has to be refused
    // now, since it would otherwise go on as "-5".
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    const bool negative = !text.empty() && text.front() == '-';
    const auto digits = negative ? text.substr(1) : text;
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still be too large: "9223372036854775808" is one past the 64-bit maximum,
    // so from_chars reports an error and the result is none.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

HomeItemModel HomeItemModel::initWithDict(const nlohmann::json& dict) {
    HomeItemModel item;
    if (!dict.is_object()) {
        return item;
    }
    printLog("dict = ", dict.dump());
    item.title = textMember(dict, "moduleName");
    // Without an integer "layout" the kind stays Default, while an integer outside the range, such
    // as 9, becomes Question.
    if (const auto layout = dict.find("layout"); layout != dict.end() && layout->is_number_integer()) {
        // A number too large for 64 signed bits is outside the kinds as well.
        const std::int64_t raw = layout->is_number_unsigned() && layout->get<std::uint64_t>() > 8
                                     ? 0
                                     : layout->get<std::int64_t>();
        item.type = homeItemTypeFromRawValue(raw).value_or(HomeItemType::Question);
    }
    if (const auto copy = dict.find("copywriting"); copy != dict.end() && copy->is_object()) {
        item.id = parseDecimalInteger(textMember(*copy, "subTitle")).value_or(0);
        item.questionContent = textMember(*copy, "description");
        // "30_1250" gives energy 30 and heat rate 1250. With more pieces the first and the last
        // count; with fewer than two both stay 0.
        const auto pieces = split(textMember(*copy, "title"), "_");
        if (pieces.size() >= 2) {
            item.energy = parseDecimalInteger(pieces.front()).value_or(0);
            item.heatRate = parseDecimalInteger(pieces.back()).value_or(0);
        }
        // The separator is the two characters backslash and n, not a line break.
        for (const auto& piece : split(textMember(*copy, "skipUrl"), "\\n")) {
            item.commmentArray.push_back("\"" + piece + "\"");
        }
    }
    if (const auto info = dict.find("bannerInfo"); info != dict.end() && info->is_object()) {
        item.banner = textMember(*info, "icon");
        item.questionBanner = textMember(*info, "banner");
    }
    return item;
}
