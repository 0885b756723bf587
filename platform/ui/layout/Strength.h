#pragma once

#include <algorithm>

namespace ui::layout {

// How much a constraint matters: a priority from 1 to 1000, as the platform's layout priorities
// are (1000 required, 750 high, 500 medium, 250 low), and a weight within that priority.
//
// Priorities are strictly ordered: no amount of error at a lower priority is traded for any error at
// a higher one (the solver compares the levels lexicographically, the symbolic weights of
// Cassowary). Errors of constraints at the same priority add up, each scaled by its weight.
class Strength {
public:
    static constexpr double kRequiredPriority = 1000.0;
    static constexpr double kHighPriority = 750.0;
    static constexpr double kMediumPriority = 500.0;
    static constexpr double kLowPriority = 250.0;

    // Priorities outside 1...1000 are clamped into it; a weight must be positive.
    constexpr explicit Strength(double priority, double weight = 1.0)
        : priority_(std::clamp(priority, 1.0, kRequiredPriority)), weight_(weight > 0 ? weight : 1.0) {}

    static constexpr Strength required() { return Strength(kRequiredPriority); }
    static constexpr Strength strong() { return Strength(kHighPriority); }
    static constexpr Strength medium() { return Strength(kMediumPriority); }
    static constexpr Strength weak() { return Strength(kLowPriority); }

    [[nodiscard]] constexpr double priority() const { return priority_; }
    [[nodiscard]] constexpr double weight() const { return weight_; }
    [[nodiscard]] constexpr bool isRequired() const { return priority_ >= kRequiredPriority; }

    friend constexpr bool operator==(const Strength&, const Strength&) = default;

private:
    double priority_;
    double weight_;
};

}  // namespace ui::layout
