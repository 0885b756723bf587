#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "statistics/ATFMDBTool.h"
#include "tests/support/Idle.h"

namespace adstest {

// The records of one protocol in the statistics store, in the order they were stored, once every
// queued event has reached the store.
inline std::vector<nlohmann::json> storedRecords(const std::string& type) {
    testsupport::runUntilIdle();
    auto records = ATFMDBTool::shareManager().selectType(type);
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
    std::vector<nlohmann::json> out;
    for (const auto& r : records) {
        out.push_back(nlohmann::json::parse(r->getJsonString()));
    }
    return out;
}

}  // namespace adstest
