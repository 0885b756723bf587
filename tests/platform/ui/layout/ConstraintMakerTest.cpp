/*
 * Checks the chained constraint syntax from the block that describes constraints to the frame the
 * engine solves for. A block fills a maker, the engine turns it into constraints and tries to
 * install them, and layout then writes the frame of the child. The tables cover placements that
 * work and descriptions that must be refused, each with the expected frame or error. The remaining
 * tests cover what a failed constraint leaves behind and how making, updating and remaking differ
 * in their effect on constraints already installed.
 */
#include "platform/ui/layout/ConstraintMaker.h"

#include <gtest/gtest.h>

#include "platform/ui/layout/Engine.h"
#include "tests/platform/ui/layout/TestItem.h"

namespace ui::layout {
namespace {

using testing::expectFrameNear;
using testing::kScreen;
using testing::TestItem;

using Block = void (*)(ConstraintMaker& make, TestItem& root, TestItem& child);

TEST(ConstraintMaker, PlacesAnItemInItsParent) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; the items they
        // need come in as arguments.
        Block block;
        gfx::Rect expected;
    };
    const Case cases[] = {
        {"edges with insets",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             // The insets run top, left, bottom, right. On the 375 by 812 screen the width is 375
             // - 20 - 40 = 315 and the height 812 - 10 - 30 = 772.
             make.edges().equalTo(root).insets({10, 20, 30, 40});
         },
         {20, 10, 315, 772}},
        {"edges with one inset",
         [](ConstraintMaker& make, TestItem& root, TestItem&) { make.edges().equalTo(root).inset(8); },
         {8, 8, 359, 796}},
        {"left, top and size",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().equalTo(root).offset(10);
             // A bare number for a position is measured from the parent, so no item has to be
             // named.
             make.top().equalTo(20);
             make.size().equalTo(gfx::Size{100, 50});
         },
         {10, 20, 100, 50}},
        {"right and bottom against anchors",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             // Offsets are added to the coordinate, so moving inwards from the right or bottom
             // takes a negative one: 375 - 15 - 100 gives x 260, and 812 - 5 - 40 gives y 767.
             make.right().equalTo(root).offset(-15);
             make.bottom().equalTo(root.bottom()).offset(-5);
             make.width().equalTo(100);
             make.height().equalTo(40);
         },
         {260, 767, 100, 40}},
        {"chained attributes",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             // The one relation applies to all three attributes, each matched with the same
             // attribute of the root. Left and right together fix the width at 375.
             make.left().right().top().equalTo(root);
             make.height().equalTo(44);
         },
         {0, 0, 375, 44}},
        {"centred",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.center().equalTo(root);
             make.size().equalTo(gfx::Size{100, 50});
         },
         {137.5, 381, 100, 50}},
        {"centred with an offset",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.center().equalTo(root).centerOffset({10, -20});
             make.size().equalTo(gfx::Size{100, 50});
         },
         {147.5, 361, 100, 50}},
        {"centred on a point from the parent's centre",
         [](ConstraintMaker& make, TestItem&, TestItem&) {
             // The point is an offset from the parent's centre, not a position in it: the centred
             // y of 381 becomes 371, while x stays at 137.5.
             make.center().equalTo(gfx::Point{0, -10});
             make.size().equalTo(gfx::Size{100, 50});
         },
         {137.5, 371, 100, 50}},
        {"size from the parent with an offset",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             // The offset is added to each dimension: 375 - 75 = 300 and 812 - 412 = 400.
             make.size().equalTo(root).sizeOffset({-75, -412});
             make.left().top().equalTo(root);
         },
         {0, 0, 300, 400}},
        {"width at most, preferred wider at low priority",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().top().equalTo(root);
             make.width().lessThanOrEqualTo(200);
             // The wish for 300 cannot be met under the required limit of 200. As it is not
             // required it raises no error, and the width comes as near to it as the limit lets
             // it.
             make.width().equalTo(300).priorityLow();
             make.height().equalTo(10);
         },
         {0, 0, 200, 10}},
        {"width at most, not binding",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().top().equalTo(root);
             make.width().lessThanOrEqualTo(200);
             // Here the limit leaves room, so even a weak preference is met exactly.
             make.width().equalTo(150).priority(250);
             make.height().equalTo(10);
         },
         {0, 0, 150, 10}},
        {"width at least",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().top().equalTo(root);
             make.width().greaterThanOrEqualTo(120);
             make.width().equalTo(50).priorityLow();
             make.height().equalTo(10);
         },
         {0, 0, 120, 10}},
        {"at most the parent's width less margins",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().equalTo(root).offset(20);
             make.top().equalTo(root);
             // The offset belongs to the right-hand side, so the limit is 375 - 40 = 335. The wish
             // for 1000 in the next line pushes the width up against it.
             make.width().lessThanOrEqualTo(root).offset(-40);
             make.width().equalTo(1000).priorityHigh();
             make.height().equalTo(10);
         },
         {20, 0, 335, 10}},
        {"higher of two preferences wins",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().top().equalTo(root);
             // Both widths are optional and cannot hold together. A lead of only 10 in priority
             // decides for 200, with no blending of the two.
             make.width().equalTo(100).priority(740);
             make.width().equalTo(200).priority(750);
             // Nothing competes with this height, so it holds in full although it is not required.
             make.height().equalTo(10).priorityMedium();
         },
         {0, 0, 200, 10}},
        {"fractions of the parent",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().top().equalTo(root);
             make.width().equalTo(root).multipliedBy(0.5);
             make.height().equalTo(root).dividedBy(4);
         },
         {0, 0, 187.5, 203}},
        {"aspect ratio from its own width",
         [](ConstraintMaker& make, TestItem& root, TestItem& child) {
             make.left().top().equalTo(root);
             make.width().equalTo(100);
             // An item may refer to its own attributes: the height follows the width of 100 and
             // becomes 200.
             make.height().equalTo(child.width()).multipliedBy(2);
         },
         {0, 0, 100, 200}},
        {"centre at a quarter of the parent",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             // The factor scales the parent's centre coordinate: 187.5 * 0.5 = 93.75, and half the
             // width of 50 off that gives x 68.75.
             make.centerX().equalTo(root).multipliedBy(0.5);
             make.top().equalTo(root);
             make.size().equalTo(gfx::Size{50, 10});
         },
         {68.75, 0, 50, 10}},
        {"safe-area edges",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             // The root is built anew for each case, so these insets do not reach the next one.
             // The height is 812 - 44 - 34 = 734.
             root.safeInsets = {44, 0, 34, 0};
             make.edges().equalTo(root.safeArea());
         },
         {0, 44, 375, 734}},
        {"below the safe-area top",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             root.safeInsets = {44, 0, 34, 0};
             make.top().equalTo(root.safeAreaTop()).offset(10);
             make.leading().trailing().equalTo(root);
             make.height().equalTo(50);
         },
         {0, 54, 375, 50}},
        {"above the safe-area bottom, inside the safe width",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             // All four insets count here: the bottom edge is 812 - 34 = 778, so y is 728, and the
             // width is 375 - 10 - 20 = 345.
             root.safeInsets = {44, 10, 34, 20};
             make.bottom().equalTo(root.safeAreaBottom());
             make.left().equalTo(root.safeAreaLeft());
             make.width().equalTo(root.safeAreaWidth());
             make.height().equalTo(50);
         },
         {10, 728, 345, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestItem root("root", nullptr, kScreen);
        TestItem child("child", &root);
        Engine engine;
        const MakeResult result =
            engine.makeConstraints(child, [&](ConstraintMaker& make) { c.block(make, root, child); });
        ASSERT_TRUE(result.status.isOk()) << describe(result.status.error());
        // Making constraints for an item also ends the translation of its frame into constraints;
        // otherwise the old frame would compete with the new constraints.
        EXPECT_FALSE(child.translatesFrameIntoConstraints());
        ASSERT_TRUE(engine.layout().isOk());
        expectFrameNear(child.frame(), c.expected);
    }
}

