#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "statistics/Forward.h"

// Re-creates a stored record from its type name and JSON text, the way the local event store reads
// its rows back: the type name picks the record type, whose modelWithJsonStr reads the text.
// Protocols 19 and 45 join the table beside 101, 104 and 105 when they are built. Stateless;
// callable from any thread.
class ATModelFactory {
public:
    ATModelFactory() = delete;

    // None when `type` names no record type.
    [[nodiscard]] static std::shared_ptr<ATModelProtocol> modelWithJsonStr(std::string_view type,
                                                                           std::string_view json);
    [[nodiscard]] static bool isKnownType(std::string_view type);
    [[nodiscard]] static std::vector<std::string_view> knownTypes();
};
