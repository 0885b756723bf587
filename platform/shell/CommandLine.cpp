/*
 * Reads argv from left to right, storing values as it goes and stopping at the first help request
 * or error, and looks in the environment for a display; values stored before a stop stay stored.
 */
#include "platform/shell/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace shell {

namespace {

// A variable set to an empty string counts as unset.
bool hasEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

}  // namespace

std::optional<int> parseCommandLine(int argc,
                                    char** argv,
                                    const char* usage,
                                    CommandLine& line,
                                    const std::vector<ValueOption>& own) {
    const auto bad = [usage] {
        std::fputs(usage, stderr);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usage, stdout);
            return 0;
        }
        // Comes after the help test because the options below all take a value: "--png" as the
        // last word ends here with 2.
        if (i + 1 >= argc) {
            return bad();
        }
        if (option == "--png") {
            line.png = argv[++i];
            continue;
        }
        if (option == "--scale") {
            line.scale = std::atof(argv[++i]);
            // atof gives 0 for text that is no number, which fails here, and the negated form also
            // turns away NaN. 4 passes, 4.5 does not.
            if (!(line.scale > 0 && line.scale <= 4)) {
                return bad();
            }
            continue;
        }
        bool known = false;
        // The shared names are matched first, so an own option called "--png" would not be
        // reached.
        for (const auto& [name, value] : own) {
            if (option == name) {
                *value = argv[++i];
                known = true;
                break;
            }
        }
        if (!known) {
            return bad();
        }
    }
    return std::nullopt;
}

bool hasDisplay() {
    return hasEnvironment("DISPLAY") || hasEnvironment("WAYLAND_DISPLAY") ||
           hasEnvironment("SDL_VIDEODRIVER");
}

}  // namespace shell
