#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "statistics/ATGeneralModel.h"
#include "statistics/ATModelProtocol.h"

// One attribution record (protocol 45): header number 2 and four texts.
//
//   "af"  the attribution data as compact JSON text
//   "aa"  the data's agency
//   "ga"  the campaign text ("utm_source=apple-store&utm_medium=organic")
//   "re"  the data's referrer
// Each goes through ATStringUtil::emptyStr when the record is made and again when it is written, so
// all four keys are always present: a missing or empty value is the text "null".
class AT45Model final : public ATModelProtocol {
public:
    static constexpr std::string_view kType = "AT45Model";
    static constexpr std::int64_t kPn = 2;

    struct Fields {
        std::optional<std::string> af;
        std::optional<std::string> aa;
        std::optional<std::string> ga;
        std::optional<std::string> re;
        bool operator==(const Fields&) const = default;
    };

    AT45Model(ATGeneralModel generalModel, Fields fields);

    // `initWithPn:af:aa:ga:re:`: a new header numbered `pn` and the four values through emptyStr.
    [[nodiscard]] static std::shared_ptr<AT45Model> initWithPn(std::int64_t pn,
                                                               const std::optional<std::string>& af,
                                                               const std::optional<std::string>& aa,
                                                               const std::optional<std::string>& ga,
                                                               const std::optional<std::string>& re);
    // The four keys as they are and the header from the same flat dictionary.
    [[nodiscard]] static std::shared_ptr<AT45Model> modelWithDict(const ATDictionary& dict);
    [[nodiscard]] static std::shared_ptr<AT45Model> modelWithJsonStr(std::string_view json);

    [[nodiscard]] std::string getType() const override;
    [[nodiscard]] ATDictionary getJson() const override;
    [[nodiscard]] std::shared_ptr<ATModelProtocol> mutableCopy() const override;

    [[nodiscard]] const ATGeneralModel& generalModel() const { return generalModel_; }
    [[nodiscard]] const Fields& fields() const { return fields_; }

private:
    ATGeneralModel generalModel_;
    Fields fields_;
};
