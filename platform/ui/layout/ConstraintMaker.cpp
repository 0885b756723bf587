/*
 * Collects the lines of a maker block as descriptions and turns them into constraints of one item.
 * The relation creates one handle for each attribute named, and later modifiers write through
 * refresh() into the handles that are new. Nothing reaches the solver while the block runs:
 * install() does that afterwards, adding new constraints and changing matched ones through their
 * setters. Errors are gathered in each description's status_ and merged into the result.
 */
#include "platform/ui/layout/ConstraintMaker.h"

#include <algorithm>

#include "platform/ui/layout/Engine.h"

namespace ui::layout {

ConstraintDescription::ConstraintDescription(Key,
                                             ConstraintMaker& maker,
                                             std::initializer_list<Attribute> attributes)
    : maker_(&maker) {
    addAttributes(attributes);
}

ConstraintDescription& ConstraintDescription::addAttributes(std::initializer_list<Attribute> attributes) {
    if (related_) {
        // `make.left().equalTo(a).right()` has no meaning.
        status_.update(Error::invalidAttributes);
        return *this;
    }
    // attributes_ and constants_ run in parallel, and relate() later adds to handles_ and matched_
    // in the same order, so one index serves all four. An attribute added after a modifier starts
    // at 0: in `left().offset(5).top()` only left has 5.
    for (Attribute attribute : attributes) {
        attributes_.push_back(attribute);
        constants_.push_back(0.0);
    }
    return *this;
}

// Makes one constraint for each attribute named so far. A second relation is refused, because the
// handles of the first already exist and may have been copied by the caller.
ConstraintDescription& ConstraintDescription::relate(Relation relation, Target target) {
    if (related_) {
        status_.update(Error::invalidAttributes);
        return *this;
    }
    related_ = true;
    relation_ = relation;
    LayoutItem& item = maker_->item();

    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const Attribute attribute = attributes_[i];
        const bool size = isSizeAttribute(attribute);
        const bool horizontal = axisOf(attribute) == Axis::horizontal;
        Anchor second;
        switch (target.kind) {
            case Target::Kind::item:
                second = {target.item, attribute};
                break;
            case Target::Kind::anchor:
                second = target.anchor;
                break;
            case Target::Kind::safeArea:
                // Each attribute keeps its own edge or dimension, so edges() against a guide gives
                // four different safe-area anchors.
                second = {target.item, toSafeArea(attribute)};
                break;
            case Target::Kind::number:
            case Target::Kind::size:
            case Target::Kind::point:
                // The value goes in the same slot that offset() writes, so the later of the two
                // wins: `top().equalTo(20).offset(5)` ends with 5, not 25. A width or height
                // leaves `second` empty and so compares with the constant alone.
                if (target.kind == Target::Kind::number)
                    constants_[i] = target.number;
                else if (target.kind == Target::Kind::size)
                    constants_[i] = horizontal ? target.size.width : target.size.height;
                else
                    constants_[i] = horizontal ? target.point.x : target.point.y;
                if (target.kind == Target::Kind::size && !size)
                    status_.update(Error::invalidAttributes);
                // A position against a value is measured from the parent; without a parent the
                // engine refuses it as a position with nothing to measure from.
                if (!size)
                    second = {item.layoutParent(), attribute};
                break;
        }

        // When updating, a constraint made earlier with the same attribute, relation and second
        // anchor is reused. Constant, multiplier and priority are not part of the key, since they
        // are what an update changes.
        LayoutConstraint existing =
            maker_->updating_ ? maker_->findMatch(attribute, relation, second) : LayoutConstraint();
        if (existing) {
            handles_.push_back(existing);
            matched_.push_back(true);
        } else {
            LayoutConstraint made(Anchor{&item, attribute}, relation, second, multiplier_, constants_[i],
                                  priority_);
            // Engine::adopt and forgetMade use the owner to find the constraint's entry in made_
            // when it moves to another engine.
            made.state_->owner = &item;
            handles_.push_back(std::move(made));
            matched_.push_back(false);
        }
    }
    return *this;
}

void ConstraintDescription::refresh() {
    for (std::size_t i = 0; i < handles_.size(); ++i) {
        // A matched constraint may already be in the solver, so writing its state here would leave
        // the two out of step. install() passes its new values through the setters instead. Before
        // the relation there are no handles and this loop does nothing.
        if (matched_[i])
            continue;
        auto& state = *handles_[i].state_;
        state.constant = constants_[i];
        state.multiplier = multiplier_;
        state.priority = priority_;
    }
}

ConstraintDescription& ConstraintDescription::offset(double value) {
    std::fill(constants_.begin(), constants_.end(), value);
    refresh();
    return *this;
}

