#pragma once

#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/layout/LayoutConstraint.h"
#include "platform/ui/layout/LayoutItem.h"
#include "platform/ui/layout/Status.h"

namespace ui::layout {

class ConstraintMaker;
class Engine;
struct MakeResult;

// One line of a maker block: `make.left().equalTo(other.right()).offset(10)`. It names one or more
// attributes of the maker's item (left, edges, size, center, ...), one relation to a target, and
// modifiers. Modifiers may come before or after the relation and the last one of a kind wins.
//
// Targets of a relation:
// - an item: the same attribute(s) of that item;
// - an anchor (`other.right()`, `other.safeAreaTop()`): that attribute, for each attribute named;
// - a safe-area guide (`item.safeArea()`): the safe-area form of each attribute named;
// - a number, a gfx::Size or a gfx::Point: a width or height takes it as its constant, a position
//   is measured from the same attribute of the item's parent (`make.top().equalTo(20)` is 20 below
//   the parent's top; `make.center().equalTo(gfx::Point{0, -10})` is 10 above the parent's centre).
//
// The description's constraints exist as soon as the relation is given, so
// `LayoutConstraint top = make.top().equalTo(parent).offset(8);` keeps a handle for later.
class ConstraintDescription {
public:
    // Lets only the maker create descriptions while keeping them constructible in place.
    class Key {
        friend class ConstraintMaker;
        Key() = default;
    };
    ConstraintDescription(Key, ConstraintMaker& maker, std::initializer_list<Attribute> attributes);

    ConstraintDescription& left() { return addAttributes({Attribute::left}); }
    ConstraintDescription& right() { return addAttributes({Attribute::right}); }
    ConstraintDescription& leading() { return addAttributes({Attribute::left}); }
    ConstraintDescription& trailing() { return addAttributes({Attribute::right}); }
    ConstraintDescription& top() { return addAttributes({Attribute::top}); }
    ConstraintDescription& bottom() { return addAttributes({Attribute::bottom}); }
    ConstraintDescription& centerX() { return addAttributes({Attribute::centerX}); }
    ConstraintDescription& centerY() { return addAttributes({Attribute::centerY}); }
    ConstraintDescription& width() { return addAttributes({Attribute::width}); }
    ConstraintDescription& height() { return addAttributes({Attribute::height}); }
    ConstraintDescription& edges() {
        return addAttributes({Attribute::top, Attribute::left, Attribute::bottom, Attribute::right});
    }
    ConstraintDescription& size() { return addAttributes({Attribute::width, Attribute::height}); }
    ConstraintDescription& center() { return addAttributes({Attribute::centerX, Attribute::centerY}); }

    ConstraintDescription& equalTo(LayoutItem& item) { return relate(Relation::equal, Target::of(item)); }
    ConstraintDescription& equalTo(Anchor anchor) { return relate(Relation::equal, Target::of(anchor)); }
    ConstraintDescription& equalTo(SafeAreaGuide guide) { return relate(Relation::equal, Target::of(guide)); }
    ConstraintDescription& equalTo(double value) { return relate(Relation::equal, Target::of(value)); }
    ConstraintDescription& equalTo(gfx::Size size) { return relate(Relation::equal, Target::of(size)); }
    ConstraintDescription& equalTo(gfx::Point point) { return relate(Relation::equal, Target::of(point)); }
    ConstraintDescription& lessThanOrEqualTo(LayoutItem& item) {
        return relate(Relation::lessThanOrEqual, Target::of(item));
    }
    ConstraintDescription& lessThanOrEqualTo(Anchor anchor) {
        return relate(Relation::lessThanOrEqual, Target::of(anchor));
    }
    ConstraintDescription& lessThanOrEqualTo(SafeAreaGuide guide) {
        return relate(Relation::lessThanOrEqual, Target::of(guide));
    }
    ConstraintDescription& lessThanOrEqualTo(double value) {
        return relate(Relation::lessThanOrEqual, Target::of(value));
    }
    ConstraintDescription& lessThanOrEqualTo(gfx::Size size) {
        return relate(Relation::lessThanOrEqual, Target::of(size));
    }
    ConstraintDescription& greaterThanOrEqualTo(LayoutItem& item) {
        return relate(Relation::greaterThanOrEqual, Target::of(item));
    }
    ConstraintDescription& greaterThanOrEqualTo(Anchor anchor) {
        return relate(Relation::greaterThanOrEqual, Target::of(anchor));
    }
    ConstraintDescription& greaterThanOrEqualTo(SafeAreaGuide guide) {
        return relate(Relation::greaterThanOrEqual, Target::of(guide));
    }
    ConstraintDescription& greaterThanOrEqualTo(double value) {
        return relate(Relation::greaterThanOrEqual, Target::of(value));
    }
    ConstraintDescription& greaterThanOrEqualTo(gfx::Size size) {
        return relate(Relation::greaterThanOrEqual, Target::of(size));
    }

