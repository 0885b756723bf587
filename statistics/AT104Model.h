#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "statistics/ATModelProtocol.h"
#include "statistics/ATProtocolBasicModel.h"

// One operation event (protocol 104): header number 6 and an operation-event body; its dictionary is
// exactly the body's. It differs from AT101Model only in the number and the type name.
class AT104Model final : public ATModelProtocol {
public:
    static constexpr std::string_view kType = "AT104Model";
    static constexpr std::int64_t kPn = 6;

    explicit AT104Model(ATProtocolBasicModel basicModel);

    // The builder's operation group now, behind a new header numbered 6.
    [[nodiscard]] static std::shared_ptr<AT104Model> createModel(const ATUserActionCreator& creator);
    [[nodiscard]] static std::shared_ptr<AT104Model> modelWithDict(const ATDictionary& dict);
    // Text that is not a JSON object gives a record with every field absent and "pn" and "ch" 0.
    [[nodiscard]] static std::shared_ptr<AT104Model> modelWithJsonStr(std::string_view json);

    [[nodiscard]] std::string getType() const override;
    [[nodiscard]] ATDictionary getJson() const override;
    void appendJsonText(std::string& out) const override;
    [[nodiscard]] std::shared_ptr<ATModelProtocol> mutableCopy() const override;

    [[nodiscard]] const ATProtocolBasicModel& basicModel() const { return basicModel_; }

private:
    ATProtocolBasicModel basicModel_;
};
