/*
 * Arithmetic on linear expressions, from which constraints are written. The compound operators
 * edit the term list and the constant in place, and the free operators take their left operand by
 * value and pass that copy to them. Terms are only appended or scaled here, so a variable may
 * appear several times until reduced() merges it.
 */
#include "platform/ui/layout/Expression.h"

#include <unordered_map>

namespace ui::layout {

double Expression::value() const {
    double sum = constant_;
    for (const auto& term : terms_)
        sum += term.coefficient * term.variable.value();
    return sum;
}

Expression Expression::reduced() const {
    std::vector<Term> merged;
    std::unordered_map<std::uintptr_t, std::size_t> index;
    for (const auto& term : terms_) {
        // The map holds each variable's position in merged, so first appearances set the order: 2x
        // + y - 2x + 3 gives x at 0 and y at 1, with x summing to 0.
        auto [it, inserted] = index.try_emplace(term.variable.id(), merged.size());
        if (inserted)
            merged.push_back(term);
        else
            merged[it->second].coefficient += term.coefficient;
    }
    // Runs after the loop because erasing earlier would shift the positions held in index. The
    // comparison is exact, so a tiny rounding remainder stays as a term.
    std::erase_if(merged, [](const Term& term) { return term.coefficient == 0.0; });
    return Expression(std::move(merged), constant_);
}

Expression& Expression::operator+=(const Expression& other) {
    terms_.insert(terms_.end(), other.terms_.begin(), other.terms_.end());
    constant_ += other.constant_;
    return *this;
}

Expression& Expression::operator-=(const Expression& other) {
    terms_.reserve(terms_.size() + other.terms_.size());
    for (const auto& term : other.terms_)
        terms_.emplace_back(term.variable, -term.coefficient);
    constant_ -= other.constant_;
    return *this;
}

Expression& Expression::operator*=(double factor) {
    for (auto& term : terms_)
        term.coefficient *= factor;
    constant_ *= factor;
    return *this;
}

Expression operator+(Expression a, const Expression& b) {
    return a += b;
}

Expression operator-(Expression a, const Expression& b) {
    return a -= b;
}

Expression operator-(Expression a) {
    return a *= -1.0;
}

Expression operator*(Expression a, double factor) {
    return a *= factor;
}

Expression operator*(double factor, Expression a) {
    return a *= factor;
}

Expression operator/(Expression a, double divisor) {
    return a /= divisor;
}

}  // namespace ui::layout
