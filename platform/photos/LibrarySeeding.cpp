/*
 * Fills an empty photo library by copying picture files into its folder and then having the
 * library synchronize with that folder. The folder overload only gathers candidates and passes
 * them to the list overload, which checks for emptiness, copies and counts.
 */
#include "platform/photos/LibrarySeeding.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>

#include "platform/foundation/FileManager.h"
#include "platform/photos/PhotoLibrary.h"

namespace photos {
namespace {

// Judges by the extension alone, ignoring case, so "A.JPG" counts; the contents are not examined.
// Taking unsigned char keeps tolower defined for bytes above 127.
bool isPicture(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

std::size_t seedLibraryIfEmpty(const std::vector<std::filesystem::path>& pictures) {
    const auto library = PhotoLibrary::shared();
    if (!library->state()->assets.empty()) {
        return 0;
    }
    const std::filesystem::path root = PhotoLibrary::libraryDirectory();
    std::vector<std::filesystem::path> copied;
    for (const auto& picture : pictures) {
        if (!isPicture(picture)) {
            continue;
        }
        const auto bytes = foundation::FileManager::readFile(picture);
        std::filesystem::path target = root / picture.filename();
        // Finds a free name: with "a.png" taken it tries "a-2.png", then "a-3.png". Equal names
        // within the list are kept apart too, since earlier copies are already on disk.
        for (int n = 2; foundation::FileManager::fileExists(target); ++n) {
            target =
                root / (picture.stem().string() + "-" + std::to_string(n) + picture.extension().string());
        }
        // A file that cannot be read or written is skipped and not counted; the rest still go on.
        if (bytes && foundation::FileManager::writeAtomically(target, *bytes)) {
            copied.push_back(target);
        }
    }
    library->synchronizeWithFolder();
    return copied.size();
}

std::size_t seedLibraryIfEmpty(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> pictures;
    // A folder that cannot be listed counts as empty. Directories with a picture's extension are
    // left out.
    for (const auto& entry : foundation::FileManager::contentsOfDirectory(folder).value_or(
             std::vector<std::filesystem::path>{})) {
        if (isPicture(entry) && !foundation::FileManager::isDirectory(entry)) {
            pictures.push_back(entry);
        }
    }
    return seedLibraryIfEmpty(pictures);
}

}  // namespace photos
