// Writes the launch video into the bundle at build time:
//
//   zentrova-launch-video out.mp4 [--size WxH] [--fps N] [--seconds S] [--silent]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/launchvideo/LaunchVideo.h"

// Exits with 2 for bad arguments and 1 when writing fails, so a build step can tell them apart.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: zentrova-launch-video out.mp4 [--size WxH] [--fps N] [--seconds S] [--silent]\n",
                   stderr);
        return 2;
    }
    launchvideo::Options options;
    for (int i = 2; i < argc; ++i) {
        // An option that lacks its value fails the i + 1 test and falls through to the last
        // branch, which exits with 2.
        if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
            // Both numbers are needed: "360x780" converts two, "360" only one and is refused.
            if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) {
                return 2;
            }
        } else if (std::strcmp(argv[i], "--fps") == 0 && i + 1 < argc) {
            // Text that is no number becomes 0, which writeLaunchVideo refuses.
            options.framesPerSecond = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            options.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--silent") == 0) {
            options.sound = false;
        } else {
            return 2;
        }
    }
    std::string error;
    if (!launchvideo::writeLaunchVideo(argv[1], options, &error)) {
        std::fprintf(stderr, "zentrova-launch-video: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
