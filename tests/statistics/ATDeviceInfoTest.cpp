/*
 * Pins down the device facts that statistics records carry: the persistent device id, advertising
 * id, model names, country, language, versions and user agent. The device id is looked up in the
 * user defaults first, then in the keychain, and is made new only when both are empty. Most tests
 * change the shared device facts, user defaults or app info and then ask again, which works
 * because the answers follow the current values.
 */
#include "statistics/ATDeviceInfo.h"

#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "platform/foundation/Keychain.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/statistics/StatisticsTestSupport.h"

using foundation::DeviceFacts;
using foundation::DeviceInfo;

namespace {

class ATDeviceInfoTest : public stattest::StatisticsTest {
protected:
    // The base set-up has to run first. The keychain entry is removed here so that an id left by
    // an earlier test can't be picked up as this test's first id.
    void SetUp() override {
        StatisticsTest::SetUp();
        // Start without a device id anywhere.
        foundation::Keychain::shared().remove(ATDeviceInfo::kKeychainService, ATDeviceInfo::kKeychainAccount);
    }
    // Removes the file before dropping the shared instance, so that the next use of the user
    // defaults has no old file to load the id from.
    static void wipeUserDefaults() {
        const auto file = foundation::UserDefaults::standard().filePath();
        std::filesystem::remove(file);
        foundation::UserDefaults::resetStandardForTesting();
    }
};

TEST_F(ATDeviceInfoTest, DeviceIdIsMadeOnceAndSurvivesAWipeOfTheUserDefaults) {
    const std::string id = ATDeviceInfo::UUIDStr();
    EXPECT_TRUE(foundation::isUUIDString(id));
    // The id must equal its own upper-case copy, so a lower-case hex digit fails the test.
    EXPECT_EQ(id, [&] {
        std::string upper = id;
        for (auto& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return upper;
    }());
    // The key names are spelled out here instead of using the constants. An id already stored on a
    // device is found only under these exact names, so renaming them would give existing devices a
    // new id.
    EXPECT_EQ(foundation::Keychain::shared().getString("kUniqueIdentifier", "kUniqueIdentifierValue"), id);
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("uuidKey"), id);
    EXPECT_EQ(ATDeviceInfo::UUIDStr(), id);

    // A reinstall: the user defaults are gone, the keychain is not. The id is read from the keychain
    // and user defaults are left alone.
    wipeUserDefaults();
    EXPECT_EQ(ATDeviceInfo::UUIDStr(), id);
    // A keychain hit is not copied back into the user defaults.
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey("uuidKey"), std::nullopt);

    // The user defaults copy wins when present.
    foundation::UserDefaults::standard().set("uuidKey", std::string_view("COPY-IN-DEFAULTS"));
    EXPECT_EQ(ATDeviceInfo::UUIDStr(), "COPY-IN-DEFAULTS");

    // With both gone a new id is made.
    wipeUserDefaults();
    foundation::Keychain::shared().remove("kUniqueIdentifier", "kUniqueIdentifierValue");
    const std::string fresh = ATDeviceInfo::UUIDStr();
    EXPECT_NE(fresh, id);
    EXPECT_TRUE(foundation::isUUIDString(fresh));
}

