#pragma once

#include <filesystem>
#include <string>

namespace launchvideo {

// What the launch video is: a short loop drawn with the canvas, encoded with libavcodec's own
// MPEG-4 video and AAC sound encoders into an MP4 file.
struct Options {
    int width = 360;
    int height = 780;
    int framesPerSecond = 30;
    double seconds = 3;
    bool sound = true;
};

// Writes the video; false with the reason when an encoder or the file refuses.
bool writeLaunchVideo(const std::filesystem::path& path,
                      const Options& options,
                      std::string* error = nullptr);

}  // namespace launchvideo
