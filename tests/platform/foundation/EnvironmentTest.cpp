#include "platform/foundation/Environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"

using foundation::Environment;

namespace {

std::vector<std::string>* gLog = nullptr;
std::atomic<int> gMade{0};

// Three managers: Inner is asked for by Outer's factory, Late is made after both.
struct Inner {
    Inner() { ++gMade; }
    ~Inner() { gLog->push_back("~Inner"); }
    static Inner& shared() {
        return Environment::current().shared<Inner>(+[] { return std::make_unique<Inner>(); });
    }
};

struct Outer {
    explicit Outer(Inner& inner) : inner(inner) {}
    // Its dependency is still alive while it goes.
    ~Outer() { gLog->push_back(&Inner::shared() == &inner ? "~Outer (inner alive)" : "~Outer (inner gone)"); }
    static Outer& shared() {
        return Environment::current().shared<Outer>(+[] { return std::make_unique<Outer>(Inner::shared()); });
    }
    Inner& inner;
};

struct Late {
    ~Late() { gLog->push_back("~Late"); }
    static std::shared_ptr<Late> shared() {
        return Environment::current().sharedPointer<Late>(+[] { return std::make_shared<Late>(); });
    }
};

class EnvironmentTest : public ::testing::Test {
protected:
    EnvironmentTest() { gLog = &log; }
    ~EnvironmentTest() override { gLog = nullptr; }
    std::vector<std::string> log;
};

}  // namespace

TEST_F(EnvironmentTest, MakesEachSharedObjectOncePerEnvironment) {
    Environment first;
    first.install();
    Inner* made = &Inner::shared();
    EXPECT_EQ(&Inner::shared(), made);
    EXPECT_EQ(Late::shared(), Late::shared());
    first.uninstall();

    Environment second;
    second.install();
    // A new environment is a new process: nothing carries over.
    const int before = gMade;
    Inner::shared();
    EXPECT_EQ(gMade, before + 1);
    EXPECT_EQ(&first.shared<Inner>(+[] { return std::make_unique<Inner>(); }), made);
}

TEST_F(EnvironmentTest, DestroysSharedObjectsNewestFirst) {
    {
        Environment environment;
        environment.install();
        Outer::shared();  // makes Inner first, inside its own factory
        auto late = Late::shared();
        late.reset();  // the environment keeps it
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"~Late", "~Outer (inner alive)", "~Inner"}));
}

TEST_F(EnvironmentTest, CurrentComesBackWhenANestedEnvironmentGoes) {
    Environment* outside = &Environment::current();
    Environment outer;
    outer.install();
    EXPECT_EQ(&Environment::current(), &outer);
    {
        Environment inner;
        inner.install();
        EXPECT_EQ(&Environment::current(), &inner);
        EXPECT_EQ(&foundation::RunLoop::main(), &inner.runLoop());
    }
    EXPECT_EQ(&Environment::current(), &outer);
    EXPECT_EQ(&foundation::DispatchQueue::main(), &outer.mainQueue());
    outer.uninstall();
    EXPECT_EQ(&Environment::current(), outside);
}

TEST_F(EnvironmentTest, WorkerThreadsGetTheSameObject) {
    Environment environment;
    environment.install();
    const int before = gMade;
    std::vector<Inner*> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = &Inner::shared(); });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(gMade, before + 1);
    for (Inner* p : seen) {
        EXPECT_EQ(p, &Inner::shared());
    }
}

TEST_F(EnvironmentTest, QueuedWorkDiesWithItsEnvironment) {
    auto ran = std::make_shared<int>(0);
    std::weak_ptr<int> watch = ran;
    {
        auto clock = std::make_shared<foundation::ManualClock>();
        Environment environment({clock, std::nullopt});
        environment.install();
        foundation::RunLoop::main().postAfter(1, [ran] { ++*ran; }).detach();
        foundation::DispatchQueue::global().async([ran] { ++*ran; });
        EXPECT_EQ(foundation::currentClock(), clock);
        ran.reset();
    }
    // The pool's task ran before its threads were joined; the loop's was dropped, not run.
    EXPECT_TRUE(watch.expired());
}
