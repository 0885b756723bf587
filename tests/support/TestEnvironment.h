#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"

namespace testsupport {

// Sets or unsets environment variables for one test and puts them back afterwards.
class EnvironmentScope {
public:
    EnvironmentScope() = default;
    ~EnvironmentScope();
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

    // nullptr unsets the variable.
    void set(const char* name, const char* value);

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A fresh home folder for one test: ZENTROVA_HOME points at a new temporary folder, shared
// managers are reset before and after, and the folder is removed at the end.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// Installs a ManualClock for one test and empties the main run loop before and after.
class ManualClockScope {
public:
    explicit ManualClockScope(double start = foundation::ManualClock::kDefaultStart);
    ~ManualClockScope();
    ManualClockScope(const ManualClockScope&) = delete;
    ManualClockScope& operator=(const ManualClockScope&) = delete;

    [[nodiscard]] foundation::ManualClock& clock() { return *clock_; }
    // Moves time forward, running every due task, timer and dispatch-after in order.
    void advance(double seconds);

private:
    std::shared_ptr<foundation::ManualClock> clock_;
};

// The usual fixture: a fresh home and the manual clock.
class AppTest : public ::testing::Test {
protected:
    // Runs the app until it is idle; a fixture that overrides it calls it too.
    void TearDown() override;

    TempHome home;
    ManualClockScope time;
};

// The fixture of screen tests: a fresh home, the manual clock and a known screen (375 × 812 points
// at scale 3 unless a test sets another).
class ScreenTest : public AppTest {
protected:
    void SetUp() override { setScreen(375, 812, 3); }

    static void setScreen(double width, double height, double scale);
};

// Path of a checked-in fixture below tests/data.
[[nodiscard]] std::filesystem::path testDataPath(const std::filesystem::path& relative);

}  // namespace testsupport
