/*
 * Finds resource folders on disk and answers lookups in them: files by name, and translated
 * strings by language. A registry keyed by canonical path makes main() and open() hand out one
 * shared instance per existing folder. Construction reads the two JSON files and the list of
 * .lproj folders once; string tables are read on first use and cached in the instance under its
 * own mutex. A string lookup first chooses the folder whose table applies, then loads that table,
 * and finally falls back to the caller's value or the key.
 */
#include "platform/foundation/Bundle.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/FileManager.h"

namespace fs = std::filesystem;

namespace foundation {

namespace {

constexpr std::string_view kDefaultTable = "Localizable";
constexpr std::string_view kLprojSuffix = ".lproj";

// The mutex guards all the other fields. The map holds owning pointers, so an opened bundle lives
// until the registry is reset or goes away, even when no caller keeps it.
struct Registry {
    std::mutex mutex;
    std::shared_ptr<Bundle> main;
    std::optional<fs::path> mainOverride;
    std::map<fs::path, std::shared_ptr<Bundle>> opened;
};

Registry& registry() {
    return Environment::current().foundationObject<Registry>(
        Environment::Foundation::bundles, +[] { return std::make_shared<Registry>(); });
}

fs::path executableDirectory() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        std::error_code ec;
        return fs::current_path(ec);
    }
    // readlink does not terminate the buffer, so the string is built from the returned length.
    return fs::path(std::string(buffer, static_cast<std::size_t>(n))).parent_path();
}

// A non-empty environment variable wins without a check that the folder exists. Otherwise the
// search climbs from the executable: for /opt/app/bin/tool it tries /opt/app/bin/resources, then
// /opt/app/resources, and so on up to the root. If none is found, the path beside the executable
// is returned although it does not exist.
fs::path findMainBundlePath() {
    if (const char* env = std::getenv("ZENTROVA_RESOURCES"); env && *env) {
        return env;
    }
    const fs::path start = executableDirectory();
    for (fs::path dir = start;; dir = dir.parent_path()) {
        if (FileManager::isDirectory(dir / "resources")) {
            return dir / "resources";
        }
        // The root directory is its own parent, so without this comparison the climb would not
        // end.
        if (!dir.has_parent_path() || dir.parent_path() == dir) {
            break;
        }
    }
    return start / "resources";
}

// Gives different spellings of one folder, such as relative paths or symbolic links, the same
// registry key. weakly_canonical also accepts paths whose last parts do not exist, which main()
// needs for a missing resource folder.
fs::path cacheKey(const fs::path& path) {
    std::error_code ec;
    auto canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : canonical;
}

// Yields an object in every case, so callers can use find() without checking the type. A file that
// cannot be read is passed over silently; malformed content is reported.
nlohmann::json readJSONObject(const fs::path& path) {
    auto text = FileManager::readTextFile(path);
    if (!text) {
        return nlohmann::json::object();
    }
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        std::cerr << "Bundle: " << path.string() << " is not a JSON object; ignored\n";
        return nlohmann::json::object();
    }
    return parsed;
}

// Language tags compare without regard to case, and "_" counts as "-" ("zh_TW" is "zh-TW").
std::string normalizedTag(std::string_view tag) {
    std::string out;
    out.reserve(tag.size());
    for (char c : tag) {
        // tolower is undefined for negative values, hence the cast to unsigned char first.
        out += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

Bundle::Bundle(Passkey, fs::path root) : root_(std::move(root)) {
    isLocalizationFolder_ = endsWith(root_.filename().string(), kLprojSuffix);
    info_ = readJSONObject(root_ / "Info.json");
    settings_ = readJSONObject(root_ / "Settings.json");
    if (auto entries = FileManager::contentsOfDirectory(root_)) {
        for (const auto& entry : *entries) {
            const auto name = entry.filename().string();
            // The size test leaves out a folder named just ".lproj", which would stand for an
            // empty language tag. Later code relies on every stored name having the suffix when it
            // cuts it off.
            if (endsWith(name, kLprojSuffix) && name.size() > kLprojSuffix.size() &&
                FileManager::isDirectory(entry)) {
                lprojFolders_.push_back(name);
            }
        }
    }
}

std::shared_ptr<Bundle> Bundle::main() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.main) {
        const fs::path path = r.mainOverride.value_or(findMainBundlePath());
        const auto key = cacheKey(path);
        // If open() has already created a bundle for this folder, main() adopts it, so both share
        // one set of cached tables.
        if (auto it = r.opened.find(key); it != r.opened.end()) {
            r.main = it->second;
        } else {
            r.main = std::make_shared<Bundle>(Passkey{}, key);
            // A missing folder is not registered. Otherwise, if it were created later, open()
            // would return this empty bundle instead of reading the folder.
            if (FileManager::isDirectory(key)) {
                r.opened.emplace(key, r.main);
            }
        }
    }
    return r.main;
}

// Drops the registry's references, so the next main() or open() reads the disk again. Bundles that
// callers still hold stay valid but are no longer the shared instances. Passing nullopt brings
// back the normal search.
void Bundle::resetMainForTesting(std::optional<fs::path> root) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.main.reset();
    r.mainOverride = std::move(root);
    r.opened.clear();
}

std::shared_ptr<Bundle> Bundle::open(const fs::path& path) {
    if (path.empty() || !FileManager::isDirectory(path)) {
        return nullptr;
    }
    const auto key = cacheKey(path);
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto& slot = r.opened[key];
    if (!slot) {
        slot = std::make_shared<Bundle>(Passkey{}, key);
    }
    return slot;
}

