#pragma once

#include <functional>
#include <string>
#include <string_view>

// The statistics library's diagnostic log.
//
// Every line starts with "[🍎Statistic🍎] - " and is written only while the library's `isLogEnable`
// setting (ATBasicDataModel) is on; with the switch off nothing is formatted or written. Lines go to
// standard error, or to the sink a test installs. Callers never hand it a key of the library's
// settings.
//
// Thread-safe: lines from several threads are written whole, one at a time.
class ATLog {
public:
    ATLog() = delete;

    static constexpr std::string_view kPrefix = "[🍎Statistic🍎] - ";

    // Whether lines are written now; callers that build an expensive text check it first.
    [[nodiscard]] static bool isEnabled();

    // Writes kPrefix + message when enabled.
    static void log(std::string_view message);

    // A test sink receives each full line (prefix included) instead of standard error; an empty
    // function restores standard error. Reset between tests.
    using Sink = std::function<void(const std::string& line)>;
    static void setSinkForTesting(Sink sink);
};
