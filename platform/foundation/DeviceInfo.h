#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace foundation {

// The radio access technology names of the cellular information service, as it reports them.
inline constexpr std::string_view CTRadioAccessTechnologyGPRS = "CTRadioAccessTechnologyGPRS";
inline constexpr std::string_view CTRadioAccessTechnologyEdge = "CTRadioAccessTechnologyEdge";
inline constexpr std::string_view CTRadioAccessTechnologyWCDMA = "CTRadioAccessTechnologyWCDMA";
inline constexpr std::string_view CTRadioAccessTechnologyHSDPA = "CTRadioAccessTechnologyHSDPA";
inline constexpr std::string_view CTRadioAccessTechnologyHSUPA = "CTRadioAccessTechnologyHSUPA";
inline constexpr std::string_view CTRadioAccessTechnologyCDMA1x = "CTRadioAccessTechnologyCDMA1x";
inline constexpr std::string_view CTRadioAccessTechnologyCDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
inline constexpr std::string_view CTRadioAccessTechnologyCDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
inline constexpr std::string_view CTRadioAccessTechnologyCDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
inline constexpr std::string_view CTRadioAccessTechnologyeHRPD = "CTRadioAccessTechnologyeHRPD";
inline constexpr std::string_view CTRadioAccessTechnologyLTE = "CTRadioAccessTechnologyLTE";
inline constexpr std::string_view CTRadioAccessTechnologyNRNSA = "CTRadioAccessTechnologyNRNSA";
inline constexpr std::string_view CTRadioAccessTechnologyNR = "CTRadioAccessTechnologyNR";

inline constexpr std::string_view kZeroAdvertisingIdentifier = "00000000-0000-0000-0000-000000000000";

enum class TrackingAuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// "notDetermined", "restricted", "denied", "authorized": the spelling of the settings file.
[[nodiscard]] std::string_view trackingAuthorizationStatusName(TrackingAuthorizationStatus status);
[[nodiscard]] std::optional<TrackingAuthorizationStatus> trackingAuthorizationStatusFromName(
    std::string_view name);

// The subscriber's cellular provider. Any field may be empty, as on a phone.
struct CarrierInfo {
    std::string name;
    std::string isoCountryCode;
    std::string mobileCountryCode;
    std::string mobileNetworkCode;
    bool operator==(const CarrierInfo&) const = default;
};

// Every locale and device fact the app and its libraries may ask about, in one record.
struct DeviceFacts {
    // Locale. Languages are BCP 47 tags ("en-US", "zh-Hant-TW"), most preferred first; the region is
    // upper case ("US") and none for a locale without a country; the currency is ISO 4217 ("USD").
    std::vector<std::string> preferredLanguages{"en-US"};
    std::optional<std::string> regionCode{"US"};
    std::optional<std::string> currencyCode{"USD"};
    std::string timeZoneName{"UTC"};
    int timeZoneOffsetSeconds = 0;  // east of GMT

    // Main screen, in points.
    double screenWidth = 375;
    double screenHeight = 812;
    double screenScale = 3;

    // Identity. `machineIdentifier` is the hardware identifier ("iPhone12,3"), `model` the device
    // kind ("iPhone", "iPad", "iPod touch").
    std::string machineIdentifier{"iPhone12,3"};
    std::string model{"iPhone"};
    std::string name{"iPhone"};
    std::string systemName{"iOS"};
    std::string systemVersion{"17.0"};

    // Cellular radio: none on a device without a SIM (the default).
    std::optional<CarrierInfo> carrier;
    std::optional<std::string> radioAccessTechnology;

    // Advertising. The advertising identifier reads as all zeros unless tracking is authorized.
    TrackingAuthorizationStatus trackingAuthorizationStatus = TrackingAuthorizationStatus::NotDetermined;
    // Fixed identifiers; when none, one is generated on first use and kept (see DeviceInfo).
    std::optional<std::string> identifierForVendor;
    std::optional<std::string> advertisingIdentifier;
};

