/*
 * Checks how service hosts are picked from the domestic or the overseas settings by the device's
 * country code. A role's host is chosen when it is first read and then kept, except for the data
 * service, which follows the country on later reads too. Bundle and country must therefore be set
 * before the first read, or the choices reset in between.
 */
#include "core/ServiceHosts.h"

#include <gtest/gtest.h>

#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

using testsupport::SignedServicesTest;

// Adds nothing to the base fixture, which supplies device and useBundle(); it only gives these
// tests a suite name of their own.
class ServiceHostsTest : public SignedServicesTest {};

TEST_F(ServiceHostsTest, OnlyExactChineseSpellingsChooseTheDomesticSet) {
    struct Case {
        const char* country;
        const char* configuration;
    };
    const Case cases[] = {
        {"cn", "https://config.cn.test"}, {"CN", "https://config.cn.test"}, {"Cn", "https://config.test"},
        {"cN", "https://config.test"},    {"", "https://config.test"},      {"US", "https://config.test"},
    };
    for (const auto& c : cases) {
        ServiceHosts::resetForTesting();
        device.setCountryCode(c.country);
        EXPECT_EQ(ServiceHosts::configurationHost(), c.configuration) << '"' << c.country << '"';
    }
}

TEST_F(ServiceHostsTest, EveryRoleOfTheDomesticSet) {
    device.setCountryCode("CN");
    EXPECT_EQ(ServiceHosts::storeModuleHost(), "https://store.cn.test");
    EXPECT_EQ(ServiceHosts::configurationHost(), "https://config.cn.test");
    EXPECT_EQ(ServiceHosts::statisticsEndpoint(), "https://stats.cn.test/e");
    EXPECT_EQ(ServiceHosts::quizHost(), "https://quiz.cn.test");
    EXPECT_EQ(ServiceHosts::faceServiceHost(), "https://face.cn.test");
    EXPECT_EQ(ServiceHosts::dataServiceHost(), "https://data.cn.test");
}

TEST_F(ServiceHostsTest, TheFirstChoiceIsKeptExceptForTheDataService) {
    device.setCountryCode("cn");
    EXPECT_EQ(ServiceHosts::storeModuleHost(), "https://store.cn.test");
    // Read once before the country changes, so that the different answer below proves that this
    // role is not kept.
    EXPECT_EQ(ServiceHosts::dataServiceHost(), "https://data.cn.test");
    device.setCountryCode("US");
    EXPECT_EQ(ServiceHosts::storeModuleHost(), "https://store.cn.test");
    EXPECT_EQ(ServiceHosts::dataServiceHost(), "https://data.test");
    // Roles not read before the change are chosen by the new country.
    EXPECT_EQ(ServiceHosts::faceServiceHost(), "https://face.test");
}

TEST_F(ServiceHostsTest, TestServiceSwitchSendsTheQuizToTheOverseasHost) {
    // Set before quizHost() is first read, since a host chosen earlier would be kept.
    useBundle([](nlohmann::json& info, nlohmann::json&) { info["configs"]["isTestService"] = true; });
    device.setCountryCode("cn");
    EXPECT_EQ(ServiceHosts::quizHost(), "https://quiz.test");
    // The switch concerns the quiz host alone.
    EXPECT_EQ(ServiceHosts::faceServiceHost(), "https://face.cn.test");
}

TEST_F(ServiceHostsTest, PalmHostIsOneFixedHost) {
    for (const char* country : {"cn", "US"}) {
        // Country and test switch are the two inputs that move the quiz host; all four
        // combinations must leave this one alone.
        for (const bool testService : {false, true}) {
            useBundle([&](nlohmann::json& info, nlohmann::json&) {
                info["configs"]["isTestService"] = testService;
            });
            device.setCountryCode(country);
            EXPECT_EQ(ServiceHosts::palmHost(), "https://palm.test") << country << testService;
        }
    }
}

TEST_F(ServiceHostsTest, MissingSettingsReadAsEmptyText) {
    // With the whole section gone, lookups give empty text instead of failing, so callers have to
    // treat an empty host or key as not configured.
    useBundle([](nlohmann::json&, nlohmann::json& settings) { settings.erase("services"); });
    EXPECT_EQ(ServiceHosts::quizHost(), "");
    EXPECT_EQ(ServiceSettings::storeIdentifier(), "");
    EXPECT_EQ(ServiceSettings::keys().quizSigningKey, "");
}

}  // namespace
