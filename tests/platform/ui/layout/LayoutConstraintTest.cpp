/*
 * Checks what can be done with a constraint object after it is made: changing its constant,
 * multiplier or priority, and switching it off, on or out of an engine. Most tests share a fixture
 * with one child laid out in a root; they change a constraint through its handle, run a layout and
 * compare the child's frame. A change is accepted or refused at the call itself, but the frame
 * follows at the next layout.
 */
#include "platform/ui/layout/LayoutConstraint.h"

#include <gtest/gtest.h>

#include "platform/ui/layout/ConstraintMaker.h"
#include "platform/ui/layout/Engine.h"
#include "tests/platform/ui/layout/TestItem.h"

namespace ui::layout {
namespace {

using testing::expectFrameNear;
using testing::kScreen;
using testing::TestItem;

// The engine is declared after the items and is therefore destroyed before them. The handles refer
// to constraints that SetUp makes, so they are of use only once it has run.
class LayoutConstraintTest : public ::testing::Test {
protected:
    // Gives the child the frame (10, 20, 300, 50). The width may be at most 375 - 40 = 335, so the
    // low-priority wish for 300 is met in full. A failed assertion here keeps the test body from
    // running.
    void SetUp() override {
        const MakeResult result = engine.makeConstraints(child, [&](ConstraintMaker& make) {
            left = make.left().equalTo(root).offset(10);
            top = make.top().equalTo(root.safeAreaTop()).offset(20);
            width = make.width().lessThanOrEqualTo(root).offset(-40);
            preferredWidth = make.width().equalTo(300).priorityLow();
            make.height().equalTo(50);
        });
        ASSERT_TRUE(result.status.isOk());
        ASSERT_TRUE(engine.layout().isOk());
    }

    TestItem root{"root", nullptr, kScreen};
    TestItem child{"child", &root};
    Engine engine;
    LayoutConstraint left, top, width, preferredWidth;
};

TEST_F(LayoutConstraintTest, ConstantsChangeWithoutRebuildingTheSolver) {
    expectFrameNear(child.frame(), {10, 20, 300, 50});
    const auto rowsBefore = engine.solver().stats().rowsAdded;

    struct Step {
        LayoutConstraint* constraint;
        double constant;
        gfx::Rect frame;
    };
    // Each step builds on the ones before. A constant of -200 limits the width to 375 - 200 = 175,
    // which overrides the wish for 300. The wish then drops to 120, so lifting the limit in the
    // last step changes nothing.
    const Step steps[] = {
        {&top, 44, {10, 44, 300, 50}},
        {&left, -5, {-5, 44, 300, 50}},
        {&width, -200, {-5, 44, 175, 50}},  // at most 175 wide now
        {&preferredWidth, 120, {-5, 44, 120, 50}},
        {&width, 0, {-5, 44, 120, 50}},
    };
    for (const auto& step : steps) {
        LayoutConstraint& constraint = *step.constraint;
        ASSERT_TRUE(constraint.setConstant(step.constant).isOk());
        EXPECT_EQ(constraint.constant(), step.constant);
        ASSERT_TRUE(engine.layout().isOk());
        expectFrameNear(child.frame(), step.frame);
    }
    EXPECT_EQ(engine.solver().stats().rowsAdded, rowsBefore);
}

TEST_F(LayoutConstraintTest, SafeAreaChangesMoveTheConstraintsThatUseIt) {
    // The top inset of 47 is added to the constraint's own constant: 47 + 20 = 67, and 47 once the
    // constant is 0.
    root.safeInsets = {47, 0, 34, 0};
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 67, 300, 50});
    ASSERT_TRUE(top.setConstant(0).isOk());
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 47, 300, 50});
}

