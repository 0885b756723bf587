#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/ui/layout/Constraint.h"
#include "platform/ui/layout/Status.h"
#include "platform/ui/layout/Strength.h"
#include "platform/ui/layout/Variable.h"

namespace ui::layout {

// An incremental linear-arithmetic constraint solver after Cassowary (Badros, Borning and Stuckey,
// 2001). Owned by whoever lays out (one per layout engine); main thread only.
//
// The solver keeps a simplex tableau in augmented, basic-feasible-solved form between calls:
// - adding a constraint substitutes the current rows into it, picks a basic variable for it (an
//   artificial variable and a short phase-one simplex when none fits) and re-optimizes;
// - removing one pivots its marker variable into the basis and drops that row;
// - changing a constraint's constant, and suggesting a value for an edit variable, which is the same
//   thing, moves the tableau's constants along the constraint's marker column and restores
//   feasibility with the dual simplex. Nothing is rebuilt, so a constant that changes every frame
//   costs a few pivots at most.
// Non-required constraints carry error variables that the objective minimizes, one objective row
// per priority level compared lexicographically: higher priorities always win outright.
// Pivoting follows Bland's rule (lowest symbol first) so degenerate layouts cannot cycle.
//
// Failures leave the solver as it was before the call. Values are published to the Variables only
// by updateVariables(); an unconstrained (or underdetermined) variable takes 0 in its free direction.
class Solver {
public:
    Solver();
    ~Solver();
    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    Status addConstraint(const Constraint& constraint);
    Status removeConstraint(const Constraint& constraint);
    [[nodiscard]] bool hasConstraint(const Constraint& constraint) const;
    // Sets the constant of the installed constraint's expression (`expression <relation> 0`).
    // A required constraint that the new constant makes contradictory keeps its old constant and
    // the call fails with unsatisfiableConstraint.
    Status setConstant(const Constraint& constraint, double constant);

    // An edit variable is one whose value is suggested from outside (a dragged edge, a constant that
    // an animation drives) through a non-required constraint `variable == suggestion`.
    Status addEditVariable(const Variable& variable, Strength strength);
    Status removeEditVariable(const Variable& variable);
    [[nodiscard]] bool hasEditVariable(const Variable& variable) const;
    Status suggestValue(const Variable& variable, double value);

    // Writes the solved value into every variable used by an installed constraint.
    void updateVariables();
    // Removes every constraint and edit variable.
    void reset();

    [[nodiscard]] std::size_t constraintCount() const;

    // Counters for tests and benchmarks: they show how much work the incremental paths do.
    struct Stats {
        std::uint64_t pivots = 0;
        std::uint64_t rowsAdded = 0;
        std::uint64_t constantChanges = 0;
        std::size_t rows = 0;
    };
    [[nodiscard]] Stats stats() const;

private:
    class Impl;
    // The only writers of a Variable's value and a Constraint's constant.
    static void publish(const Variable& variable, double value);
    static void storeConstant(const Constraint& constraint, double constant);

    std::unique_ptr<Impl> impl_;
};

}  // namespace ui::layout
