#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/lottie/LottieImageProvider.h"

// Serves a vector animation's pictures from memory: for an image asset, the picture held under the
// asset's file name ("babySimilar_img_0.png"), fitted into the asset's frame by `contentsGravity`.
// A name it does not hold gives no picture and the player's shared warning
// "Could not find image \"<name>\" in imageList".
//
// Both fields are fixed at creation. Two providers are equal when they hold the same names and,
// name by name, the same picture objects (not merely equal pixels). Held by the animation view it
// serves; main thread.
class DataImageProvider : public ui::LottieImageProvider {
public:
    using ImageList = std::map<std::string, std::shared_ptr<const gfx::Image>>;

    DataImageProvider(ImageList imageList, gfx::ContentMode contentsGravity);

    [[nodiscard]] std::optional<gfx::Image> imageForAsset(const ui::LottieImageAsset& asset) override;
    [[nodiscard]] gfx::ContentMode contentsGravity(const ui::LottieImageAsset& asset) override;

    [[nodiscard]] const ImageList& imageList() const { return imageList_; }
    [[nodiscard]] gfx::ContentMode contentsGravity() const { return contentsGravity_; }

    friend bool operator==(const DataImageProvider& a, const DataImageProvider& b) {
        return a.imageList_ == b.imageList_;
    }

private:
    const ImageList imageList_;
    const gfx::ContentMode contentsGravity_;
};
