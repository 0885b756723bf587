#pragma once

#include <memory>

#include "platform/ui/layout/Expression.h"
#include "platform/ui/layout/Strength.h"

namespace ui::layout {

enum class Relation { lessThanOrEqual, equal, greaterThanOrEqual };

// A linear relation `expression <relation> 0` with a strength: a handle with shared identity, so
// the solver can be asked to remove or change "this" constraint later. Built with the comparison
// operators: `x + y == 20`, `(x >= 10) | Strength::weak()`.
//
// The expression is fixed at creation except its constant, which only Solver::setConstant changes
// (that is how a constraint's constant is varied without rebuilding the tableau).
class Constraint {
public:
    // A null constraint; the solver refuses it.
    Constraint() = default;
    Constraint(const Expression& expression, Relation relation, Strength strength = Strength::required());
    // A new constraint (new identity) with the same relation and another strength.
    Constraint(const Constraint& other, Strength strength);

    [[nodiscard]] explicit operator bool() const { return data_ != nullptr; }
    [[nodiscard]] const Expression& expression() const { return data_->expression; }
    [[nodiscard]] Relation relation() const { return data_->relation; }
    [[nodiscard]] Strength strength() const { return data_->strength; }
    // Whether the relation holds for the variables' current values, within `tolerance`.
    [[nodiscard]] bool isSatisfied(double tolerance = 1e-6) const;

    [[nodiscard]] bool sameAs(const Constraint& other) const { return data_ == other.data_; }
    [[nodiscard]] const void* id() const { return data_.get(); }

private:
    friend class Solver;
    struct Data {
        Data(Expression e, Relation r, Strength s) : expression(std::move(e)), relation(r), strength(s) {}
        Expression expression;
        Relation relation;
        Strength strength;
    };
    void setConstant(double constant) const { data_->expression.setConstant(constant); }

    std::shared_ptr<Data> data_;
};

// lhs <relation> rhs becomes lhs - rhs <relation> 0, required until combined with a strength.
[[nodiscard]] Constraint operator==(const Expression& lhs, const Expression& rhs);
[[nodiscard]] Constraint operator<=(const Expression& lhs, const Expression& rhs);
[[nodiscard]] Constraint operator>=(const Expression& lhs, const Expression& rhs);
[[nodiscard]] Constraint operator|(const Constraint& constraint, Strength strength);

}  // namespace ui::layout