ConstraintDescription& ConstraintDescription::insets(const gfx::EdgeInsets& insets) {
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        // Safe-area forms are treated as their plain edge. With a right inset of 8 the constant is
        // -8, which puts the item's right edge 8 before the target's. Sizes and centres fall to
        // the default and keep their constant.
        switch (withoutSafeArea(attributes_[i])) {
            case Attribute::left:
                constants_[i] = insets.left;
                break;
            case Attribute::top:
                constants_[i] = insets.top;
                break;
            case Attribute::right:
                constants_[i] = -insets.right;
                break;
            case Attribute::bottom:
                constants_[i] = -insets.bottom;
                break;
            default:
                break;
        }
    }
    refresh();
    return *this;
}

ConstraintDescription& ConstraintDescription::sizeOffset(gfx::Size offset) {
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const Attribute plain = withoutSafeArea(attributes_[i]);
        if (plain == Attribute::width)
            constants_[i] = offset.width;
        else if (plain == Attribute::height)
            constants_[i] = offset.height;
    }
    refresh();
    return *this;
}

ConstraintDescription& ConstraintDescription::centerOffset(gfx::Point offset) {
    for (std::size_t i = 0; i < attributes_.size(); ++i) {
        const Attribute plain = withoutSafeArea(attributes_[i]);
        if (plain == Attribute::centerX)
            constants_[i] = offset.x;
        else if (plain == Attribute::centerY)
            constants_[i] = offset.y;
    }
    refresh();
    return *this;
}

ConstraintDescription& ConstraintDescription::multipliedBy(double multiplier) {
    multiplier_ = multiplier;
    refresh();
    return *this;
}

ConstraintDescription& ConstraintDescription::dividedBy(double divisor) {
    // A zero divisor is recorded as an error and leaves the multiplier as it was. Otherwise
    // dividedBy(4) is multipliedBy(0.25), and the last call of either kind wins.
    if (divisor == 0.0) {
        status_.update(Error::invalidAttributes);
        return *this;
    }
    return multipliedBy(1.0 / divisor);
}

ConstraintDescription& ConstraintDescription::priority(double priority) {
    // Out-of-range values are clamped, not reported: 0 becomes 1, and anything above required
    // becomes required.
    priority_ = std::clamp(priority, 1.0, Strength::kRequiredPriority);
    refresh();
    return *this;
}

ConstraintDescription& ConstraintMaker::describe(std::initializer_list<Attribute> attributes) {
    // The block holds the returned reference while later lines add more descriptions. A deque
    // keeps references to its elements valid when it grows at the end; a vector would not.
    return descriptions_.emplace_back(ConstraintDescription::Key(), *this, attributes);
}

LayoutConstraint ConstraintMaker::findMatch(Attribute first, Relation relation, Anchor second) const {
    auto it = engine_.made_.find(&item_);
    if (it == engine_.made_.end())
        return {};
    for (const auto& constraint : it->second) {
        // made_ can still list constraints that have been uninstalled, hence the check for an
        // active one in this engine. The second attribute is compared only when there is a second
        // item, as it has no bearing on a plain size.
        if (constraint.isActive() && constraint.engine() == &engine_ &&
            constraint.firstAttribute() == first && constraint.relation() == relation &&
            constraint.secondItem() == second.item &&
            (!second.item || constraint.secondAttribute() == second.attribute))
            return constraint;
    }
    return {};
}

// Runs once the block has returned, so it sees the final modifiers. An error does not stop it: the
// remaining descriptions are still installed.
MakeResult ConstraintMaker::install() {
    MakeResult result;
    for (auto& description : descriptions_) {
        result.status.update(description.status_);
        // A line such as `make.left()` with no relation has no handles, so it only reports an
        // error.
        if (!description.related_) {
            result.status.update(Error::invalidAttributes);
            continue;
        }
        for (std::size_t i = 0; i < description.handles_.size(); ++i) {
            LayoutConstraint& constraint = description.handles_[i];
            if (description.matched_[i]) {
                result.status.update(constraint.setPriority(description.priority_));
                result.status.update(constraint.setMultiplier(description.multiplier_));
                result.status.update(constraint.setConstant(description.constants_[i]));
            } else {
                const Status status = engine_.add(constraint);
                // Only an accepted constraint is listed as made for the item, where a later update
                // or remake will find it. A matched one is listed already. The result gets every
                // handle, including those refused.
                if (status.isOk())
                    engine_.made_[&item_].push_back(constraint);
                result.status.update(status);
            }
            result.constraints.push_back(constraint);
        }
    }
    return result;
}

}  // namespace ui::layout
