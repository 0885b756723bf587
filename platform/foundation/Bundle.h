#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/foundation/StringsFile.h"

namespace foundation {

// A folder of resources: the information file, the settings file, string tables and other files.
//
// The main bundle is the app's resources folder: $ZENTROVA_RESOURCES when set and not empty;
// otherwise the first folder named "resources" found beside the executable or in one of the folders
// above it (resources/, ../resources/, ../../resources/, ... up to the root), so the app finds it
// both installed and from a build folder inside the source tree. When none exists the main bundle is
// empty (no information, no settings, every text its key).
//
// Files of a bundle:
//   Info.json              the information dictionary ("CFBundleName", "CFBundleIdentifier",
//                          "CFBundleVersion", "CFBundleShortVersionString", "configs", ...)
//   Settings.json          the app's settings: every host, key and identifier, by section
//   <lang>.lproj/<T>.strings   string table T for language lang (see StringsFile)
// Both JSON files are read once, when the bundle is opened; a damaged one is reported on stderr and
// reads as an empty object. String tables are parsed on first use and kept; a malformed table is
// reported once, with its file and line, and reads as empty.
//
// Bundles are shared and cached by path: open() of the same folder returns the same object. All
// members are thread-safe.
class Bundle {
public:
    struct Passkey {
    private:
        Passkey() = default;
        friend class Bundle;
    };
    Bundle(Passkey, std::filesystem::path root);

    // Never null.
    [[nodiscard]] static std::shared_ptr<Bundle> main();
    // Without a path the main bundle is looked up anew (environment, executable); with one it is that
    // folder. Also forgets every opened bundle and parsed table.
    static void resetMainForTesting(std::optional<std::filesystem::path> root = std::nullopt);
    // None when `path` is not a folder.
    [[nodiscard]] static std::shared_ptr<Bundle> open(const std::filesystem::path& path);

    [[nodiscard]] const std::filesystem::path& bundlePath() const { return root_; }
    // Always an object; empty when Info.json is missing or not a JSON object.
    [[nodiscard]] const nlohmann::json& infoDictionary() const { return info_; }
    [[nodiscard]] std::optional<std::string> bundleIdentifier() const;
    // Always an object; empty when Settings.json is missing or not a JSON object.
    [[nodiscard]] const nlohmann::json& settings() const { return settings_; }

    // The path of "<name>.<type>" (or just `name` when `type` is empty; a leading "." of `type` is
    // ignored) in `subdirectory` of the bundle, else in the same place inside the localisation
    // folder of the preferred language, else in en.lproj. Folders count too: ("en", "lproj") gives
    // the English localisation folder.
    [[nodiscard]] std::optional<std::filesystem::path> pathForResource(
        std::string_view name,
        std::string_view type = {},
        std::string_view subdirectory = {}) const;

    // The language names of the bundle's .lproj folders ("en", "zh-Hant"), sorted.
    [[nodiscard]] std::vector<std::string> localizations() const;

    // The text of `key` in `table` ("Localizable" when empty), in the device's preferred languages.
    // The table is taken from the first preferred language that has it, trying each tag in full and
    // then shortened at its last "-" ("zh-Hant-TW", "zh-Hant", "zh"), then from en.lproj, then from
    // the bundle's top folder. A bundle that is itself an .lproj folder reads its tables directly
    // from its own folder. A key the chosen table lacks gives `value`, or `key` when `value` is empty.
    [[nodiscard]] std::string localizedString(std::string_view key,
                                              std::string_view value = {},
                                              std::string_view table = {}) const;
    // The same with an explicit list of preferred languages.
    [[nodiscard]] std::string localizedString(std::string_view key,
                                              std::string_view value,
                                              std::string_view table,
                                              const std::vector<std::string>& preferredLanguages) const;
    // The folder whose `table` the lookup above uses, relative to the bundle ("zh.lproj", "" for the
    // bundle's own folder), or none when no folder has that table.
    [[nodiscard]] std::optional<std::string> localizationFolderForTable(
        std::string_view table,
        const std::vector<std::string>& preferredLanguages) const;

private:
    std::optional<std::string> folderForTableLocked(const std::string& table,
                                                    const std::vector<std::string>& languages) const;
    std::shared_ptr<const StringsTable> tableLocked(const std::string& folder,
                                                    const std::string& table) const;
    std::optional<std::string> localizationFolderFor(std::string_view language) const;

    std::filesystem::path root_;
    bool isLocalizationFolder_ = false;
    nlohmann::json info_ = nlohmann::json::object();
    nlohmann::json settings_ = nlohmann::json::object();
    std::vector<std::string> lprojFolders_;  // folder names, "zh-Hant.lproj"

    mutable std::mutex mutex_;
    mutable std::map<std::string, std::shared_ptr<const StringsTable>> tables_;  // "<folder>/<table>"
};

}  // namespace foundation
