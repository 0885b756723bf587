#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"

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

// One test case's environment: a fresh foundation::Environment installed for the case, with a new
// temporary home folder (removed at the end) and the clock of the environment it is nested in.
// Every test gets one before its fixture is made (see TestMain.cpp); TempHome and ManualClockScope
// configure that one, so a fixture holding both ends up with one environment that has the home and
// the manual clock. A second TempHome in the same case nests a new environment: a fresh install.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment&) = delete;
    TestEnvironment& operator=(const TestEnvironment&) = delete;

    // The innermost test environment, or nullptr outside every case.
    [[nodiscard]] static TestEnvironment* active();

    [[nodiscard]] foundation::Environment& environment() { return *environment_; }
    [[nodiscard]] const std::filesystem::path& home() const { return home_; }

    // Replaces the environment by a new one on the same home folder and clock, the way the app
    // starts again after its process ended: every shared manager is made anew and reads what its
    // predecessor saved. References to the old managers are dangling afterwards.
    void restart();

    // The end of a test case, after its fixture is gone and before the environment goes: fails the
    // test for any run-loop entry still scheduled, which would otherwise be dropped unseen. It runs
    // nothing, since what the entries would reach may be gone with the fixture; a test that leaves
    // work due ends idle first (AppTest's TearDown does). TestMain calls it for every case.
    void finishCase();

private:
    friend class TempHome;
    void start(std::shared_ptr<foundation::Clock> clock);
    void stop();
    std::filesystem::path home_;
    std::unique_ptr<foundation::Environment> environment_;
    TestEnvironment* outer_ = nullptr;
    bool homeClaimed_ = false;
};

// A fresh home folder for one test: ZENTROVA_HOME points at a new temporary folder of a fresh
// environment, so every shared manager starts anew; the folder is removed at the end.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return environment_->home(); }

private:
    std::unique_ptr<TestEnvironment> owned_;
    TestEnvironment* environment_ = nullptr;
};

// Installs a ManualClock in the test's environment for one test and puts the previous clock back.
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
    std::unique_ptr<TestEnvironment> owned_;
    TestEnvironment* environment_ = nullptr;
    std::shared_ptr<foundation::ManualClock> clock_;
    std::shared_ptr<foundation::Clock> previous_;
};

// The usual fixture: a fresh home and the manual clock.
class AppTest : public ::testing::Test {
protected:
    // Runs the app until it is idle and fails the test for run-loop entries still scheduled, while
    // the fixture's objects (which own most timers) are alive; a fixture that overrides it calls it
    // too.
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

// Path of a photo that bootstrap unpacks from Debian's archives into build/testphotos:
// astronaut.png and grace_hopper.jpg (one face each), coffee.png, rocket.jpg and chelsea.png (none).
[[nodiscard]] std::filesystem::path testPhotoPath(const std::filesystem::path& name);

}  // namespace testsupport
