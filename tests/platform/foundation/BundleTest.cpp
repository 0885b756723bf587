/*
 * Checks resource lookup in a bundle, a folder with .lproj language folders, string tables and two
 * JSON files. Each test writes its files below a temporary home and then opens the folder. Lookups
 * take their languages from the call or, failing that, from DeviceInfo. Bundles are shared per
 * folder and the main bundle is held between calls, so the test that changes it must reset it
 * before and after.
 */
#include "platform/foundation/Bundle.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "tests/support/TestEnvironment.h"

using foundation::Bundle;
using foundation::FileManager;
namespace fs = std::filesystem;

namespace {

class BundleTest : public ::testing::Test {
protected:
    // No test creates folders first, so writeAtomically has to make the missing parents. A failed
    // ASSERT here leaves only this helper; the calling test carries on.
    void write(const fs::path& relative, std::string_view text) {
        ASSERT_TRUE(FileManager::writeAtomically(root / relative, text));
    }

    // A bundle with one greeting per language and a table that only English has.
    void writeLanguageFixture() {
        // Each greeting is the name of its own language, so the text returned tells which folder
        // was read.
        for (const char* lang : {"en", "zh", "zh-Hant", "fr"}) {
            write(fs::path(std::string(lang) + ".lproj") / "Localizable.strings",
                  "\"greeting\" = \"" + std::string(lang) + "\";\n");
        }
        write("en.lproj/Extra.strings", "\"only\" = \"English extra\";\n");
    }

    // Must stay above root, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    testsupport::TempHome home;
    fs::path root = home.path() / "Fixture";
};

TEST_F(BundleTest, PicksTheFirstPreferredLanguageThatHasTheTableByFullTagThenShorterOnes) {
    writeLanguageFixture();
    const auto bundle = Bundle::open(root);
    ASSERT_TRUE(bundle);
    struct Case {
        std::vector<std::string> preferred;
        std::string expected;
    };
    // A tag is shortened from the right until a folder fits: zh-Hant-TW finds zh-Hant, while
    // zh-Hans-CN has to go down to zh. Case does not matter, and an underscore separates like a
    // hyphen. Later preferences are tried before English, so German then French gives fr.
    const Case cases[] = {
        {{"zh-Hant"}, "zh-Hant"},
        {{"zh-Hant-TW"}, "zh-Hant"},
        {{"zh-Hans-CN"}, "zh"},
        {{"zh_TW"}, "zh"},
        {{"ZH-hant"}, "zh-Hant"},
        {{"de-DE", "fr-FR"}, "fr"},
        {{"fr", "zh-Hant"}, "fr"},
        {{"de"}, "en"},
        {{}, "en"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bundle->localizedString("greeting", "", "", c.preferred), c.expected)
            << (c.preferred.empty() ? "(none)" : c.preferred.front());
    }
    // A table that only English has comes from English whatever the language.
    EXPECT_EQ(bundle->localizedString("only", "", "Extra", {"fr"}), "English extra");
    EXPECT_EQ(bundle->localizationFolderForTable("Extra", {"fr"}), "en.lproj");
    EXPECT_EQ(bundle->localizationFolderForTable("Missing", {"fr"}), std::nullopt);
}

TEST_F(BundleTest, UsesTheDevicesPreferredLanguagesByDefault) {
    writeLanguageFixture();
    foundation::DeviceInfo::current().setPreferredLanguages({"zh-Hant-HK"});
    EXPECT_EQ(Bundle::open(root)->localizedString("greeting"), "zh-Hant");
}

// An empty value counts as not given, so the key itself comes back, also when the whole table is
// absent.
TEST_F(BundleTest, AMissingKeyGivesTheValueOrElseTheKey) {
    writeLanguageFixture();
    const auto bundle = Bundle::open(root);
    EXPECT_EQ(bundle->localizedString("absent", "Fallback", "", {"en"}), "Fallback");
    EXPECT_EQ(bundle->localizedString("absent", "", "", {"en"}), "absent");
    EXPECT_EQ(bundle->localizedString("absent", "", "NoSuchTable", {"en"}), "absent");
}

TEST_F(BundleTest, ABundleOpenedAtAnLprojFolderReadsItsOwnTables) {
    writeLanguageFixture();
    const auto english = Bundle::open(root / "en.lproj");
    ASSERT_TRUE(english);
    // The languages passed in are ignored here: the folder is already one language, and its tables
    // lie directly in it.
    EXPECT_EQ(english->localizedString("greeting", "", "", {"zh-Hant"}), "en");
    EXPECT_EQ(english->localizedString("only", "", "Extra", {"fr"}), "English extra");
}

TEST_F(BundleTest, AMalformedTableIsReportedOnceWithItsLineAndReadsAsEmpty) {
    // The second line lacks its semicolon. The entry on the first line is well formed but is lost
    // as well, because the table is dropped as a whole.
    write("en.lproj/Localizable.strings", "\"a\" = \"A\";\n\"b\" = \"B\"\n");
    const auto bundle = Bundle::open(root);
    testing::internal::CaptureStderr();
    EXPECT_EQ(bundle->localizedString("a", "", "", {"en"}), "a");
    EXPECT_EQ(bundle->localizedString("b", "", "", {"en"}), "b");
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("Localizable.strings:2: missing \";\""), std::string::npos) << report;
    // Searching from just past the first hit must find nothing, which shows that the second lookup
    // did not report the table again.
    EXPECT_EQ(report.find("Localizable.strings", report.find("Localizable.strings") + 1), std::string::npos)
        << "reported more than once: " << report;
}

