/*
 * Gathers device, app and locale facts from the platform layer and shapes them into the texts the
 * records and the user agent carry. Most methods are a single read followed by a small conversion;
 * a missing value comes back as none rather than as an empty text. UUIDStr is the one that writes,
 * and it does so under a lock. The region passes through an override kept in the current
 * Environment, so countryCode and isChinesePhone both follow it. userAgent joins bundle and device
 * values and sends the result through ICU when it is not plain ASCII.
 */
#include "statistics/ATDeviceInfo.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UUID.h"
#include "platform/foundation/UserDefaults.h"

namespace {

struct ModelName {
    std::string_view machine;
    std::string_view name;
};

// Marketing names by hardware identifier, as the services expect them.
constexpr ModelName kModelNames[] = {
    {"iPhone1,1", "iPhone 2G (A1203)"},
    {"iPhone1,2", "iPhone 3G (A1241/A1324)"},
    {"iPhone2,1", "iPhone 3GS (A1303/A1325)"},
    {"iPhone3,1", "iPhone 4 (A1332)"},
    {"iPhone3,2", "iPhone 4 (A1332)"},
    {"iPhone3,3", "iPhone 4 (A1349)"},
    {"iPhone4,1", "iPhone 4S (A1387/A1431)"},
    {"iPhone5,1", "iPhone 5 (A1428)"},
    {"iPhone5,2", "iPhone 5 (A1429/A1442)"},
    {"iPhone5,3", "iPhone 5c (A1456/A1532)"},
    {"iPhone5,4", "iPhone 5c (A1507/A1516/A1526/A1529)"},
    {"iPhone6,1", "iPhone 5s (A1453/A1533)"},
    {"iPhone6,2", "iPhone 5s (A1457/A1518/A1528/A1530)"},
    {"iPhone7,1", "iPhone 6 Plus (A1522/A1524)"},
    {"iPhone7,2", "iPhone 6 (A1549/A1586)"},
    {"iPhone8,1", "iPhone6s"},
    {"iPhone8,2", "iPhone6sPlus"},
    {"iPhone8,3", "iPhoneSE"},
    {"iPhone8,4", "iPhoneSE"},
    {"iPhone9,1", "iPhone7"},
    {"iPhone9,2", "iPhone7Plus"},
    {"iPhone9,4", "iPhone7Plus"},
    {"iPhone10,1", "iPhone 8"},
    {"iPhone10,4", "iPhone 8"},
    {"iPhone10,2", "iPhone 8 Plus"},
    {"iPhone10,5", "iPhone 8 Plus"},
    {"iPhone10,3", "iPhone X"},
    {"iPhone10,6", "iPhone X"},
    {"iPhone11,8", "iPhone XR"},
    {"iPhone11,2", "iPhone XS"},
    {"iPhone11,4", "iPhone XS Max"},
    {"iPhone11,6", "iPhone XS Max"},
    {"iPod1,1", "iPodTouch"},
    {"iPod2,1", "iPodTouch2G"},
    {"iPod3,1", "iPodTouch3G"},
    {"iPod4,1", "iPodTouch4G"},
    {"iPod5,1", "iPodTouch5G"},
    {"iPod7,1", "iPodTouch6G"},
    {"iPad1,1", "iPad"},
    {"iPad2,1", "iPad2"},
    {"iPad2,2", "iPad2"},
    {"iPad2,3", "iPad2"},
    {"iPad2,4", "iPad2"},
    {"iPad3,1", "iPad3"},
    {"iPad3,2", "iPad3"},
    {"iPad3,3", "iPad3"},
    {"iPad3,4", "iPad4"},
    {"iPad3,5", "iPad4"},
    {"iPad3,6", "iPad4"},
    {"iPad4,1", "iPadAir"},
    {"iPad4,2", "iPadAir"},
    {"iPad4,3", "iPadAir"},
    {"iPad5,3", "iPadAir2"},
    {"iPad5,4", "iPadAir2"},
    {"iPad6,3", "iPadPro"},
    {"iPad6,4", "iPadPro"},
    {"iPad6,7", "iPadPro"},
    {"iPad6,8", "iPadPro"},
    {"iPad6,11", "iPad 5"},
    {"iPad6,12", "iPad 5"},
    {"iPad7,1", "iPad Pro 12.9-inch 2"},
    {"iPad7,2", "iPad Pro 12.9-inch 2"},
    {"iPad7,3", "iPad Pro 10.5-inch"},
    {"iPad7,4", "iPad Pro 10.5-inch"},
    {"iPad2,5", "iPadmini1G"},
    {"iPad2,6", "iPadmini1G"},
    {"iPad2,7", "iPadmini1G"},
    {"iPad4,4", "iPadmini2"},
    {"iPad4,5", "iPadmini2"},
    {"iPad4,6", "iPadmini2"},
    {"iPad4,7", "iPadmini3"},
    {"iPad4,8", "iPadmini3"},
    {"iPad4,9", "iPadmini3"},
    {"iPad5,1", "iPadmini4"},
    {"iPad5,2", "iPadmini4"},
    {"i386", "iPhoneSimulator"},
    {"x86_64", "iPhoneSimulator"},
};

// Changes only the bytes A to Z, whatever the C locale is: 'C' (67) becomes 67 - 65 + 97 = 99,
// 'c'. Bytes of multi-byte UTF-8 characters pass through untouched.
std::string asciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// An entry of the information file that exists but is not a text counts as missing.
std::optional<std::string> infoText(std::string_view key) {
    const auto& info = foundation::Bundle::main()->infoDictionary();
    if (auto it = info.find(key); it != info.end() && it->is_string()) {
        return it->get<std::string>();
    }
    return std::nullopt;
}

// The two optionals keep three states apart: no override, an override that gives a region, and an
// override that says there is no region. The mutex guards rawRegion, so take it before reading or
// writing.
struct CountryOverride {
    std::mutex mutex;
    // Outer: whether an override is in force; inner: the raw region it gives.
    std::optional<std::optional<std::string>> rawRegion;
};

// The state hangs on the current Environment, not on a static here. The reader and both test
// functions reach it through this function and therefore lock the same mutex.
CountryOverride& countryOverride() {
    return foundation::Environment::current().shared<CountryOverride>(
        +[] { return std::unique_ptr<CountryOverride>(new CountryOverride()); });
}

// Making the id reads and writes two stores; one lock keeps two first calls from making two ids.
std::mutex& uuidMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

std::string ATDeviceInfo::UUIDStr() {
    // Held over the whole look-up and creation: if it were released between the reads and the
    // writes, two threads could both find nothing and each make an id.
    std::lock_guard lock(uuidMutex());
    auto& defaults = foundation::UserDefaults::standard();
    // An empty stored text counts as no id, here and for the keychain, so the search goes on.
    if (auto stored = defaults.stringForKey(kUUIDDefaultsKey); stored && !stored->empty()) {
        return *stored;
    }
    auto& keychain = foundation::Keychain::shared();
    if (auto kept = keychain.getString(kKeychainService, kKeychainAccount); kept && !kept->empty()) {
        // The keychain's id is returned without being copied to user defaults, so while that copy
        // is missing, later calls reach the keychain again.
        return *kept;
    }
    std::string made = foundation::makeUUIDString();
    // A failed keychain write still hands out the id; it then lives in user defaults only.
    (void)keychain.set(kKeychainService, kKeychainAccount, made);
    defaults.set(kUUIDDefaultsKey, made);
    defaults.synchronize();
    return made;
}

std::string ATDeviceInfo::IDFAStr() {
    return foundation::DeviceInfo::current().advertisingIdentifier();
}

std::string ATDeviceInfo::systemVersion() {
    auto& device = foundation::DeviceInfo::current();
    return device.systemName() + device.systemVersion();
}

std::string ATDeviceInfo::romInfo() {
    return "1";
}

std::optional<std::string> ATDeviceInfo::countryCode() {
    std::optional<std::string> region;
    bool overridden = false;
    {
        // The region is copied out inside this block, so the lock is already released when the
        // device layer is asked for the locale's region.
        auto& state = countryOverride();
        std::lock_guard lock(state.mutex);
        // This tests the outer optional only. With an override of "no region" it is engaged while
        // the inner one is empty, so the locale is not consulted and the result is none.
        if (state.rawRegion) {
            overridden = true;
            region = *state.rawRegion;
        }
    }
    if (!overridden) {
        region = foundation::DeviceInfo::current().regionCode();
    }
    if (!region) {
        return std::nullopt;
    }
    return asciiLower(std::move(*region));
}

std::optional<std::string> ATDeviceInfo::language() {
    const auto languages = foundation::UserDefaults::standard().arrayForKey("AppleLanguages");
    // The order of these tests matters: element 0 may be looked at only once the value is known to
    // be an array with at least one entry.
    if (!languages || !languages->is_array() || languages->empty() || !(*languages)[0].is_string()) {
        return std::nullopt;
    }
    std::string first = (*languages)[0].get<std::string>();
    // "pt-BR" has its dash at index 2 and is cut to "pt"; "en" has no dash and stays whole.
    if (const auto dash = first.find('-'); dash != std::string::npos) {
        first.resize(dash);
    }
    return asciiLower(std::move(first));
}

std::optional<std::string> ATDeviceInfo::versionCode() {
    return infoText("CFBundleVersion");
}

std::optional<std::string> ATDeviceInfo::versionName() {
    return infoText("CFBundleShortVersionString");
}

int ATDeviceInfo::phoneType() {
    return foundation::DeviceInfo::current().model() == "iPad" ? 2 : 1;
}

std::string ATDeviceInfo::deviceTypeStr() {
    return deviceTypeForMachine(foundation::DeviceInfo::current().machineIdentifier());
}

bool ATDeviceInfo::isChinesePhone() {
    // An optional without a value compares unequal to both texts, so a locale without a region
    // gives false.
    const auto code = countryCode();
    return code == "CN" || code == "cn";
}

std::string ATDeviceInfo::userAgent() {
    auto& device = foundation::DeviceInfo::current();
    // The executable name falls back to the bundle identifier and then to an empty text; the
    // version below falls back from the short version to the build version in the same way.
    const std::string executable =
        infoText("CFBundleExecutable").value_or(infoText("CFBundleIdentifier").value_or(""));
    const std::string version =
        infoText("CFBundleShortVersionString").value_or(infoText("CFBundleVersion").value_or(""));
    char scale[32];
    // Two decimals are written even for whole scales, so 3 becomes "3.00".
    std::snprintf(scale, sizeof scale, "%0.2f", device.screenScale());
    // Executable "App", version 2.1, model iPhone, system 17.0 and scale 3 give "App/2.1 (iPhone;
    // iOS 17.0; Scale/3.00)". The device layer's bare version is used here, since this class's own
    // systemVersion() already starts with the system name.
    std::string agent = executable + "/" + version + " (" + device.model() + "; iOS " +
                        device.systemVersion() + "; Scale/" + scale + ")";
    // The cast is needed where char is signed: a byte such as 0xE4 would be negative there and
    // pass as ASCII.
    const bool isASCII =
        std::all_of(agent.begin(), agent.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!isASCII) {
        // If the transform cannot be made, the agent keeps its original characters instead of
        // being emptied.
        if (auto ascii = transliteratedToASCII(agent)) {
            agent = std::move(*ascii);
        }
    }
    return agent;
}

// Looks for an exact match from the top of the table: "iPhone10,3" gives "iPhone X", while
// "iPhone12,1" has no entry and comes back as it is.
std::string ATDeviceInfo::deviceTypeForMachine(std::string_view machineIdentifier) {
    for (const auto& entry : kModelNames) {
        if (entry.machine == machineIdentifier) {
            return std::string(entry.name);
        }
    }
    return std::string(machineIdentifier);
}

std::optional<std::string> ATDeviceInfo::transliteratedToASCII(std::string_view text) {
    // Building the compound transform parses its rules; do it once and hand each call a clone, since
    // one transliterator must not be used by two threads at once.
    static const std::unique_ptr<icu::Transliterator> prototype = [] {
        // ICU reports failure through status, not by an exception. A failed creation leaves the
        // prototype null, and because the static is initialised once, every later call in this
        // process then returns none.
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Any-Latin; Latin-ASCII; [:^ASCII:] Remove"), UTRANS_FORWARD,
            status));
        if (U_FAILURE(status)) {
            made.reset();
        }
        return made;
    }();
    if (!prototype) {
        return std::nullopt;
    }
    std::unique_ptr<icu::Transliterator> transform(prototype->clone());
    if (!transform) {
        return std::nullopt;
    }
    icu::UnicodeString value =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Works in place through the three stages: other scripts are romanised, accents are stripped,
    // and what is still not ASCII is removed. "é" becomes "e" and "中" becomes "zhong".
    transform->transliterate(value);
    std::string out;
    value.toUTF8String(out);
    return out;
}

void ATDeviceInfo::overrideRawCountryCodeForTesting(std::optional<std::string> rawRegion) {
    auto& state = countryOverride();
    std::lock_guard lock(state.mutex);
    // Assigning an optional text engages the outer optional even when the argument is
    // std::nullopt, which is how "no region" is put in force.
    state.rawRegion = std::move(rawRegion);
}

void ATDeviceInfo::clearCountryCodeOverrideForTesting() {
    auto& state = countryOverride();
    std::lock_guard lock(state.mutex);
    // Empties the outer optional, so countryCode goes back to the locale's region.
    state.rawRegion.reset();
}
