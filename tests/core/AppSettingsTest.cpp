/*
 * Checks how application information, switches and translations are looked up, using a small
 * resource folder written into a temporary home. A test writes Info.json or string tables, makes
 * the folder the main bundle and then calls the free functions under test, which find their data
 * through that bundle. Tests about translations also set the device's preferred languages, because
 * these decide which bundle answers. The last two tests do without the fixture: one reads the
 * shipped resources, the other compares lists in memory.
 */
#include "core/AppSettings.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/StringsFile.h"
#include "tests/support/TestEnvironment.h"

using foundation::Bundle;
using foundation::DeviceInfo;
using foundation::FileManager;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class AppSettingsTest : public ::testing::Test {
protected:
    // The ASSERT leaves only this helper when writing fails; the calling test is marked as failed
    // but goes on.
    void write(const fs::path& relative, std::string_view text) {
        ASSERT_TRUE(FileManager::writeAtomically(root / relative, text));
    }

    // Replaces the whole information file, then resets the main bundle so that the new content is
    // the one read. Keys of an earlier call are gone.
    void useInfo(const json& info) {
        write("Info.json", info.dump());
        Bundle::resetMainForTesting(root);
    }

    // English and German default tables, and an English "Handle" table with encoded values.
    void writeTables() {
        // "both" stands in this table and in "Handle" with different values, so a lookup shows
        // which table answered. "title" differs by language and so shows which folder was read.
        write("en.lproj/Localizable.strings",
              "\"title\" = \"English title\";\n"
              "\"both\" = \"From the default table\";\n");
        write("de.lproj/Localizable.strings", "\"title\" = \"Deutscher Titel\";\n");
        write("ja.lproj/Localizable.strings", "\"title\" = \"日本語のタイトル\";\n");
        write("en.lproj/Handle.strings",
              "\"both\" = \"SGFuZGxl\";\n"
              "\"hello\" = \"SGVsbG9cbldvcmxk\";\n"
              "\"plain\" = \"Hi!\";\n"
              "\"padded1\" = \"SGk=\";\n"
              "\"padded2\" = \"SGVsbA==\";\n"
              "\"unpadded\" = \"SGk\";\n"
              "\"inner_pad\" = \"SGV=sbA=\";\n"
              "\"only_pad\" = \"====\";\n"
              "\"not_utf8\" = \"/w==\";\n");
        Bundle::resetMainForTesting(root);
    }

    testsupport::TempHome home;
    // Initialised from "home", so it must stay declared after it.
    fs::path root = home.path() / "App";
};

TEST_F(AppSettingsTest, InformationFileValuesAndTheirDefaults) {
    struct Case {
        json info;
        std::string name;
        std::int64_t build;
        std::string version;
    };
    // The build number must be a text that is an integer from start to end, with an optional sign:
    // "+42" gives 42 and "-3" gives -3. A leading space, trailing letters, an empty text, a value
    // too large for 64 bits and the JSON number 123 all give 5000. Each of the three values falls
    // back on its own, so a good build number stands beside an "unknown" name.
    const Case cases[] = {
        {{{"CFBundleName", "Zentrova"}, {"CFBundleVersion", "123"}, {"CFBundleShortVersionString", "1.0.0"}},
         "Zentrova",
         123,
         "1.0.0"},
        {{{"CFBundleVersion", "1.2.3"}}, "unknown", 5000, "V1.0_notfound"},
        {json::object(), "unknown", 5000, "V1.0_notfound"},
        {{{"CFBundleName", 7}, {"CFBundleVersion", 123}, {"CFBundleShortVersionString", true}},
         "unknown",
         5000,
         "V1.0_notfound"},
        {{{"CFBundleVersion", ""}}, "unknown", 5000, "V1.0_notfound"},
        {{{"CFBundleVersion", " 12"}}, "unknown", 5000, "V1.0_notfound"},
        {{{"CFBundleVersion", "12a"}}, "unknown", 5000, "V1.0_notfound"},
        {{{"CFBundleVersion", "99999999999999999999"}}, "unknown", 5000, "V1.0_notfound"},
        {{{"CFBundleVersion", "+42"}}, "unknown", 42, "V1.0_notfound"},
        {{{"CFBundleVersion", "-3"}}, "unknown", -3, "V1.0_notfound"},
    };
    for (const auto& c : cases) {
        useInfo(c.info);
        EXPECT_EQ(appBundleName(), c.name) << c.info.dump();
        EXPECT_EQ(appBuildNumber(), c.build) << c.info.dump();
        EXPECT_EQ(appShortVersion(), c.version) << c.info.dump();
    }
}