// The one place for locale and device facts.
//
// Defaults come from the built-in values of DeviceFacts, then the process environment for the locale
// (languages from LANGUAGE, else LC_ALL, LC_MESSAGES, LANG; region from LC_ALL, else LANG; time zone
// from TZ, else the system's zone), then the "device" section of the main bundle's settings file,
// whose keys win over both:
//   "preferredLanguages" [text], "region" text|null, "currency" text|null, "timeZone" text,
//   "timeZoneOffset" seconds, "screen" {"width", "height", "scale"}, "machine", "model", "name",
//   "systemName", "systemVersion", "carrier" null|{"name", "isoCountryCode", "mobileCountryCode",
//   "mobileNetworkCode"}, "radioAccessTechnology" text|null, "trackingAuthorizationStatus" text,
//   "identifierForVendor", "advertisingIdentifier".
// The facts are read once, on first use; setters (the tracking prompt, tests) change them for the
// rest of the process.
//
// Generated identifiers: the identifier for vendor and the advertising identifier, when the facts
// name none, are random upper-case UUIDs made once and kept in the device's own preferences file
// (Library/Preferences/zentrova.device.json), apart from the app's user defaults. Like the platform's,
// they survive restarts and go away with the app's data.
//
// Thread-safe: every member may be called from any thread.
class DeviceInfo {
public:
    static DeviceInfo& current();
    // Forgets every change and reads the defaults anew on next use (environment, settings, home).
    static void resetForTesting();

    // The facts that environment and settings give, without any change made through a setter.
    [[nodiscard]] static DeviceFacts defaultFacts();
    // `base` with the keys of a settings "device" section applied.
    [[nodiscard]] static DeviceFacts applySettings(DeviceFacts base, const nlohmann::json& deviceSection);

    [[nodiscard]] DeviceFacts facts() const;
    void setFacts(DeviceFacts facts);
    void update(const std::function<void(DeviceFacts&)>& change);

    [[nodiscard]] std::vector<std::string> preferredLanguages() const;
    [[nodiscard]] std::optional<std::string> regionCode() const;
    [[nodiscard]] std::optional<std::string> currencyCode() const;
    // "en_US", or just "en" for a locale without a region.
    [[nodiscard]] std::string localeIdentifier() const;
    [[nodiscard]] std::string timeZoneName() const;
    [[nodiscard]] int timeZoneOffsetSeconds() const;
    [[nodiscard]] double screenWidth() const;
    [[nodiscard]] double screenHeight() const;
    [[nodiscard]] double screenScale() const;
    [[nodiscard]] std::string machineIdentifier() const;
    [[nodiscard]] std::string model() const;
    [[nodiscard]] std::string name() const;
    [[nodiscard]] std::string systemName() const;
    [[nodiscard]] std::string systemVersion() const;
    [[nodiscard]] std::optional<CarrierInfo> carrier() const;
    [[nodiscard]] std::optional<std::string> radioAccessTechnology() const;
    [[nodiscard]] TrackingAuthorizationStatus trackingAuthorizationStatus() const;
    [[nodiscard]] std::string identifierForVendor();
    // All zeros unless tracking is authorized.
    [[nodiscard]] std::string advertisingIdentifier();

    void setPreferredLanguages(std::vector<std::string> languages);
    void setRegionCode(std::optional<std::string> region);
    void setRadioAccessTechnology(std::optional<std::string> technology);
    void setCarrier(std::optional<CarrierInfo> carrier);
    void setTrackingAuthorizationStatus(TrackingAuthorizationStatus status);

private:
    DeviceInfo() = default;
    // Caller holds mutex_.
    DeviceFacts& loaded() const;
    static std::string keptIdentifier(const char* key);

    mutable std::mutex mutex_;
    mutable std::optional<DeviceFacts> facts_;
};

// Helpers for the locale defaults, public so they can be tested on their own.
namespace locale_detail {
// A POSIX locale name ("zh_TW.UTF-8@euro") as a BCP 47 tag ("zh-TW"); none for "C", "POSIX" or "".
[[nodiscard]] std::optional<std::string> languageTagFromPosixLocale(std::string_view posix);
// The region of a POSIX locale name ("US" for "en_US.UTF-8"); none when it has none.
[[nodiscard]] std::optional<std::string> regionFromPosixLocale(std::string_view posix);
// The ISO 4217 currency of a region, for the regions the app's markets cover; none otherwise.
[[nodiscard]] std::optional<std::string> currencyForRegion(std::string_view region);
}  // namespace locale_detail

}  // namespace foundation
