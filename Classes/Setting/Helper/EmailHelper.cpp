/*
 * Turns a hardware identifier such as "iPhone9,1" into the model name written in the feedback
 * mail. The names sit in a table fixed at compile time. One function searches it for a given
 * identifier, and the other feeds that search with the identifier of the running device. No state
 * is kept between calls, so each call scans the table afresh.
 */
#include "Classes/Setting/Helper/EmailHelper.h"

#include <array>
#include <utility>

#include "platform/foundation/DeviceInfo.h"

namespace {

// Both views point at string literals, which live as long as the program, so a row owns nothing
// and can be constexpr.
struct ModelRow {
    std::string_view identifier;
    std::string_view name;
};

// Several identifiers may share a name, but each identifier appears once, so the order of the rows
// does not affect the result. A new model needs only a new row, as the array's size is deduced.
constexpr std::array kModels = {
    ModelRow{"iPhone1,1", "iPhone 2G"},
    ModelRow{"iPhone1,2", "iPhone 3G"},
    ModelRow{"iPhone2,1", "iPhone 3GS"},
    ModelRow{"iPhone3,1", "iPhone 4"},
    ModelRow{"iPhone3,2", "iPhone 4"},
    ModelRow{"iPhone3,3", "iPhone 4"},
    ModelRow{"iPhone4,1", "iPhone 4S"},
    ModelRow{"iPhone5,1", "iPhone 5"},
    ModelRow{"iPhone5,2", "iPhone 5"},
    ModelRow{"iPhone5,3", "iPhone 5C"},
    ModelRow{"iPhone5,4", "iPhone 5C"},
    ModelRow{"iPhone6,1", "iPhone 5S"},
    ModelRow{"iPhone6,2", "iPhone 5S"},
    ModelRow{"iPhone7,1", "iPhone 6 Plus"},
    ModelRow{"iPhone7,2", "iPhone 6"},
    ModelRow{"iPhone8,1", "iPhone 6S"},
    ModelRow{"iPhone8,2", "iPhone 6S Plus"},
    ModelRow{"iPhone8,4", "iPhone SE"},
    ModelRow{"iPhone9,1", "iPhone 7"},
    ModelRow{"iPhone9,2", "iPhone 7 Plus"},
    ModelRow{"iPhone10,1", "iPhone 8"},
    ModelRow{"iPhone10,4", "iPhone 8"},
    ModelRow{"iPhone10,2", "iPhone 8 Plus"},
    ModelRow{"iPhone10,5", "iPhone 8 Plus"},
    ModelRow{"iPhone10,3", "iPhone X"},
    ModelRow{"iPhone10,6", "iPhone X"},
    ModelRow{"iPhone11,2", "Apple#iPhone XS"},
    ModelRow{"iPhone11,4", "Apple#iPhone XS Max (China)"},
    ModelRow{"iPhone11,6", "Apple#iPhone XS Max"},
    ModelRow{"iPhone11,8", "Apple#iPhone XR"},
    ModelRow{"iPod1,1", "iPod Touch 1G"},
    ModelRow{"iPod2,1", "iPod Touch 2G"},
    ModelRow{"iPod3,1", "iPod Touch 3G"},
    ModelRow{"iPod4,1", "iPod Touch 4G"},
    ModelRow{"iPod5,1", "iPod Touch 5G"},
    ModelRow{"iPad1,1", "iPad 1"},
    ModelRow{"iPad2,1", "iPad 2"},
    ModelRow{"iPad2,2", "iPad 2"},
    ModelRow{"iPad2,3", "iPad 2"},
    ModelRow{"iPad2,4", "iPad 2"},
    ModelRow{"iPad2,5", "iPad Mini 1"},
    ModelRow{"iPad2,6", "iPad Mini 1"},
    ModelRow{"iPad2,7", "iPad Mini 1"},
    ModelRow{"iPad3,1", "iPad 3"},
    ModelRow{"iPad3,2", "iPad 3"},
    ModelRow{"iPad3,3", "iPad 3"},
    ModelRow{"iPad3,4", "iPad 4"},
    ModelRow{"iPad3,5", "iPad 4"},
    ModelRow{"iPad3,6", "iPad 4"},
    ModelRow{"iPad4,1", "iPad Air"},
    ModelRow{"iPad4,2", "iPad Air"},
    ModelRow{"iPad4,3", "iPad Air"},
    ModelRow{"iPad4,4", "iPad Mini 2"},
    ModelRow{"iPad4,5", "iPad Mini 2"},
    ModelRow{"iPad4,6", "iPad Mini 2"},
    ModelRow{"iPad4,7", "iPad Mini 3"},
    ModelRow{"iPad4,8", "iPad Mini 3"},
    ModelRow{"iPad4,9", "iPad Mini 3"},
    ModelRow{"iPad5,1", "iPad Mini 4"},
    ModelRow{"iPad5,2", "iPad Mini 4"},
    ModelRow{"iPad5,3", "iPad Air 2"},
    ModelRow{"iPad5,4", "iPad Air 2"},
    ModelRow{"iPad6,3", "iPad Pro 9.7"},
    ModelRow{"iPad6,4", "iPad Pro 9.7"},
    ModelRow{"iPad6,7", "iPad Pro 12.9"},
    ModelRow{"iPad6,8", "iPad Pro 12.9"},
    ModelRow{"i386", "iPhone Simulator"},
    ModelRow{"x86_64", "iPhone Simulator"},
};

}  // namespace

// The first equal row wins: "iPhone8,4" gives "iPhone SE". The name is copied into a string the
// caller owns.
std::string EmailHelper::modelName(std::string_view identifier) {
    for (const auto& row : kModels) {
        if (row.identifier == identifier) {
            return std::string(row.name);
        }
    }
    // A model newer than the table, such as "iPhone12,1", or an empty identifier ends here, so the
    // mail still shows the raw value.
    return std::string(identifier);
}

std::string EmailHelper::deviceModelName() {
    return modelName(foundation::DeviceInfo::current().machineIdentifier());
}
