/*
 * Looks an image up in memory first and then in the folder, storing what it decodes for the next
 * request.
 */
#include "Classes/Common/UI/Widget/LocalImageProvider.h"
#include "platform/foundation/DispatchQueue.h"

#include <cstdio>

LocalImageProvider::~LocalImageProvider() {
    std::printf("REMOVE: LocalImageProvider <LocalImageProvider: %p>\n", static_cast<const void*>(this));
    std::fflush(stdout);
}

std::optional<gfx::Image> LocalImageProvider::imageForAsset(const ui::LottieImageAsset& asset) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (auto cached = memoryCache_.find(asset.name); cached != memoryCache_.end()) {
        return cached->second;
    }
    // Only a plain file name inside the folder: an asset cannot reach beyond it.
    const std::filesystem::path name(asset.name);
    // For example, "a/b.png" has the parent path "a" and is refused.
    if (asset.name.empty() || name.has_parent_path() || name == "." || name == "..") {
        return std::nullopt;
    }
    auto image = gfx::Image::fromFile(fileURL_ / name);
    if (!image) {
        return std::nullopt;
    }
    // Only successes are stored, so a file that appears later is found on the next request.
    memoryCache_.emplace(asset.name, *image);
    return image;
}