TEST_F(BundleTest, ReadsTheInformationAndSettingsFiles) {
    write("Info.json", R"({"CFBundleIdentifier": "com.example.fixture", "CFBundleVersion": "7"})");
    write("Settings.json", R"({"device": {"machine": "iPhone10,3"}})");
    const auto bundle = Bundle::open(root);
    EXPECT_EQ(bundle->bundleIdentifier(), "com.example.fixture");
    EXPECT_EQ(bundle->infoDictionary()["CFBundleVersion"], "7");
    EXPECT_EQ(bundle->settings()["device"]["machine"], "iPhone10,3");
}

TEST_F(BundleTest, MissingOrDamagedJSONFilesReadAsEmptyObjects) {
    // Valid JSON, but an array; Settings.json is not written at all. Both cases read as an empty
    // object, so callers can index without checking.
    write("Info.json", "[\"not an object\"]");
    const auto bundle = Bundle::open(root);
    EXPECT_EQ(bundle->infoDictionary(), nlohmann::json::object());
    EXPECT_EQ(bundle->settings(), nlohmann::json::object());
    EXPECT_EQ(bundle->bundleIdentifier(), std::nullopt);
}

TEST_F(BundleTest, FindsResourcesAndLocalisationFolders) {
    writeLanguageFixture();
    write("images/logo.png", "png");
    write("en.lproj/Only.txt", "english");
    const auto bundle = Bundle::open(root);
    foundation::DeviceInfo::current().setPreferredLanguages({"fr"});

    EXPECT_EQ(bundle->pathForResource("en", "lproj"), root / "en.lproj");
    // The extension works with or without its leading dot.
    EXPECT_EQ(bundle->pathForResource("logo", ".png", "images"), root / "images" / "logo.png");
    // Found in the English folder although no folder was named and French is preferred, since
    // fr.lproj has no such file.
    EXPECT_EQ(bundle->pathForResource("Only", "txt"), root / "en.lproj" / "Only.txt");
    // Subfolders are not searched unless named, so the logo in images is not found.
    EXPECT_EQ(bundle->pathForResource("logo", "png"), std::nullopt);
    EXPECT_EQ(bundle->pathForResource("", "png"), std::nullopt);
    EXPECT_EQ(bundle->localizations(), (std::vector<std::string>{"en", "fr", "zh", "zh-Hant"}));
}

TEST_F(BundleTest, OpenGivesOneSharedBundlePerFolderAndNoneForAFile) {
    writeLanguageFixture();
    // Compares pointers: both spellings of the path must lead to the same object, not merely to
    // equal ones.
    EXPECT_EQ(Bundle::open(root), Bundle::open(root / "." / "en.lproj" / ".."));
    EXPECT_EQ(Bundle::open(root / "en.lproj" / "Localizable.strings"), nullptr);
    EXPECT_EQ(Bundle::open(root / "missing"), nullptr);
}

TEST_F(BundleTest, MainBundleComesFromTheEnvironmentOrAnExplicitPath) {
    writeLanguageFixture();
    const char* saved = std::getenv("ZENTROVA_RESOURCES");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    const std::string previous = saved ? saved : "";
    setenv("ZENTROVA_RESOURCES", root.c_str(), 1);
    // Drops the main bundle held so far, so that the next main() reads the changed variable.
    Bundle::resetMainForTesting();
    EXPECT_EQ(Bundle::main()->bundlePath(), root);
    EXPECT_EQ(Bundle::main(), Bundle::open(root));

    // The variable is still set to root at this point, so the explicit path takes precedence over
    // it.
    Bundle::resetMainForTesting(root / "en.lproj");
    EXPECT_EQ(Bundle::main()->bundlePath(), root / "en.lproj");

    // A folder that does not exist still gives a main bundle, an empty one.
    Bundle::resetMainForTesting(root / "missing");
    EXPECT_EQ(Bundle::main()->localizedString("greeting", "", "", {"en"}), "greeting");
    EXPECT_EQ(Bundle::main()->infoDictionary(), nlohmann::json::object());

    // An unset variable is removed again and not set to an empty string, which would be a
    // different state.
    if (saved) {
        setenv("ZENTROVA_RESOURCES", previous.c_str(), 1);
    } else {
        unsetenv("ZENTROVA_RESOURCES");
    }
    // Without this, later tests in the process would keep a main bundle inside this test's
    // temporary folder.
    Bundle::resetMainForTesting();
}

}  // namespace
