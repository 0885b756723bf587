#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutItem.h"
#include "platform/ui/layout/Solver.h"
#include "platform/ui/layout/Status.h"

namespace ui::layout {

class ConstraintMaker;

// What makeConstraints, remakeConstraints and updateConstraints hand back: every constraint the
// block described (one per attribute; those that could not be installed are inactive) and the
// first failure, if any.
struct MakeResult {
    Status status;
    std::vector<LayoutConstraint> constraints;
};

// The layout engine of one window or other root: it owns the solver, installs LayoutConstraints
// for LayoutItems and turns the solution into frames. Main thread only; owned by the window (or
// whoever lays out a tree); not movable, since items and constraints point back at it.
//
// A pass is: solve() reads what the items state (hand-set frames, intrinsic sizes and their
// priorities, safe-area insets), pushes every change into the solver as a constant change, and
// computes every participating item's frame; layout() does the same and then hands each item laid
// out by constraints its frame through setLayoutFrame() when it differs from layoutFrame(). Only
// what changed since the last pass costs anything: constants move incrementally, nothing is
// rebuilt. For an animation, read frames() (or frame()) before changing constants, solve(), and
// read them again: the animator interpolates between the two.
//
// A required constraint that contradicts the installed ones is not installed (it stays inactive)
// and the call reports Error::unsatisfiableConstraint; the layout keeps what it had.
//
// Hierarchy changes. Constraints are written in terms of the hierarchy at the time they are
// installed. Before an item leaves its parent, call removeConstraints(item) (what the platform does
// when a view leaves its superview), or takeConstraints(subtree) to move a subtree's constraints to
// another engine with Engine::add.
class Engine {
public:
    using MakerBlock = std::function<void(ConstraintMaker&)>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Status add(const LayoutConstraint& constraint);
    Status remove(const LayoutConstraint& constraint);
    // Deactivates every constraint that mentions the item.
    void removeConstraints(const LayoutItem& item);
    // Deactivates and returns every constraint that mentions the subtree's root or an item below it.
    [[nodiscard]] std::vector<LayoutConstraint> takeConstraints(const LayoutItem& subtreeRoot);
    [[nodiscard]] std::vector<LayoutConstraint> constraints() const;
    // The constraints made for the item through the maker calls below, active or not.
    [[nodiscard]] std::vector<LayoutConstraint> constraintsMadeFor(const LayoutItem& item) const;

    // The maker calls. Each turns off the item's translatesFrameIntoConstraints, runs the block and
    // installs what it described, the item being the first item of every constraint.
    // remakeConstraints first uninstalls the constraints previously made for the item.
    // updateConstraints changes an active made constraint with the same first attribute, relation,
    // second item and second attribute (its constant, and its priority and multiplier when those
    // differ) instead of adding another; constraints with no such match are added.
    MakeResult makeConstraints(LayoutItem& item, const MakerBlock& block);
    MakeResult remakeConstraints(LayoutItem& item, const MakerBlock& block);
    MakeResult updateConstraints(LayoutItem& item, const MakerBlock& block);

    Status solve();
    Status layout();

    // The item's frame from the last solve, in its parent's coordinates; nothing when the item takes
    // no part in any active constraint or has not been solved yet.
    [[nodiscard]] std::optional<gfx::Rect> frame(const LayoutItem& item) const;
    [[nodiscard]] std::vector<std::pair<LayoutItem*, gfx::Rect>> frames() const;

    [[nodiscard]] const Solver& solver() const { return solver_; }

    // Called after every change of the installed constraints (added, removed, a constant or a
    // priority changed), so that whoever lays the items out can schedule a pass.
    void setChangeObserver(std::function<void()> observer) { changeObserver_ = std::move(observer); }

private:
    friend class LayoutItem;
    friend class LayoutConstraint;
    friend class ConstraintMaker;
    using State = LayoutConstraint::State;

    enum class MakerMode { make, remake, update };

    // One intrinsic axis: width <= content at the hugging priority, width >= content at the
    // compression-resistance priority.
    struct IntrinsicPair {
        Constraint hug;
        Constraint resist;
    };
    struct ItemRecord {
        LayoutItem* item = nullptr;
        Variable left, top, width, height;
        int uses = 0;
        std::size_t order = 0;
        // Hand-set frame held as required constraints (left, top, width, height).
        std::array<Constraint, 4> frameConstraints;
        std::array<IntrinsicPair, 2> intrinsic;
        bool solved = false;
        gfx::Rect solvedFrame;
    };

    MakeResult runMaker(LayoutItem& item, const MakerBlock& block, MakerMode mode);
    void notifyChanged();

    Status install(const std::shared_ptr<State>& state);
    void uninstallFromSolver(State& state);
    Status changeConstant(State& state, double constant);
    Status changePriority(State& state, double priority);
    Status changeMultiplier(const std::shared_ptr<State>& state, double multiplier);
    void adopt(const std::shared_ptr<State>& state);
    void forget(State& state);
    // Returns whether the state was among its owner's made constraints.
    bool forgetMade(State& state);
    void itemDestroyed(LayoutItem* item);
    static bool mentions(const State& state, const LayoutItem* item);

    struct Built {
        Expression expression;
        std::vector<LayoutItem*> participants;
        bool usesSafeArea = false;
    };
    Status build(const State& state, Built& built);
    Expression attributeExpression(LayoutItem* item,
                                   Attribute attribute,
                                   const LayoutItem* space,
                                   Built& built);

    ItemRecord& record(LayoutItem* item);
    void retain(const std::vector<LayoutItem*>& items);
    void release(const std::vector<LayoutItem*>& items);
    void dropRecordIfUnused(LayoutItem* item);
    void removeItemConstraints(ItemRecord& record);
    Status syncRecord(ItemRecord& record);
    Status syncIntrinsic(ItemRecord& record, Axis axis, std::optional<double> content);
    Status syncSafeAreas();

    Solver solver_;
    std::unordered_map<const LayoutItem*, std::unique_ptr<ItemRecord>> records_;
    std::vector<ItemRecord*> order_;
    // Installed constraints, in installation order; they keep their states alive.
    std::vector<std::shared_ptr<State>> active_;
    // Every state that names this engine, active or not; a state removes itself when it dies.
    std::unordered_set<State*> known_;
    std::unordered_map<const LayoutItem*, std::vector<LayoutConstraint>> made_;
    std::function<void()> changeObserver_;
};

}  // namespace ui::layout
