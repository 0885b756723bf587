#include "tests/support/TestEnvironment.h"

#include <cstdlib>
#include <string>

#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/ResetHooks.h"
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

TempHome::TempHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary home folder";
    }
    path_ = pattern;
    if (const char* old = std::getenv("ZENTROVA_HOME")) {
        previous_ = old;
        hadPrevious_ = true;
    }
    setenv("ZENTROVA_HOME", path_.c_str(), 1);
    foundation::runResetHooks();
}

TempHome::~TempHome() {
    foundation::runResetHooks();
    if (hadPrevious_) {
        setenv("ZENTROVA_HOME", previous_.c_str(), 1);
    } else {
        unsetenv("ZENTROVA_HOME");
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

ManualClockScope::ManualClockScope(double start) : clock_(std::make_shared<foundation::ManualClock>(start)) {
    foundation::RunLoop::main().resetForTesting();
    foundation::setCurrentClock(clock_);
}

ManualClockScope::~ManualClockScope() {
    foundation::RunLoop::main().resetForTesting();
    foundation::setCurrentClock(nullptr);
}

void ManualClockScope::advance(double seconds) {
    foundation::RunLoop::main().advance(seconds);
}

void AppTest::TearDown() {
    // A test ends with nothing left running: every transfer, queue task and due entry it started
    // has finished. This runs before the fixture's members go, since the work may still reach them;
    // entries due later are dropped with the clock.
    runUntilIdle();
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

}  // namespace testsupport