TEST_F(LayoutConstraintTest, DeactivatingAndRemovingRestoreThePreviousLayout) {
    // Without a priority argument the constraint is required, so it beats the low-priority 300.
    LayoutConstraint narrow(child.width(), Relation::equal, 100.0);
    ASSERT_TRUE(engine.add(narrow).isOk());
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 20, 100, 50});

    narrow.deactivate();
    EXPECT_FALSE(narrow.isActive());
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 20, 300, 50});

    // A deactivated constraint can be switched on again through its handle, without another add.
    ASSERT_TRUE(narrow.activate().isOk());
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 20, 100, 50});

    ASSERT_TRUE(engine.remove(narrow).isOk());
    // Removal, unlike deactivation, makes the engine forget the constraint, so a second removal
    // fails.
    EXPECT_EQ(engine.remove(narrow), Status(Error::unknownConstraint));
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 20, 300, 50});

    // Uninstalling a made constraint also drops it from the item's made constraints.
    preferredWidth.uninstall();
    // SetUp made five constraints, and four are left. Activating the handle again succeeds but
    // does not put it back on that list.
    EXPECT_EQ(engine.constraintsMadeFor(child).size(), 4u);
    EXPECT_EQ(preferredWidth.setActive(true), Status());
    EXPECT_EQ(engine.constraintsMadeFor(child).size(), 4u);
}

TEST_F(LayoutConstraintTest, PriorityChangesReorderPreferences) {
    LayoutConstraint wide(child.width(), Relation::equal, 250.0, Strength::kMediumPriority);
    ASSERT_TRUE(engine.add(wide).isOk());
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 20, 250, 50});

    struct Step {
        LayoutConstraint* constraint;
        double priority;
        double width;
    };
    // Only the order of the two priorities counts. At 200 the wish for 250 falls below the low
    // priority and 300 wins; lowering the other to 100 turns that round.
    const Step steps[] = {
        {&wide, 200, 300},            // below the low preferred width now
        {&preferredWidth, 100, 250},  // and now below it again
        {&wide, 1000, 250},           // required
        {&preferredWidth, 999, 250},  // a preference never beats a required constraint
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(step.constraint->setPriority(step.priority).isOk());
        EXPECT_EQ(step.constraint->priority(), step.priority);
        ASSERT_TRUE(engine.layout().isOk());
        EXPECT_NEAR(child.frame().width(), step.width, 1e-6);
    }
}

TEST_F(LayoutConstraintTest, ContradictingConstantIsRefusedAndKept) {
    LayoutConstraint minimum(child.width(), Relation::greaterThanOrEqual, 100.0);
    ASSERT_TRUE(engine.add(minimum).isOk());
    EXPECT_EQ(width.setConstant(-300), Status(Error::unsatisfiableConstraint));  // at most 75 < 100
    // The refused change must leave the old limit of 335 in force, so the layout still works and
    // gives 300.
    EXPECT_EQ(width.constant(), -40);
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {10, 20, 300, 50});
}

TEST(LayoutConstraint, HandlesOutsideAnEngine) {
    TestItem root("root", nullptr, kScreen);
    TestItem child("child", &root);
    LayoutConstraint constraint(child.width(), Relation::equal, root.width(), 0.5, 10);
    EXPECT_FALSE(constraint.isActive());
    EXPECT_EQ(constraint.setActive(true), Status(Error::noEngine));
    // A constant can be set before there is an engine; the value is used once the constraint is
    // added.
    EXPECT_TRUE(constraint.setConstant(12).isOk());
    // An empty handle has no constraint behind it and reports that, not a lacking engine.
    EXPECT_EQ(LayoutConstraint().setActive(true), Status(Error::unknownConstraint));

    Engine engine;
    // The constraint is added directly, so the test itself must release the child's hand-set
    // frame. Otherwise the engine would hold that frame fixed against the required width.
    child.setTranslatesFrameIntoConstraints(false);
    ASSERT_TRUE(engine.add(constraint).isOk());
    EXPECT_EQ(engine.add(constraint), Status(Error::duplicateConstraint));
    EXPECT_EQ(constraint.engine(), &engine);
    ASSERT_TRUE(engine.layout().isOk());
    // Half of 375 is 187.5, plus the constant 12. With the multiplier at 0.25 below it is 93.75 +
    // 12 = 105.75.
    EXPECT_NEAR(child.frame().width(), 199.5, 1e-6);

    ASSERT_TRUE(constraint.setMultiplier(0.25).isOk());
    ASSERT_TRUE(engine.layout().isOk());
    EXPECT_NEAR(child.frame().width(), 105.75, 1e-6);
}

}  // namespace
}  // namespace ui::layout
