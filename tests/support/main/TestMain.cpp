#include <gtest/gtest.h>

#include <memory>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "tests/support/TestEnvironment.h"

namespace {

// Gives every test case its own environment, made before the fixture and destroyed after it, so no
// shared manager, observer or queued task of one case reaches the next. Before it goes, the case
// fails for work it left scheduled: gtest calls OnTestEnd after the fixture's destructor, so this
// catches every case, whatever its fixture, and what outlives a fixture (windows and managers the
// environment keeps); AppTest's TearDown checks earlier, while the fixture's objects are alive.
class EnvironmentPerTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        environment_ = std::make_unique<testsupport::TestEnvironment>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        environment_->finishCase();
        environment_.reset();
    }

private:
    std::unique_ptr<testsupport::TestEnvironment> environment_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentPerTest());
    const int result = RUN_ALL_TESTS();
#ifdef __SANITIZE_ADDRESS__
    // The leak check runs here, while the process is still whole, rather than among the exit
    // handlers, where static objects are being torn down around the threads it must stop; a leak
    // still fails the run.
    __lsan_do_leak_check();
#endif
    return result;
}
