/*
 * Keeps a persistent set of row ids under one user defaults key and filters record batches against
 * it. Each method starts from ids(), which reads the stored array afresh, so a change written by
 * one instance is seen by another with the same key.
 */
#include "statistics/ATDeleteFailList.h"

#include <algorithm>
#include <set>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "statistics/ATModelProtocol.h"

std::vector<std::int64_t> ATDeleteFailList::ids() const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    std::vector<std::int64_t> list;
    const auto stored = foundation::UserDefaults::standard().arrayForKey(key_);
    if (!stored || !stored->is_array()) {
        return list;
    }
    for (const auto& value : *stored) {
        // Entries that are not integers are skipped, and so drop out of the stored array at the
        // next fmdbDeleteFailWithIds.
        if (value.is_number_integer()) {
            list.push_back(value.get<std::int64_t>());
        }
    }
    return list;
}

ATModelList ATDeleteFailList::getUploadIdsWithArray(const ATModelList& records) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto failed = ids();
    ATModelList kept;
    for (const auto& record : records) {
        if (std::find(failed.begin(), failed.end(), record->fmbdId()) == failed.end()) {
            kept.push_back(record);
        }
    }
    return kept;
}

std::vector<std::int64_t> ATDeleteFailList::getDeleteIdsWithArray(const ATModelList& records) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The set merges duplicates and sorts: a stored list of 7, 3 with records 3 and 5 gives 3, 5,
    // 7.
    std::set<std::int64_t> all;
    for (const auto id : ids()) {
        all.insert(id);
    }
    for (const auto& record : records) {
        all.insert(record->fmbdId());
    }
    return {all.begin(), all.end()};
}

void ATDeleteFailList::fmdbDeleteFailWithIds(const std::vector<std::int64_t>& rowIds) const {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto list = ids();
    for (const auto id : rowIds) {
        if (std::find(list.begin(), list.end(), id) == list.end()) {
            list.push_back(id);
        }
    }
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set(key_, nlohmann::json(list));
    defaults.synchronize();
}
