#pragma once

#include <optional>
#include <string>

#include "statistics/Forward.h"

// A plain copy of an event builder's eight operation-group fields, under the builder's field names.
// No upload path uses it. A value type; copy it freely.
class ATUserActionModel {
public:
    std::optional<std::string> operateCodeStr;
    std::optional<std::string> objectStr;
    std::optional<std::string> positionStr;
    std::optional<std::string> enterStr;
    std::optional<std::string> operateResultStr;
    std::optional<std::string> tabStr;
    std::optional<std::string> remarkStr;
    std::optional<std::string> associateStr;

    // The builder's operation-group values at this moment.
    [[nodiscard]] static ATUserActionModel createModel(const ATUserActionCreator& creator);

    bool operator==(const ATUserActionModel&) const = default;
};
