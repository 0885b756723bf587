/*
 * Feeds small systems of linear constraints to the solver and checks the values it leaves in the
 * variables. A test builds constraints from Variable expressions, gives them strengths, adds them
 * to a Solver and calls updateVariables, which writes the solution into the variables; value() is
 * read after that. Some tests run one sequence over a table with a new solver per case, others
 * change one solver step by step. The last applies random edits and uses measure to compare the
 * result with a solver built afresh.
 */
#include "platform/ui/layout/Solver.h"

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace ui::layout {
namespace {

constexpr double kTolerance = 1e-6;

TEST(Solver, SolvesClassicPreferenceExamples) {
    // Two unknowns tied by x + y == 20 (required) and pulled by preferences.
    struct Case {
        const char* name;
        Strength xStrength;
        double xWanted;
        Strength yStrength;
        double yWanted;
        double x, y;
    };
    // The required sum fixes one unknown once the other is chosen. In the weight case (10, 10)
    // misses y by 10 at weight 1, a cost of 10, while (0, 20) misses x by 10 at weight 2, a cost
    // of 20, so x gets its wish. Priority counts before weight: a million at 250 still loses to
    // 251.
    const Case cases[] = {
        {"stronger x wins", Strength::strong(), 10, Strength::weak(), 20, 10, 10},
        {"stronger y wins", Strength::weak(), 10, Strength::strong(), 20, 0, 20},
        {"heavier weight wins within a level", Strength(250, 2), 10, Strength(250, 1), 20, 10, 10},
        {"740 loses to 750", Strength(740), 5, Strength(750), 5, 15, 5},
        {"no weight at a lower level outweighs a higher one", Strength(250, 1e6), 30, Strength(251), 20, 0,
         20},
        {"medium beats weak", Strength::medium(), 4, Strength::weak(), 0, 4, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver;
        Variable x("x"), y("y");
        ASSERT_TRUE(solver.addConstraint(x + y == 20).isOk());
        ASSERT_TRUE(solver.addConstraint((x == c.xWanted) | c.xStrength).isOk());
        ASSERT_TRUE(solver.addConstraint((y == c.yWanted) | c.yStrength).isOk());
        solver.updateVariables();
        EXPECT_NEAR(x.value(), c.x, kTolerance);
        EXPECT_NEAR(y.value(), c.y, kTolerance);
    }
}

TEST(Solver, HonoursInequalitiesAndRequiredBounds) {
    struct Case {
        const char* name;
        // Takes the variable of the running case, so each case has its own x; the lambdas capture
        // nothing and therefore convert to a function pointer.
        std::vector<Constraint> (*build)(const Variable& x);
        double x;
    };
    // The strong x >= 40 lets x == 0 pull x down to 40 and no further; a required x <= 30 makes 30
    // the nearest reachable value. In the last case 2x + 4 == x/2 + 10 gathers to 1.5x == 6, so x
    // is 4.
    const Case cases[] = {
        {"weak preference clipped by a required maximum",
         [](const Variable& x) {
             return std::vector<Constraint>{x <= 100, (x == 150) | Strength::weak()};
         },
         100},
        {"weak preference clipped by a required minimum",
         [](const Variable& x) {
             return std::vector<Constraint>{x >= 10, (x == 0) | Strength::weak()};
         },
         10},
        {"preferred inequality holds when it can",
         [](const Variable& x) {
             return std::vector<Constraint>{(x >= 40) | Strength::strong(), (x == 0) | Strength::weak()};
         },
         40},
        {"preferred inequality yields to a required one",
         [](const Variable& x) {
             return std::vector<Constraint>{x <= 30, (x >= 40) | Strength::strong(),
                                            (x == 0) | Strength::weak()};
         },
         30},
        {"coefficients and constants on both sides",
         [](const Variable& x) { return std::vector<Constraint>{2 * x + 4 == x / 2 + 10}; }, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver;
        Variable x("x");
        for (const auto& constraint : c.build(x))
            ASSERT_TRUE(solver.addConstraint(constraint).isOk());
        solver.updateVariables();
        EXPECT_NEAR(x.value(), c.x, kTolerance);
    }
}

// The paper's running example: a midpoint between a left and a right end inside [0, 100].
class MidpointTest : public ::testing::Test {
protected:
    // The two preferences fit the four required constraints: 40 and 60 are 20 apart and within the
    // bounds, so xm starts at 50. A fatal failure here makes googletest skip the test body, which
    // can thus rely on the whole set.
    void SetUp() override {
        for (const auto& constraint : {xm * 2 == xl + xr, xl + 10 <= xr, xr <= 100, xl >= 0})
            ASSERT_TRUE(solver.addConstraint(constraint).isOk());
        ASSERT_TRUE(solver.addConstraint((xl == 40) | Strength::weak()).isOk());
        ASSERT_TRUE(solver.addConstraint((xr == 60) | Strength(250, 2)).isOk());
    }

    Solver solver;
    Variable xl{"xl"}, xm{"xm"}, xr{"xr"};
};

TEST_F(MidpointTest, EditVariableFollowsSuggestionsIncrementally) {
    ASSERT_TRUE(solver.addEditVariable(xm, Strength::strong()).isOk());
    // Taken after addEditVariable, so that rows built for the edit variable itself do not count
    // against the suggestions.
    const auto rowsBefore = solver.stats().rowsAdded;

    struct Step {
        double suggestion;
        double xl, xm, xr;
    };
    // For 90 the ends must sum to 180, with xr between 95 and 100. At (85, 95) the preferences
    // cost 45 + 2 * 35 = 115, at (80, 100) they cost 40 + 2 * 40 = 120, so the first wins. For
    // 200, xr stops at 100 and the gap of 10 holds xl at 90, hence xm 95. For -30 the ends rest at
    // 0 and 10.
    const Step steps[] = {
        {90, 85, 90, 95},    // xr gives way more cheaply than xl (weight 2 against 1)
        {200, 90, 95, 100},  // out of reach: as close as the required bounds allow
        {50, 40, 50, 60},    // both preferences can hold again
        {-30, 0, 5, 10},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.suggestion);
        ASSERT_TRUE(solver.suggestValue(xm, step.suggestion).isOk());
        solver.updateVariables();
        EXPECT_NEAR(xl.value(), step.xl, kTolerance);
        EXPECT_NEAR(xm.value(), step.xm, kTolerance);
        EXPECT_NEAR(xr.value(), step.xr, kTolerance);
    }
    // Suggestions move constants and pivot; they never build rows.
    EXPECT_EQ(solver.stats().rowsAdded, rowsBefore);

    // The last suggestion was -30; without the edit variable its pull is gone, and the ends return
    // to their preferred places.
    ASSERT_TRUE(solver.removeEditVariable(xm).isOk());
    solver.updateVariables();
    EXPECT_NEAR(xl.value(), 40, kTolerance);
    EXPECT_NEAR(xr.value(), 60, kTolerance);
}

TEST_F(MidpointTest, ReportsEditVariableMisuse) {
    EXPECT_EQ(solver.suggestValue(xm, 1), Status(Error::unknownEditVariable));
    EXPECT_EQ(solver.removeEditVariable(xm), Status(Error::unknownEditVariable));
    // The refused required strength must leave nothing registered, or the strong addition on the
    // next line would be reported as a duplicate.
    EXPECT_EQ(solver.addEditVariable(xm, Strength::required()), Status(Error::requiredEditStrength));
    ASSERT_TRUE(solver.addEditVariable(xm, Strength::strong()).isOk());
    EXPECT_EQ(solver.addEditVariable(xm, Strength::medium()), Status(Error::duplicateEditVariable));
    EXPECT_TRUE(solver.hasEditVariable(xm));
}

TEST(Solver, RejectsUnsatisfiableRequiredConstraintAndKeepsState) {
    struct Case {
        const char* name;
        Constraint conflicting;
    };
    Variable x("x"), y("y");
    // The constraints added in the loop fix y at 10 and x at 20. Against that, x == 30 would make
    // the sum 40, y >= 11 and x <= 9 break a single constraint, and x + y == 31 contradicts the
    // sum of 30.
    const Case cases[] = {
        {"equality against equality", x == 30},
        {"inequality against equality", y >= 11},
        {"implied sum", x + y == 31},
        {"inequality below a bound", x <= 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Solver solver;
        ASSERT_TRUE(solver.addConstraint(x >= 10).isOk());
        ASSERT_TRUE(solver.addConstraint(y == 10).isOk());
        ASSERT_TRUE(solver.addConstraint(x + y == 30).isOk());
        ASSERT_TRUE(solver.addConstraint((x == 0) | Strength::weak()).isOk());

        EXPECT_EQ(solver.addConstraint(c.conflicting), Status(Error::unsatisfiableConstraint));
        EXPECT_FALSE(solver.hasConstraint(c.conflicting));
        // The count and the values below are those from before the refused call: a failed addition
        // must leave no trace.
        EXPECT_EQ(solver.constraintCount(), 4u);
        solver.updateVariables();
        EXPECT_NEAR(x.value(), 20, kTolerance);
        EXPECT_NEAR(y.value(), 10, kTolerance);

        // Still fully usable afterwards.
        ASSERT_TRUE(solver.addConstraint((x <= 25) | Strength::required()).isOk());
        solver.updateVariables();
        EXPECT_NEAR(x.value(), 20, kTolerance);
    }
}

TEST(Solver, RemovingAConstraintRestoresThePreviousSolution) {
    Solver solver;
    Variable x("x"), y("y");
    ASSERT_TRUE(solver.addConstraint(x + y == 100).isOk());
    ASSERT_TRUE(solver.addConstraint((x == 10) | Strength::weak()).isOk());
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 10, kTolerance);

    // Kept in named objects because removal takes the object that was added. The same formula
    // written out again is a different constraint, as the last line of the test shows.
    const Constraint pin = (x == 70) | Strength::strong();
    const Constraint cap = y <= 20;
    ASSERT_TRUE(solver.addConstraint(pin).isOk());
    ASSERT_TRUE(solver.addConstraint(cap).isOk());
    // Through the sum, the required y <= 20 forces x to at least 80, past the strong wish for 70.
    // Without the cap x falls back to 70, and without the pin to 10.
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 80, kTolerance);

    ASSERT_TRUE(solver.removeConstraint(cap).isOk());
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 70, kTolerance);
    ASSERT_TRUE(solver.removeConstraint(pin).isOk());
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 10, kTolerance);
    EXPECT_NEAR(y.value(), 90, kTolerance);

    EXPECT_EQ(solver.removeConstraint(pin), Status(Error::unknownConstraint));
    EXPECT_EQ(solver.addConstraint(x + y == 100), Status());  // a new constraint object, redundant
}

