#pragma once

#include <string_view>

#include "platform/graphics/Image.h"

// Writes debug images for the developers: the palm-line drawing view saves its best camera frame
// with it. Stateless; callable from any thread.
class Logger {
public:
    Logger() = delete;

    // In a debug build: encodes the image as JPEG at quality 1 and writes it atomically to
    // "Documents/<name>" in the app's home folder (no extension added, an earlier file of that name
    // replaced), then hands "[INFO] [🤚PalmLineDrawingView🤚] --- Did save image - <path>" to the
    // diagnostic log. A name that is not a plain file name (empty, ".", "..", or with a "/") writes
    // nothing. A release build writes nothing at all: the frame is the user's own photo.
    static void saveDebugImage(const gfx::Image& image, std::string_view name);
};