    // The same constant for every attribute named.
    ConstraintDescription& offset(double value);
    // Edges move inwards: left and top by +inset, right and bottom by -inset; other attributes keep
    // their constant.
    ConstraintDescription& inset(double value) { return insets(gfx::EdgeInsets::uniform(value)); }
    ConstraintDescription& insets(const gfx::EdgeInsets& insets);
    ConstraintDescription& sizeOffset(gfx::Size offset);
    ConstraintDescription& centerOffset(gfx::Point offset);
    ConstraintDescription& multipliedBy(double multiplier);
    ConstraintDescription& dividedBy(double divisor);
    ConstraintDescription& priority(double priority);
    ConstraintDescription& priorityLow() { return priority(Strength::kLowPriority); }
    ConstraintDescription& priorityMedium() { return priority(Strength::kMediumPriority); }
    ConstraintDescription& priorityHigh() { return priority(Strength::kHighPriority); }
    ConstraintDescription& priorityRequired() { return priority(Strength::kRequiredPriority); }

    // The first constraint described (null before the relation), and all of them.
    [[nodiscard]] LayoutConstraint constraint() const {
        return handles_.empty() ? LayoutConstraint() : handles_.front();
    }
    [[nodiscard]] const std::vector<LayoutConstraint>& constraints() const { return handles_; }
    operator LayoutConstraint() const { return constraint(); }  // NOLINT: implicit by design

private:
    friend class ConstraintMaker;

    struct Target {
        enum class Kind { item, anchor, safeArea, number, size, point };
        Kind kind = Kind::number;
        LayoutItem* item = nullptr;
        Anchor anchor;
        double number = 0.0;
        gfx::Size size;
        gfx::Point point;

        static Target of(LayoutItem& item) { return {Kind::item, &item, {}, 0.0, {}, {}}; }
        static Target of(Anchor anchor) { return {Kind::anchor, nullptr, anchor, 0.0, {}, {}}; }
        static Target of(SafeAreaGuide guide) { return {Kind::safeArea, guide.item, {}, 0.0, {}, {}}; }
        static Target of(double value) { return {Kind::number, nullptr, {}, value, {}, {}}; }
        static Target of(gfx::Size size) { return {Kind::size, nullptr, {}, 0.0, size, {}}; }
        static Target of(gfx::Point point) { return {Kind::point, nullptr, {}, 0.0, {}, point}; }
    };

    ConstraintDescription& addAttributes(std::initializer_list<Attribute> attributes);
    ConstraintDescription& relate(Relation relation, Target target);
    // Copies the description into the constraints not installed yet.
    void refresh();

    ConstraintMaker* maker_;
    std::vector<Attribute> attributes_;
    std::vector<double> constants_;
    double multiplier_ = 1.0;
    double priority_ = Strength::kRequiredPriority;
    bool related_ = false;
    Relation relation_ = Relation::equal;
    std::vector<LayoutConstraint> handles_;
    // For updateConstraints: handles that are existing constraints to change rather than new ones.
    std::vector<bool> matched_;
    Status status_;
};

// The `make` of a maker block. Created by Engine::makeConstraints and its siblings for one item,
// which is the first item of everything described; lives only for the block.
class ConstraintMaker {
public:
    ConstraintMaker(const ConstraintMaker&) = delete;
    ConstraintMaker& operator=(const ConstraintMaker&) = delete;

    ConstraintDescription& left() { return describe({Attribute::left}); }
    ConstraintDescription& right() { return describe({Attribute::right}); }
    ConstraintDescription& leading() { return describe({Attribute::left}); }
    ConstraintDescription& trailing() { return describe({Attribute::right}); }
    ConstraintDescription& top() { return describe({Attribute::top}); }
    ConstraintDescription& bottom() { return describe({Attribute::bottom}); }
    ConstraintDescription& centerX() { return describe({Attribute::centerX}); }
    ConstraintDescription& centerY() { return describe({Attribute::centerY}); }
    ConstraintDescription& width() { return describe({Attribute::width}); }
    ConstraintDescription& height() { return describe({Attribute::height}); }
    ConstraintDescription& edges() {
        return describe({Attribute::top, Attribute::left, Attribute::bottom, Attribute::right});
    }
    ConstraintDescription& size() { return describe({Attribute::width, Attribute::height}); }
    ConstraintDescription& center() { return describe({Attribute::centerX, Attribute::centerY}); }

    [[nodiscard]] LayoutItem& item() const { return item_; }

private:
    friend class Engine;
    friend class ConstraintDescription;

    ConstraintMaker(Engine& engine, LayoutItem& item, bool updating)
        : engine_(engine), item_(item), updating_(updating) {}
    ConstraintDescription& describe(std::initializer_list<Attribute> attributes);
    // For updateConstraints: the active constraint made earlier for the item with the same key.
    [[nodiscard]] LayoutConstraint findMatch(Attribute first, Relation relation, Anchor second) const;
    MakeResult install();

    Engine& engine_;
    LayoutItem& item_;
    bool updating_;
    std::deque<ConstraintDescription> descriptions_;
};

}  // namespace ui::layout
