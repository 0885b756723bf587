#pragma once

#include <optional>
#include <string>

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

namespace ui {

// One picture an animation names: its id (what image layers refer to), its file name and folder as
// the document gives them ("p" and "u"), and the size the layers draw it at, in points.
struct LottieImageAsset {
    std::string id;
    std::string name;
    std::string directory;
    gfx::Size size;
};

// Serves an animation's pictures instead of the files next to it: a folder chosen at run time, or
// images held in memory (photos the user picked).
//
// rlottie, which draws the animations, reads pictures only from files named relative to its
// resource folder or embedded in the document as data URLs; it has no callback. A provider is
// therefore asked once per asset when it is set on a view (or the view's animation changes), and
// the pictures it returns are placed into a copy of the document, each fitted into the asset's
// size by its contents gravity (stretched, as every Lottie player does by default). An asset the
// provider has no picture for is drawn empty. Setting another provider while the animation plays
// shows its pictures from the next frame on.
//
// Called on the main thread.
class LottieImageProvider {
public:
    virtual ~LottieImageProvider() = default;
    [[nodiscard]] virtual std::optional<gfx::Image> imageForAsset(const LottieImageAsset& asset) = 0;
    [[nodiscard]] virtual gfx::ContentMode contentsGravity(const LottieImageAsset& asset) {
        return gfx::ContentMode::scaleToFill;
    }
};

}  // namespace ui
