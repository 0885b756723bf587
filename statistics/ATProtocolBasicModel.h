#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "statistics/ATGeneralModel.h"
#include "statistics/Forward.h"

// The body of an operation event (protocols 101 and 104): the header and eight free texts.
//
// getJson writes the header's nine keys, then:
//   "at"  the settings' A/B test id at the moment of serialising (the stored `at` is never used);
//         left out when the settings hold none
//   "op"  the operation code, or "null" when it is absent or empty
//   "oj", "ac", "et", "sr", "tb", "mk", "ob"  as stored; left out when absent, empty stays empty
//
// Owned by its record; threads as ATGeneralModel.
class ATProtocolBasicModel {
public:
    struct Fields {
        std::optional<std::string> at;
        std::optional<std::string> op;
        std::optional<std::string> oj;
        std::optional<std::string> ac;
        std::optional<std::string> et;
        std::optional<std::string> sr;
        std::optional<std::string> tb;
        std::optional<std::string> mk;
        std::optional<std::string> ob;
        bool operator==(const Fields&) const = default;
    };

    ATProtocolBasicModel(ATGeneralModel generalModel, Fields fields);

    // A new header numbered `pn`, `at` from the settings and the body from the builder's operation
    // group: "op" operateCodeStr, "oj" objectStr, "ac" positionStr, "et" enterStr,
    // "sr" operateResultStr, "tb" tabStr, "mk" remarkStr, "ob" associateStr.
    [[nodiscard]] static ATProtocolBasicModel createModel(const ATUserActionCreator& creator,
                                                          std::int64_t pn);
    // The body keys and the header from the same flat dictionary; "at" is not read.
    [[nodiscard]] static ATProtocolBasicModel modelWithDict(const ATDictionary& dict);

    [[nodiscard]] ATProtocolBasicModel mutableCopy() const;
    void appendJson(ATDictionary& dict) const;
    // The same keys and values as getJson, written as text.
    void appendJsonText(std::string& out) const;
    [[nodiscard]] ATDictionary getJson() const;

    [[nodiscard]] const ATGeneralModel& generalModel() const { return generalModel_; }
    [[nodiscard]] const Fields& fields() const { return fields_; }

private:
    ATGeneralModel generalModel_;
    Fields fields_;
};
