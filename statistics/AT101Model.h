#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "statistics/ATModelProtocol.h"
#include "statistics/ATProtocolBasicModel.h"

// One operation event on the slower schedule (protocol 101): header number 4 and an operation-event body; its
// dictionary is exactly the body's. It differs from AT104Model only in the number and the type name.
class AT101Model final : public ATModelProtocol {
public:
    static constexpr std::string_view kType = "AT101Model";
    static constexpr std::int64_t kPn = 4;

    explicit AT101Model(ATProtocolBasicModel basicModel);

    // The builder's operation group now, behind a new header numbered 4.
    [[nodiscard]] static std::shared_ptr<AT101Model> createModel(const ATUserActionCreator& creator);
    [[nodiscard]] static std::shared_ptr<AT101Model> modelWithDict(const ATDictionary& dict);
    // Text that is not a JSON object gives a record with every field absent and "pn" and "ch" 0.
    [[nodiscard]] static std::shared_ptr<AT101Model> modelWithJsonStr(std::string_view json);

    [[nodiscard]] std::string getType() const override;
    [[nodiscard]] ATDictionary getJson() const override;
    void appendJsonText(std::string& out) const override;
    [[nodiscard]] std::shared_ptr<ATModelProtocol> mutableCopy() const override;

    [[nodiscard]] const ATProtocolBasicModel& basicModel() const { return basicModel_; }

private:
    ATProtocolBasicModel basicModel_;
};
