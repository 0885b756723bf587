#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

// The options every program that shows a window shares: --scale N (0 < N <= 4; 0 leaves the choice
// to $ZENTROVA_WINDOW_SCALE through the desktop host), --png out.png, --help.
struct CommandLine {
    std::string png;
    double scale = 0;
};

// A program's own option taking one value, stored into `value`.
using ValueOption = std::pair<std::string_view, std::string*>;

// Reads argv into `line` and the program's own options. Returns the exit code when the program ends
// here: 0 after printing `usage` to stdout for --help or -h, 2 after printing it to stderr for an
// unknown option, a missing value or a scale out of range; nothing when the program goes on.
std::optional<int> parseCommandLine(int argc,
                                    char** argv,
                                    const char* usage,
                                    CommandLine& line,
                                    const std::vector<ValueOption>& own = {});

// Whether a window can be opened: a display is named, or SDL_VIDEODRIVER is the caller's choice.
bool hasDisplay();

}  // namespace shell
