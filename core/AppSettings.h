#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"

// The app's built-in settings, localised texts and diagnostic log gate. Stateless free functions over
// the main bundle and the device's preferred languages; callable from any thread.
//
// Language bundle. The app language code is the first preferred language cut before its first "-",
// then mapped through the alias table below ("en" without any preferred language). For one of the
// supported languages the texts come from the main bundle (which picks the .lproj folder itself, so
// "zh-Hant" and "zh-Hans" users get their own script); for any other language from the main bundle's
// en.lproj folder, opened as a bundle of its own.
//
// Supported languages (the service languages): en, ja, zh, zh-TW, th, es, ko, pt, ru, fr.
// Alias table: the obsolete or alternative codes that older systems report, mapped to the code the
// app uses; "yue" (Cantonese) reads Chinese.
//   "in" -> "id", "iw" -> "he", "ji" -> "yi", "jw" -> "jv", "mo" -> "ro", "nb" -> "no",
//   "tl" -> "fil", "yue" -> "zh"

// The localised text of `key`: from `table` (the default table when empty) of the language bundle;
// when that answers the key itself, from the table "Handle", whose value is Base64-decoded when it is
// valid Base64 of UTF-8 text (and any backslash-"n" pair in it becomes a line break).
[[nodiscard]] std::string localizedString(std::string_view key,
                                          std::string_view value = {},
                                          std::string_view table = {});
// A translated format text filled with texts. A translation or a fallback value is data, so it is
// never handed to a printf-style call: each "%@" takes the next argument in order ("" once they run
// out); a positional "%1$@", "%2$@", ... takes the argument of that number, counted from 1 ("" past
// the last one, and it does not move the order of the plain ones); "%%" becomes "%"; every other
// "%" sequence stays as written. No more arguments are read than were given.
[[nodiscard]] std::string fillFormat(std::string_view format,
                                     std::initializer_list<std::string_view> arguments);
// The localised text of `key` (localizedString) filled by fillFormat.
[[nodiscard]] std::string localizedFormat(std::string_view key,
                                          std::initializer_list<std::string_view> arguments);
[[nodiscard]] std::shared_ptr<foundation::Bundle> languageBundle();
// The app language code described above ("en", "zh", "id", ...).
[[nodiscard]] std::string appLanguageCode();
[[nodiscard]] const std::vector<std::string>& appSupportedLanguages();

// "CFBundleName"; "unknown" when missing or not a text.
[[nodiscard]] std::string appBundleName();
// "CFBundleVersion" as a base-10 integer; 5000 when missing, not a text, or not wholly an integer
// (an optional sign and digits only: "1.2.3" and " 12" are not).
[[nodiscard]] std::int64_t appBuildNumber();
// "CFBundleShortVersionString"; "V1.0_notfound" when missing or not a text.
[[nodiscard]] std::string appShortVersion();
// The "configs" object of the information file; none when missing or not an object.
[[nodiscard]] std::optional<nlohmann::json> infoPlistConfigs();
// The Boolean under `key` in "configs"; false when missing or not a Boolean.
[[nodiscard]] bool infoPlistConfigBool(std::string_view key);
[[nodiscard]] bool isTestService();
[[nodiscard]] bool isShowLog();

// The diagnostic log gate. It reads the "isShowLog" switch and writes nothing, whatever its value:
// the texts handed to it (URLs, headers, bodies) may hold identifiers that must not reach a console
// or a log file.
template <typename... Args>
void printLog(Args&&... /*values*/) {
    (void)isShowLog();
}

[[nodiscard]] bool stringArrayContains(const std::vector<std::string>& list, std::string_view text);
// For lists that come from JSON: whether the array holds a text equal to `text` (entries that are
// not texts never match; a value that is not an array holds nothing).
[[nodiscard]] bool nsStringArrayContains(const nlohmann::json& list, std::string_view text);
