#pragma once

#include <vector>

#include "platform/ui/layout/Variable.h"

namespace ui::layout {

// coefficient × variable.
struct Term {
    Term(Variable v, double c = 1.0) : variable(std::move(v)), coefficient(c) {}  // NOLINT: implicit

    Variable variable;
    double coefficient;
};

// A linear expression Σ coefficient × variable + constant. Built with the usual operators from
// variables, terms and numbers: `2 * x + y - 10`. Terms are kept as written; the solver merges
// repeated variables.
class Expression {
public:
    Expression() = default;
    Expression(double constant) : constant_(constant) {}                         // NOLINT: implicit
    Expression(Variable variable) { terms_.emplace_back(std::move(variable)); }  // NOLINT: implicit
    Expression(Term term) { terms_.push_back(std::move(term)); }                 // NOLINT: implicit
    Expression(std::vector<Term> terms, double constant) : terms_(std::move(terms)), constant_(constant) {}

    [[nodiscard]] const std::vector<Term>& terms() const { return terms_; }
    [[nodiscard]] double constant() const { return constant_; }
    void setConstant(double constant) { constant_ = constant; }

    // Evaluates with the variables' current values.
    [[nodiscard]] double value() const;
    // The same expression with repeated variables merged and zero coefficients dropped.
    [[nodiscard]] Expression reduced() const;

    Expression& operator+=(const Expression& other);
    Expression& operator-=(const Expression& other);
    Expression& operator*=(double factor);
    Expression& operator/=(double divisor) { return *this *= 1.0 / divisor; }

private:
    std::vector<Term> terms_;
    double constant_ = 0.0;
};

[[nodiscard]] Expression operator+(Expression a, const Expression& b);
[[nodiscard]] Expression operator-(Expression a, const Expression& b);
[[nodiscard]] Expression operator-(Expression a);
[[nodiscard]] Expression operator*(Expression a, double factor);
[[nodiscard]] Expression operator*(double factor, Expression a);
[[nodiscard]] Expression operator/(Expression a, double divisor);

}  // namespace ui::layout
