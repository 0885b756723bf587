#include "platform/foundation/DeviceInfo.h"

#include <cctype>
#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UUID.h"
#include "tests/support/TestEnvironment.h"

using foundation::DeviceFacts;
using foundation::DeviceInfo;
using foundation::TrackingAuthorizationStatus;
using nlohmann::json;

namespace {

using testsupport::EnvironmentScope;

class DeviceInfoTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
    DeviceInfo& device = DeviceInfo::current();
};

TEST(LocaleDetail, TurnsPosixLocaleNamesIntoTagsRegionsAndCurrencies) {
    using namespace foundation::locale_detail;
    struct Case {
        const char* posix;
        std::optional<std::string> tag;
        std::optional<std::string> region;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "en-US", "US"},        {"zh_TW", "zh-TW", "TW"},
        {"de_DE.UTF-8@euro", "de-DE", "DE"},   {"fr", "fr", std::nullopt},
        {"C", std::nullopt, std::nullopt},     {"C.UTF-8", std::nullopt, std::nullopt},
        {"POSIX", std::nullopt, std::nullopt}, {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(languageTagFromPosixLocale(c.posix), c.tag) << c.posix;
        if (c.tag) {
            EXPECT_EQ(regionFromPosixLocale(c.posix), c.region) << c.posix;
        }
    }
    EXPECT_EQ(currencyForRegion("CN"), "CNY");
    EXPECT_EQ(currencyForRegion("br"), "BRL");
    EXPECT_EQ(currencyForRegion("ZZ"), std::nullopt);
}

TEST_F(DeviceInfoTest, SettingsSectionWinsOverTheBuiltInValues) {
    const json section = {
        {"preferredLanguages", {"ja-JP", "en"}},
        {"region", "JP"},
        {"screen", {{"width", 414}, {"height", 896}, {"scale", 2}}},
        {"machine", "iPhone11,8"},
        {"model", "iPhone"},
        {"systemVersion", "16.4"},
        {"carrier", {{"name", "Carrier"}, {"isoCountryCode", "jp"}, {"mobileCountryCode", "440"}}},
        {"radioAccessTechnology", "CTRadioAccessTechnologyLTE"},
        {"trackingAuthorizationStatus", "denied"},
    };
    const auto facts = DeviceInfo::applySettings(DeviceFacts{}, section);
    EXPECT_EQ(facts.preferredLanguages, (std::vector<std::string>{"ja-JP", "en"}));
    EXPECT_EQ(facts.regionCode, "JP");
    EXPECT_EQ(facts.currencyCode, "JPY");
    EXPECT_EQ(facts.screenWidth, 414);
    EXPECT_EQ(facts.screenScale, 2);
    EXPECT_EQ(facts.machineIdentifier, "iPhone11,8");
    EXPECT_EQ(facts.systemName, "iOS");
    EXPECT_EQ(facts.systemVersion, "16.4");
    ASSERT_TRUE(facts.carrier);
    EXPECT_EQ(facts.carrier->mobileCountryCode, "440");
    EXPECT_EQ(facts.carrier->mobileNetworkCode, "");
    EXPECT_EQ(facts.radioAccessTechnology, foundation::CTRadioAccessTechnologyLTE);
    EXPECT_EQ(facts.trackingAuthorizationStatus, TrackingAuthorizationStatus::Denied);

    const auto noRegion = DeviceInfo::applySettings(DeviceFacts{}, {{"region", nullptr}});
    EXPECT_EQ(noRegion.regionCode, std::nullopt);
    EXPECT_EQ(noRegion.currencyCode, std::nullopt);
}

TEST_F(DeviceInfoTest, DefaultsComeFromTheMainBundlesDeviceSection) {
    const auto fixture = home.path() / "Resources";
    ASSERT_TRUE(foundation::FileManager::writeAtomically(
        fixture / "Settings.json",
        std::string_view(R"({"device": {"machine": "iPad7,5", "model": "iPad"}})")));
    foundation::Bundle::resetMainForTesting(fixture);
    DeviceInfo::resetForTesting();
    EXPECT_EQ(device.machineIdentifier(), "iPad7,5");
    EXPECT_EQ(device.model(), "iPad");
    EXPECT_EQ(device.screenWidth(), 375);  // built-in value, not in the section
}

