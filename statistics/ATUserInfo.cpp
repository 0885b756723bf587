/*
 * Records when and with which build the app was first started, and tells whether the current short
 * version is being opened for the first time. The start-up step fills in just the values that are
 * missing, so later starts leave the first ones alone. The readers go back to the user defaults on
 * each call. The first-open check and the background step share one key built from the short
 * version, so a new version counts as unopened again.
 */
#include "statistics/ATUserInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/foundation/UserDefaults.h"
#include "statistics/ATDeviceInfo.h"
#include "statistics/ATLog.h"
#include "statistics/ATTimeUtil.h"

namespace {

// Short version 2.1.0 gives "isFirst_2.1.0"; without a version the key is the bare prefix.
std::string firstOpenKey() {
    return std::string(ATUserInfo::kFirstOpenKeyPrefix) + ATDeviceInfo::versionName().value_or("");
}

// -1, 0 or 1 as `a` orders before, the same as or after `b`, letters compared without ASCII case.
int caseInsensitiveCompare(std::string_view a, std::string_view b) {
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const int x = fold(static_cast<unsigned char>(a[i]));
        const int y = fold(static_cast<unsigned char>(b[i]));
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    // With one text a prefix of the other, the shorter orders first: "1.2" before "1.2.1".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

void ATUserInfo::updateUserInfo() {
    auto& defaults = foundation::UserDefaults::standard();
    const auto version = installVersion();
    // An empty stored version counts as missing. When the current build version is unknown nothing
    // is written, so the next start tries again.
    if (!version || version->empty()) {
        if (auto current = ATDeviceInfo::versionCode()) {
            defaults.set(kInstallVersionKey, *current);
            defaults.synchronize();
        }
    }
    // A missing time reads as 0, so zero or less means not recorded yet.
    if (installTimestamp() <= 0) {
        const std::string now = ATTimeUtil::getNowTimeTimestamp();
        defaults.set(kInstallTimestampKey, static_cast<std::int64_t>(std::strtoll(now.c_str(), nullptr, 10)));
        defaults.synchronize();
    }
}

std::optional<std::string> ATUserInfo::installVersion() {
    auto version = foundation::UserDefaults::standard().stringForKey(kInstallVersionKey);
    if (ATLog::isEnabled()) {
        ATLog::log("installVersion:" + version.value_or("(null)"));
    }
    return version;
}

double ATUserInfo::installTimestamp() {
    const double timestamp = foundation::UserDefaults::standard().doubleForKey(kInstallTimestampKey);
    if (ATLog::isEnabled()) {
        char line[64];
        std::snprintf(line, sizeof line, "installTimestamp:%.f", timestamp);
        ATLog::log(line);
    }
    return timestamp;
}

bool ATUserInfo::isUpgrade() {
    const auto installed = installVersion();
    const auto current = ATDeviceInfo::versionCode();
    const bool upgrade = installed && caseInsensitiveCompare(current.value_or(""), *installed) < 0;
    ATLog::log(upgrade ? "isUpgradeUser" : "not isUpgradeUser");
    return upgrade;
}

bool ATUserInfo::isFirstOpen() {
    // No stored value means the version has not been to the background yet, hence the default of
    // true.
    const bool first = foundation::UserDefaults::standard().optionalBool(firstOpenKey()).value_or(true);
    if (ATLog::isEnabled()) {
        ATLog::log(std::string("是否是新安装或者升级后的第一次打开:") + (first ? "1" : "0"));
    }
    return first;
}

void ATUserInfo::enterBackground() {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.set(firstOpenKey(), false);
    defaults.synchronize();
}
