#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/statistics/StatisticsServer.h"

namespace analyticstest {

// What the statistics library's attribution answers in a test, and what it was told.
struct Attribution {
    std::int64_t userType = -1;
    std::int64_t channelUserType = -2;
    std::optional<std::string> campaign;
    std::vector<bool> isIpWhiteCalls;
    int startFirstAppLaunchCalls = 0;
};

// The signed-services fixture with the statistics library's attribution scripted (`attribution`)
// and its local event store read back.
class AnalyticsTest : public testsupport::SignedServicesTest {
protected:
    AnalyticsTest();
    ~AnalyticsTest() override;

    // The records of a type in the statistics library's store, in the order they were stored, as
    // their dictionaries.
    [[nodiscard]] static std::vector<nlohmann::json> storedRecords(const std::string& type = "AT104Model");
    // Waits until the store holds `count` records of the type and returns them.
    std::vector<nlohmann::json> waitForStored(std::size_t count, const std::string& type = "AT104Model");
    // Stored operation records of one operate code ("op").
    [[nodiscard]] static std::vector<nlohmann::json> storedEvents(const std::string& operateCode);

    // Starts the local statistics service with the app's product settings and makes it the bundle's
    // statistics endpoint in both host sets (after startStandIn, whose hosts it keeps).
    void startStatisticsServer(const testsupport::TestBundle::Change& change = {});

    std::shared_ptr<Attribution> attribution = std::make_shared<Attribution>();
    std::unique_ptr<testsupport::StatisticsServer> statisticsServer;
};

// The fields an operation record carries, by the builder's names: operateCode, object, enter, tab,
// position, associate and remark.
struct EventFields {
    std::string operateCode;
    std::string object;
    std::string enter;
    std::string tab;
    std::string position;
    std::string associate;
    std::string remark;

    bool operator==(const EventFields&) const = default;
};
[[nodiscard]] EventFields fieldsOf(const nlohmann::json& record);
void PrintTo(const EventFields& fields, std::ostream* os);

}  // namespace analyticstest
