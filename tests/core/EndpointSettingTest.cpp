/*
 * Checks which endpoint values may be used: https, plain http to this machine alone, and an empty
 * value as not set. The table test calls the checker directly. The fixture test puts refused and
 * accepted endpoints into one settings file, reads them back through the host and object store
 * readers, and then asks for the list of refusals in the whole bundle. The last test runs that
 * list on the settings that ship.
 */
#include "core/EndpointSetting.h"

#include <gtest/gtest.h>

#include "core/ObjectStoreSettings.h"
#include "core/ServiceHosts.h"
#include "core/ServiceSettings.h"
#include "tests/support/core/SignedServicesTestSupport.h"

namespace {

// refusal gives a reason or nothing, and checked has to agree with it by returning the value
// unchanged or an empty string.
TEST(EndpointSetting, PlainHttpOnlyOnThisMachine) {
    struct Case {
        std::string value;
        bool accepted;
    };
    const Case cases[] = {
        {"https://api.example.com", true},
        {"https://api.example.com:8443/e", true},
        {"http://127.0.0.1:18231", true},
        {"http://stats.cn.localhost:18230/e", true},
        {"http://localhost", true},
        {"http://[::1]:8080", true},
        {"", true},  // missing, not refused
        {"http://api.example.com", false},
        {"HTTP://API.EXAMPLE.COM", false},
        {"http://127.0.0.1.example.com", false},
        {"http://localhost.example.com", false},
        {"http://10.0.0.1", false},
        {"ftp://127.0.0.1/", false},
        {"api.example.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto refusal = EndpointSetting::refusal("services.hosts.overseas.quiz", c.value);
        EXPECT_EQ(!refusal, c.accepted);
        EXPECT_EQ(EndpointSetting::checked("services.hosts.overseas.quiz", c.value),
                  c.accepted ? c.value : std::string());
        if (refusal) {
            EXPECT_NE(refusal->find("services.hosts.overseas.quiz"), std::string::npos) << *refusal;
            EXPECT_EQ(refusal->find("example.com"), std::string::npos) << "the value stays out of the text";
        }
    }
}

class EndpointSettingTest : public testsupport::SignedServicesTest {};

TEST_F(EndpointSettingTest, APlainHttpProductionHostIsRefusedByEveryReader) {
    // Four of these six values are plain http to a remote host. The https endpoint and the
    // loopback one must not show up among the refusals.
    useBundle([](nlohmann::json&, nlohmann::json& settings) {
        settings["services"]["hosts"]["overseas"]["quiz"] = "http://quiz.example.com";
        settings["services"]["hosts"]["palm"] = "http://palm.example.com";
        settings["objectStore"]["s3"]["endpoint"] = "http://s3.us-west-2.amazonaws.com";
        settings["objectStore"]["oss"]["endpoint"] = "https://oss-cn-hangzhou.aliyuncs.com";
        settings["statistics"]["attribution"]["installDataHost"] = "http://attribution.example.com";
        settings["statistics"]["domestic"]["url"] = "http://127.0.0.1:18230";
    });

    EXPECT_EQ(ServiceSettings::host(ServiceHostSet::Overseas, ServiceHostRole::Quiz), "");
    EXPECT_EQ(ServiceHosts::quizHost(), "");
    EXPECT_EQ(ServiceHosts::palmHost(), "");
    // The https hosts of the same file are untouched.
    EXPECT_EQ(ServiceHosts::faceServiceHost(), "https://face.test");

    // A refused endpoint does not make the whole s3 entry vanish: the entry is there, its endpoint
    // is empty and the reason travels with it in endpointRefusal.
    const auto s3 = ObjectStoreSettings::s3();
    ASSERT_TRUE(s3);
    EXPECT_EQ(s3->endpoint, "");
    ASSERT_TRUE(s3->endpointRefusal);
    EXPECT_NE(s3->endpointRefusal->find("objectStore.s3.endpoint"), std::string::npos);
    const auto oss = ObjectStoreSettings::oss();
    ASSERT_TRUE(oss);
    EXPECT_EQ(oss->endpoint, "https://oss-cn-hangzhou.aliyuncs.com");
    EXPECT_FALSE(oss->endpointRefusal);

    const auto refusals = EndpointSetting::refusalsInMainBundle();
    // The order matters, since the loop below compares by index: service hosts first, then object
    // stores, then statistics.
    const char* refused[] = {"services.hosts.overseas.quiz", "services.hosts.palm", "objectStore.s3.endpoint",
                             "statistics.attribution.installDataHost"};
    ASSERT_EQ(refusals.size(), std::size(refused));
    for (std::size_t i = 0; i < refusals.size(); ++i) {
        EXPECT_NE(refusals[i].find(refused[i]), std::string::npos) << refusals[i];
    }
}

// The settings that ship point every service at the local stand-ins, over plain http on loopback.
TEST(EndpointSettingBundle, TheShippedSettingsAreAccepted) {
    testsupport::TempHome home;
    EXPECT_EQ(EndpointSetting::refusalsInMainBundle(), std::vector<std::string>{});
    EXPECT_EQ(ServiceSettings::host(ServiceHostSet::Overseas, ServiceHostRole::Quiz),
              "http://quiz.localhost:18230");
}

}  // namespace
