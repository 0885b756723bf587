#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "statistics/ATGeneralModel.h"
#include "statistics/ATModelProtocol.h"

// One ad event (protocol 105): header number 3 and seven ad texts.
//
// getJson writes the header's nine keys, then:
//   "at"  the settings' A/B test id at the moment of serialising, or "1" when the settings hold none
//         or an empty one (the stored `at` is never used)
//   "ap", "ad", "ac", "se", "sr", "sa", "pt"  as stored; left out when absent
class AT105Model final : public ATModelProtocol {
public:
    static constexpr std::string_view kType = "AT105Model";
    static constexpr std::int64_t kPn = 3;

    struct Fields {
        std::optional<std::string> at;
        std::optional<std::string> ap;
        std::optional<std::string> ad;
        std::optional<std::string> ac;
        std::optional<std::string> se;
        std::optional<std::string> sr;
        std::optional<std::string> sa;
        std::optional<std::string> pt;
        bool operator==(const Fields&) const = default;
    };

    AT105Model(ATGeneralModel generalModel, Fields fields);

    // The builder's ad group now, behind a new header numbered 3: "ap" advPositionStr,
    // "ad" subAdvPositionStr, "ac" acStr, "se" seStr, "sr" srStr, "sa" saStr, "pt" ptStr; `at` unset.
    [[nodiscard]] static std::shared_ptr<AT105Model> createModel(const ATUserActionCreator& creator);
    // The ad keys and the header from the same flat dictionary; "at" is not read.
    [[nodiscard]] static std::shared_ptr<AT105Model> modelWithDict(const ATDictionary& dict);
    // Text that is not a JSON object gives a record with every field absent and "pn" and "ch" 0.
    [[nodiscard]] static std::shared_ptr<AT105Model> modelWithJsonStr(std::string_view json);

    [[nodiscard]] std::string getType() const override;
    [[nodiscard]] ATDictionary getJson() const override;
    void appendJsonText(std::string& out) const override;
    [[nodiscard]] std::shared_ptr<ATModelProtocol> mutableCopy() const override;

    [[nodiscard]] const ATGeneralModel& generalModel() const { return generalModel_; }
    [[nodiscard]] const Fields& fields() const { return fields_; }

private:
    ATGeneralModel generalModel_;
    Fields fields_;
};
