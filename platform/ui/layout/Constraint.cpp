/*
 * Turns comparisons between expressions into solver constraints by moving everything to one side,
 * so that each constraint is an expression compared with 0. `x >= 10` is kept as `x - 10 >= 0`.
 */
#include "platform/ui/layout/Constraint.h"

namespace ui::layout {

Constraint::Constraint(const Expression& expression, Relation relation, Strength strength)
    : data_(std::make_shared<Data>(expression.reduced(), relation, strength)) {}

Constraint::Constraint(const Constraint& other, Strength strength)
    : data_(std::make_shared<Data>(other.expression(), other.relation(), strength)) {}

// Reads data_ directly, so the constraint must not be null. For `x >= 10` with x at 9.9999999 the
// value is about -1e-7, which the default tolerance of 1e-6 accepts.
bool Constraint::isSatisfied(double tolerance) const {
    const double value = data_->expression.value();
    switch (data_->relation) {
        case Relation::lessThanOrEqual:
            return value <= tolerance;
        case Relation::equal:
            return value <= tolerance && value >= -tolerance;
        case Relation::greaterThanOrEqual:
            return value >= -tolerance;
    }
    return false;
}

Constraint operator==(const Expression& lhs, const Expression& rhs) {
    return Constraint(lhs - rhs, Relation::equal);
}

Constraint operator<=(const Expression& lhs, const Expression& rhs) {
    return Constraint(lhs - rhs, Relation::lessThanOrEqual);
}

Constraint operator>=(const Expression& lhs, const Expression& rhs) {
    return Constraint(lhs - rhs, Relation::greaterThanOrEqual);
}

Constraint operator|(const Constraint& constraint, Strength strength) {
    return Constraint(constraint, strength);
}

}  // namespace ui::layout
