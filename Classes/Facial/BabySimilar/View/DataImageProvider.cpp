/*
 * Looks up animation pictures by asset name in a fixed map and applies one content mode to them
 * all.
 */
#include "Classes/Facial/BabySimilar/View/DataImageProvider.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/lottie/LottieLogger.h"

DataImageProvider::DataImageProvider(ImageList imageList, gfx::ContentMode contentsGravity)
    : imageList_(std::move(imageList)), contentsGravity_(contentsGravity) {}

std::optional<gfx::Image> DataImageProvider::imageForAsset(const ui::LottieImageAsset& asset) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto found = imageList_.find(asset.name);
    // A name held with a null pointer counts as missing too, so the dereference below has a
    // picture.
    if (found == imageList_.end() || !found->second) {
        ui::LottieLogger::shared().warn("Could not find image \"" + asset.name + "\" in imageList");
        return std::nullopt;
    }
    return *found->second;
}

gfx::ContentMode DataImageProvider::contentsGravity(const ui::LottieImageAsset&) {
    return contentsGravity_;
}
