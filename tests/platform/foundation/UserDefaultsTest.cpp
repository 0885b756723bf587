/*
 * Exercises UserDefaults, a key-value store kept in a JSON file, mostly on a file inside a
 * temporary home. Values go in through set and come back through typed getters, which treat a
 * stored value of the wrong kind as absent. Tests reopen the file with a second store or parse it
 * directly, to see what reached the disk and not just what memory holds. Others cover damaged
 * files, registered defaults, the shared standard store and writers on several threads.
 */
#include "platform/foundation/UserDefaults.h"

#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "tests/support/TestEnvironment.h"

using foundation::FileManager;
using foundation::UserDefaults;
using nlohmann::json;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
    // Initialised from home, so it must be declared after it.
    std::filesystem::path file = home.path() / "prefs.json";
};

TEST_F(UserDefaultsTest, ValuesSurviveAReopen) {
    {
        UserDefaults defaults(file);
        defaults.set("flag", true);
        defaults.set("count", 42);
        // Needs more than 32 bits, so a store that narrowed integers would lose it.
        defaults.set("big", std::int64_t{1} << 40);
        defaults.set("ratio", 0.25);
        defaults.set("name", "Zentrova");
        defaults.set("blob", Bytes{0x00, 0x01, 0xFE});
        defaults.set("list", json::array({"a", 1}));
        defaults.set("dict", json{{"k", "v"}});
        defaults.setDate("when", 1767225600.5);
        defaults.set("gone", "soon");
        defaults.removeObjectForKey("gone");
    }
    // A new object on the same path has nothing in memory, so what it answers comes from the file.
    UserDefaults reopened(file);
    EXPECT_TRUE(reopened.boolForKey("flag"));
    EXPECT_EQ(reopened.integerForKey("count"), 42);
    EXPECT_EQ(reopened.integerForKey("big"), std::int64_t{1} << 40);
    EXPECT_DOUBLE_EQ(reopened.doubleForKey("ratio"), 0.25);
    EXPECT_EQ(reopened.stringForKey("name"), "Zentrova");
    EXPECT_EQ(reopened.dataForKey("blob"), (Bytes{0x00, 0x01, 0xFE}));
    EXPECT_EQ(reopened.arrayForKey("list"), json::array({"a", 1}));
    EXPECT_EQ(reopened.dictionaryForKey("dict"), (json{{"k", "v"}}));
    EXPECT_EQ(reopened.dateForKey("when"), 1767225600.5);
    EXPECT_FALSE(reopened.objectForKey("gone"));
}

TEST_F(UserDefaultsTest, AValueOfAnotherKindCountsAsAbsent) {
    UserDefaults defaults(file);
    defaults.set("text", "1");
    defaults.set("number", 1);
    defaults.set("flag", true);
    defaults.set("blob", Bytes{'h', 'i'});
    defaults.setDate("date", 10.0);

    EXPECT_FALSE(defaults.boolForKey("text"));
    // The optional form is empty here, which is different from holding false: the number 1 is not
    // taken as a boolean.
    EXPECT_FALSE(defaults.optionalBool("number"));
    EXPECT_EQ(defaults.integerForKey("text"), 0);
    EXPECT_FALSE(defaults.optionalInteger("flag"));
    EXPECT_FALSE(defaults.optionalDouble("text"));
    EXPECT_FALSE(defaults.stringForKey("number"));
    EXPECT_FALSE(defaults.arrayForKey("text"));
    EXPECT_FALSE(defaults.dataForKey("text"));
    EXPECT_FALSE(defaults.dateForKey("number"));
    // Numbers are one kind: an integer reads as a double and the other way round.
    EXPECT_DOUBLE_EQ(defaults.doubleForKey("number"), 1.0);
    defaults.set("fraction", 2.9);
    // The fraction is cut off, not rounded: 2.9 reads as 2.
    EXPECT_EQ(defaults.integerForKey("fraction"), 2);
    // Absent keys give the zero values; the optional forms tell them apart.
    EXPECT_FALSE(defaults.boolForKey("missing"));
    EXPECT_EQ(defaults.integerForKey("missing"), 0);
    EXPECT_FALSE(defaults.optionalBool("missing"));
}

TEST_F(UserDefaultsTest, DataAndDatesStayDistinctFromTextsAndDictionaries) {
    UserDefaults defaults(file);
    defaults.set("blob", Bytes{'a', 'b', 'c'});
    // Stored beside a blob with the same encoded text, so the two differ only in how they are
    // written to the file.
    defaults.set("text", "YWJj");  // the Base64 of "abc", but a text
    defaults.setDate("date", 5.0);

    EXPECT_EQ(defaults.dataForKey("blob"), (Bytes{'a', 'b', 'c'}));
    EXPECT_FALSE(defaults.stringForKey("blob"));
    EXPECT_FALSE(defaults.dictionaryForKey("blob"));
    EXPECT_FALSE(defaults.dataForKey("text"));
    EXPECT_FALSE(defaults.dictionaryForKey("date"));
    EXPECT_FALSE(defaults.optionalDouble("date"));

    // The store is still open here, so set must write the file itself and not leave that to the
    // destructor.
    const auto onDisk = json::parse(*FileManager::readTextFile(file));
    // Data and dates are wrapped in an object with one marker key, since JSON has no type for
    // them. The getters have to see through this, which is why neither reads as a dictionary
    // above.
    EXPECT_EQ(onDisk["blob"], (json{{"$data", "YWJj"}}));
    EXPECT_EQ(onDisk["text"], "YWJj");
    EXPECT_EQ(onDisk["date"], (json{{"$date", 5.0}}));
}

