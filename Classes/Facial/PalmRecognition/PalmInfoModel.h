#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/graphics/AttributedText.h"

// One palm line's reading as the palm service answers it: the line ("heart", "head" or "life"),
// its score and its content strings. A content string is split by "*" into parts, a part by ";"
// into groups and a group by "," into items; every split drops empty pieces.
//
// Made only from the service's dictionary: a key that is missing or of another type reads as empty
// (a "contents" list holding anything but strings reads as an empty list). The derived values are
// safe on short lists: 0, an empty list or an empty text. A plain value.
class PalmInfoModel {
public:
    static PalmInfoModel initFromDictionary(const nlohmann::json& dict);

    // The dictionary form, as the reading is cached on the device.
    [[nodiscard]] nlohmann::json toDictionary() const;

    // The second content string's first "*"-part as a decimal number over the IQ maximum 150. The
    // whole text must be the number, read in the C locale; leading space, "inf", "nan" and hex are
    // not numbers and give 0.
    [[nodiscard]] double lineValue() const;
    // The items of group `index` of the first content string's first part.
    [[nodiscard]] std::vector<std::string> linePoints(std::size_t index) const;
    // The first two content strings, each as its first two "*"-parts, joined by blank lines.
    [[nodiscard]] std::string combinedContent() const;
    // combinedContent, with the fourth string in place of the second for the life line, styled for
    // the result cards: white "GothamRounded-Book" 12 with the first text's title in "41E7DA".
    [[nodiscard]] gfx::AttributedText attributedContent() const;

    std::string handLine;
    float score = 0;
    std::vector<std::string> lineContents;

private:
    PalmInfoModel() = default;
};

// The whole hand's reading: one record a line.
using PalmInfoList = std::vector<PalmInfoModel>;

// The love, wisdom and health records of a reading ("heart", "head" and "life"); a line the reading
// lacks is an empty pointer.
struct PalmReadingParts {
    const PalmInfoModel* love = nullptr;
    const PalmInfoModel* wisdom = nullptr;
    const PalmInfoModel* health = nullptr;
};
[[nodiscard]] PalmReadingParts splitReading(const PalmInfoList& infos);

// Reads the service's "hand_info" list; entries that are not objects are left out.
[[nodiscard]] PalmInfoList palmInfosFromJSON(const nlohmann::json& list);
[[nodiscard]] nlohmann::json palmInfosToJSON(const PalmInfoList& infos);
