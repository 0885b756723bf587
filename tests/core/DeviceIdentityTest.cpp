#include "core/DeviceIdentity.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {

class DeviceIdentityTest : public testsupport::AppTest {};

TEST_F(DeviceIdentityTest, PlatformAnswersUntilTheAppInstallsAProvider) {
    auto& device = foundation::DeviceInfo::current();
    device.update([](foundation::DeviceFacts& facts) {
        facts.regionCode = "BR";
        facts.machineIdentifier = "iPhone12,8";
    });
    EXPECT_EQ(DeviceIdentity::countryCode(), "BR");
    EXPECT_EQ(DeviceIdentity::UUIDStr(), device.identifierForVendor());
    EXPECT_EQ(DeviceIdentity::IDFAStr(), device.advertisingIdentifier());
    EXPECT_EQ(DeviceIdentity::deviceTypeStr(), "iPhone SE");
    device.setRegionCode(std::nullopt);
    EXPECT_EQ(DeviceIdentity::countryCode(), "");
}

TEST_F(DeviceIdentityTest, ProviderAnswersAfreshAndUnsetFactsKeepThePlatformAnswer) {
    std::string country = "cn";
    DeviceIdentity::Provider provider;
    provider.countryCode = [&] { return country; };
    DeviceIdentity::setProvider(provider);
    EXPECT_EQ(DeviceIdentity::countryCode(), "cn");
    country = "CN";
    EXPECT_EQ(DeviceIdentity::countryCode(), "CN");
    EXPECT_EQ(DeviceIdentity::UUIDStr(), foundation::DeviceInfo::current().identifierForVendor());
    DeviceIdentity::resetProvider();
    EXPECT_NE(DeviceIdentity::countryCode(), "CN");
}

}  // namespace
