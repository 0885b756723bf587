/*
 * Checks when UniqueHandle calls its deleter, using a fake handle whose free function only logs
 * the id. Each test compares the log with the ids it expects, so a double free, a missing one or a
 * wrong order is visible.
 */
#include "platform/foundation/UniqueHandle.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

namespace foundation {
namespace {

struct FakeHandle {
    int id;
};

// Shared by the whole program, because the deleter is a plain function with no state of its own.
std::vector<int>& freedIds() {
    static std::vector<int> ids;
    return ids;
}

void freeFakeHandle(FakeHandle* handle) {
    freedIds().push_back(handle->id);
}

using FakeOwner = UniqueHandle<FakeHandle, HandleDeleter<freeFakeHandle>>;

class UniqueHandleTest : public ::testing::Test {
protected:
    // The log outlives each test, so it has to start empty.
    void SetUp() override { freedIds().clear(); }

    FakeHandle first_{1};
    FakeHandle second_{2};
};

TEST_F(UniqueHandleTest, FreesOnceWhenItGoesOutOfScope) {
    {
        FakeOwner owner(&first_);
        EXPECT_TRUE(owner);
        EXPECT_EQ(owner.get(), &first_);
    }
    EXPECT_EQ(freedIds(), std::vector<int>{1});
}

TEST_F(UniqueHandleTest, NeverFreesAnEmptyHandle) {
    {
        FakeOwner empty;
        EXPECT_FALSE(empty);
        FakeOwner null(nullptr);
        null.reset();
    }
    EXPECT_TRUE(freedIds().empty());
}

TEST_F(UniqueHandleTest, MovingTransfersOwnership) {
    {
        FakeOwner source(&first_);
        FakeOwner moved(std::move(source));
        EXPECT_FALSE(source);  // a moved-from handle is empty
        EXPECT_EQ(moved.get(), &first_);

        FakeOwner target(&second_);
        target = std::move(moved);
        // Move assignment frees the handle the target held before, at once and not at the end of
        // the scope.
        EXPECT_EQ(freedIds(), std::vector<int>{2});
        EXPECT_EQ(target.get(), &first_);
    }
    // The emptied source and moved owners add nothing; only target frees, giving 2 and then 1.
    EXPECT_EQ(freedIds(), (std::vector<int>{2, 1}));
}

TEST_F(UniqueHandleTest, ResetFreesTheOldHandleAndReleaseGivesItBack) {
    FakeOwner owner(&first_);
    owner.reset(&second_);
    EXPECT_EQ(freedIds(), std::vector<int>{1});

    FakeHandle* released = owner.release();
    EXPECT_EQ(released, &second_);
    EXPECT_FALSE(owner);
    owner.reset();
    // Still one entry: after release, the second handle belongs to the caller.
    EXPECT_EQ(freedIds(), std::vector<int>{1});
}

static_assert(!std::is_copy_constructible_v<FakeOwner>);
static_assert(!std::is_copy_assignable_v<FakeOwner>);
static_assert(sizeof(FakeOwner) == sizeof(FakeHandle*), "a stateless deleter takes no space");

}  // namespace
}  // namespace foundation
