#include <gtest/gtest.h>

#include <memory>

#include "tests/support/TestEnvironment.h"

namespace {

// Gives every test case its own environment, made before the fixture and destroyed after it, so no
// shared manager, observer or queued task of one case reaches the next.
class EnvironmentPerTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        environment_ = std::make_unique<testsupport::TestEnvironment>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { environment_.reset(); }

private:
    std::unique_ptr<testsupport::TestEnvironment> environment_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new EnvironmentPerTest());
    return RUN_ALL_TESTS();
}