TEST_F(AppSettingsTest, NoInformationFileAtAll) {
    // The folder does not exist; the lookups must answer with their defaults instead of failing.
    Bundle::resetMainForTesting(home.path() / "missing");
    EXPECT_EQ(appBundleName(), "unknown");
    EXPECT_EQ(appBuildNumber(), 5000);
    EXPECT_EQ(infoPlistConfigs(), std::nullopt);
    EXPECT_FALSE(isShowLog());
}

TEST_F(AppSettingsTest, ConfigsAndTheirBooleans) {
    // Only a JSON true counts as switched on. The text "true" and the number 1 both read as false,
    // just like a missing key.
    useInfo({{"configs", {{"isShowLog", true}, {"isTestService", false}, {"text", "true"}, {"one", 1}}}});
    ASSERT_TRUE(infoPlistConfigs());
    EXPECT_EQ((*infoPlistConfigs())["text"], "true");
    EXPECT_TRUE(isShowLog());
    EXPECT_FALSE(isTestService());
    EXPECT_FALSE(infoPlistConfigBool("text"));
    EXPECT_FALSE(infoPlistConfigBool("one"));
    EXPECT_FALSE(infoPlistConfigBool("missing"));

    // "configs" must be an object. A list is treated as if there were no configs, even though it
    // contains the name of the switch.
    useInfo({{"configs", json::array({"isShowLog"})}});
    EXPECT_EQ(infoPlistConfigs(), std::nullopt);
    EXPECT_FALSE(infoPlistConfigBool("isShowLog"));
}

TEST_F(AppSettingsTest, HandleTableFallbackAndItsBase64Rule) {
    writeTables();
    DeviceInfo::current().setPreferredLanguages({"en-US"});
    struct Case {
        const char* key;
        std::string expected;
    };
    // A value from "Handle" is decoded only if it is correctly padded Base64 and its bytes are
    // valid UTF-8; otherwise it is returned as written. So "SGk=" becomes "Hi", while "SGk"
    // without its padding and "SGV=sbA=" with a mark in the middle stay unchanged. A key found
    // nowhere goes through the same rule.
    const Case cases[] = {
        {"title", "English title"},
        {"both", "From the default table"},  // the default table answers; "Handle" is not asked
        {"hello", "Hello\nWorld"},
        {"plain", "Hi!"},
        {"padded1", "Hi"},
        {"padded2", "Hell"},
        {"unpadded", "SGk"},
        {"inner_pad", "SGV=sbA="},
        {"only_pad", "===="},
        {"not_utf8", "/w=="},
        {"nowhere", "nowhere"},
        {"SGk=", "Hi"},  // a key in neither table that itself looks like Base64
    };
    for (const auto& c : cases) {
        EXPECT_EQ(localizedString(c.key), c.expected) << c.key;
    }
    // A value given for a missing key is the first answer, so "Handle" is not asked.
    EXPECT_EQ(localizedString("hello", "Given"), "Given");
}

// Numbered places take the arguments by position: "%1$@" becomes "3" and "%2$@" becomes "5",
// although the second comes first in the text. "%%" shrinks to "%", while "%d" and "%s" are never
// filled. Surplus arguments are ignored.
TEST_F(AppSettingsTest, LocalizedFormatFillsTheTranslationOrTheKeyAsData) {
    writeTables();
    DeviceInfo::current().setPreferredLanguages({"en-US"});
    // A key without a translation is its own format; its printf conversions stay text.
    EXPECT_EQ(localizedFormat("%2$@ of %1$@ (%d%%) %s", {"3", "5"}), "5 of 3 (%d%) %s");
    EXPECT_EQ(localizedFormat("title", {"unused"}), "English title");
}

