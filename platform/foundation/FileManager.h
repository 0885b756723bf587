#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"

namespace foundation {

// The app's folders and the few file operations the app and the platform layer need.
//
// The home folder is $ZENTROVA_HOME when that is set and not empty; otherwise
// $XDG_DATA_HOME/zentrova (when XDG_DATA_HOME is an absolute path), otherwise
// $HOME/.local/share/zentrova. It holds Documents/, Library/Caches/, Library/Preferences/ (the user
// defaults) and the keychain file. Every accessor reads the environment anew and creates the folder
// when it is missing, so a test that points ZENTROVA_HOME somewhere else takes effect at once.
//
// All functions are stateless and may be called from any thread. None throws: failures come back
// as false or an empty optional.
class FileManager {
public:
    FileManager() = delete;

    [[nodiscard]] static std::filesystem::path homeDirectory();
    [[nodiscard]] static std::filesystem::path documentsDirectory();
    [[nodiscard]] static std::filesystem::path cachesDirectory();
    [[nodiscard]] static std::filesystem::path preferencesDirectory();

    // The whole file, or none when it cannot be read (missing, a folder, no permission).
    [[nodiscard]] static std::optional<Bytes> readFile(const std::filesystem::path& path);
    [[nodiscard]] static std::optional<std::string> readTextFile(const std::filesystem::path& path);

    // Replaces the file so that a crash leaves either the old or the new content, never a mix: the
    // bytes go to a temporary file in the same folder, which is flushed to disk and renamed over the
    // target. The file gets `mode` (0644 when none is given); the temporary file has that mode from
    // its creation, so a 0600 secret is never readable by others, not even briefly. Missing parent
    // folders are created.
    [[nodiscard]] static bool writeAtomically(const std::filesystem::path& path,
                                              std::span<const std::uint8_t> bytes,
                                              std::optional<mode_t> mode = std::nullopt);
    [[nodiscard]] static bool writeAtomically(const std::filesystem::path& path,
                                              std::string_view text,
                                              std::optional<mode_t> mode = std::nullopt);

    [[nodiscard]] static bool fileExists(const std::filesystem::path& path);
    [[nodiscard]] static bool isDirectory(const std::filesystem::path& path);
    // Removes a file or a whole folder. True when nothing is left at the path (also when nothing
    // was there).
    static bool removeItem(const std::filesystem::path& path);
    // True when the folder exists afterwards.
    static bool createDirectories(const std::filesystem::path& path);
    // The entries of a folder, sorted by name; none when it is not a readable folder.
    [[nodiscard]] static std::optional<std::vector<std::filesystem::path>> contentsOfDirectory(
        const std::filesystem::path& path);
    // Last modification, in seconds since 1970.
    [[nodiscard]] static std::optional<double> modificationDate(const std::filesystem::path& path);
    // The permission bits (such as 0600), or none when the path cannot be examined.
    [[nodiscard]] static std::optional<mode_t> permissions(const std::filesystem::path& path);
    static bool setPermissions(const std::filesystem::path& path, mode_t mode);

    // Renames a file out of the way and keeps it, for a damaged store that must not be overwritten
    // (someone may want to look at it): "<name>.<reason>-<seconds since 1970>", with "-2", "-3", ...
    // appended when that name is taken. Returns the new path.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path,
                                                          std::string_view reason = "damaged");
};

}  // namespace foundation
