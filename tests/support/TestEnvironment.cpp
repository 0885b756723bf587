#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <string>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/Idle.h"

namespace testsupport {

void EnvironmentScope::set(const char* name, const char* value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

EnvironmentScope::~EnvironmentScope() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            unsetenv(it->first.c_str());
        }
    }
}

namespace {

TestEnvironment* gActive = nullptr;
// Set once the current case failed for work left scheduled, so the same entries are named once.
bool gPendingReported = false;

void report(bool nothingLeft) {
    gPendingReported = gPendingReported || !nothingLeft;
}

}  // namespace

TestEnvironment::TestEnvironment() : outer_(gActive) {
    if (!outer_) {
        gPendingReported = false;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary home folder";
    }
    home_ = pattern;
    // A nested case keeps the time of the one around it.
    start(outer_ ? outer_->environment().clock() : nullptr);
    gActive = this;
}

TestEnvironment::~TestEnvironment() {
    stop();
    gActive = outer_;
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
}

void TestEnvironment::start(std::shared_ptr<foundation::Clock> clock) {
    foundation::Environment::Options options;
    options.clock = std::move(clock);
    options.home = home_;
    environment_ = std::make_unique<foundation::Environment>(std::move(options));
    environment_->install();
}

void TestEnvironment::stop() {
    environment_.reset();
}

void TestEnvironment::restart() {
    auto clock = environment_->clock();
    stop();
    start(std::move(clock));
}

void TestEnvironment::finishCase() {
    if (!gPendingReported) {
        report(expectNothingScheduled());
    }
}

TestEnvironment* TestEnvironment::active() {
    return gActive;
}

TempHome::TempHome() {
    environment_ = TestEnvironment::active();
    if (!environment_ || environment_->homeClaimed_) {
        owned_ = std::make_unique<TestEnvironment>();
        environment_ = owned_.get();
    }
    environment_->homeClaimed_ = true;
}

TempHome::~TempHome() = default;

ManualClockScope::ManualClockScope(double start) : clock_(std::make_shared<foundation::ManualClock>(start)) {
    environment_ = TestEnvironment::active();
    if (!environment_) {
        owned_ = std::make_unique<TestEnvironment>();
        environment_ = owned_.get();
    }
    previous_ = environment_->environment().clock();
    environment_->environment().setClock(clock_);
}

ManualClockScope::~ManualClockScope() {
    environment_->environment().setClock(previous_);
}

void ManualClockScope::advance(double seconds) {
    environment_->environment().runLoop().advance(seconds);
}

void AppTest::TearDown() {
    // A test ends with nothing left running: every transfer, queue task and entry it started has
    // finished. This runs before the fixture's members go, since the work may still reach them and
    // destroying them would cancel their timers unseen.
    // A watchdog failure already names what was busy.
    if (!gPendingReported) {
        report(runUntilIdle() && expectNothingScheduled());
    }
}

void ScreenTest::setScreen(double width, double height, double scale) {
    foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
        facts.screenWidth = width;
        facts.screenHeight = height;
        facts.screenScale = scale;
    });
}

std::filesystem::path testDataPath(const std::filesystem::path& relative) {
    const char* root = std::getenv("ZENTROVA_TEST_DATA");
    return std::filesystem::path(root ? root : "tests/data") / relative;
}

std::filesystem::path testPhotoPath(const std::filesystem::path& name) {
    const char* root = std::getenv("ZENTROVA_TEST_PHOTOS");
    return std::filesystem::path(root ? root : "build/testphotos") / name;
}

}  // namespace testsupport
