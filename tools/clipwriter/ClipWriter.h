#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/graphics/Image.h"

namespace clipwriter {

// What a clip is: frames of one size at one rate, each drawn by the caller, encoded with
// libavcodec's own MJPEG encoder into a Matroska file (every frame a key frame, so a reader may
// start anywhere, as the camera's looping does).
struct Options {
    int width = 540;
    int height = 960;
    int framesPerSecond = 30;
    int frames = 60;
};

// Frame `index` of the clip, drawn at the options' size; none stops the clip with an error.
using DrawFrame = std::function<std::optional<gfx::Image>(int index)>;

// Writes the clip; false with the reason when the encoder, a frame or the file refuses.
bool writeClip(const std::filesystem::path& path,
               const Options& options,
               const DrawFrame& draw,
               std::string* error = nullptr);

// The palm the back camera shows by default: a drawn palm (tools/palmmodel) on a plain ground,
// drifting slowly, as a hand held before a camera does.
[[nodiscard]] std::optional<gfx::Image> drawPalmFrame(const Options& options, int index);

}  // namespace clipwriter
