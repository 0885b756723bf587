#include "platform/foundation/Keychain.h"

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "tests/support/TestEnvironment.h"

using foundation::FileManager;
using foundation::Keychain;

namespace {

class KeychainTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
};

TEST_F(KeychainTest, ItemsSurviveAReopenInAFileOnlyTheUserCanRead) {
    {
        auto& keychain = Keychain::shared();
        EXPECT_EQ(keychain.filePath(), home.path() / "keychain.json");
        EXPECT_TRUE(keychain.set("kUniqueIdentifier", "kUniqueIdentifierValue",
                                 "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"));
        EXPECT_TRUE(keychain.set("com.zentrova.app", "token", Bytes{0x00, 0xFF}));
    }
    EXPECT_EQ(FileManager::permissions(home.path() / "keychain.json"), 0600u);

    Keychain::resetSharedForTesting();
    auto& reopened = Keychain::shared();
    EXPECT_EQ(reopened.getString("kUniqueIdentifier", "kUniqueIdentifierValue"),
              "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(reopened.get("com.zentrova.app", "token"), (Bytes{0x00, 0xFF}));
    EXPECT_FALSE(reopened.get("com.zentrova.app", "other"));
    EXPECT_FALSE(reopened.get("other", "token"));
}

TEST_F(KeychainTest, ValuesAreNotWrittenInClear) {
    Keychain keychain(home.path() / "k.json");
    ASSERT_TRUE(keychain.set("service", "account", "plain-secret"));
    const auto text = FileManager::readTextFile(home.path() / "k.json");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find("plain-secret"), std::string::npos);
}

TEST_F(KeychainTest, SetReplacesAndRemoveReportsWhetherAnItemWasThere) {
    Keychain keychain(home.path() / "k.json");
    ASSERT_TRUE(keychain.set("s", "a", "1"));
    ASSERT_TRUE(keychain.set("s", "a", "0"));
    EXPECT_EQ(keychain.getString("s", "a"), "0");

    EXPECT_TRUE(keychain.remove("s", "a"));
    EXPECT_FALSE(keychain.remove("s", "a"));
    EXPECT_FALSE(Keychain(home.path() / "k.json").get("s", "a"));
}

TEST_F(KeychainTest, AFileWithWiderPermissionsIsNarrowedOnOpen) {
    const auto path = home.path() / "k.json";
    {
        Keychain keychain(path);
        ASSERT_TRUE(keychain.set("s", "a", "v"));
    }
    ASSERT_TRUE(FileManager::setPermissions(path, 0644));
    Keychain reopened(path);
    EXPECT_EQ(reopened.getString("s", "a"), "v");
    EXPECT_EQ(FileManager::permissions(path), 0600u);
}

TEST_F(KeychainTest, ADamagedFileIsKeptAsideAndTheKeychainStartsEmpty) {
    const auto path = home.path() / "k.json";
    ASSERT_TRUE(FileManager::writeAtomically(path, std::string_view("{\"items\": 3}"), 0600));
    Keychain keychain(path);
    EXPECT_FALSE(keychain.get("s", "a"));
    EXPECT_TRUE(keychain.set("s", "a", "v"));

    int aside = 0;
    const auto entries = FileManager::contentsOfDirectory(home.path());
    ASSERT_TRUE(entries);
    for (const auto& entry : *entries) {
        aside += entry.filename().string().rfind("k.json.damaged-", 0) == 0;
    }
    EXPECT_EQ(aside, 1);
}

}  // namespace
