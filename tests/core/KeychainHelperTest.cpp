/*
 * Exercises the life of a keychain item through KeychainHelper: absent, saved, replaced, removed.
 * The first test is one chain in which each step relies on the state left by the step before, so
 * its lines can't be reordered. The last test reads past the helper, from the shared foundation
 * keychain, to pin where items are stored.
 */
#include "core/KeychainHelper.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "platform/foundation/Keychain.h"
#include "tests/support/TestEnvironment.h"

namespace {

class KeychainHelperTest : public testsupport::AppTest {};

TEST_F(KeychainHelperTest, SavesReadsReplacesAndRemoves) {
    EXPECT_EQ(KeychainHelper::getValueWithKey("token"), std::nullopt);
    EXPECT_TRUE(KeychainHelper::save("first", "token"));
    EXPECT_EQ(KeychainHelper::getValueWithKey("token"), "first");
    // Saving under a key that already exists must succeed and overwrite, not fail as a duplicate.
    EXPECT_TRUE(KeychainHelper::save("second", "token"));
    EXPECT_EQ(KeychainHelper::getValueWithKey("token"), "second");
    EXPECT_TRUE(KeychainHelper::removeValueWithKey("token"));
    EXPECT_EQ(KeychainHelper::getValueWithKey("token"), std::nullopt);
    // A second removal returns false, so the result tells a real deletion from a missing key.
    EXPECT_FALSE(KeychainHelper::removeValueWithKey("token"));
}

TEST_F(KeychainHelperTest, FlagsAreDecimalText) {
    EXPECT_TRUE(KeychainHelper::saveBool(1, "on"));
    EXPECT_TRUE(KeychainHelper::saveBool(0, "off"));
    EXPECT_EQ(KeychainHelper::getValueWithKey("on"), "1");
    // A false flag is stored as "0", so it stays distinct from a flag that was never saved, which
    // reads as nullopt.
    EXPECT_EQ(KeychainHelper::getValueWithKey("off"), "0");
}

TEST_F(KeychainHelperTest, ItemsBelongToTheAppsServiceInAFileOnlyTheUserReads) {
    ASSERT_TRUE(KeychainHelper::save("value", "key"));
    EXPECT_EQ(foundation::Keychain::shared().getString("com.zentrova.app", "key"), "value");
    // Octal 0600 gives the owner read and write and gives group and others nothing.
    EXPECT_EQ(foundation::FileManager::permissions(foundation::Keychain::shared().filePath()), 0600u);
}

}  // namespace