std::optional<std::string> Bundle::bundleIdentifier() const {
    auto it = info_.find("CFBundleIdentifier");
    if (it == info_.end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

std::vector<std::string> Bundle::localizations() const {
    std::vector<std::string> names;
    for (const auto& folder : lprojFolders_) {
        names.push_back(folder.substr(0, folder.size() - kLprojSuffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Compares whole tags only and returns the folder name as spelled on disk, so "zh_tw" finds
// "zh-TW.lproj" but "zh-TW" does not find "zh.lproj". Shortening tags is left to
// folderForTableLocked.
std::optional<std::string> Bundle::localizationFolderFor(std::string_view language) const {
    const auto wanted = normalizedTag(language);
    for (const auto& folder : lprojFolders_) {
        if (normalizedTag(std::string_view(folder).substr(0, folder.size() - kLprojSuffix.size())) ==
            wanted) {
            return folder;
        }
    }
    return std::nullopt;
}

std::optional<fs::path> Bundle::pathForResource(std::string_view name,
                                                std::string_view type,
                                                std::string_view subdirectory) const {
    if (name.empty()) {
        return std::nullopt;
    }
    if (!type.empty() && type.front() == '.') {
        type.remove_prefix(1);
    }
    const std::string file = type.empty() ? std::string(name) : std::string(name) + "." + std::string(type);
    const fs::path relative = fs::path(subdirectory) / file;

    // Order decides: a file directly in the root hides localized copies, then comes one preferred
    // language, then English.
    std::vector<fs::path> candidates{root_ / relative};
    for (const auto& language : DeviceInfo::current().preferredLanguages()) {
        if (auto folder = localizationFolderFor(language)) {
            candidates.push_back(root_ / *folder / relative);
            // The search stops at the first language that has a folder, whether or not the file is
            // in it. With fr and de preferred and fr.lproj present, de.lproj is not tried.
            break;
        }
    }
    if (auto en = localizationFolderFor("en")) {
        candidates.push_back(root_ / *en / relative);
    }
    for (const auto& candidate : candidates) {
        if (FileManager::fileExists(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::string Bundle::localizedString(std::string_view key,
                                    std::string_view value,
                                    std::string_view table) const {
    return localizedString(key, value, table, DeviceInfo::current().preferredLanguages());
}

std::string Bundle::localizedString(std::string_view key,
                                    std::string_view value,
                                    std::string_view table,
                                    const std::vector<std::string>& preferredLanguages) const {
    const std::string tableName(table.empty() ? kDefaultTable : table);
    // The shared pointer keeps the table alive after the lock is released, so the lookup below
    // runs without holding it. Only this one table is consulted; a key it lacks is not sought in
    // another language.
    std::shared_ptr<const StringsTable> strings;
    {
        std::lock_guard lock(mutex_);
        if (auto folder = folderForTableLocked(tableName, preferredLanguages)) {
            strings = tableLocked(*folder, tableName);
        }
    }
    if (strings) {
        if (auto it = strings->find(key); it != strings->end()) {
            return it->second;
        }
    }
    return std::string(value.empty() ? key : value);
}

std::optional<std::string> Bundle::localizationFolderForTable(
    std::string_view table,
    const std::vector<std::string>& preferredLanguages) const {
    std::lock_guard lock(mutex_);
    return folderForTableLocked(std::string(table.empty() ? kDefaultTable : table), preferredLanguages);
}

// The result is a folder relative to the root: an empty string means the root itself, nullopt that
// no table exists. Callers hold mutex_. A language counts only if its folder contains the table
// file, so one without it is passed over.
std::optional<std::string> Bundle::folderForTableLocked(const std::string& table,
                                                        const std::vector<std::string>& languages) const {
    const std::string file = table + ".strings";
    if (isLocalizationFolder_) {
        return FileManager::fileExists(root_ / file) ? std::optional<std::string>("") : std::nullopt;
    }
    auto hasTable = [&](const std::optional<std::string>& folder) {
        return folder && FileManager::fileExists(root_ / *folder / file);
    };
    for (const auto& language : languages) {
        std::string tag = language;
        // Cuts the tag from the right: "zh-Hant-TW", then "zh-Hant", then "zh". All forms of one
        // language are tried before the next language.
        while (!tag.empty()) {
            if (auto folder = localizationFolderFor(tag); hasTable(folder)) {
                return folder;
            }
            const auto dash = tag.find_last_of("-_");
            tag = dash == std::string::npos ? std::string() : tag.substr(0, dash);
        }
    }
    if (auto en = localizationFolderFor("en"); hasTable(en)) {
        return en;
    }
    if (FileManager::fileExists(root_ / file)) {
        return std::string();
    }
    return std::nullopt;
}

// Callers must hold mutex_, since this reads and fills tables_.
std::shared_ptr<const StringsTable> Bundle::tableLocked(const std::string& folder,
                                                        const std::string& table) const {
    const std::string cacheName = folder + "/" + table;
    if (auto it = tables_.find(cacheName); it != tables_.end()) {
        return it->second;
    }
    const fs::path path = root_ / folder / (table + ".strings");
    auto strings = std::make_shared<StringsTable>();
    if (auto text = FileManager::readTextFile(path)) {
        auto result = StringsFile::parse(*text);
        if (result.ok()) {
            *strings = std::move(result.table);
        } else {
            std::cerr << path.string() << ":" << result.error->line << ": " << result.error->message
                      << " (string table ignored)\n";
        }
    }
    // An unreadable or malformed table is cached as an empty one, so its error is printed once and
    // lookups fall back to the caller's value or key.
    tables_.emplace(cacheName, strings);
    return strings;
}

}  // namespace foundation
