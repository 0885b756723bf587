#include "analytics/AnalyticsSettings.h"

#include <gtest/gtest.h>

#include "core/DataServiceRequest.h"
#include "core/ServiceHosts.h"
#include "core/ServiceSettings.h"
#include "core/SignedRequest.h"
#include "platform/net/URL.h"
#include "statistics/ATBasicDataModel.h"
#include "statistics/ATSelfBuyNetworkTool.h"
#include "tests/support/TestEnvironment.h"
#include "tools/services/ServiceForms.h"

namespace {

using services::ReceivedRequest;

ReceivedRequest received(const net::URLRequest& request) {
    ReceivedRequest wire{request.httpMethod(), request.url().requestTarget(), {}, {}};
    for (const auto& field : request.allHTTPHeaderFields().fields()) {
        wire.headers.push_back(field);
    }
    if (const auto& body = request.httpBody()) {
        wire.body.assign(body->begin(), body->end());
    }
    return wire;
}

// The settings that ship, read by the app's own request builders and by a stand-in set up from the
// same file: what `make run` does.
class AnalyticsSettingsTest : public testsupport::AppTest {
protected:
    services::StandInConfig standIn =
        services::StandInConfig::fromMainBundle(testsupport::testDataPath("services"));
    AnalyticsSettings settings = AnalyticsSettings::fromMainBundle();
};

TEST_F(AnalyticsSettingsTest, TheDataServiceAndTheDomesticRequestAreSignedWithTheOneKey) {
    const SignedRequest formD = DataServiceRequest::make(
        ServiceHosts::dataServiceHost(), DataServiceRequest::body(), ServiceSettings::keys(), 1767225600000);
    auto request = NetWorkUtils::makeRequest(formD.url, HttpMethod::POST, formD.headers, formD.body);
    ASSERT_TRUE(request);
    const auto dataVerdict = services::verify(standIn, received(*request));
    EXPECT_EQ(dataVerdict.status, 200) << dataVerdict.reason;

    // The statistics library gets its key from the app at start-up, as StatisticsManager hands it:
    // the same value, so a service that holds one key accepts both forms.
    ASSERT_FALSE(settings.accesskey.empty());
    EXPECT_EQ(settings.accesskey, ServiceSettings::keys().dataSigningKey);
    auto& library = ATBasicDataModel::sharedManager();
    library.chineseUrl = settings.chineseUrl;
    library.desKey = settings.desKey;
    library.prodKey = settings.prodKey;
    library.accesskey = settings.accesskey;
    ATDictionary body = ATDictionary::object();
    body["phead"] = ATSelfBuyNetworkTool::pheadDict();
    body["prodKey"] = settings.prodKey;
    const auto domestic = ATSelfBuyNetworkTool::buyTypeRequestWithPath(ATSelfBuyNetworkTool::kPath, body);
    ASSERT_TRUE(domestic);
    const auto domesticVerdict = services::verify(standIn, received(*domestic));
    EXPECT_EQ(domesticVerdict.status, 200) << domesticVerdict.reason;
}

TEST_F(AnalyticsSettingsTest, TheInstallDataPollNamesTheStoreIdentifierTheStandInExpects) {
    // The app sets the attribution SDK up with the store identifier (StatisticsManager::setupSDKs).
    ReceivedRequest poll{"GET",
                         "/install_data/v4.0/id" + ServiceSettings::storeIdentifier() + "?devkey=" +
                             net::percentEncode(settings.afDevKey, net::URLCharacterSet::Unreserved) +
                             "&device_id=1767225600000-1234",
                         {{"accept", "application/json"}},
                         ""};
    const auto verdict = services::verify(standIn, poll);
    EXPECT_EQ(verdict.status, 200) << verdict.reason;
}

}  // namespace
