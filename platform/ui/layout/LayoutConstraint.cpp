/*
 * Implements the shared handle to a constraint. Copies of a handle point at one State, so a change
 * through one is seen by the others. While the constraint is inactive the setters just store the
 * value for a later installation; while it is active they go through the engine, which has to keep
 * its solver in step. An empty handle yields Error::unknownConstraint.
 */
#include "platform/ui/layout/LayoutConstraint.h"

#include <algorithm>

#include "platform/ui/layout/Engine.h"

namespace ui::layout {

namespace {

// Pulls out-of-range priorities to the nearest bound, so 0 becomes 1.
double clampPriority(double priority) {
    return std::clamp(priority, 1.0, Strength::kRequiredPriority);
}

}  // namespace

LayoutConstraint::LayoutConstraint(Anchor first,
                                   Relation relation,
                                   Anchor second,
                                   double multiplier,
                                   double constant,
                                   double priority)
    : state_(std::make_shared<State>()) {
    state_->first = first;
    state_->relation = relation;
    state_->second = second;
    state_->multiplier = multiplier;
    state_->constant = constant;
    state_->priority = clampPriority(priority);
}

// The empty second anchor has a null item, which marks a constraint against the constant alone.
LayoutConstraint::LayoutConstraint(Anchor first, Relation relation, double constant, double priority)
    : LayoutConstraint(first, relation, Anchor{}, 1.0, constant, priority) {}

LayoutConstraint::State::~State() {
    // The engine tracks states by raw pointer, so a dying state must take itself out.
    if (engine)
        engine->forget(*this);
}

Status LayoutConstraint::setConstant(double constant) {
    if (!state_)
        return Error::unknownConstraint;
    if (state_->active)
        return state_->engine->changeConstant(*state_, constant);
    state_->constant = constant;
    return {};
}

Status LayoutConstraint::setPriority(double priority) {
    if (!state_)
        return Error::unknownConstraint;
    if (state_->active)
        return state_->engine->changePriority(*state_, clampPriority(priority));
    state_->priority = clampPriority(priority);
    return {};
}

Status LayoutConstraint::setMultiplier(double multiplier) {
    if (!state_)
        return Error::unknownConstraint;
    if (state_->active)
        return state_->engine->changeMultiplier(state_, multiplier);
    state_->multiplier = multiplier;
    return {};
}

Status LayoutConstraint::setActive(bool active) {
    if (!state_)
        return Error::unknownConstraint;
    // Tested before the engine, so deactivating a constraint that was never installed succeeds
    // instead of returning Error::noEngine.
    if (active == state_->active)
        return {};
    if (!state_->engine)
        return Error::noEngine;
    return active ? state_->engine->add(*this) : state_->engine->remove(*this);
}

void LayoutConstraint::uninstall() {
    if (!state_ || !state_->engine)
        return;
    Engine* engine = state_->engine;
    if (state_->active)
        (void)engine->remove(*this);
    // Done for inactive constraints too, since an item's made list also keeps those.
    engine->forgetMade(*state_);
}

}  // namespace ui::layout
