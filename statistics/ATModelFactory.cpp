/*
 * Turns a stored type name and its JSON text back into a record through a constant table that
 * pairs each name with a creating function. Creation, the known-type test and the name list all
 * read that table, so a new record type needs one more row and its include.
 */
#include "statistics/ATModelFactory.h"

#include "statistics/AT101Model.h"
#include "statistics/AT104Model.h"
#include "statistics/AT105Model.h"
#include "statistics/AT19Model.h"
#include "statistics/AT45Model.h"

namespace {

struct RecordType {
    std::string_view name;
    std::shared_ptr<ATModelProtocol> (*make)(std::string_view json);
};

// Gives each record type's static creator the same signature, its result converted to the base
// pointer, so that plain function pointers fit in the table.
template <typename Model>
std::shared_ptr<ATModelProtocol> makeFromJson(std::string_view json) {
    return Model::modelWithJsonStr(json);
}

constexpr RecordType kRecordTypes[] = {
    {AT101Model::kType, &makeFromJson<AT101Model>}, {AT104Model::kType, &makeFromJson<AT104Model>},
    {AT105Model::kType, &makeFromJson<AT105Model>}, {AT19Model::kType, &makeFromJson<AT19Model>},
    {AT45Model::kType, &makeFromJson<AT45Model>},
};

// The comparison is exact and case-sensitive; an unknown or empty name yields null, which callers
// must test.
const RecordType* find(std::string_view type) {
    for (const auto& entry : kRecordTypes) {
        if (entry.name == type) {
            return &entry;
        }
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<ATModelProtocol> ATModelFactory::modelWithJsonStr(std::string_view type,
                                                                  std::string_view json) {
    const RecordType* entry = find(type);
    return entry ? entry->make(json) : nullptr;
}

bool ATModelFactory::isKnownType(std::string_view type) {
    return find(type) != nullptr;
}

std::vector<std::string_view> ATModelFactory::knownTypes() {
    std::vector<std::string_view> names;
    for (const auto& entry : kRecordTypes) {
        names.push_back(entry.name);
    }
    return names;
}
