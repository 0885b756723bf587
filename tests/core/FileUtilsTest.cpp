/*
 * Reads JSON fixtures and ages a temporary file to check two helpers: one returns a JSON file only
 * when its top level is an object, the other returns the seconds since a file was modified. The
 * age test sets the file's time directly and moves a manual clock, so it never has to sleep.
 */
#include "core/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>

#include <gtest/gtest.h>

#include "platform/foundation/FileManager.h"
#include "tests/support/TestEnvironment.h"

using testsupport::testDataPath;

namespace {

std::string fixture(const char* name) {
    return testDataPath(std::filesystem::path("fileutils") / name).string();
}

// Sets a file's modification time (seconds since 1970).
void setModified(const std::filesystem::path& path, double seconds) {
    // Flooring keeps the nanosecond part from going negative, which utimensat does not accept:
    // -1.25 becomes -2 s and 750000000 ns.
    const double whole = std::floor(seconds);
    // utimensat takes the access time first and the modification time second; both get the same
    // value.
    const timespec times[2] = {{static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)},
                               {static_cast<time_t>(whole), static_cast<long>((seconds - whole) * 1e9)}};
    // A fatal failure here leaves only this helper; the calling test carries on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

}  // namespace

TEST(FileUtils, ReadJSONFileGivesOnlyATopLevelObject) {
    const auto list = FileUtils::readJSONFile(fixture("home_list.json"));
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["version"], 3);
    EXPECT_EQ((*list)["list"].size(), 2u);
    EXPECT_EQ((*list)["list"][1]["title"], "Face ageing");

    const auto bom = FileUtils::readJSONFile(fixture("with_bom.json"));
    ASSERT_TRUE(bom) << "a byte-order mark is not an error";
    EXPECT_EQ((*bom)["bom"], true);

    // The first three are valid JSON of the wrong kind; the others give no complete JSON value at
    // all.
    for (const char* name : {"top_level_array.json", "top_level_text.json", "top_level_number.json",
                             "truncated.json", "empty.json", "missing.json"}) {
        EXPECT_FALSE(FileUtils::readJSONFile(fixture(name))) << name;
    }
    EXPECT_FALSE(FileUtils::readJSONFile(testDataPath("fileutils").string())) << "a folder";
}

TEST(FileUtils, FileModificationDateIsTheAgeOnTheAppsClock) {
    testsupport::TempHome home;
    testsupport::ManualClockScope time;
    const auto path = home.path() / "Library" / "Caches" / "quiz_list.json";
    ASSERT_TRUE(foundation::FileManager::writeAtomically(path, std::string("{}")));

    const double now = time.clock().now();
    setModified(path, now - 90);
    EXPECT_NEAR(FileUtils::fileModificationDate(path.string()), 90, 1e-3);

    // The file is left alone and only the clock moves: 90 + 1800 = 1890.
    time.advance(1800);
    EXPECT_NEAR(FileUtils::fileModificationDate(path.string()), 1890, 1e-3);

    // A file from the future (a clock set back) gives a negative age, as the subtraction says.
    setModified(path, time.clock().now() + 10);
    EXPECT_NEAR(FileUtils::fileModificationDate(path.string()), -10, 1e-3);

    // A missing file has no age to compute, and the result is exactly -1.
    EXPECT_EQ(FileUtils::fileModificationDate((home.path() / "missing.json").string()), -1);
}