TEST_F(UserDefaultsTest, ADamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
    const std::string damaged = "{\"kSPInstallVersion\": \"100\",";  // cut short by a crash elsewhere
    ASSERT_TRUE(FileManager::writeAtomically(file, damaged));

    UserDefaults defaults(file);
    EXPECT_FALSE(defaults.objectForKey("kSPInstallVersion"));
    // Writes a new file under the original name; the damaged one must already be out of the way,
    // or its bytes would be lost.
    defaults.set("after", 1);

    std::vector<std::filesystem::path> aside;
    const auto entries = FileManager::contentsOfDirectory(home.path());
    ASSERT_TRUE(entries);
    for (const auto& entry : *entries) {
        // rfind with position 0 can match only at the start, which makes it a prefix test. The
        // rest of the name is left open.
        if (entry.filename().string().rfind("prefs.json.damaged-", 0) == 0) {
            aside.push_back(entry);
        }
    }
    // Must be an ASSERT, as the next line reads the first element.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(FileManager::readTextFile(aside[0]), damaged);
    EXPECT_EQ(json::parse(*FileManager::readTextFile(file)), (json{{"after", 1}}));
}

TEST_F(UserDefaultsTest, ATopLevelValueThatIsNotAnObjectCountsAsDamaged) {
    // Valid JSON, so parsing alone does not reject it; the store needs an object at the top.
    ASSERT_TRUE(FileManager::writeAtomically(file, std::string_view("[1, 2]")));
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.dictionaryRepresentation(), json::object());
    // The file was moved away on opening, and with no set call since, no new one has been written.
    EXPECT_FALSE(FileManager::fileExists(file));
}

TEST_F(UserDefaultsTest, RegisteredDefaultsAnswerUntilAValueIsStored) {
    UserDefaults defaults(file);
    defaults.registerDefaults({{"limit", 3}});
    EXPECT_EQ(defaults.integerForKey("limit"), 3);
    defaults.set("limit", 5);
    EXPECT_EQ(defaults.integerForKey("limit"), 5);
    // Looking up an unknown key must not leave an entry behind, neither in the answer nor in the
    // file checked next.
    EXPECT_FALSE(UserDefaults(file).objectForKey("nothing"));
    EXPECT_FALSE(json::parse(*FileManager::readTextFile(file)).contains("nothing"));
}

TEST_F(UserDefaultsTest, AppleLanguagesComesFromTheDevice) {
    foundation::DeviceInfo::current().setPreferredLanguages({"zh-Hant-TW", "en-US"});
    // Nothing is stored under the key in this fresh file, so the list can come only from the
    // device settings.
    UserDefaults defaults(file);
    EXPECT_EQ(defaults.arrayForKey("AppleLanguages"), json::array({"zh-Hant-TW", "en-US"}));
}

TEST_F(UserDefaultsTest, StandardStoreIsNamedAfterTheBundleAndRebindsOnReset) {
    auto& standard = UserDefaults::standard();
    const auto identifier = foundation::Bundle::main()->bundleIdentifier().value_or("zentrova");
    EXPECT_EQ(standard.filePath(), home.path() / "Library" / "Preferences" / (identifier + ".json"));
    standard.set("FirstLaunchKey", true);
    EXPECT_TRUE(FileManager::fileExists(standard.filePath()));

    // A second temporary home changes where the standard store belongs. The store is fetched again
    // below instead of through the earlier reference, and must have a new path and none of the old
    // values.
    testsupport::TempHome other;
    EXPECT_EQ(UserDefaults::standard().filePath().parent_path(), other.path() / "Library" / "Preferences");
    EXPECT_FALSE(UserDefaults::standard().boolForKey("FirstLaunchKey"));
}

TEST_F(UserDefaultsTest, ConcurrentWritersLoseNothing) {
    UserDefaults defaults(file);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 25; ++i) {
                // Each thread has its own keys, t0_0 to t3_24, so no write replaces another and 4
                // * 25 = 100 must remain.
                defaults.set("t" + std::to_string(t) + "_" + std::to_string(i), i);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Counts through a fresh store, so a write that was kept in memory but lost from the file
    // would be noticed.
    EXPECT_EQ(UserDefaults(file).dictionaryRepresentation().size(), 100u);
}

}  // namespace
