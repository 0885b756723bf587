#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "statistics/Forward.h"

using ATModelList = std::vector<std::shared_ptr<ATModelProtocol>>;

// The row ids of records the statistics service accepted but whose deletion from the store failed,
// for protocols 19 ("kSPDeleteFailList") and 45 ("kSP45DeleteFailList"): such rows are never sent
// again, and their deletion is retried with every later accepted batch.
//
// The list lives in the user defaults as an array of integers and is read there on every use, so it
// survives restarts; ids are only ever added. Main thread, like the tools that use it.
class ATDeleteFailList {
public:
    explicit ATDeleteFailList(std::string key) : key_(std::move(key)) {}

    [[nodiscard]] std::vector<std::int64_t> ids() const;
    // The records whose row is not in the list, in their order.
    [[nodiscard]] ATModelList getUploadIdsWithArray(const ATModelList& records) const;
    // The list's ids and the records' row ids, each once.
    [[nodiscard]] std::vector<std::int64_t> getDeleteIdsWithArray(const ATModelList& records) const;
    // Adds the ids (each once) and writes the list back.
    void fmdbDeleteFailWithIds(const std::vector<std::int64_t>& rowIds) const;

private:
    std::string key_;
};