TEST(ConstraintMaker, ReportsWhatCannotBeInstalled) {
    struct Case {
        const char* name;
        Block block;
        Error error;
    };
    const Case cases[] = {
        {"position against a size",
         [](ConstraintMaker& make, TestItem& root, TestItem&) { make.left().equalTo(root.width()); },
         Error::invalidAttributes},
        {"horizontal against vertical",
         [](ConstraintMaker& make, TestItem& root, TestItem&) { make.left().equalTo(root.top()); },
         Error::invalidAttributes},
        {"position against a size value",
         [](ConstraintMaker& make, TestItem&, TestItem&) {
             // A size holds two dimensions and no coordinate, so it cannot stand for a left edge.
             make.left().equalTo(gfx::Size{1, 2});
         },
         Error::invalidAttributes},
        {"no relation", [](ConstraintMaker& make, TestItem&, TestItem&) { (void)make.left(); },
         Error::invalidAttributes},
        {"attribute after the relation",
         [](ConstraintMaker& make, TestItem& root, TestItem&) { make.left().equalTo(root).right(); },
         Error::invalidAttributes},
        {"two relations",
         [](ConstraintMaker& make, TestItem& root, TestItem&) {
             make.left().equalTo(root).lessThanOrEqualTo(root);
         },
         Error::invalidAttributes},
        {"contradicting required widths",
         [](ConstraintMaker& make, TestItem&, TestItem&) {
             // Each width is valid alone and both are required, so the clash appears only on
             // installing the second. That is why the error differs from that of the malformed
             // chains above.
             make.width().equalTo(100);
             make.width().equalTo(200);
         },
         Error::unsatisfiableConstraint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestItem root("root", nullptr, kScreen);
        TestItem child("child", &root);
        Engine engine;
        const MakeResult result =
            engine.makeConstraints(child, [&](ConstraintMaker& make) { c.block(make, root, child); });
        // Only the status is compared; no layout is run for these cases.
        EXPECT_EQ(result.status, Status(c.error));
    }
}

TEST(ConstraintMaker, RefusesPositionsWithoutAFrameOfReference) {
    TestItem root("root", nullptr, kScreen);
    TestItem stranger("stranger", nullptr, kScreen);
    Engine engine;
    // A root has no parent to measure a number from, and two roots share no ancestor.
    EXPECT_EQ(engine.makeConstraints(root, [](ConstraintMaker& make) { make.left().equalTo(10); }).status,
              Status(Error::invalidAttributes));
    // Both items are named and both attributes fit, so what fails is the search for a shared
    // ancestor, which has an error of its own.
    EXPECT_EQ(
        engine.makeConstraints(root, [&](ConstraintMaker& make) { make.left().equalTo(stranger); }).status,
        Status(Error::noCommonAncestor));
    // Sizes need no common ancestor.
    EXPECT_TRUE(engine.makeConstraints(root, [&](ConstraintMaker& make) { make.width().equalTo(stranger); })
                    .status.isOk());
}

TEST(ConstraintMaker, KeepsTheFailedConstraintInactiveAndTheLayoutIntact) {
    TestItem root("root", nullptr, kScreen);
    TestItem child("child", &root);
    Engine engine;
    const MakeResult result = engine.makeConstraints(child, [&](ConstraintMaker& make) {
        make.left().top().equalTo(root);
        make.size().equalTo(gfx::Size{100, 50});
        make.width().equalTo(child.height());  // contradicts 100 × 50
    });
    EXPECT_EQ(result.status, Status(Error::unsatisfiableConstraint));
    // The edges give two constraints, the size splits into width and height, and the last line
    // adds one, in the order written. The result lists all five, including the one that failed,
    // which is therefore at index 4.
    ASSERT_EQ(result.constraints.size(), 5u);
    EXPECT_FALSE(result.constraints[4].isActive());
    // The engine keeps only the four that were installed, unlike the result above.
    EXPECT_EQ(engine.constraintsMadeFor(child).size(), 4u);
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(child.frame(), {0, 0, 100, 50});
}

TEST(ConstraintMaker, UpdateChangesMatchingConstraintsAndRemakeReplacesThemAll) {
    TestItem root("root", nullptr, kScreen);
    TestItem child("child", &root);
    Engine engine;
    // This handle outlives the block that fills it, so the test can watch the original constraint
    // through every later step.
    LayoutConstraint left;
    ASSERT_TRUE(engine
                    .makeConstraints(child,
                                     [&](ConstraintMaker& make) {
                                         left = make.left().equalTo(root).offset(10);
                                         make.top().equalTo(root).offset(20);
                                         make.width().equalTo(100);
                                         make.height().equalTo(50);
                                     })
                    .status.isOk());

    struct Step {
        const char* name;
        void (*block)(ConstraintMaker& make, TestItem& root);
        bool remake;
        // An empty status in the table means success.
        Status status;
        // The child is the only item with constraints, so this one number serves for the whole
        // engine and for the child.
        std::size_t constraints;
        gfx::Rect frame;
    };
    // The steps share one child and one engine and build on each other, so their order matters. In
    // the third, the new right edge lies at 365 and the left at 30, which makes the width 335 and
    // overrides the low 150. In the fourth, top at 812 - 100 = 712 does not match the installed
    // top, so it is tried as an addition, clashes with 20 and leaves count and frame as they were.
    const Step steps[] = {
        {"update moves the left constant",
         [](ConstraintMaker& make, TestItem& root) { make.left().equalTo(root).offset(30); },
         false,
         {},
         4,
         {30, 20, 100, 50}},
        {"update changes constant and priority of the width",
         [](ConstraintMaker& make, TestItem&) { make.width().equalTo(150).priorityLow(); },
         false,
         {},
         4,
         {30, 20, 150, 50}},
        {"update adds what has no match, and the low width gives way",
         [](ConstraintMaker& make, TestItem& root) { make.right().equalTo(root).offset(-10); },
         false,
         {},
         5,
         {30, 20, 335, 50}},
        {"a different second attribute is another constraint",
         [](ConstraintMaker& make, TestItem& root) { make.top().equalTo(root.bottom()).offset(-100); },
         false,
         Status(Error::unsatisfiableConstraint),
         5,
         {30, 20, 335, 50}},
        {"remake replaces everything",
         [](ConstraintMaker& make, TestItem& root) { make.edges().equalTo(root).inset(5); },
         true,
         {},
         4,
         {5, 5, 365, 802}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Wraps the step's function pointer, which takes the root as well, in the shape the engine
        // calls.
        auto block = [&](ConstraintMaker& make) { step.block(make, root); };
        const MakeResult result =
            step.remake ? engine.remakeConstraints(child, block) : engine.updateConstraints(child, block);
        EXPECT_EQ(result.status, step.status);
        EXPECT_EQ(engine.constraints().size(), step.constraints);
        EXPECT_EQ(engine.constraintsMadeFor(child).size(), step.constraints);
        // Layout must succeed even after the step whose update was refused, since the failed
        // constraint stays out of the system.
        ASSERT_TRUE(engine.layout().isOk());
        expectFrameNear(child.frame(), step.frame);
    }
    // The first update changed the original constraint in place; the remake uninstalled it.
    EXPECT_EQ(left.constant(), 30);
    // The handle still answers for its constant after the remake, but what it refers to no longer
    // takes part in layout.
    EXPECT_FALSE(left.isActive());
}

TEST(ConstraintMaker, UpdateHandsBackTheExistingConstraint) {
    TestItem root("root", nullptr, kScreen);
    TestItem child("child", &root);
    Engine engine;
    LayoutConstraint made, updated;
    (void)engine.makeConstraints(child, [&](ConstraintMaker& make) { made = make.height().equalTo(10); });
    (void)engine.updateConstraints(child,
                                   [&](ConstraintMaker& make) { updated = make.height().equalTo(20); });
    // The update matched the installed height and returned that same constraint, so the new
    // constant of 20 can be read through the older handle too.
    EXPECT_TRUE(updated.sameAs(made));
    EXPECT_EQ(made.constant(), 20);
}

}  // namespace
}  // namespace ui::layout
