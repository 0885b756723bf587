#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "statistics/Forward.h"

// Re-creates a stored record from its type name and JSON text, the way the local event store reads
// its rows back: the type name picks the record type, whose modelWithJsonStr reads the text.
// The table holds the five record types: 19, 45, 101, 104 and 105. Stateless; callable from any
// thread.
class ATModelFactory {
public:
    ATModelFactory() = delete;

    // None when `type` names no record type.
    [[nodiscard]] static std::shared_ptr<ATModelProtocol> modelWithJsonStr(std::string_view type,
                                                                           std::string_view json);
    [[nodiscard]] static bool isKnownType(std::string_view type);
    [[nodiscard]] static std::vector<std::string_view> knownTypes();
};
