#pragma once

#include <optional>
#include <string>
#include <string_view>

// Install facts of the app in the user defaults: the build version and time of the first start, and
// whether the current short version has been opened before. Class operations only; nothing is kept
// in memory, so every operation may be called from any thread.
//
// Stored values: "kSPInstallVersion" (build version at first start), "kSPInstallTimestamp" (whole
// seconds since 1970 at first start, a number) and "isFirst_" followed by the short version (false
// once that version has gone to the background).
class ATUserInfo {
public:
    ATUserInfo() = delete;

    static constexpr std::string_view kInstallVersionKey = "kSPInstallVersion";
    static constexpr std::string_view kInstallTimestampKey = "kSPInstallTimestamp";
    static constexpr std::string_view kFirstOpenKeyPrefix = "isFirst_";

    // Run once at start-up: records the install version and time when they are not stored yet.
    static void updateUserInfo();
    [[nodiscard]] static std::optional<std::string> installVersion();
    // 0 when none is stored.
    [[nodiscard]] static double installTimestamp();
    // Whether an install version is stored and the current build version, compared with it as text
    // without regard to ASCII case, orders before it. Nothing in the app reads it; it stays for the
    // library's interface.
    [[nodiscard]] static bool isUpgrade();
    // True until enterBackground has run for the current short version.
    [[nodiscard]] static bool isFirstOpen();
    // Run when the app is about to resign active: the current short version has been opened.
    static void enterBackground();
};
