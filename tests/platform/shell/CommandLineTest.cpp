/*
 * Runs parseCommandLine over a table of argument lists and compares the exit code, the parsed
 * options and the text on both output streams. Each row gets a fresh CommandLine and shortcut
 * string, so nothing carries over from the row before.
 */
#include "platform/shell/CommandLine.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace shell {
namespace {

struct Case {
    std::vector<std::string> args;
    // Empty when the program may go on; 0 after a request for help, 2 after a mistake.
    std::optional<int> exit;
    std::string png;
    // Checked after mistakes too: "4.5" ends with exit 2 and still leaves 4.5 here.
    double scale;
    std::string shortcut;
};

TEST(CommandLineTest, ReadsSharedAndOwnOptionsAndEndsOnHelpOrMistakes) {
    const std::vector<Case> cases = {
        {{}, std::nullopt, "", 0, ""},
        {{"--png", "a.png", "--scale", "2"}, std::nullopt, "a.png", 2, ""},
        {{"--shortcut", "rewardedAds"}, std::nullopt, "", 0, "rewardedAds"},
        {{"--scale", "4"}, std::nullopt, "", 4, ""},
        {{"--help", "--bogus"}, 0, "", 0, ""},
        {{"-h"}, 0, "", 0, ""},
        {{"--scale", "0"}, 2, "", 0, ""},
        {{"--scale", "4.5"}, 2, "", 4.5, ""},
        {{"--png"}, 2, "", 0, ""},
        {{"--bogus", "x"}, 2, "", 0, ""},
        {{"--bogus", "--help"}, 2, "", 0, ""},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv{const_cast<char*>("program")};
        for (const auto& arg : c.args) {
            argv.push_back(const_cast<char*>(arg.c_str()));
        }
        CommandLine line;
        std::string shortcut;
        // Both captures end before the checks below, so that a failure message is printed and not
        // swallowed by the capture.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const auto exit = parseCommandLine(static_cast<int>(argv.size()), argv.data(), "usage\n", line,
                                           {{"--shortcut", &shortcut}});
        const auto out = testing::internal::GetCapturedStdout();
        const auto err = testing::internal::GetCapturedStderr();
        const auto label = testing::PrintToString(c.args);
        EXPECT_EQ(exit, c.exit) << label;
        EXPECT_EQ(line.png, c.png) << label;
        EXPECT_EQ(line.scale, c.scale) << label;
        EXPECT_EQ(shortcut, c.shortcut) << label;
        // The usage goes to stdout when asked for, to stderr after a mistake.
        EXPECT_EQ(out, exit == 0 ? "usage\n" : "") << label;
        EXPECT_EQ(err, exit == 2 ? "usage\n" : "") << label;
    }
}

}  // namespace
}  // namespace shell
