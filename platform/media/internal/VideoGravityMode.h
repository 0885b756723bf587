#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/media/PlayerLayer.h"

namespace media::internal {

// Both video layers (playback and camera preview) draw their latest frame as the layer's contents,
// so a gravity is only the contents gravity the layer hands to the drawing.
inline gfx::ContentMode contentModeFor(VideoGravity gravity) {
    switch (gravity) {
        case VideoGravity::resizeAspect:
            return gfx::ContentMode::scaleAspectFit;
        case VideoGravity::resizeAspectFill:
            return gfx::ContentMode::scaleAspectFill;
        case VideoGravity::resize:
            return gfx::ContentMode::scaleToFill;
    }
    return gfx::ContentMode::scaleAspectFit;
}

}  // namespace media::internal
