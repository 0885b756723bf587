// Writes the back camera's default clip: zentrova-clip-writer <out.mkv>.
#include <cstdio>

#include "tools/clipwriter/ClipWriter.h"

// Exits with 2 on a wrong argument count, 1 when the clip fails, 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <out.mkv>\n", argv[0]);
        return 2;
    }
    const clipwriter::Options options;
    std::string error;
    // Writer and drawing share one Options, so picture size and drift period match the clip.
    const bool ok = clipwriter::writeClip(
        argv[1], options, [&](int index) { return clipwriter::drawPalmFrame(options, index); }, &error);
    if (!ok) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