TEST(Solver, RefusesDuplicatesAndNullConstraints) {
    Solver solver;
    Variable x("x");
    const Constraint c = x == 1;
    ASSERT_TRUE(solver.addConstraint(c).isOk());
    EXPECT_EQ(solver.addConstraint(c), Status(Error::duplicateConstraint));
    EXPECT_EQ(solver.addConstraint(Constraint()), Status(Error::unknownConstraint));
    EXPECT_EQ(solver.setConstant(x == 2, 0), Status(Error::unknownConstraint));
}

TEST(Solver, SetConstantMovesRequiredAndPreferredConstraints) {
    Solver solver;
    Variable left("left"), width("width");
    // setConstant needs the constraint object it is to change and takes the constant of the form
    // compared with 0: left == 10 is left - 10 == 0, so moving the pin to 50 means passing -50.
    const Constraint leftPin = left == 10;
    const Constraint preferredWidth = (width == 100) | Strength::weak();
    const Constraint maxRight = left + width <= 200;
    for (const auto& constraint : {leftPin, preferredWidth, maxRight})
        ASSERT_TRUE(solver.addConstraint(constraint).isOk());
    const auto rowsBefore = solver.stats().rowsAdded;

    struct Step {
        const Constraint* constraint;
        double constant;  // of `expression <relation> 0`
        Status status;
        double left, width;
    };
    // The steps build on one another. In the second, left 50 and a right limit of 200 leave a
    // width of 150; raising the limit to 400 frees the full 300 without touching the preference
    // again. Moving left to 150 then cuts it to 250.
    const Step steps[] = {
        {&leftPin, -50, {}, 50, 100},          // left == 50
        {&preferredWidth, -300, {}, 50, 150},  // width wants 300 but right <= 200
        {&maxRight, -400, {}, 50, 300},        // right <= 400
        {&leftPin, -150, {}, 150, 250},        // left == 150
        {&preferredWidth, -20, {}, 150, 20},   // width wants 20
    };
    for (const auto& step : steps) {
        EXPECT_EQ(solver.setConstant(*step.constraint, step.constant), step.status);
        solver.updateVariables();
        EXPECT_NEAR(left.value(), step.left, kTolerance);
        EXPECT_NEAR(width.value(), step.width, kTolerance);
        EXPECT_NEAR(step.constraint->expression().constant(), step.constant, kTolerance);
    }
    EXPECT_EQ(solver.stats().rowsAdded, rowsBefore);
}

