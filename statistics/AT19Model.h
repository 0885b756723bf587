#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "statistics/ATGeneralModel.h"
#include "statistics/ATModelProtocol.h"

// One device-and-usage record (protocol 19): header number 1 and eight keys.
//
//   "at"  the settings' A/B test id when serialising (never stored); "null" when there is none
//   "os"  system name and version ("iOS17.0")     "rm"  always "1"
//   "md"  the model's marketing name              "mp"  2 on an iPad, else 1
//   "la"  the first preferred language, cut at "-" and lowercased
//   "uo"  1 for an open record, else 0            "te"  whole seconds in the foreground, else 0
// "os", "rm", "md" and "la" are taken from the device when first serialised while absent, "mp" while
// 0, and then kept: a record read back from the store keeps the device facts it was stored with. A
// text still absent is written as "null".
//
// Const members may run on several threads at once; the device facts kept on first serialisation sit
// behind the record's own lock.
class AT19Model final : public ATModelProtocol {
public:
    static constexpr std::string_view kType = "AT19Model";
    static constexpr std::int64_t kPn = 1;

    struct Fields {
        std::optional<std::string> os;
        std::optional<std::string> rm;
        std::optional<std::string> md;
        std::int64_t mp = 0;
        std::optional<std::string> la;
        std::int64_t uo = 0;
        std::int64_t te = 0;
        bool operator==(const Fields&) const = default;
    };

    AT19Model(ATGeneralModel generalModel, Fields fields);

    // `initWithPn:`: an empty record whose header has that number.
    [[nodiscard]] static std::shared_ptr<AT19Model> initWithPn(std::int64_t pn);
    // "os", "rm", "md", "la" as texts, "mp", "uo", "te" as integers, the header from the same
    // dictionary; "at" is not read.
    [[nodiscard]] static std::shared_ptr<AT19Model> modelWithDict(const ATDictionary& dict);
    [[nodiscard]] static std::shared_ptr<AT19Model> modelWithJsonStr(std::string_view json);

    [[nodiscard]] std::string getType() const override;
    [[nodiscard]] ATDictionary getJson() const override;
    [[nodiscard]] std::shared_ptr<ATModelProtocol> mutableCopy() const override;

    void setUo(std::int64_t value);
    void setTe(std::int64_t value);
    [[nodiscard]] Fields fields() const;
    [[nodiscard]] const ATGeneralModel& generalModel() const { return generalModel_; }

private:
    // The fields with the device facts filled in where they are still missing.
    Fields resolve() const;

    ATGeneralModel generalModel_;
    mutable std::mutex mutex_;
    mutable Fields fields_;
};