TEST_F(AppSettingsTest, UnsupportedLanguagesReadTheEnglishBundle) {
    writeTables();
    // "code" is the expected language code, "mainBundle" whether lookups go through the main
    // bundle or through the English folder used for unsupported languages.
    struct Case {
        std::vector<std::string> preferred;
        std::string code;
        std::string title;
        bool mainBundle;
    };
    // The two Chinese rows count as supported and keep the main bundle, but no Chinese table was
    // written, so the title still comes out in English. German has a table and yet reads English,
    // because its lookups go to the English folder.
    const Case cases[] = {
        {{"ja-JP"}, "ja", "日本語のタイトル", true},
        {{"de-DE"}, "de", "English title", false},  // German exists but is not a supported language
        {{"in-ID"}, "id", "English title", false},  // the old code for Indonesian
        {{"yue-Hant-HK"}, "zh", "English title", true},
        {{"zh-Hant-TW"}, "zh", "English title", true},
        {{}, "en", "English title", true},
    };
    for (const auto& c : cases) {
        DeviceInfo::current().setPreferredLanguages(c.preferred);
        const std::string label = c.preferred.empty() ? "(none)" : c.preferred.front();
        EXPECT_EQ(appLanguageCode(), c.code) << label;
        EXPECT_EQ(localizedString("title"), c.title) << label;
        EXPECT_EQ(languageBundle() == Bundle::main(), c.mainBundle) << label;
    }
    DeviceInfo::current().setPreferredLanguages({"de-DE"});
    // The replacement bundle is rooted in the language folder itself, not in the application
    // folder.
    EXPECT_EQ(languageBundle()->bundlePath(), root / "en.lproj");
}

TEST_F(AppSettingsTest, WithoutAnEnglishFolderTheMainBundleIsUsed) {
    // Only German is written. With no English folder to switch to, the main bundle answers, and
    // the German title appears although the language is not supported.
    write("de.lproj/Localizable.strings", "\"title\" = \"Deutscher Titel\";\n");
    Bundle::resetMainForTesting(root);
    DeviceInfo::current().setPreferredLanguages({"de-DE"});
    EXPECT_EQ(languageBundle(), Bundle::main());
    EXPECT_EQ(localizedString("title"), "Deutscher Titel");
}

TEST_F(AppSettingsTest, PrintLogWritesNothingEvenWhenTheSwitchIsOn) {
    useInfo({{"configs", {{"isShowLog", true}}}});
    // Both streams are captured, so output on either would show. The second call covers an empty
    // argument list.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    printLog("url : ", std::string("https://example.test"), 42, json{{"X-Signature", "secret"}});
    printLog();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(AppSettingsShipped, InformationFileBasicsAndWellFormedStringTables) {
    // The location of the shipped resources comes from the environment; without it the test is
    // skipped, not failed.
    const char* resources = std::getenv("ZENTROVA_RESOURCES");
    if (!resources) {
        GTEST_SKIP() << "ZENTROVA_RESOURCES is not set";
    }
    testsupport::TempHome home;
    Bundle::resetMainForTesting(resources);
    EXPECT_EQ(appBundleName(), "Zentrova");
    EXPECT_EQ(appBuildNumber(), 100);
    EXPECT_EQ(appShortVersion(), "1.0.0");
    EXPECT_FALSE(isShowLog());
    EXPECT_FALSE(isTestService());

    // A malformed shipped table would silently show every key of it as its own text.
    const auto folders = FileManager::contentsOfDirectory(resources);
    ASSERT_TRUE(folders);
    for (const auto& folder : *folders) {
        if (folder.extension() != ".lproj") {
            continue;
        }
        const auto tables = FileManager::contentsOfDirectory(folder);
        ASSERT_TRUE(tables);
        for (const auto& table : *tables) {
            if (table.extension() == ".strings") {
                // Uses EXPECT so that one run reports every malformed table. The message reads the
                // parse error, which is fine because the streamed part is evaluated only when the
                // check fails.
                const auto result = foundation::StringsFile::parse(*FileManager::readTextFile(table));
                EXPECT_TRUE(result.ok())
                    << table.string() << ":" << result.error->line << ": " << result.error->message;
            }
        }
    }
}

TEST(AppSettingsLists, ContainsComparesWholeTexts) {
    EXPECT_TRUE(stringArrayContains({"BR", "US"}, "US"));
    EXPECT_FALSE(stringArrayContains({"BR", "US"}, "us"));
    EXPECT_FALSE(stringArrayContains({}, ""));
    // The number 1 is passed over rather than converted or rejected, "USA" is no match for "US",
    // and a JSON text that is not inside a list never matches.
    EXPECT_TRUE(nsStringArrayContains(json::array({1, "US"}), "US"));
    EXPECT_FALSE(nsStringArrayContains(json::array({1, "USA"}), "US"));
    EXPECT_FALSE(nsStringArrayContains(json("US"), "US"));
}

}  // namespace
