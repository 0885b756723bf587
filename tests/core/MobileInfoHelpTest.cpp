/*
 * Checks how MobileInfoHelp turns a machine identifier into a model name and the carrier's fields
 * into one string. Tests of the current device write their facts into the shared DeviceInfo first,
 * then ask the helper, which must reflect them.
 */
#include "core/MobileInfoHelp.h"

#include <gtest/gtest.h>

#include "platform/foundation/DeviceInfo.h"
#include "tests/support/TestEnvironment.h"

namespace {

class MobileInfoHelpTest : public testsupport::AppTest {};

TEST_F(MobileInfoHelpTest, TellingRowsOfTheModelTable) {
    struct Case {
        const char* identifier;
        const char* name;
    };
    // Names are compared character by character, so the two spaces in "iPhone 12  Pro" matter. Two
    // identifiers may share one name, as iPhone10,1 and iPhone10,4 do.
    const Case cases[] = {
        {"iPod1,1", "iPod Touch 1G"},
        {"iPhone1,1", "iPhone 2G"},
        {"iPhone5,3", "iPhone 5c (GSM)"},
        {"iPhone5,4", "iPhone 5c (GSM+CDMA)"},
        {"iPhone8,2", "iPhone 6s Plus"},
        {"iPhone10,1", "iPhone 8"},
        {"iPhone10,4", "iPhone 8"},
        {"iPhone12,3", "iPhone 11 Pro"},
        {"iPhone12,5", "iPhone 11 Pro Max"},
        {"iPhone12,8", "iPhone SE"},
        {"iPhone13,3", "iPhone 12  Pro"},
        {"iPhone13,4", "iPhone 12  Pro Max"},
        {"iPad7,5", "iPad 6"},
        {"AppleTV2,1", "Apple TV 2"},
        {"AppleTV5,3", "Apple TV 4"},
        // No row: the identifier itself, compared case-sensitively.
        {"iPhone14,2", "iPhone14,2"},
        {"iphone12,3", "iphone12,3"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MobileInfoHelp::modelNameForIdentifier(c.identifier), c.name) << c.identifier;
    }
    // The size covers rows not sampled above: adding or dropping a row in the table means changing
    // this number too.
    EXPECT_EQ(MobileInfoHelp::modelTableSize(), 85u);
}

TEST_F(MobileInfoHelpTest, ModelComesFromTheConfiguredDeviceNotTheMachine) {
    foundation::DeviceInfo::current().update(
        [](foundation::DeviceFacts& facts) { facts.machineIdentifier = "iPhone13,3"; });
    EXPECT_EQ(MobileInfoHelp::deviceModelName(), "iPhone 12  Pro");
}

TEST_F(MobileInfoHelpTest, CarrierFieldsJoinedWithUnderscores) {
    // With no carrier the four fields are empty, and the three separators between them remain.
    foundation::DeviceInfo::current().setCarrier(std::nullopt);
    EXPECT_EQ(MobileInfoHelp::carrierInfo(), "___");
    foundation::DeviceInfo::current().setCarrier(foundation::CarrierInfo{"Carrier", "us", "310", "260"});
    EXPECT_EQ(MobileInfoHelp::carrierInfo(), "Carrier_us_310_260");
    // Empty fields keep their separators, so each value stays in its place: "", "cn", "", "01"
    // becomes "_cn__01".
    foundation::DeviceInfo::current().setCarrier(foundation::CarrierInfo{"", "cn", "", "01"});
    EXPECT_EQ(MobileInfoHelp::carrierInfo(), "_cn__01");
}

}  // namespace
