#include "platform/foundation/FileManager.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/TestEnvironment.h"

using foundation::FileManager;
namespace fs = std::filesystem;

namespace {

using testsupport::EnvironmentScope;

class FileManagerTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
};

TEST_F(FileManagerTest, HomeFolderFollowsTheEnvironmentInOrder) {
    EnvironmentScope env;
    const auto root = home.path();
    const std::string xdg = (root / "xdg").string();
    const std::string user = (root / "user").string();

    env.set("ZENTROVA_HOME", nullptr);
    env.set("XDG_DATA_HOME", xdg.c_str());
    env.set("HOME", user.c_str());
    EXPECT_EQ(FileManager::homeDirectory(), root / "xdg" / "zentrova");

    env.set("XDG_DATA_HOME", "relative/is/ignored");
    EXPECT_EQ(FileManager::homeDirectory(), root / "user" / ".local" / "share" / "zentrova");

    env.set("ZENTROVA_HOME", (root / "explicit").c_str());
    EXPECT_EQ(FileManager::homeDirectory(), root / "explicit");
}

TEST_F(FileManagerTest, StandardFoldersAreCreatedOnDemand) {
    EXPECT_EQ(FileManager::documentsDirectory(), home.path() / "Documents");
    EXPECT_EQ(FileManager::cachesDirectory(), home.path() / "Library" / "Caches");
    EXPECT_EQ(FileManager::preferencesDirectory(), home.path() / "Library" / "Preferences");
    for (const char* sub : {"Documents", "Library/Caches", "Library/Preferences"}) {
        EXPECT_TRUE(FileManager::isDirectory(home.path() / sub)) << sub;
    }
}

TEST_F(FileManagerTest, AtomicWriteReplacesContentWithTheGivenModeAndLeavesNoTemporaryFile) {
    const auto file = home.path() / "nested" / "folder" / "value.bin";
    ASSERT_TRUE(FileManager::writeAtomically(file, std::string_view("first")));
    ASSERT_TRUE(FileManager::writeAtomically(file, Bytes{0x00, 0xFF, 0x10}, 0600));

    EXPECT_EQ(FileManager::readFile(file), (Bytes{0x00, 0xFF, 0x10}));
    EXPECT_EQ(FileManager::permissions(file), 0600u);
    const auto entries = FileManager::contentsOfDirectory(file.parent_path());
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, std::vector<fs::path>{file});
}

TEST_F(FileManagerTest, FailuresComeBackAsValues) {
    const auto missing = home.path() / "missing";
    EXPECT_FALSE(FileManager::readFile(missing));
    EXPECT_FALSE(FileManager::readFile(home.path()));  // a folder is not a file
    EXPECT_FALSE(FileManager::contentsOfDirectory(missing));
    EXPECT_FALSE(FileManager::modificationDate(missing));
    EXPECT_FALSE(FileManager::moveAside(missing));
    EXPECT_TRUE(FileManager::removeItem(missing));  // nothing there is success
    ASSERT_TRUE(FileManager::writeAtomically(home.path() / "plain", std::string_view("x")));
    EXPECT_FALSE(FileManager::writeAtomically(home.path() / "plain" / "below", std::string_view("x")));
}

TEST_F(FileManagerTest, ListsRemovesAndDatesEntries) {
    ASSERT_TRUE(FileManager::writeAtomically(home.path() / "d" / "b.txt", std::string_view("b")));
    ASSERT_TRUE(FileManager::writeAtomically(home.path() / "d" / "a.txt", std::string_view("a")));
    ASSERT_TRUE(FileManager::createDirectories(home.path() / "d" / "c"));

    const auto entries = FileManager::contentsOfDirectory(home.path() / "d");
    ASSERT_TRUE(entries);
    EXPECT_EQ(*entries, (std::vector<fs::path>{home.path() / "d" / "a.txt", home.path() / "d" / "b.txt",
                                               home.path() / "d" / "c"}));
    const auto modified = FileManager::modificationDate(home.path() / "d" / "a.txt");
    ASSERT_TRUE(modified);
    EXPECT_GT(*modified, 1.0e9);  // seconds since 1970, not since 2001 or a steady clock

    EXPECT_TRUE(FileManager::removeItem(home.path() / "d"));
    EXPECT_FALSE(FileManager::fileExists(home.path() / "d"));
}

TEST_F(FileManagerTest, MoveAsideKeepsEveryDamagedCopy) {
    testsupport::ManualClockScope time(1000.0);
    const auto file = home.path() / "store.json";
    ASSERT_TRUE(FileManager::writeAtomically(file, std::string_view("one")));
    const auto first = FileManager::moveAside(file);
    ASSERT_TRUE(FileManager::writeAtomically(file, std::string_view("two")));
    const auto second = FileManager::moveAside(file);

    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->filename(), "store.json.damaged-1000");
    EXPECT_EQ(second->filename(), "store.json.damaged-1000-2");
    EXPECT_EQ(FileManager::readTextFile(*first), "one");
    EXPECT_EQ(FileManager::readTextFile(*second), "two");
    EXPECT_FALSE(FileManager::fileExists(file));
}

}  // namespace