TEST_F(ATDeviceInfoTest, ConcurrentFirstCallsMakeOneId) {
    // The vector has its full size before any thread starts, so the slot references stay valid,
    // and each thread writes its own slot without a lock.
    std::vector<std::string> ids(8);
    std::vector<std::thread> threads;
    for (auto& slot : ids) {
        threads.emplace_back([&slot] { slot = ATDeviceInfo::UUIDStr(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    for (const auto& id : ids) {
        EXPECT_EQ(id, ids.front());
    }
}

TEST_F(ATDeviceInfoTest, AdvertisingIdIsZerosUnlessTrackingIsAuthorized) {
    // Read before any status is set, so this shows that the fixture begins with tracking
    // authorized.
    EXPECT_EQ(ATDeviceInfo::IDFAStr(), stattest::kAdvertisingId);
    for (auto status : {foundation::TrackingAuthorizationStatus::NotDetermined,
                        foundation::TrackingAuthorizationStatus::Denied,
                        foundation::TrackingAuthorizationStatus::Restricted}) {
        DeviceInfo::current().setTrackingAuthorizationStatus(status);
        EXPECT_EQ(ATDeviceInfo::IDFAStr(), "00000000-0000-0000-0000-000000000000");
    }
}

// A plain TEST is enough, since the mapping depends on nothing but its argument. Identifiers
// outside the mapping come back as they are: "iPhone12,1" stays "iPhone12,1", and an empty string
// stays empty.
TEST(ATDeviceInfoModelTable, MapsMachineIdentifiersToMarketingNames) {
    struct Case {
        const char* machine;
        const char* name;
    };
    const Case cases[] = {
        {"iPhone11,6", "iPhone XS Max"},
        {"iPhone11,4", "iPhone XS Max"},
        {"iPhone3,2", "iPhone 4 (A1332)"},
        {"iPhone8,4", "iPhoneSE"},
        {"iPhone10,6", "iPhone X"},
        {"iPod7,1", "iPodTouch6G"},
        {"iPad2,4", "iPad2"},
        {"iPad2,5", "iPadmini1G"},
        {"iPad6,12", "iPad 5"},
        {"iPad4,9", "iPadmini3"},
        {"x86_64", "iPhoneSimulator"},
        {"i386", "iPhoneSimulator"},
        {"iPhone12,1", "iPhone12,1"},
        {"iPad6,5", "iPad6,5"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ATDeviceInfo::deviceTypeForMachine(c.machine), c.name) << c.machine;
    }
}

TEST_F(ATDeviceInfoTest, ModelNameAndKindComeFromTheConfiguredIdentity) {
    EXPECT_EQ(ATDeviceInfo::deviceTypeStr(), "iPhone XS Max");
    EXPECT_EQ(ATDeviceInfo::phoneType(), 1);
    struct Case {
        const char* machine;
        const char* model;
        const char* name;
        int phoneType;
    };
    const Case cases[] = {
        {"iPad7,3", "iPad", "iPad Pro 10.5-inch", 2},
        {"iPod7,1", "iPod touch", "iPodTouch6G", 1},
        {"x86_64", "iPhone", "iPhoneSimulator", 1},
    };
    // Machine and model are changed together. Model "iPad" gives kind 2, while "iPod touch" and a
    // simulator whose model is "iPhone" both give 1.
    for (const auto& c : cases) {
        DeviceInfo::current().update([&](DeviceFacts& f) {
            f.machineIdentifier = c.machine;
            f.model = c.model;
        });
        EXPECT_EQ(ATDeviceInfo::deviceTypeStr(), c.name);
        EXPECT_EQ(ATDeviceInfo::phoneType(), c.phoneType) << c.model;
    }
}

TEST_F(ATDeviceInfoTest, CountryCodeIsTheLocaleRegionInLowerCase) {
    struct Case {
        std::optional<std::string> region;
        std::optional<std::string> code;
        bool chinese;
    };
    const Case cases[] = {
        {"CN", "cn", true},
        {"US", "us", false},
        {"BR", "br", false},
        {std::nullopt, std::nullopt, false},
    };
    // A locale without a region gives no code at all instead of an empty one, and then counts as
    // not Chinese.
    for (const auto& c : cases) {
        DeviceInfo::current().setRegionCode(c.region);
        EXPECT_EQ(ATDeviceInfo::countryCode(), c.code);
        EXPECT_EQ(ATDeviceInfo::isChinesePhone(), c.chinese);
    }
}

TEST_F(ATDeviceInfoTest, CountryCodeSeamTakesTheRawValueInAnyCase) {
    for (const char* raw : {"Cn", "cN", "CN", "cn"}) {
        ATDeviceInfo::overrideRawCountryCodeForTesting(std::string(raw));
        EXPECT_EQ(ATDeviceInfo::countryCode(), "cn") << raw;
        EXPECT_TRUE(ATDeviceInfo::isChinesePhone()) << raw;
    }
    // Overriding with no value differs from clearing the override: the first forces "no country",
    // the second goes back to the device's region, which is "us" in this fixture.
    ATDeviceInfo::overrideRawCountryCodeForTesting(std::nullopt);
    EXPECT_EQ(ATDeviceInfo::countryCode(), std::nullopt);
    EXPECT_FALSE(ATDeviceInfo::isChinesePhone());
    ATDeviceInfo::clearCountryCodeOverrideForTesting();
    EXPECT_EQ(ATDeviceInfo::countryCode(), "us");
}

TEST_F(ATDeviceInfoTest, LanguageIsTheFirstPreferredLanguageCutBeforeItsFirstDash) {
    struct Case {
        std::vector<std::string> languages;
        std::optional<std::string> language;
    };
    const Case cases[] = {
        {{"zh-Hans-CN", "en-US"}, "zh"},
        {{"zh-Hant-TW"}, "zh"},
        {{"EN-gb"}, "en"},
        {{"pt"}, "pt"},
    };
    // "EN-gb" is cut to "EN" and then put in lower case, while "pt" has no dash and is kept whole.
    for (const auto& c : cases) {
        DeviceInfo::current().setPreferredLanguages(c.languages);
        EXPECT_EQ(ATDeviceInfo::language(), c.language) << c.languages.front();
    }
    // A stored "AppleLanguages" list answers before the device's.
    foundation::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array({"ja-JP"}));
    EXPECT_EQ(ATDeviceInfo::language(), "ja");
    // An empty stored list still takes precedence. The device's own list holds "pt" from the last
    // case above, yet there is no language.
    foundation::UserDefaults::standard().set("AppleLanguages", nlohmann::json::array());
    EXPECT_EQ(ATDeviceInfo::language(), std::nullopt);
}

TEST_F(ATDeviceInfoTest, VersionsAndSystemTexts) {
    EXPECT_EQ(ATDeviceInfo::versionCode(), "100");
    EXPECT_EQ(ATDeviceInfo::versionName(), "1.0.0");
    EXPECT_EQ(ATDeviceInfo::systemVersion(), "iOS17.0");
    EXPECT_EQ(ATDeviceInfo::romInfo(), "1");
    // The new info has neither version key, and a missing key is reported as no value instead of
    // an empty text.
    writeInfo(R"({"CFBundleIdentifier": "com.zentrova.app"})");
    EXPECT_EQ(ATDeviceInfo::versionCode(), std::nullopt);
    EXPECT_EQ(ATDeviceInfo::versionName(), std::nullopt);
}

TEST_F(ATDeviceInfoTest, UserAgentIsAsciiOnly) {
    EXPECT_EQ(ATDeviceInfo::userAgent(), "Zentrova/1.0.0 (iPhone; iOS 17.0; Scale/3.00)");

    // No executable name: the bundle identifier; no short version: the build version.
    writeInfo(R"({"CFBundleIdentifier": "com.zentrova.app", "CFBundleVersion": "100"})");
    // The scale is printed with two decimals, so 2 becomes "2.00".
    DeviceInfo::current().update([](DeviceFacts& f) { f.screenScale = 2; });
    EXPECT_EQ(ATDeviceInfo::userAgent(), "com.zentrova.app/100 (iPhone; iOS 17.0; Scale/2.00)");

    // Accents are dropped and Chinese is spelled out by syllable: "Über" becomes "Uber" and "测试"
    // becomes "ce shi".
    writeInfo(R"({"CFBundleExecutable": "Über Zentrová 测试", "CFBundleShortVersionString": "1.0"})");
    EXPECT_EQ(ATDeviceInfo::userAgent(), "Uber Zentrova ce shi/1.0 (iPhone; iOS 17.0; Scale/2.00)");
    // The emoji has no ASCII form and disappears, but the space before it stays, hence the
    // trailing space.
    EXPECT_EQ(ATDeviceInfo::transliteratedToASCII("Ἀθῆναι 🍎"), "Athenai ");
}

}  // namespace