TEST(Solver, SetConstantThatContradictsRequiredConstraintsIsRefused) {
    Solver solver;
    Variable x("x"), y("y");
    const Constraint lower = x >= 10;
    const Constraint upper = x <= 20;
    const Constraint xPin = x == 15;
    const Constraint yFromX = y == x;
    const Constraint yPin = y == 15;  // implied by the two above: a redundant equality
    for (const auto& constraint : {lower, upper, xPin, yFromX, yPin})
        ASSERT_TRUE(solver.addConstraint(constraint).isOk());

    EXPECT_EQ(solver.setConstant(upper, -5), Status(Error::unsatisfiableConstraint));  // x <= 5
    // The stored constant must stay as it was, or the constraint and the solver would disagree
    // about the bound.
    EXPECT_NEAR(upper.expression().constant(), -20, kTolerance);
    EXPECT_EQ(solver.setConstant(yPin, -16), Status(Error::unsatisfiableConstraint));  // y == 16
    EXPECT_EQ(solver.setConstant(xPin, -16), Status(Error::unsatisfiableConstraint));  // x == 16, y == 15
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 15, kTolerance);
    EXPECT_NEAR(y.value(), 15, kTolerance);

    // Without the x pin the redundant y pin takes over, and can then move.
    ASSERT_TRUE(solver.removeConstraint(xPin).isOk());
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 15, kTolerance);
    // A move of this pin was refused above while xPin held x at 15. Now y == 18 carries x along,
    // within its bounds of 10 and 20.
    ASSERT_TRUE(solver.setConstant(yPin, -18).isOk());
    solver.updateVariables();
    EXPECT_NEAR(x.value(), 18, kTolerance);
    EXPECT_NEAR(y.value(), 18, kTolerance);
}

