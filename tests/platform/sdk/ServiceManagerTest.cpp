/*
 * Checks that the shared service manager starts without a default configuration, hands back the
 * one it was given, and has none again after the test environment restarts.
 */
#include "platform/sdk/ServiceManager.h"

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

using sdk::ServiceConfiguration;
using sdk::ServiceManager;

TEST(ServiceManager, KeepsTheDefaultConfigurationUntilReset) {
    auto& manager = ServiceManager::defaultServiceManager();
    EXPECT_FALSE(manager.defaultServiceConfiguration());

    auto provider = std::make_shared<sdk::CognitoCredentialsProvider>(
        "us-west-2", "us-west-2:0b5c2a47-3e1d-4f6a-9b8c-7d2e1f0a3b4c");
    manager.setDefaultServiceConfiguration(ServiceConfiguration{"us-west-2", provider});
    ASSERT_TRUE(manager.defaultServiceConfiguration());
    EXPECT_EQ(manager.defaultServiceConfiguration()->region, "us-west-2");
    // Shared pointers compare by address, so this asks for the very same provider and not for an
    // equal one.
    EXPECT_EQ(manager.defaultServiceConfiguration()->credentialsProvider, provider);
    EXPECT_EQ(&ServiceManager::defaultServiceManager(), &manager);

    testsupport::TestEnvironment::active()->restart();
    EXPECT_FALSE(ServiceManager::defaultServiceManager().defaultServiceConfiguration());
}
