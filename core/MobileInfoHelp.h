#pragma once

#include <string>
#include <string_view>

// Names the device model and the mobile carrier for the launch's device-information event.
//
// Both read the configurable identity of the platform's device layer (foundation::DeviceInfo: the
// "device" section of the settings), not the Linux machine, whose kernel name would only ever match
// the simulator rows. Stateless; callable from any thread.
class MobileInfoHelp {
public:
    MobileInfoHelp() = delete;

    // The marketing name of the device's hardware identifier, or the identifier itself when the
    // table has no row for it.
    [[nodiscard]] static std::string deviceModelName();
    // Carrier name, ISO country code, mobile country code and mobile network code joined with "_",
    // each empty when missing: "___" on a device without a cellular provider.
    [[nodiscard]] static std::string carrierInfo();

    // The table on its own: exact, case-sensitive match; an identifier without a row comes back
    // unchanged.
    [[nodiscard]] static std::string modelNameForIdentifier(std::string_view identifier);
    // How many identifier rows the table has.
    [[nodiscard]] static std::size_t modelTableSize();
};
