#include "Classes/Common/UI/Widget/LocalImageProvider.h"

#include "core/AppSettings.h"

namespace {

// Whether a file name from an animation stays inside the folder it is looked up in: relative, and
// never climbing out through "..".
bool staysInside(const std::filesystem::path& name) {
    if (name.empty() || name.is_absolute() || name.has_root_name()) {
        return false;
    }
    const std::filesystem::path normal = name.lexically_normal();
    return !normal.empty() && *normal.begin() != "..";
}

}  // namespace

LocalImageProvider::~LocalImageProvider() {
    printLog("REMOVE: LocalImageProvider ", static_cast<const void*>(this));
}

std::optional<gfx::Image> LocalImageProvider::imageForAsset(const ui::LottieImageAsset& asset) {
    if (auto cached = memoryCache_.find(asset.name); cached != memoryCache_.end()) {
        return cached->second;
    }
    const std::filesystem::path name(asset.name);
    if (!staysInside(name)) {
        return std::nullopt;
    }
    auto image = gfx::Image::fromFile(fileURL_ / name);
    if (!image) {
        return std::nullopt;
    }
    memoryCache_.emplace(asset.name, *image);
    return image;
}
