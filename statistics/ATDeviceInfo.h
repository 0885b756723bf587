#pragma once

#include <optional>
#include <string>
#include <string_view>

// Device facts for the statistics records and the rest of the app: the persistent device id, the
// advertising id, versions, region and language, the device kind, the model's marketing name and
// the user-agent text.
//
// Every fact is read afresh through the platform's device and locale layer
// (foundation::DeviceInfo), the main bundle's information file, the user defaults and the keychain;
// nothing is kept in memory. The model identifier is the device layer's configurable identity (the
// "device" "machine" setting), not the host machine's name. All operations may be called from any
// thread.
//
// Stored values: the device id under the keychain's generic password (service "kUniqueIdentifier",
// account "kUniqueIdentifierValue") with a copy in user defaults ("uuidKey").
class ATDeviceInfo {
public:
    ATDeviceInfo() = delete;

    static constexpr std::string_view kKeychainService = "kUniqueIdentifier";
    static constexpr std::string_view kKeychainAccount = "kUniqueIdentifierValue";
    static constexpr std::string_view kUUIDDefaultsKey = "uuidKey";

    // The device id: user defaults' copy, else the keychain's (which survives a wipe of the user
    // defaults and a reinstall), else a new upper-case UUID written to both. Concurrent first calls
    // make one id, not several.
    [[nodiscard]] static std::string UUIDStr();
    // The advertising identifier; "00000000-0000-0000-0000-000000000000" unless tracking is
    // authorized.
    [[nodiscard]] static std::string IDFAStr();
    // The system name followed directly by its version ("iOS17.0").
    [[nodiscard]] static std::string systemVersion();
    // Always "1".
    [[nodiscard]] static std::string romInfo();
    // The current locale's country code in lower case ("cn"); none when the locale has no region.
    [[nodiscard]] static std::optional<std::string> countryCode();
    // The first preferred language ("AppleLanguages") cut before its first "-", in lower case
    // ("zh" for "zh-Hans-CN"); none when there is no such list or its first entry is not a text.
    [[nodiscard]] static std::optional<std::string> language();
    // "CFBundleVersion" and "CFBundleShortVersionString" of the running app; none when missing.
    [[nodiscard]] static std::optional<std::string> versionCode();
    [[nodiscard]] static std::optional<std::string> versionName();
    // 2 when the device model is "iPad", else 1.
    [[nodiscard]] static int phoneType();
    // The marketing name of the device's model identifier; an identifier the table lacks unchanged.
    [[nodiscard]] static std::string deviceTypeStr();
    // Whether countryCode is "CN" or "cn".
    [[nodiscard]] static bool isChinesePhone();
    // "<executable>/<short version> (<model>; iOS <system version>; Scale/<scale, 2 decimals>)",
    // transliterated to ASCII when it holds other characters.
    [[nodiscard]] static std::string userAgent();

    // The model table on its own.
    [[nodiscard]] static std::string deviceTypeForMachine(std::string_view machineIdentifier);
    // The ASCII transliteration the user agent uses ("Any-Latin; Latin-ASCII; [:^ASCII:] Remove");
    // none when the transform cannot be made.
    [[nodiscard]] static std::optional<std::string> transliteratedToASCII(std::string_view text);

    // Test seam: the raw region value countryCode reads in place of the locale's (in whatever case,
    // "Cn", "cN"), or no region at all with std::nullopt. Cleared by clearCountryCodeOverride and
    // between tests.
    static void overrideRawCountryCodeForTesting(std::optional<std::string> rawRegion);
    static void clearCountryCodeOverrideForTesting();
};
