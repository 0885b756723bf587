#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ui::layout {

// An unknown of the solver: a handle with shared identity. Copies name the same variable; the
// solver writes its solved value back on Solver::updateVariables(). Main thread only, like the rest
// of the layout layer.
//
// Comparing two variables with == builds a constraint (see Expression.h); use sameAs() for identity.
class Variable {
public:
    Variable();
    explicit Variable(std::string name);

    [[nodiscard]] const std::string& name() const { return data_->name; }
    // The value of the last Solver::updateVariables() that covered this variable; 0 before that.
    [[nodiscard]] double value() const { return data_->value; }

    [[nodiscard]] bool sameAs(const Variable& other) const { return data_ == other.data_; }
    // Stable for the variable's lifetime; usable as a map key.
    [[nodiscard]] std::uintptr_t id() const { return reinterpret_cast<std::uintptr_t>(data_.get()); }

private:
    friend class Solver;
    void setValue(double value) const { data_->value = value; }

    struct Data {
        std::string name;
        double value = 0.0;
    };
    std::shared_ptr<Data> data_;
};

struct VariableHash {
    std::size_t operator()(const Variable& variable) const {
        return std::hash<std::uintptr_t>()(variable.id());
    }
};

struct VariableSame {
    bool operator()(const Variable& a, const Variable& b) const { return a.sameAs(b); }
};

}  // namespace ui::layout
