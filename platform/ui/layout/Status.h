#pragma once

#include <cstdint>

namespace ui::layout {

// Why a layout call could not do what it was asked. Nothing in the layout layer throws; every call
// that can fail hands one of these back.
enum class Error : unsigned char {
    duplicateConstraint,
    unknownConstraint,
    // A required constraint (priority 1000) contradicts the required constraints already installed.
    // The solver is left exactly as it was before the call.
    unsatisfiableConstraint,
    duplicateEditVariable,
    unknownEditVariable,
    // Edit variables are preferences by nature; a required edit would turn suggestValue into a
    // constraint change that may fail, so it is refused.
    requiredEditStrength,
    // The attributes cannot be related: a position against a size, a horizontal position against a
    // vertical one, or a position with nothing to measure it from.
    invalidAttributes,
    // Two positions are related but their items share no ancestor to measure both in.
    noCommonAncestor,
    // The constraint was never installed in an engine, so there is nothing to activate it in.
    noEngine,
};

[[nodiscard]] const char* describe(Error error);

// The outcome of a call that can fail: success, or the Error that stopped it.
class [[nodiscard]] Status {
public:
    constexpr Status() = default;
    constexpr Status(Error error) : failed_(true), error_(error) {}  // NOLINT: implicit by design

    [[nodiscard]] constexpr bool isOk() const { return !failed_; }
    constexpr explicit operator bool() const { return !failed_; }
    // Meaningful only when !isOk().
    [[nodiscard]] constexpr Error error() const { return error_; }

    // Keeps the first failure of a sequence of calls.
    constexpr void update(Status other) {
        if (isOk() && !other.isOk())
            *this = other;
    }

    friend constexpr bool operator==(Status a, Status b) {
        return a.failed_ == b.failed_ && (!a.failed_ || a.error_ == b.error_);
    }

private:
    bool failed_ = false;
    Error error_ = Error::duplicateConstraint;
};

}  // namespace ui::layout
