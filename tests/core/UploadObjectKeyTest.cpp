/*
 * Checks the object keys under which face images are uploaded, and their escaping for a URL path.
 * The four-argument make() is a pure function of its inputs and can be compared with literals; the
 * short form takes time, zone and random number itself, so its test fixes the clock and offset and
 * matches a pattern.
 */
#include "core/UploadObjectKey.h"

#include <regex>

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

TEST(UploadObjectKey, FormatsDateIdentifierSecondsAndRandom) {
    struct Case {
        std::string identifier;
        double now;
        int offset;
        std::uint32_t random;
        std::string expected;
    };
    // Seconds are truncated and the random number follows with no separator: 1767225600.9 and 42
    // give 176722560042. The offset moves only the date, so an hour behind UTC turns midnight into
    // 20251231 while the seconds stay the same.
    const Case cases[] = {
        {"5D41402A-BC4B-4A76-B971-9D911017C592", 1767225600.9, 0, 42,
         "image/face/20260101/5D41402A-BC4B-4A76-B971-9D911017C592/176722560042.jpg"},
        // The local date of the device's time zone: 20:00 UTC is already the next day at UTC+8.
        {"ID", 1767297600, 8 * 3600, 4294967295u, "image/face/20260102/ID/17672976004294967295.jpg"},
        {"ID", 1767225600, -3600, 0, "image/face/20251231/ID/17672256000.jpg"},
        // An empty identifier leaves two slashes side by side.
        {"", 1767225600, 0, 7, "image/face/20260101//17672256007.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UploadObjectKey::make(c.identifier, c.now, c.offset, c.random), c.expected);
    }
}

TEST(UploadObjectKey, TwoKeysInTheSameSecondDiffer) {
    testsupport::TempHome home;
    // With the clock held still, only the random part can make the two keys differ.
    testsupport::ManualClockScope time;
    foundation::DeviceInfo::current().update(
        [](foundation::DeviceFacts& facts) { facts.timeZoneOffsetSeconds = 0; });
    const std::string first = UploadObjectKey::make("ID");
    const std::string second = UploadObjectKey::make("ID");
    EXPECT_NE(first, second);
    // A 32-bit number has at most ten digits.
    const std::regex form(R"(image/face/20260101/ID/1767225600\d{1,10}\.jpg)");
    EXPECT_TRUE(std::regex_match(first, form)) << first;
    EXPECT_TRUE(std::regex_match(second, form)) << second;
}

TEST(UploadObjectKey, EscapesEachPathSegmentOnItsOwn) {
    struct Case {
        std::string key;
        std::string expected;
    };
    // A percent sign is itself escaped, so a key must be passed in unescaped or it would be
    // encoded twice.
    const Case cases[] = {
        {"image/face/20260101/ID/17672256007.jpg", "image/face/20260101/ID/17672256007.jpg"},
        {"a b/c+d/~e_f-g.h", "a%20b/c%2Bd/~e_f-g.h"},
        // Slashes separate segments and stay, even side by side and at the ends.
        {"/x//y/", "/x//y/"},
        {"%/?#", "%25/%3F%23"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UploadObjectKey::escapedForPath(c.key), c.expected) << c.key;
    }
}
