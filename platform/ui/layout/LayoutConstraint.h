#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/layout/Constraint.h"
#include "platform/ui/layout/LayoutAttribute.h"
#include "platform/ui/layout/Status.h"
#include "platform/ui/layout/Strength.h"

namespace ui::layout {

class Engine;

// A relation between item attributes, the way the platform states one:
//   first.attribute <relation> second.attribute × multiplier + constant, at a priority,
// or, for a width or height, `first <relation> constant`. A handle with shared identity: keep it
// to change the constant later (the cheap, incremental path), to change the priority, or to switch
// the constraint off and on. Main thread only.
//
// A constraint does nothing until an Engine installs it (Engine::add, or the maker). An active
// constraint is kept alive by its engine; after deactivation it remembers that engine, so
// setActive(true) installs it there again.
class LayoutConstraint {
public:
    LayoutConstraint() = default;
    LayoutConstraint(Anchor first,
                     Relation relation,
                     Anchor second,
                     double multiplier = 1.0,
                     double constant = 0.0,
                     double priority = Strength::kRequiredPriority);
    // A width or height against a number.
    LayoutConstraint(Anchor first,
                     Relation relation,
                     double constant,
                     double priority = Strength::kRequiredPriority);

    [[nodiscard]] explicit operator bool() const { return state_ != nullptr; }
    [[nodiscard]] bool sameAs(const LayoutConstraint& other) const { return state_ == other.state_; }

    // Items are nullptr once destroyed.
    [[nodiscard]] LayoutItem* firstItem() const { return state_->first.item; }
    [[nodiscard]] Attribute firstAttribute() const { return state_->first.attribute; }
    [[nodiscard]] Relation relation() const { return state_->relation; }
    // nullptr for a constraint against a number.
    [[nodiscard]] LayoutItem* secondItem() const { return state_->second.item; }
    [[nodiscard]] Attribute secondAttribute() const { return state_->second.attribute; }
    [[nodiscard]] double multiplier() const { return state_->multiplier; }
    [[nodiscard]] double constant() const { return state_->constant; }
    [[nodiscard]] double priority() const { return state_->priority; }
    // The item whose makeConstraints call made this constraint, if any.
    [[nodiscard]] LayoutItem* owner() const { return state_->owner; }
    [[nodiscard]] const std::string& identifier() const { return state_->identifier; }
    void setIdentifier(std::string identifier) { state_->identifier = std::move(identifier); }

    // Incremental on an active constraint: no row of the solver is rebuilt. A required constraint
    // that the new constant would make contradictory keeps its old constant.
    Status setConstant(double constant);
    // Priorities are 1...1000. On an active constraint this re-installs it.
    Status setPriority(double priority);
    Status setMultiplier(double multiplier);

    [[nodiscard]] bool isActive() const { return state_ && state_->active; }
    Status setActive(bool active);
    Status activate() { return setActive(true); }
    void deactivate() { (void)setActive(false); }
    // Deactivates the constraint and drops it from its item's made constraints, so remake and
    // update no longer see it.
    void uninstall();
    // The engine the constraint is, or was last, installed in.
    [[nodiscard]] Engine* engine() const { return state_ ? state_->engine : nullptr; }

private:
    friend class Engine;
    friend class ConstraintDescription;

    struct State {
        ~State();

        Anchor first;
        Relation relation = Relation::equal;
        Anchor second;  // item == nullptr: against the constant alone
        double multiplier = 1.0;
        double constant = 0.0;
        double priority = Strength::kRequiredPriority;
        std::string identifier;
        LayoutItem* owner = nullptr;
        Engine* engine = nullptr;

        // While active in `engine`:
        bool active = false;
        Constraint solverConstraint;
        // The constant part of first - multiplier × second; the solver's constant is this minus
        // `constant`. It moves when a safe-area inset does.
        double anchorConstant = 0.0;
        std::vector<LayoutItem*> participants;
        bool usesSafeArea = false;
        std::size_t activeIndex = 0;
    };
    explicit LayoutConstraint(std::shared_ptr<State> state) : state_(std::move(state)) {}

    std::shared_ptr<State> state_;
};

}  // namespace ui::layout