// Weighted violation of every non-required priority level, highest first, and whether every
// required constraint holds.
struct Violations {
    std::map<double, double, std::greater<>> byPriority;
    bool requiredHold = true;
};

// Reads the values the variables hold at the moment, so the updateVariables call of the solver
// being judged has to come first. With the expression compared with 0, x <= 100 gives +20 at x =
// 120, a violation of 20, and -10 at x = 90, which max turns into 0.
Violations measure(const std::vector<Constraint>& constraints) {
    Violations result;
    for (const auto& constraint : constraints) {
        const double value = constraint.expression().value();
        double violation = 0;
        switch (constraint.relation()) {
            case Relation::equal:
                violation = std::fabs(value);
                break;
            case Relation::lessThanOrEqual:
                violation = std::max(0.0, value);
                break;
            case Relation::greaterThanOrEqual:
                violation = std::max(0.0, -value);
                break;
        }
        // operator[] creates a level's entry even for a violation of 0, so two measurements of the
        // same list have the same keys.
        if (constraint.strength().isRequired())
            result.requiredHold = result.requiredHold && violation < 1e-5;
        else
            result.byPriority[constraint.strength().priority()] += violation * constraint.strength().weight();
    }
    return result;
}

// An incrementally edited solver must reach the same optimum as a fresh one given the same
// constraints. The optimum itself may differ where it is not unique, so compare the violations.
TEST(Solver, IncrementalChangesMatchAFreshSolve) {
    std::mt19937 random(20260101);
    const Strength strengths[] = {Strength::required(), Strength::strong(), Strength::medium(),
                                  Strength::weak(), Strength(250, 3)};
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<Variable> variables(5);
        Solver solver;
        std::vector<Constraint> installed;
        auto randomConstraint = [&] {
            Expression expression;
            const int termCount = 1 + static_cast<int>(random() % 3);
            for (int t = 0; t < termCount; ++t) {
                // The remainder is cast to int before 2 is subtracted because the generator is
                // unsigned and 0 - 2 would wrap round. Coefficients run from -2 to 2, with 0
                // replaced by 1; a variable drawn for several terms may still cancel out.
                const double coefficient = static_cast<double>(static_cast<int>(random() % 5) - 2);
                expression +=
                    Term(variables[random() % variables.size()], coefficient == 0 ? 1 : coefficient);
            }
            expression += static_cast<double>(static_cast<int>(random() % 101) - 50);
            const auto relation = static_cast<Relation>(random() % 3);
            return Constraint(expression, relation, strengths[random() % 5]);
        };
        for (int step = 0; step < 40; ++step) {
            const unsigned action = random() % 10;
            // Six draws in ten add, two remove and two change a constant. An empty list forces an
            // addition, since the other branches take a remainder by its size.
            if (action < 6 || installed.empty()) {
                const Constraint constraint = randomConstraint();
                const Status status = solver.addConstraint(constraint);
                // A refused constraint stays out of the list, so the comparison below can show
                // anything the refusal left behind.
                if (status.isOk())
                    installed.push_back(constraint);
                else
                    ASSERT_EQ(status, Status(Error::unsatisfiableConstraint));
            } else if (action < 8) {
                const std::size_t index = random() % installed.size();
                ASSERT_TRUE(solver.removeConstraint(installed[index]).isOk());
                installed.erase(installed.begin() + static_cast<std::ptrdiff_t>(index));
            } else {
                const Constraint& constraint = installed[random() % installed.size()];
                const double constant = static_cast<double>(static_cast<int>(random() % 101) - 50);
                const double before = constraint.expression().constant();
                const Status status = solver.setConstant(constraint, constant);
                // Preferences give way, so a refusal is accepted for required constraints alone,
                // and the old constant must be kept exactly, with no tolerance.
                if (!status.isOk()) {
                    ASSERT_EQ(status, Status(Error::unsatisfiableConstraint));
                    ASSERT_TRUE(constraint.strength().isRequired());
                    ASSERT_EQ(constraint.expression().constant(), before);
                }
            }

            solver.updateVariables();
            // Both solvers write into the same Variable objects, so this measurement has to be
            // taken before fresh.updateVariables overwrites them.
            const Violations incremental = measure(installed);
            ASSERT_TRUE(incremental.requiredHold) << "step " << step;

            Solver fresh;
            for (const auto& constraint : installed)
                ASSERT_TRUE(fresh.addConstraint(Constraint(constraint, constraint.strength())).isOk());
            fresh.updateVariables();
            const Violations reference = measure(installed);
            ASSERT_TRUE(reference.requiredHold);
            for (const auto& [priority, violation] : reference.byPriority) {
                ASSERT_NEAR(incremental.byPriority.at(priority), violation, 1e-5)
                    << "step " << step << " priority " << priority;
            }
            // Put the incremental values back for the next step's measure.
            solver.updateVariables();
        }
    }
}

}  // namespace
}  // namespace ui::layout
