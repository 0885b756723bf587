/*
 * Checks how the layout engine turns constraints between items into frames. The tests build small
 * item trees under a screen-sized root and hand constraints to an engine, through a maker callback
 * or as separate constraint objects. A solve computes frames inside the engine, while a layout
 * also writes them to the items, so a changed frame, constant or priority shows up after the next
 * pass. Constraint objects kept by a test stay tied to the ones in the engine and can change or
 * query them later. Items are declared ahead of their engine and so outlive it, apart from one
 * that is destroyed on purpose.
 */
#include "platform/ui/layout/Engine.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/ui/layout/ConstraintMaker.h"
#include "tests/platform/ui/layout/TestItem.h"

namespace ui::layout {
namespace {

using testing::expectFrameNear;
using testing::kScreen;
using testing::TestItem;

// root ─┬─ container ── nested
//       └─ sibling (placed against nested)
TEST(Engine, SolvesItemsInDifferentParentsInConsistentCoordinates) {
    // The flag picks who owns the container's frame: constraints in the engine, or the test
    // through setFrame. Both ways must give the same expected frames.
    struct Case {
        const char* name;
        bool containerByHand;
    };
    const Case cases[] = {{"container laid out by constraints", false}, {"container framed by hand", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestItem root("root", nullptr, kScreen);
        TestItem container("container", &root, {20, 100, 300, 200});
        TestItem nested("nested", &container);
        TestItem sibling("sibling", &root);
        Engine engine;
        // The container starts with the very frame these constraints ask for, so one set of
        // expected numbers serves both cases.
        if (!c.containerByHand) {
            ASSERT_TRUE(engine
                            .makeConstraints(container,
                                             [&](ConstraintMaker& make) {
                                                 make.left().equalTo(root).offset(20);
                                                 make.top().equalTo(root).offset(100);
                                                 make.size().equalTo(gfx::Size{300, 200});
                                             })
                            .status.isOk());
        }
        ASSERT_TRUE(engine
                        .makeConstraints(nested,
                                         [&](ConstraintMaker& make) {
                                             make.left().equalTo(container).offset(10);
                                             make.top().equalTo(container).offset(30);
                                             make.size().equalTo(gfx::Size{50, 40});
                                         })
                        .status.isOk());
        ASSERT_TRUE(engine
                        .makeConstraints(sibling,
                                         [&](ConstraintMaker& make) {
                                             // These anchors belong to an item under another
                                             // parent, so the container's origin has to be added
                                             // in. With the container at (20, 100), nested ends at
                                             // y 100 + 30 + 40 = 170, which puts the sibling's top
                                             // at 180. Its left is 20 + 10 = 30 and its right is
                                             // nested's centre, 30 + 25 = 55, hence a width of 25.
                                             make.top().equalTo(nested.bottom()).offset(10);
                                             make.left().equalTo(nested.left());
                                             make.right().equalTo(nested.centerX());
                                             make.height().equalTo(nested);
                                         })
                        .status.isOk());
        ASSERT_TRUE(engine.layout().isOk());
        expectFrameNear(nested.frame(), {10, 30, 50, 40});    // relative to the container
        expectFrameNear(sibling.frame(), {30, 180, 25, 40});  // relative to the root

        // Moving the container moves the sibling with it.
        if (c.containerByHand)
            container.setFrame({40, 60, 300, 200});
        else
            ASSERT_TRUE(engine
                            .updateConstraints(container,
                                               [&](ConstraintMaker& make) {
                                                   // The update has to change the offsets of the
                                                   // existing left and top constraints. If it added new
                                                   // ones beside them, offsets 20 and 40 for the same
                                                   // edge would contradict each other and the status
                                                   // would not be ok.
                                                   make.left().equalTo(root).offset(40);
                                                   make.top().equalTo(root).offset(60);
                                               })
                            .status.isOk());
        ASSERT_TRUE(engine.layout().isOk());
        // Nested keeps its frame because it is measured from the container that moved. The
        // sibling, measured from the root, goes to x 40 + 10 = 50 and y 60 + 30 + 40 + 10 = 140.
        expectFrameNear(nested.frame(), {10, 30, 50, 40});
        expectFrameNear(sibling.frame(), {50, 140, 25, 40});
    }
}

// The leaf refers to the root across two hand-framed parents, so both of their origins must be
// subtracted to get its own frame. Leaving out either one would shift the result by (15, 200) or
// (5, 7).
TEST(Engine, MeasuresAnAncestorInItsOwnSpaceFromDeepInside) {
    TestItem root("root", nullptr, kScreen);
    TestItem outer("outer", &root, {15, 200, 345, 300});
    TestItem inner("inner", &outer, {5, 7, 300, 200});
    TestItem leaf("leaf", &inner);
    Engine engine;
    ASSERT_TRUE(engine
                    .makeConstraints(leaf,
                                     [&](ConstraintMaker& make) {
                                         make.right().equalTo(root).offset(-5);
                                         make.bottom().equalTo(root.safeAreaBottom());
                                         make.size().equalTo(gfx::Size{30, 20});
                                     })
                    .status.isOk());
    // The insets change after the constraint on the safe area was made, so the layout must read
    // them afresh. The third value is the bottom inset: it lifts the safe area's bottom from 812
    // to 778.
    root.safeInsets = {0, 0, 34, 0};
    ASSERT_TRUE(engine.layout().isOk());
    // In inner's space: root's right (375) - 5 - 30 - outer.x - inner.x, bottom 778 - 20 - 200 - 7.
    expectFrameNear(leaf.frame(), {320, 551, 30, 20});
}

// Two items with an intrinsic width of 50 fill a row edge to edge, so their widths must add up to
// the row's. Hugging decides who stretches when the row is wider than 100, and compression
// resistance decides who shrinks when it is narrower.
TEST(Engine, HoldsIntrinsicSizesWithHuggingAndCompressionResistance) {
    struct Case {
        const char* name;
        double containerWidth;
        double firstHugging, secondHugging;
        double firstResistance, secondResistance;
        double firstWidth, secondWidth;
    };
    // In the first case 200 points are left over and the item with hugging 250 takes them all,
    // giving 250 and 50. In an 80 wide row 20 points are missing, and the item with resistance 749
    // gives them up, ending at 30. A difference of one in priority settles it completely; nothing
    // is shared out in proportion.
    const Case cases[] = {
        {"room to spare: the lower hugging priority stretches", 300, 250, 251, 750, 750, 250, 50},
        {"room to spare: the other way round", 300, 251, 250, 750, 750, 50, 250},
        {"exact fit", 100, 250, 250, 750, 750, 50, 50},
        {"too narrow: the lower compression resistance shrinks", 80, 250, 250, 750, 749, 50, 30},
        {"too narrow: the other way round", 80, 250, 250, 749, 750, 30, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestItem root("root", nullptr, kScreen);
        TestItem row("row", &root, {0, 0, c.containerWidth, 44});
        TestItem first("first", &row);
        TestItem second("second", &row);
        first.intrinsic = {50, 20};
        second.intrinsic = {50, 20};
        // Priorities are set per axis. Changing just the horizontal ones leaves the height to the
        // items' default priorities.
        first.setContentHuggingPriority(c.firstHugging, Axis::horizontal);
        second.setContentHuggingPriority(c.secondHugging, Axis::horizontal);
        first.setCompressionResistancePriority(c.firstResistance, Axis::horizontal);
        second.setCompressionResistancePriority(c.secondResistance, Axis::horizontal);
        Engine engine;
        ASSERT_TRUE(engine
                        .makeConstraints(first,
                                         [&](ConstraintMaker& make) {
                                             make.left().equalTo(row);
                                             make.centerY().equalTo(row);
                                         })
                        .status.isOk());
        ASSERT_TRUE(engine
                        .makeConstraints(second,
                                         [&](ConstraintMaker& make) {
                                             // This link closes the chain from the row's left edge
                                             // to its right edge. Without it the two widths would
                                             // not depend on each other and both items could keep
                                             // their 50.
                                             make.left().equalTo(first.right());
                                             make.right().equalTo(row);
                                             make.centerY().equalTo(row);
                                         })
                        .status.isOk());
        ASSERT_TRUE(engine.layout().isOk());
        EXPECT_NEAR(first.frame().width(), c.firstWidth, 1e-6);
        EXPECT_NEAR(second.frame().width(), c.secondWidth, 1e-6);
        // Vertically nothing competes: the intrinsic height holds, centred.
        expectFrameNear(first.frame(), {0, 12, c.firstWidth, 20});
    }
}

// The constraints are made once and the steps then change just the label itself. Each layout
// therefore has to notice a new intrinsic size or priority by itself, starting from the state the
// step before left behind.
TEST(Engine, FollowsIntrinsicSizeAndPriorityChanges) {
    TestItem root("root", nullptr, kScreen);
    TestItem label("label", &root);
    label.intrinsic = {120, 20};
    Engine engine;
    LayoutConstraint cap;
    ASSERT_TRUE(engine
                    .makeConstraints(label,
                                     [&](ConstraintMaker& make) {
                                         make.left().top().equalTo(root);
                                         // The priority of 800 lies between the two resistances
                                         // used below, 750 and 900, so the steps can make the cap
                                         // win or lose without touching it.
                                         cap = make.width().lessThanOrEqualTo(80).priority(800);
                                     })
                    .status.isOk());
    struct Step {
        const char* name;
        IntrinsicSize intrinsic;
        double resistance;
        gfx::Size size;
    };
    // At resistance 750 the cap wins and the width is 80; at 900 the text wins and keeps its 120
    // or 160. With a width of 60 both can be met, so the priorities no longer matter. The height
    // has no cap and follows the intrinsic value throughout.
    const Step steps[] = {
        {"the cap beats compression resistance", {120, 20}, 750, {80, 20}},
        {"compression resistance above the cap", {120, 20}, 900, {120, 20}},
        {"the text grows", {160, 24}, 900, {160, 24}},
        {"shorter text fits under the cap", {60, 24}, 900, {60, 24}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        label.intrinsic = step.intrinsic;
        label.setCompressionResistancePriority(step.resistance, Axis::horizontal);
        ASSERT_TRUE(engine.layout().isOk());
        EXPECT_NEAR(label.frame().width(), step.size.width, 1e-6);
        EXPECT_NEAR(label.frame().height(), step.size.height, 1e-6);
    }
}

TEST(Engine, HandFramedItemsAreFixedReferences) {
    TestItem root("root", nullptr, kScreen);
    TestItem panel("panel", &root, {10, 10, 200, 100});
    TestItem badge("badge", &panel);
    Engine engine;
    ASSERT_TRUE(engine
                    .makeConstraints(badge,
                                     [&](ConstraintMaker& make) {
                                         make.top().right().equalTo(panel);
                                         make.size().equalTo(gfx::Size{20, 20});
                                     })
                    .status.isOk());
    ASSERT_TRUE(engine.layout().isOk());
    // The badge is measured in the panel's space, so its x is the panel's width less its own: 200
    // - 20 = 180. The panel's origin of (10, 10) plays no part.
    expectFrameNear(badge.frame(), {180, 0, 20, 20});
    EXPECT_EQ(panel.frameSets, 0);  // the engine never writes a hand-set frame
    // The row count is kept to show that a moved hand-set frame is passed on as new values for
    // existing rows, without adding constraints to the solver.
    const auto rowsBefore = engine.solver().stats().rowsAdded;

    panel.setFrame({10, 10, 320, 100});
    ASSERT_TRUE(engine.layout().isOk());
    expectFrameNear(badge.frame(), {300, 0, 20, 20});
    EXPECT_EQ(engine.solver().stats().rowsAdded, rowsBefore);

    // A required constraint on a hand-framed item contradicts its frame, which the engine holds
    // from the first pass on.
    LayoutConstraint stretch(panel.width(), Relation::equal, 500.0);
    EXPECT_EQ(engine.add(stretch), Status(Error::unsatisfiableConstraint));
    // Once the panel is laid out by constraints instead, the same constraint holds...
    panel.setTranslatesFrameIntoConstraints(false);
    // The pass between the switch and the second add lets the engine take in that the panel's
    // frame is no longer fixed. Adding the same object again works because the refused attempt
    // above did not leave it in the engine.
    ASSERT_TRUE(engine.solve().isOk());
    ASSERT_TRUE(engine.add(stretch).isOk());
    ASSERT_TRUE(engine.layout().isOk());
    EXPECT_NEAR(panel.frame().width(), 500, 1e-6);
    // ...and going back to a hand-set frame reports the contradiction on the next pass.
    panel.setTranslatesFrameIntoConstraints(true);
    // The stretch constraint is still in the engine and asks for 500, while the frame now fixes
    // the width at 320.
    panel.setFrame({10, 10, 320, 100});
    EXPECT_EQ(engine.solve(), Status(Error::unsatisfiableConstraint));
}

// Tells the two kinds of pass apart by counting how often each item's frame is set. Only the first
// item's top changes, so the second one's count must stay at 1.
TEST(Engine, LayoutWritesOnlyChangedFramesAndKeepsTheOldOnesReadable) {
    TestItem root("root", nullptr, kScreen);
    TestItem a("a", &root);
    TestItem b("b", &root);
    Engine engine;
    LayoutConstraint aTop;
    ASSERT_TRUE(engine
                    .makeConstraints(a,
                                     [&](ConstraintMaker& make) {
                                         // The maker's result is kept so that the offset can be
                                         // changed later without making the constraints again.
                                         aTop = make.top().equalTo(root).offset(10);
                                         make.left().right().equalTo(root);
                                         make.height().equalTo(30);
                                     })
                    .status.isOk());
    ASSERT_TRUE(engine
                    .makeConstraints(b,
                                     [&](ConstraintMaker& make) {
                                         make.left().right().bottom().equalTo(root);
                                         make.height().equalTo(30);
                                     })
                    .status.isOk());
    ASSERT_TRUE(engine.layout().isOk());
    EXPECT_EQ(a.frameSets, 1);
    EXPECT_EQ(b.frameSets, 1);

    // What an animation needs: the frames before, a constant change, the frames after.
    const auto before = engine.frame(a);
    ASSERT_TRUE(before.has_value());
    ASSERT_TRUE(aTop.setConstant(200).isOk());
    EXPECT_EQ(engine.frame(a), before);  // unchanged until the next solve
    ASSERT_TRUE(engine.solve().isOk());
    const auto after = engine.frame(a);
    ASSERT_TRUE(after.has_value());
    expectFrameNear(*before, {0, 10, 375, 30});
    expectFrameNear(*after, {0, 200, 375, 30});
    EXPECT_EQ(a.frameSets, 1);  // solve() alone writes no frame

    // Nothing has changed since the solve, yet its result has not reached the item. The layout
    // must still write it, and must skip the second item, whose frame is the same as before.
    ASSERT_TRUE(engine.layout().isOk());
    EXPECT_EQ(a.frameSets, 2);
    EXPECT_EQ(b.frameSets, 1);
    expectFrameNear(a.frame(), *after);
    EXPECT_EQ(engine.frames().size(), 3u);  // a, b and the root they are measured in
}

TEST(Engine, DestroyingAnItemRemovesItsConstraints) {
    TestItem root("root", nullptr, kScreen);
    TestItem label("label", &root);
    // The icon is held by pointer so that it can be destroyed while the engine and the other item
    // live on.
    auto icon = std::make_unique<TestItem>("icon", &root);
    Engine engine;
    ASSERT_TRUE(engine
                    .makeConstraints(*icon,
                                     [&](ConstraintMaker& make) {
                                         make.left().top().equalTo(root);
                                         make.size().equalTo(gfx::Size{24, 24});
                                     })
                    .status.isOk());
    LayoutConstraint besideIcon;
    ASSERT_TRUE(engine
                    .makeConstraints(label,
                                     [&](ConstraintMaker& make) {
                                         // The low priority makes this a fallback. While the icon
                                         // exists, the required constraint below wins and puts the
                                         // label at 24 + 8 = 32; once that one is gone, this one
                                         // puts it at 8.
                                         make.left().equalTo(root).offset(8).priorityLow();
                                         besideIcon = make.left().equalTo(icon->right()).offset(8);
                                         make.top().equalTo(root);
                                         make.size().equalTo(gfx::Size{100, 24});
                                     })
                    .status.isOk());
    ASSERT_TRUE(engine.layout().isOk());
    EXPECT_NEAR(label.frame().x(), 32, 1e-6);
    // A size counts as two constraints, width and height. The icon has 2 + 2 = 4 and the label 3 +
    // 2 = 5.
    EXPECT_EQ(engine.constraints().size(), 9u);

    icon.reset();
    // Five constraints go: the icon's own four and the label's one that refers to it. The label's
    // other four stay.
    EXPECT_EQ(engine.constraints().size(), 4u);
    EXPECT_FALSE(besideIcon.isActive());
    EXPECT_EQ(besideIcon.secondItem(), nullptr);
    // The handle stays usable, but the constraint has lost its second item and cannot be activated
    // again.
    EXPECT_EQ(besideIcon.setActive(true), Status(Error::invalidAttributes));
    ASSERT_TRUE(engine.layout().isOk());
    EXPECT_NEAR(label.frame().x(), 8, 1e-6);
}

TEST(Engine, ConstraintsOutliveTheirEngine) {
    TestItem root("root", nullptr, kScreen);
    TestItem child("child", &root);
    LayoutConstraint width;
    {
        // The inner scope destroys the engine while the handle and the items are still alive.
        Engine engine;
        (void)engine.makeConstraints(child, [&](ConstraintMaker& make) { width = make.width().equalTo(10); });
        EXPECT_TRUE(width.isActive());
    }
    EXPECT_FALSE(width.isActive());
    EXPECT_EQ(width.engine(), nullptr);
    // Both items still exist here, so the error names the lost engine and not the attributes.
    EXPECT_EQ(width.setActive(true), Status(Error::noEngine));
}

TEST(Engine, MovesASubtreesConstraintsToAnotherEngine) {
    TestItem root("root", nullptr, kScreen);
    TestItem card("card", &root, {0, 0, 200, 100});
    TestItem title("title", &card);
    TestItem footer("footer", &root);
    Engine first;
    ASSERT_TRUE(
        first.makeConstraints(title, [&](ConstraintMaker& make) { make.edges().equalTo(card).inset(4); })
            .status.isOk());
    ASSERT_TRUE(first
                    .makeConstraints(footer,
                                     [&](ConstraintMaker& make) {
                                         make.left().right().bottom().equalTo(root);
                                         make.height().equalTo(20);
                                     })
                    .status.isOk());

    // Asking for the card also brings along the constraints of the title inside it. The four edge
    // constraints leave the first engine, and the footer's four stay because it lies outside the
    // card.
    const auto taken = first.takeConstraints(card);
    EXPECT_EQ(taken.size(), 4u);
    EXPECT_EQ(first.constraints().size(), 4u);

    Engine second;
    for (const auto& constraint : taken)
        ASSERT_TRUE(second.add(constraint).isOk());
    ASSERT_TRUE(second.layout().isOk());
    expectFrameNear(title.frame(), {4, 4, 192, 92});
    // The single write comes from the second engine, as the first one never ran a layout.
    EXPECT_EQ(title.frameSets, 1);

    // They are still the title's made constraints, now in the second engine.
    EXPECT_TRUE(first.constraintsMadeFor(title).empty());
    EXPECT_EQ(second.constraintsMadeFor(title).size(), 4u);
    // Remaking must replace the four inset constraints that were moved over. If the second engine
    // did not know them as the title's, they would stay and contradict the new edges, which have
    // no inset.
    ASSERT_TRUE(second.remakeConstraints(title, [&](ConstraintMaker& make) { make.edges().equalTo(card); })
                    .status.isOk());
    EXPECT_EQ(second.constraints().size(), 4u);
    ASSERT_TRUE(second.layout().isOk());
    expectFrameNear(title.frame(), {0, 0, 200, 100});

    first.removeConstraints(footer);
    EXPECT_TRUE(first.constraints().empty());
}

}  // namespace
}  // namespace ui::layout
