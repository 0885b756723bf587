#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

// The answer of one baby generation: the generated picture's address. Made only from a dictionary;
// each value counts only when it already has the field's type ("ethnicity" as the text "2" reads 0).
class BabyReportModel {
public:
    [[nodiscard]] static BabyReportModel initWithDict(const nlohmann::json& dictionary);

    std::string babyImageUrl;
    std::string fatherImageUrl;
    std::string motherImageUrl;
    std::int64_t ethnicity = 0;
    std::string gender;

private:
    BabyReportModel() = default;
};
