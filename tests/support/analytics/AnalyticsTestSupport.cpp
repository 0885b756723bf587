/*
 * Scripts the answers StatisticsAttribution asks for, points the bundle at a local statistics
 * server and reads records back from ATFMDBTool's store. The constructor installs a provider whose
 * closures share one Attribution object with the test, and the destructor takes the provider out
 * again. storedRecords turns a type's rows into JSON; waitForStored polls it and storedEvents
 * filters it. fieldsOf then flattens a record into values that tests can compare and print.
 */
#include "tests/support/analytics/AnalyticsTestSupport.h"

#include <algorithm>
#include <ostream>

#include "analytics/AnalyticsSettings.h"
#include "analytics/StatisticsAttribution.h"
#include "platform/foundation/RunLoop.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"

namespace analyticstest {

AnalyticsTest::AnalyticsTest() {
    StatisticsAttribution::Provider provider;
    // The closures hold the shared_ptr, not the fixture, so a value the test sets later is seen at
    // the next call. Change the object in place: a new pointer in `attribution` would leave them
    // on the old one.
    provider.userType = [a = attribution] { return a->userType; };
    provider.channelUserType = [a = attribution] { return a->channelUserType; };
    provider.campaign = [a = attribution] { return a->campaign; };
    provider.setIsIpWhite = [a = attribution](bool white) { a->isIpWhiteCalls.push_back(white); };
    provider.startFirstAppLaunch = [a = attribution] { ++a->startFirstAppLaunchCalls; };
    StatisticsAttribution::setProvider(std::move(provider));
}

AnalyticsTest::~AnalyticsTest() {
    StatisticsAttribution::resetProvider();
}

void AnalyticsTest::startStatisticsServer(const testsupport::TestBundle::Change& change) {
    testsupport::StatisticsServer::Options options;
    // Read before useBundle rebuilds the bundle, so the server keeps this key even if `change`
    // sets another.
    options.productKey = AnalyticsSettings::fromMainBundle().productPublicKey;
    statisticsServer = std::make_unique<testsupport::StatisticsServer>(options);
    const std::string endpoint = statisticsServer->baseURL();
    useBundle([&](nlohmann::json& info, nlohmann::json& settings) {
        for (const char* set : {"domestic", "overseas"}) {
            settings["services"]["hosts"][set]["statistics"] = endpoint;
        }
        // The caller's change runs last and can still override the endpoint.
        if (change) {
            change(info, settings);
        }
    });
}

std::vector<nlohmann::json> AnalyticsTest::storedRecords(const std::string& type) {
    auto records = ATFMDBTool::shareManager().selectType(type);
    // Ids 7, 3, 5 come out as 3, 5, 7, whatever order the query gave.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
    std::vector<nlohmann::json> dictionaries;
    for (const auto& record : records) {
        dictionaries.push_back(nlohmann::json::parse(record->getJsonString()));
    }
    return dictionaries;
}

std::vector<nlohmann::json> AnalyticsTest::waitForStored(std::size_t count, const std::string& type) {
    std::vector<nlohmann::json> records;
    const bool reached = foundation::RunLoop::main().runUntil(
        [&] {
            records = storedRecords(type);
            // More than `count` also ends the wait: with 2 asked for and 3 stored, all 3 are
            // returned.
            return records.size() >= count;
        },
        10.0);
    // A timeout is reported but the last poll's records are still returned, so callers must check
    // the size before indexing.
    EXPECT_TRUE(reached) << "the store holds " << records.size() << " records of " << type << ", not "
                         << count;
    return records;
}

std::vector<nlohmann::json> AnalyticsTest::storedEvents(const std::string& operateCode) {
    std::vector<nlohmann::json> matching;
    for (auto& record : storedRecords()) {
        if (record.value("op", "") == operateCode) {
            matching.push_back(std::move(record));
        }
    }
    return matching;
}

EventFields fieldsOf(const nlohmann::json& record) {
    const auto text = [&](const char* key) {
        // A missing key and a non-string value both read as "<absent>", which keeps them distinct
        // from an empty string.
        return record.contains(key) && record[key].is_string() ? record[key].get<std::string>()
                                                               : std::string("<absent>");
    };
    // Filled by position: the order must match EventFields, whose members are all strings, so a
    // swap would still compile.
    return {text("op"), text("oj"), text("et"), text("tb"), text("ac"), text("ob"), text("mk")};
}

void PrintTo(const EventFields& f, std::ostream* os) {
    *os << "{op=" << f.operateCode << " oj=" << f.object << " et=" << f.enter << " tb=" << f.tab
        << " ac=" << f.position << " ob=" << f.associate << " mk=" << f.remark << "}";
}

}  // namespace analyticstest
