/*
 * Translates constraints between item attributes into linear expressions over four variables for
 * each item (left, top, width, height), and keeps them in step with the solver. Installing builds
 * the expression, creates records for the items it names, and retains them once the solver accepts
 * it; uninstalling releases them. solve() first brings frames, intrinsic sizes and safe-area
 * insets up to date in the solver, then reads the variables back, and layout() hands the changed
 * frames to the items. active_ and order_ are unordered lists whose elements store their own
 * index, so every removal must repair the index of the element it moves.
 */
#include "platform/ui/layout/Engine.h"

#include <algorithm>
#include <string>

#include "platform/ui/layout/ConstraintMaker.h"

namespace ui::layout {

namespace {

// The nearest item that is `a` or one of its parents and also `b` or one of its parents.
const LayoutItem* commonAncestor(const LayoutItem* a, const LayoutItem* b) {
    // Each search starts at the item itself, so for a child and its parent the result is the
    // parent. Null means that the two are in separate trees.
    for (const LayoutItem* x = a; x; x = x->layoutParent()) {
        for (const LayoutItem* y = b; y; y = y->layoutParent()) {
            if (x == y)
                return x;
        }
    }
    return nullptr;
}

}  // namespace

Engine::Engine() = default;

Engine::~Engine() {
    // Constraints outlive the engine as plain inactive descriptions.
    for (State* state : known_) {
        // known_ holds plain pointers, so the states are reset before active_ and made_ let go of
        // them, as either may hold the last reference.
        state->engine = nullptr;
        state->active = false;
        state->solverConstraint = Constraint();
        state->participants.clear();
    }
    known_.clear();
    for (auto& [item, record] : records_)
        std::erase(record->item->engines_, this);
    active_.clear();
    made_.clear();
}

// Participants include the parents between an anchor's item and the common ancestor, whose origins
// are part of the expression. A constraint can therefore depend on an item that neither anchor
// names.
bool Engine::mentions(const State& state, const LayoutItem* item) {
    return state.first.item == item || state.second.item == item ||
           std::find(state.participants.begin(), state.participants.end(), item) != state.participants.end();
}

// Direct callers reach this after their own bookkeeping is complete, so the observer finds the
// lists and the state in agreement.
void Engine::notifyChanged() {
    if (changeObserver_)
        changeObserver_();
}

// ---- installing ----

Status Engine::add(const LayoutConstraint& constraint) {
    if (!constraint)
        return Error::unknownConstraint;
    return install(constraint.state_);
}

// Shared by add() and changeMultiplier(). The state is filled in only after the solver has
// accepted the constraint, so a refusal leaves it inactive and unchanged.
Status Engine::install(const std::shared_ptr<State>& state) {
    if (state->active)
        return Error::duplicateConstraint;
    Built built;
    Status status = build(*state, built);
    if (status.isOk()) {
        Expression expression = built.expression;
        const double anchorConstant = expression.constant();
        // The relation `first = multiplier * second + constant` is stored as `first - multiplier *
        // second - constant = 0`. For a top placed 8 below a parent's safe-area top with an inset
        // of 44, the anchor constant is -44 and the solver gets -52, which gives top = 52.
        expression.setConstant(anchorConstant - state->constant);
        Constraint solverConstraint(expression, state->relation, Strength(state->priority));
        status = solver_.addConstraint(solverConstraint);
        if (status.isOk()) {
            // build() creates records without counting a use. The count is taken here, and
            // uninstallFromSolver() gives it back through the same participants.
            retain(built.participants);
            state->solverConstraint = std::move(solverConstraint);
            state->anchorConstant = anchorConstant;
            state->participants = std::move(built.participants);
            state->usesSafeArea = built.usesSafeArea;
            state->active = true;
            adopt(state);
            state->activeIndex = active_.size();
            active_.push_back(state);
            notifyChanged();
            return {};
        }
    }
    // After a refusal, this drops the records that were created just for this attempt. Records
    // that other constraints use have a count above 0 and stay.
    for (LayoutItem* item : built.participants)
        dropRecordIfUnused(item);
    return status;
}

// Takes the constraint out of the solver and active_, but leaves it in known_ and made_ with its
// engine set, so that the handle can be added again. An inactive state is left alone.
void Engine::uninstallFromSolver(State& state) {
    if (!state.active)
        return;
    (void)solver_.removeConstraint(state.solverConstraint);
    state.active = false;
    state.solverConstraint = Constraint();
    const auto participants = std::move(state.participants);
    state.participants.clear();
    release(participants);

    // Swap-remove; `keep` holds the state until the end in case active_ held the last reference.
    const std::size_t index = state.activeIndex;
    std::shared_ptr<State> keep = std::move(active_[index]);
    // The last element fills the gap and learns its new position: removing index 1 of 4 moves the
    // state at index 3 to index 1. When the removed state is itself the last, only the pop is
    // needed.
    if (index + 1 != active_.size()) {
        active_[index] = std::move(active_.back());
        active_[index]->activeIndex = index;
    }
    active_.pop_back();
    notifyChanged();
}

Status Engine::remove(const LayoutConstraint& constraint) {
    if (!constraint || !constraint.state_->active || constraint.state_->engine != this)
        return Error::unknownConstraint;
    uninstallFromSolver(*constraint.state_);
    return {};
}

void Engine::removeConstraints(const LayoutItem& item) {
    // The matches are collected first because uninstalling reorders active_, which would upset a
    // loop running over it.
    std::vector<std::shared_ptr<State>> hit;
    for (const auto& state : active_) {
        if (mentions(*state, &item))
            hit.push_back(state);
    }
    for (const auto& state : hit)
        uninstallFromSolver(*state);
}

// Uninstalls and returns the constraints with at least one end inside the subtree, including those
// that reach outside it. The returned handles keep the states alive, and adding them to another
// engine moves them there through adopt().
std::vector<LayoutConstraint> Engine::takeConstraints(const LayoutItem& subtreeRoot) {
    std::vector<LayoutConstraint> taken;
    for (const auto& state : active_) {
        const bool inside = (state->first.item && state->first.item->isDescendantOf(subtreeRoot)) ||
                            (state->second.item && state->second.item->isDescendantOf(subtreeRoot));
        if (inside)
            taken.push_back(LayoutConstraint(state));
    }
    for (const auto& constraint : taken)
        uninstallFromSolver(*constraint.state_);
    return taken;
}

std::vector<LayoutConstraint> Engine::constraints() const {
    std::vector<LayoutConstraint> result;
    result.reserve(active_.size());
    for (const auto& state : active_)
        result.push_back(LayoutConstraint(state));
    return result;
}

// The list can include constraints that have since been uninstalled, because removal does not
// touch made_.
std::vector<LayoutConstraint> Engine::constraintsMadeFor(const LayoutItem& item) const {
    auto it = made_.find(&item);
    return it == made_.end() ? std::vector<LayoutConstraint>() : it->second;
}

// Moves a state here from the engine that knew it before. install() calls this only for a state
// that was inactive, so the old solver no longer holds it.
void Engine::adopt(const std::shared_ptr<State>& state) {
    if (state->engine && state->engine != this) {
        // A made constraint stays a made constraint of its item in its new engine, so remake and
        // update there see it.
        if (state->engine->forgetMade(*state) && state->owner)
            made_[state->owner].push_back(LayoutConstraint(state));
        state->engine->forget(*state);
    }
    state->engine = this;
    known_.insert(state.get());
}

void Engine::forget(State& state) {
    known_.erase(&state);
}

// Compares states by identity, not by content, and returns whether the constraint was listed.
// Without an owner nothing is found.
bool Engine::forgetMade(State& state) {
    auto it = made_.find(state.owner);
    if (it == made_.end())
        return false;
    const auto erased =
        std::erase_if(it->second, [&](const LayoutConstraint& c) { return c.state_.get() == &state; });
    if (it->second.empty())
        made_.erase(it);
    return erased > 0;
}

void Engine::itemDestroyed(LayoutItem* item) {
    // This comes first, while the item's pointers can still be matched and its records released.
    // The loop after it covers all known states, so that inactive constraints held elsewhere do
    // not keep a dangling pointer.
    removeConstraints(*item);
    for (State* state : known_) {
        if (state->first.item == item)
            state->first.item = nullptr;
        if (state->second.item == item)
            state->second.item = nullptr;
        if (state->owner == item)
            state->owner = nullptr;
    }
    made_.erase(item);
    auto it = records_.find(item);
    if (it != records_.end()) {
        // Clearing the count makes the drop certain if the record outlived the constraints.
        it->second->uses = 0;
        dropRecordIfUnused(item);
    }
}

// ---- changing installed constraints ----

Status Engine::changeConstant(State& state, double constant) {
    // Uses the same sign as install(): with an anchor constant of -44, changing the constant from
    // 8 to 10 changes the solver's from -52 to -54. The constraint must be installed, as
    // solverConstraint is null otherwise.
    const Status status = solver_.setConstant(state.solverConstraint, state.anchorConstant - constant);
    if (status.isOk()) {
        state.constant = constant;
        notifyChanged();
    }
    return status;
}

Status Engine::changePriority(State& state, double priority) {
    if (priority == state.priority)
        return {};
    // A solver constraint's strength is fixed, so a copy with the new strength takes its place.
    // The copy carries the current constant along.
    const Constraint previous = state.solverConstraint;
    const Constraint replacement(previous, Strength(priority));
    (void)solver_.removeConstraint(previous);
    const Status status = solver_.addConstraint(replacement);
    if (!status.isOk()) {
        // The previous form was consistent with everything else, so it goes back in.
        (void)solver_.addConstraint(previous);
        return status;
    }
    state.solverConstraint = replacement;
    state.priority = priority;
    notifyChanged();
    return {};
}

Status Engine::changeMultiplier(const std::shared_ptr<State>& state, double multiplier) {
    if (multiplier == state->multiplier)
        return {};
    const double previous = state->multiplier;
    // The multiplier is part of the expression's coefficients, so the expression has to be built
    // again. Uninstalling comes first because install() refuses an active state. The observer is
    // told of both steps, and the state ends up last in active_.
    uninstallFromSolver(*state);
    state->multiplier = multiplier;
    const Status status = install(state);
    if (!status.isOk()) {
        // The old multiplier is restored before reinstalling, so that the constraint returns in
        // its earlier form.
        state->multiplier = previous;
        (void)install(state);
    }
    return status;
}

// ---- expressions ----

Status Engine::build(const State& state, Built& built) {
    const Anchor& first = state.first;
    const Anchor& second = state.second;
    if (!first.item)
        return Error::invalidAttributes;
    if (!second.item) {
        if (!isSizeAttribute(first.attribute))
            return Error::invalidAttributes;
        built.expression = attributeExpression(first.item, first.attribute, nullptr, built);
        return {};
    }
    const bool size = isSizeAttribute(first.attribute);
    if (size != isSizeAttribute(second.attribute))
        return Error::invalidAttributes;
    // Sizes do not depend on where an item sits, so they need no common space and can relate items
    // in separate trees.
    const LayoutItem* space = nullptr;
    if (!size) {
        if (axisOf(first.attribute) != axisOf(second.attribute))
            return Error::invalidAttributes;
        space = commonAncestor(first.item, second.item);
        if (!space)
            return Error::noCommonAncestor;
    }
    built.expression = attributeExpression(first.item, first.attribute, space, built) -
                       state.multiplier * attributeExpression(second.item, second.attribute, space, built);
    // Both anchors may name the same item, as in a width tied to its own height. Each item must
    // appear once, so that it counts as one use of its record.
    std::sort(built.participants.begin(), built.participants.end());
    built.participants.erase(std::unique(built.participants.begin(), built.participants.end()),
                             built.participants.end());
    return {};
}

// Writes one attribute as an expression in the coordinates of `space`, recording each item whose
// variables it uses. If `item` is the space itself, its left or top is 0 and uses no variable, so
// `child.left == parent.left` has only the child as participant.
Expression Engine::attributeExpression(LayoutItem* item,
                                       Attribute attribute,
                                       const LayoutItem* space,
                                       Built& built) {
    const bool safe = isSafeAreaAttribute(attribute);
    built.usesSafeArea = built.usesSafeArea || safe;
    const gfx::EdgeInsets insets = safe ? item->safeAreaInsets() : gfx::EdgeInsets{};
    auto use = [&](LayoutItem* participant) -> ItemRecord& {
        built.participants.push_back(participant);
        return record(participant);
    };

    const Attribute plain = withoutSafeArea(attribute);
    if (plain == Attribute::width)
        return Expression(use(item).width) - insets.horizontal();
    if (plain == Attribute::height)
        return Expression(use(item).height) - insets.vertical();

    const bool horizontal = axisOf(plain) == Axis::horizontal;
    const double leadingInset = horizontal ? insets.left : insets.top;
    const double trailingInset = horizontal ? insets.right : insets.bottom;
    auto origin = [&](LayoutItem* of) { return horizontal ? use(of).left : use(of).top; };
    auto extent = [&](LayoutItem* of) { return horizontal ? use(of).width : use(of).height; };

    // In the item's own space its origin is 0; below the space it is its left/top plus those of
    // every parent up to the space.
    Expression expression;
    if (item != space) {
        // An item at left 10 in a parent at left 100 gets origin 110 in the grandparent's space;
        // with a width of 50 its right is 160.
        expression += origin(item);
        for (LayoutItem* parent = item->layoutParent(); parent && parent != space;
             parent = parent->layoutParent())
            expression += origin(parent);
    }
    switch (plain) {
        case Attribute::left:
        case Attribute::top:
            expression += leadingInset;
            break;
        case Attribute::right:
        case Attribute::bottom:
            expression += Expression(extent(item)) - trailingInset;
            break;
        default:  // centres
            // Unequal insets shift the centre by half their difference. With 44 at the top and 34
            // at the bottom, the centre lies 5 below the middle of the item.
            expression += Expression(extent(item)) * 0.5 + (leadingInset - trailingInset) * 0.5;
            break;
    }
    return expression;
}

// ---- items ----

Engine::ItemRecord& Engine::record(LayoutItem* item) {
    auto [it, inserted] = records_.try_emplace(item);
    if (inserted) {
        auto record = std::make_unique<ItemRecord>();
        const std::string name = item->layoutDebugName();
        record->item = item;
        record->left = Variable(name + ".left");
        record->top = Variable(name + ".top");
        record->width = Variable(name + ".width");
        record->height = Variable(name + ".height");
        record->order = order_.size();
        order_.push_back(record.get());
        it->second = std::move(record);
        item->engines_.push_back(this);
    }
    return *it->second;
}

void Engine::retain(const std::vector<LayoutItem*>& items) {
    for (LayoutItem* item : items)
        ++records_.at(item)->uses;
}

void Engine::release(const std::vector<LayoutItem*>& items) {
    for (LayoutItem* item : items) {
        auto it = records_.find(item);
        if (it != records_.end() && --it->second->uses <= 0)
            dropRecordIfUnused(item);
    }
}

void Engine::dropRecordIfUnused(LayoutItem* item) {
    auto it = records_.find(item);
    if (it == records_.end() || it->second->uses > 0)
        return;
    ItemRecord& record = *it->second;
    // The record's own frame and intrinsic constraints do not count as uses. They have to leave
    // the solver before the record that holds their handles is erased.
    removeItemConstraints(record);
    const std::size_t index = record.order;
    if (index + 1 != order_.size()) {
        order_[index] = order_.back();
        order_[index]->order = index;
    }
    order_.pop_back();
    std::erase(item->engines_, this);
    records_.erase(it);
}

void Engine::removeItemConstraints(ItemRecord& record) {
    auto drop = [this](Constraint& constraint) {
        if (constraint) {
            (void)solver_.removeConstraint(constraint);
            constraint = Constraint();
        }
    };
    for (auto& constraint : record.frameConstraints)
        drop(constraint);
    for (auto& pair : record.intrinsic) {
        drop(pair.hug);
        drop(pair.resist);
    }
}

// ---- solving ----

Status Engine::syncRecord(ItemRecord& record) {
    LayoutItem& item = *record.item;
    Status status;
    auto drop = [this](Constraint& constraint) {
        if (constraint) {
            (void)solver_.removeConstraint(constraint);
            constraint = Constraint();
        }
    };
    if (item.translatesFrameIntoConstraints()) {
        for (auto& pair : record.intrinsic) {
            drop(pair.hug);
            drop(pair.resist);
        }
        const gfx::Rect frame = item.layoutFrame();
        const double values[4] = {frame.x(), frame.y(), frame.width(), frame.height()};
        const Variable* variables[4] = {&record.left, &record.top, &record.width, &record.height};
        for (int i = 0; i < 4; ++i) {
            Constraint& constraint = record.frameConstraints[i];
            if (!constraint) {
                // Pins each variable to the current frame at required strength: x = 20 becomes
                // `left - 20 = 0`. On later passes only a changed value is sent, as a new constant
                // of -x. A pin the solver refuses stays null and is tried again at the next solve.
                Constraint pin(Expression(*variables[i]) - values[i], Relation::equal);
                const Status added = solver_.addConstraint(pin);
                if (added.isOk())
                    constraint = std::move(pin);
                status.update(added);
            } else if (constraint.expression().constant() != -values[i]) {
                status.update(solver_.setConstant(constraint, -values[i]));
            }
        }
        return status;
    }
    for (auto& constraint : record.frameConstraints)
        drop(constraint);
    const IntrinsicSize content = item.intrinsicContentSize();
    status.update(syncIntrinsic(record, Axis::horizontal, content.width));
    status.update(syncIntrinsic(record, Axis::vertical, content.height));
    return status;
}

// Content of width 80 becomes `width <= 80` at the hugging priority and `width >= 80` at the
// compression priority, so growing and shrinking are resisted separately. Without an intrinsic
// size on this axis, both are removed.
Status Engine::syncIntrinsic(ItemRecord& record, Axis axis, std::optional<double> content) {
    IntrinsicPair& pair = record.intrinsic[axis == Axis::horizontal ? 0 : 1];
    Status status;
    auto sync = [&](Constraint& constraint, Relation relation, std::optional<double> priority) {
        // A changed priority needs a new constraint, because strength is fixed, while changed
        // content only needs a new constant. *content is read after the priority check, which
        // passes only when there is content.
        if (constraint && (!priority || constraint.strength() != Strength(*priority))) {
            (void)solver_.removeConstraint(constraint);
            constraint = Constraint();
        }
        if (!priority)
            return;
        if (!constraint) {
            const Variable& size = axis == Axis::horizontal ? record.width : record.height;
            Constraint added(Expression(size) - *content, relation, Strength(*priority));
            const Status result = solver_.addConstraint(added);
            if (result.isOk())
                constraint = std::move(added);
            status.update(result);
        } else if (constraint.expression().constant() != -*content) {
            status.update(solver_.setConstant(constraint, -*content));
        }
    };
    const LayoutItem& item = *record.item;
    sync(pair.hug, Relation::lessThanOrEqual,
         content ? std::optional<double>(item.contentHuggingPriority(axis)) : std::nullopt);
    sync(pair.resist, Relation::greaterThanOrEqual,
         content ? std::optional<double>(item.compressionResistancePriority(axis)) : std::nullopt);
    return status;
}

// Builds each safe-area constraint again just to read its constant, then discards the expression.
// If the inset in the install() example goes from 44 to 0, the anchor constant becomes 0 and the
// solver's constant goes from -52 to -8.
Status Engine::syncSafeAreas() {
    Status status;
    for (const auto& state : active_) {
        if (!state->usesSafeArea)
            continue;
        Built built;
        if (!build(*state, built).isOk())
            continue;
        // Only the insets can have moved; building names no item that is not already retained
        // unless the hierarchy changed under the constraint, which the caller must not do.
        for (LayoutItem* item : built.participants)
            dropRecordIfUnused(item);
        const double anchorConstant = built.expression.constant();
        if (anchorConstant == state->anchorConstant)
            continue;
        const Status changed = solver_.setConstant(state->solverConstraint, anchorConstant - state->constant);
        // Stored only on success, so a refused change still shows as a difference at the next
        // solve.
        if (changed.isOk())
            state->anchorConstant = anchorConstant;
        status.update(changed);
    }
    return status;
}

// The inputs must be synced before the variables are read. An error is reported but does not stop
// the pass, so the frames are refreshed even then. Left and top are relative to the item's parent,
// which makes solvedFrame usable as its layout frame.
Status Engine::solve() {
    Status status;
    for (std::size_t i = 0; i < order_.size(); ++i)
        status.update(syncRecord(*order_[i]));
    status.update(syncSafeAreas());
    solver_.updateVariables();
    for (ItemRecord* record : order_) {
        record->solvedFrame = gfx::Rect(record->left.value(), record->top.value(), record->width.value(),
                                        record->height.value());
        record->solved = true;
    }
    return status;
}

Status Engine::layout() {
    const Status status = solve();
    std::vector<std::pair<LayoutItem*, gfx::Rect>> changes;
    for (const ItemRecord* record : order_) {
        // An item that translates its frame is an input to the solver, so its frame is not written
        // back. Frames that already match are skipped too.
        if (!record->item->translatesFrameIntoConstraints() &&
            record->item->layoutFrame() != record->solvedFrame)
            changes.emplace_back(record->item, record->solvedFrame);
    }
    // An item's frame setter may change constraints or the tree; apply only to items still known.
    for (const auto& [item, frame] : changes) {
        if (records_.contains(item))
            item->setLayoutFrame(frame);
    }
    return status;
}

// Gives the result of the last solve without solving again; an item with no record, or one not
// solved yet, has no frame.
std::optional<gfx::Rect> Engine::frame(const LayoutItem& item) const {
    auto it = records_.find(&item);
    if (it == records_.end() || !it->second->solved)
        return std::nullopt;
    return it->second->solvedFrame;
}

std::vector<std::pair<LayoutItem*, gfx::Rect>> Engine::frames() const {
    std::vector<std::pair<LayoutItem*, gfx::Rect>> result;
    result.reserve(order_.size());
    for (const ItemRecord* record : order_) {
        if (record->solved)
            result.emplace_back(record->item, record->solvedFrame);
    }
    return result;
}

// ---- maker ----

MakeResult Engine::makeConstraints(LayoutItem& item, const MakerBlock& block) {
    return runMaker(item, block, MakerMode::make);
}

MakeResult Engine::remakeConstraints(LayoutItem& item, const MakerBlock& block) {
    return runMaker(item, block, MakerMode::remake);
}

MakeResult Engine::updateConstraints(LayoutItem& item, const MakerBlock& block) {
    return runMaker(item, block, MakerMode::update);
}

// The three modes differ in two points: remake first uninstalls what was made for the item, and
// update lets the maker match existing constraints. An empty block installs nothing, so with
// remake it just clears them.
MakeResult Engine::runMaker(LayoutItem& item, const MakerBlock& block, MakerMode mode) {
    if (mode == MakerMode::remake) {
        auto it = made_.find(&item);
        if (it != made_.end()) {
            // Moving the list out keeps the handles alive during the loop and leaves made_ without
            // an entry for the item, ready for the new constraints.
            const auto previous = std::move(it->second);
            made_.erase(it);
            for (const auto& constraint : previous) {
                if (constraint.state_->engine == this)
                    uninstallFromSolver(*constraint.state_);
            }
        }
    }
    // From the next solve, syncRecord() uses the item's intrinsic size in place of its frame,
    // which leaves its position to the constraints.
    item.setTranslatesFrameIntoConstraints(false);
    ConstraintMaker maker(*this, item, mode == MakerMode::update);
    if (block)
        block(maker);
    return maker.install();
}

}  // namespace ui::layout