TEST_F(DeviceInfoTest, LocaleDefaultsFollowTheEnvironment) {
    // An empty main bundle, so only the environment speaks.
    foundation::Bundle::resetMainForTesting(home.path() / "NoResources");
    struct Case {
        const char* language;
        const char* lang;
        std::vector<std::string> languages;
        std::optional<std::string> region;
    };
    const Case cases[] = {
        {"zh_TW:en", "zh_TW.UTF-8", {"zh-TW", "en"}, "TW"},
        {nullptr, "fr_FR.UTF-8", {"fr-FR"}, "FR"},
        {"de", "C.UTF-8", {"en-US"}, "US"},  // gettext ignores LANGUAGE under the C locale
        {nullptr, nullptr, {"en-US"}, "US"},
    };
    EnvironmentScope env;
    env.set("LC_ALL", nullptr);
    env.set("LC_MESSAGES", nullptr);
    for (const auto& c : cases) {
        env.set("LANGUAGE", c.language);
        env.set("LANG", c.lang);
        const auto facts = DeviceInfo::defaultFacts();
        EXPECT_EQ(facts.preferredLanguages, c.languages) << (c.lang ? c.lang : "(unset)");
        EXPECT_EQ(facts.regionCode, c.region) << (c.lang ? c.lang : "(unset)");
    }
}

TEST_F(DeviceInfoTest, SettersChangeFactsUntilReset) {
    device.setRegionCode("CN");
    device.setPreferredLanguages({"zh-Hans-CN"});
    device.setCarrier(foundation::CarrierInfo{"Carrier", "cn", "460", "00"});
    EXPECT_EQ(device.regionCode(), "CN");
    EXPECT_EQ(device.currencyCode(), "CNY");
    EXPECT_EQ(device.localeIdentifier(), "zh_CN");
    EXPECT_EQ(device.carrier()->mobileNetworkCode, "00");

    device.setRegionCode(std::nullopt);
    EXPECT_EQ(device.localeIdentifier(), "zh");
    EXPECT_EQ(device.currencyCode(), std::nullopt);

    DeviceInfo::resetForTesting();
    EXPECT_EQ(device.facts().carrier, DeviceInfo::defaultFacts().carrier);
    EXPECT_EQ(device.preferredLanguages(), DeviceInfo::defaultFacts().preferredLanguages);
}

TEST_F(DeviceInfoTest, AdvertisingIdentifierIsZeroUnlessTrackingIsAuthorized) {
    for (auto status : {TrackingAuthorizationStatus::NotDetermined, TrackingAuthorizationStatus::Restricted,
                        TrackingAuthorizationStatus::Denied}) {
        device.setTrackingAuthorizationStatus(status);
        EXPECT_EQ(device.advertisingIdentifier(), foundation::kZeroAdvertisingIdentifier);
    }
    device.setTrackingAuthorizationStatus(TrackingAuthorizationStatus::Authorized);
    const auto id = device.advertisingIdentifier();
    EXPECT_TRUE(foundation::isUUIDString(id)) << id;
    EXPECT_NE(id, foundation::kZeroAdvertisingIdentifier);
    EXPECT_EQ(device.advertisingIdentifier(), id);
}

TEST_F(DeviceInfoTest, IdentifierForVendorIsMadeOnceAndKeptAcrossRestarts) {
    const auto id = device.identifierForVendor();
    EXPECT_TRUE(foundation::isUUIDString(id));
    EXPECT_EQ(id, [&] {
        std::string upper = id;
        for (auto& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        return upper;
    }());
    DeviceInfo::resetForTesting();  // as a new process would
    EXPECT_EQ(device.identifierForVendor(), id);

    testsupport::TempHome freshInstall;
    EXPECT_NE(DeviceInfo::current().identifierForVendor(), id);
}

TEST_F(DeviceInfoTest, TrackingStatusNamesRoundTrip) {
    for (auto status : {TrackingAuthorizationStatus::NotDetermined, TrackingAuthorizationStatus::Restricted,
                        TrackingAuthorizationStatus::Denied, TrackingAuthorizationStatus::Authorized}) {
        EXPECT_EQ(foundation::trackingAuthorizationStatusFromName(
                      foundation::trackingAuthorizationStatusName(status)),
                  status);
    }
    EXPECT_EQ(foundation::trackingAuthorizationStatusFromName("Authorized"), std::nullopt);
}

}  // namespace
