/*
 * Turns the palm service's records into models and derives from their delimited content strings
 * what the screens show: a ratio, point items and card texts. The readers go through
 * splitDroppingEmpty, so part and group numbers count only the pieces that hold text. Lengths are
 * checked before a string or part is indexed, and bad input ends in an empty value or 0 instead of
 * an error. The list functions convert a whole hand in both directions.
 */
#include "Classes/Facial/PalmRecognition/PalmInfoModel.h"

#include <cctype>
#include <charconv>

#include "Extensions/ColorExtension.h"
#include "platform/ui/Screen.h"

namespace {

// Splitting "a**b*" at '*' gives "a" and "b". An index into the result therefore shifts when a
// field in the middle is empty.
std::vector<std::string> splitDroppingEmpty(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // A trailing separator leaves start equal to the size, where substr is still valid and gives
    // an empty piece; the loop then ends at the break.
    while (start <= text.size()) {
        const auto end = text.find(separator, start);
        const auto piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty()) {
            pieces.push_back(piece);
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return pieces;
}

// from_chars reads the C locale's decimal form only: no leading space or sign-less oddities, and
// the whole text must be used. It does read "inf" and "nan", which are not scores.
double parseWholeDecimal(const std::string& text) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text.front())) || text.front() == '-' ||
                          text.front() == '.')) {
        return 0;
    }
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // Text after the number, as in "120pt", leaves ptr short of the end, and a number out of
    // double's range sets ec; both give 0.
    if (ec != std::errc() || ptr != end) {
        return 0;
    }
    // "-inf" gets past the first check through its minus sign and from_chars accepts it, so the
    // letters are checked here. Only the exponent's e may stay, as in "1e2".
    for (const char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') {
            return 0;
        }
    }
    return value;
}

// "%@\n\n%@" of a content string's first two parts; a string without two parts stays whole.
std::string firstTwoParts(const std::string& content) {
    // "a*b*c" becomes "a", a blank line and "b"; "a*" has one part and is returned with its star.
    const auto parts = splitDroppingEmpty(content, '*');
    if (parts.size() >= 2) {
        return parts[0] + "\n\n" + parts[1];
    }
    return content;
}

std::string lowercased(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

gfx::Font cardFont(double size) {
    return gfx::Font::named("GothamRounded-Book", size).value_or(gfx::Font::system(size));
}

}  // namespace

PalmInfoModel PalmInfoModel::initFromDictionary(const nlohmann::json& dict) {
    PalmInfoModel model;
    if (!dict.is_object()) {
        return model;
    }
    if (const auto it = dict.find("hand_line"); it != dict.end() && it->is_string()) {
        model.handLine = it->get<std::string>();
    }
    // Integers count as numbers too, so both 80 and 80.5 are read.
    if (const auto it = dict.find("score"); it != dict.end() && it->is_number()) {
        model.score = static_cast<float>(it->get<double>());
    }
    if (const auto it = dict.find("contents"); it != dict.end() && it->is_array()) {
        std::vector<std::string> contents;
        for (const auto& item : *it) {
            if (!item.is_string()) {
                // Returning here keeps the line name and score already read. The strings gathered
                // so far are only in the local list, so a half-read list does not reach the model.
                return model;
            }
            contents.push_back(item.get<std::string>());
        }
        model.lineContents = std::move(contents);
    }
    return model;
}

nlohmann::json PalmInfoModel::toDictionary() const {
    // The float score widens to a double without loss, so reading the dictionary back gives the
    // same float.
    return {{"hand_line", handLine}, {"score", score}, {"contents", lineContents}};
}

double PalmInfoModel::lineValue() const {
    if (lineContents.size() < 2) {
        return 0;
    }
    const auto parts = splitDroppingEmpty(lineContents[1], '*');
    if (parts.empty()) {
        return 0;
    }
    // "120*good" gives 120 / 150 = 0.8. The result is not clamped: 180 gives 1.2 and a negative
    // number stays negative.
    return parseWholeDecimal(parts[0]) / 150.0;
}

std::vector<std::string> PalmInfoModel::linePoints(std::size_t index) const {
    if (lineContents.empty()) {
        return {};
    }
    const auto parts = splitDroppingEmpty(lineContents[0], '*');
    if (parts.empty()) {
        return {};
    }
    // With "1,2;3,4*x" the first part is "1,2;3,4", and index 1 gives "3" and "4".
    const auto groups = splitDroppingEmpty(parts[0], ';');
    if (index >= groups.size()) {
        return {};
    }
    return splitDroppingEmpty(groups[index], ',');
}

std::string PalmInfoModel::combinedContent() const {
    if (lineContents.size() < 2) {
        return {};
    }
    return firstTwoParts(lineContents[0]) + "\n\n" + firstTwoParts(lineContents[1]);
}

gfx::AttributedText PalmInfoModel::attributedContent() const {
    if (lineContents.size() < 2) {
        return {};
    }
    // A life record with two or three strings falls back to the second one, which keeps index 3 in
    // range.
    const bool life = lowercased(handLine) == "life" && lineContents.size() >= 4;
    const auto first = firstTwoParts(lineContents[0]);
    const auto second = firstTwoParts(lineContents[life ? 3 : 1]);
    gfx::ParagraphStyle paragraph;
    paragraph.minimumLineHeight = 15 * ui::Screen::scale();
    gfx::AttributedText text(
        first + "\n\n" + second,
        gfx::TextStyle{.font = cardFont(12), .color = ColorExtension::initWithHex("FFFFFF")}, paragraph);
    // The first text's title (its first part) stands out; found by literal search, as the texts
    // are the service's own.
    const auto titles = splitDroppingEmpty(lineContents[0], '*');
    if (!titles.empty()) {
        text.addStyleToFirst(titles[0], gfx::TextStyle{.color = ColorExtension::initWithHex("41E7DA")});
    }
    text.addStyleToFirst(second, gfx::TextStyle{.font = cardFont(12)});
    return text;
}

// The pointers refer to elements of infos, so the list must outlive the result and must not be
// changed meanwhile. When a line occurs twice the first record is kept.
PalmReadingParts splitReading(const PalmInfoList& infos) {
    PalmReadingParts parts;
    for (const auto& info : infos) {
        const auto line = lowercased(info.handLine);
        if (line == "heart" && !parts.love) {
            parts.love = &info;
        } else if (line == "head" && !parts.wisdom) {
            parts.wisdom = &info;
        } else if (line == "life" && !parts.health) {
            parts.health = &info;
        }
    }
    return parts;
}

PalmInfoList palmInfosFromJSON(const nlohmann::json& list) {
    PalmInfoList infos;
    if (!list.is_array()) {
        return infos;
    }
    for (const auto& item : list) {
        if (item.is_object()) {
            infos.push_back(PalmInfoModel::initFromDictionary(item));
        }
    }
    return infos;
}

nlohmann::json palmInfosToJSON(const PalmInfoList& infos) {
    // Starting from an array makes an empty reading come out as [] and not as null, which
    // palmInfosFromJSON would also read as empty but other readers may not.
    auto list = nlohmann::json::array();
    for (const auto& info : infos) {
        list.push_back(info.toDictionary());
    }
    return list;
}
