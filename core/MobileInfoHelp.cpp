#include "core/MobileInfoHelp.h"

#include <array>
#include <utility>

#include "platform/foundation/DeviceInfo.h"

namespace {

struct ModelRow {
    std::string_view identifier;
    std::string_view name;
};

// iPod touch, iPhone, iPad, Apple TV, simulator. The spellings are the ones the launch event has
// always carried: lowercase model letters ("iPhone 5c"), the GSM and GSM+CDMA variants apart, and
// two blanks in the iPhone 12 Pro names; the statistics side matches on them.
constexpr std::array<ModelRow, 85> kModels = {{
    {"iPod1,1", "iPod Touch 1G"},
    {"iPod2,1", "iPod Touch 2G"},
    {"iPod3,1", "iPod Touch 3G"},
    {"iPod4,1", "iPod Touch 4G"},
    {"iPod5,1", "iPod Touch 5G"},
    {"iPod7,1", "iPod Touch 6G"},

    {"iPhone1,1", "iPhone 2G"},
    {"iPhone1,2", "iPhone 3G"},
    {"iPhone2,1", "iPhone 3GS"},
    {"iPhone3,1", "iPhone 4"},
    {"iPhone3,2", "iPhone 4"},
    {"iPhone3,3", "iPhone 4"},
    {"iPhone4,1", "iPhone 4s"},
    {"iPhone5,1", "iPhone 5"},
    {"iPhone5,2", "iPhone 5"},
    {"iPhone5,3", "iPhone 5c (GSM)"},
    {"iPhone5,4", "iPhone 5c (GSM+CDMA)"},
    {"iPhone6,1", "iPhone 5s (GSM)"},
    {"iPhone6,2", "iPhone 5s (GSM+CDMA)"},
    {"iPhone7,1", "iPhone 6 Plus"},
    {"iPhone7,2", "iPhone 6"},
    {"iPhone8,1", "iPhone 6s"},
    {"iPhone8,2", "iPhone 6s Plus"},
    {"iPhone8,4", "iPhone SE"},
    {"iPhone9,1", "iPhone 7"},
    {"iPhone9,2", "iPhone 7 Plus"},
    {"iPhone9,3", "iPhone 7"},
    {"iPhone9,4", "iPhone 7 Plus"},
    {"iPhone10,1", "iPhone 8"},
    {"iPhone10,2", "iPhone 8 Plus"},
    {"iPhone10,3", "iPhone X"},
    {"iPhone10,4", "iPhone 8"},
    {"iPhone10,5", "iPhone 8 Plus"},
    {"iPhone10,6", "iPhone X"},
    {"iPhone11,2", "iPhone XS"},
    {"iPhone11,4", "iPhone XS Max"},
    {"iPhone11,6", "iPhone XS Max"},
    {"iPhone11,8", "iPhone XR"},
    {"iPhone12,1", "iPhone 11"},
    {"iPhone12,3", "iPhone 11 Pro"},
    {"iPhone12,5", "iPhone 11 Pro Max"},
    {"iPhone12,8", "iPhone SE"},
    {"iPhone13,1", "iPhone 12 mini"},
    {"iPhone13,2", "iPhone 12"},
    {"iPhone13,3", "iPhone 12  Pro"},
    {"iPhone13,4", "iPhone 12  Pro Max"},

    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad 2 (WiFi)"},
    {"iPad2,2", "iPad 2 (GSM)"},
    {"iPad2,3", "iPad 2 (CDMA)"},
    {"iPad2,4", "iPad 2 (WiFi)"},
    {"iPad2,5", "iPad Mini (WiFi)"},
    {"iPad2,6", "iPad Mini (GSM)"},
    {"iPad2,7", "iPad Mini (GSM+CDMA)"},
    {"iPad3,1", "iPad 3 (WiFi)"},
    {"iPad3,2", "iPad 3 (GSM+CDMA)"},
    {"iPad3,3", "iPad 3 (GSM)"},
    {"iPad3,4", "iPad 4 (WiFi)"},
    {"iPad3,5", "iPad 4 (GSM)"},
    {"iPad3,6", "iPad 4 (GSM+CDMA)"},
    {"iPad4,1", "iPad Air (WiFi)"},
    {"iPad4,2", "iPad Air (Cellular)"},
    {"iPad4,4", "iPad Mini 2 (WiFi)"},
    {"iPad4,5", "iPad Mini 2 (Cellular)"},
    {"iPad5,1", "iPad Mini 4 (WiFi)"},
    {"iPad5,2", "iPad Mini 4 (Cellular)"},
    {"iPad5,3", "iPad Air 2 (WiFi)"},
    {"iPad5,4", "iPad Air 2 (Cellular)"},
    {"iPad6,3", "iPad Pro 9.7 (WiFi)"},
    {"iPad6,4", "iPad Pro 9.7 (Cellular)"},
    {"iPad6,7", "iPad Pro 12.9 (WiFi)"},
    {"iPad6,8", "iPad Pro 12.9 (Cellular)"},
    {"iPad6,11", "iPad 5 (WiFi)"},
    {"iPad6,12", "iPad 5 (Cellular)"},
    {"iPad7,1", "iPad Pro 12.9 2G (WiFi)"},
    {"iPad7,2", "iPad Pro 12.9 2G (Cellular)"},
    {"iPad7,3", "iPad Pro 10.5 (WiFi)"},
    {"iPad7,4", "iPad Pro 10.5 (Cellular)"},
    {"iPad7,5", "iPad 6"},

    {"AppleTV2,1", "Apple TV 2"},
    {"AppleTV3,1", "Apple TV 3"},
    {"AppleTV3,2", "Apple TV 3"},
    {"AppleTV5,3", "Apple TV 4"},

    {"i386", "Simulator"},
    {"x86_64", "Simulator"},
}};

}  // namespace

std::string MobileInfoHelp::modelNameForIdentifier(std::string_view identifier) {
    for (const auto& row : kModels) {
        if (row.identifier == identifier) {
            return std::string(row.name);
        }
    }
    return std::string(identifier);
}

std::size_t MobileInfoHelp::modelTableSize() {
    return kModels.size();
}

std::string MobileInfoHelp::deviceModelName() {
    return modelNameForIdentifier(foundation::DeviceInfo::current().machineIdentifier());
}

std::string MobileInfoHelp::carrierInfo() {
    const auto carrier = foundation::DeviceInfo::current().carrier().value_or(foundation::CarrierInfo{});
    return carrier.name + "_" + carrier.isoCountryCode + "_" + carrier.mobileCountryCode + "_" +
           carrier.mobileNetworkCode;
}
