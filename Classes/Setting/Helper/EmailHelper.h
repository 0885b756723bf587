#pragma once

#include <string>
#include <string_view>

// The readable model name of the device for the feedback mail ("PhoneModel:"), from its hardware
// identifier. A table of its own, apart from the statistics layer's: the mail names the older
// models the support team asked for, with the "Apple#" prefix on the XS and XR rows. An identifier
// the table lacks comes back unchanged. Stateless; any thread.
class EmailHelper {
public:
    EmailHelper() = delete;

    // The device layer's hardware identifier, which stands for the kernel's machine field.
    [[nodiscard]] static std::string deviceModelName();
    // The name of one identifier, by exact, case-sensitive match.
    [[nodiscard]] static std::string modelName(std::string_view identifier);
};
