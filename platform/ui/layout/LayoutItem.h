#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/Geometry.h"
#include "platform/ui/layout/LayoutAttribute.h"

namespace ui::layout {

class Engine;

// The natural size of an item's content (a label's text, an image), per axis; nothing for an axis
// where the content has no preference.
struct IntrinsicSize {
    std::optional<double> width;
    std::optional<double> height;
};

// Something the layout engine can place: a view, or anything shaped like one. The engine does not
// own items and knows them only through this interface. Main thread only.
//
// Coordinates. Each item has four unknowns in the engine: left and top in its parent's coordinate
// space, width and height; right, bottom and the centres derive from them. A constraint between
// two items is written in the coordinates of their nearest common ancestor: an attribute of that
// ancestor itself is measured in its own space (left 0, right = its width), an attribute of any
// item below it is its own left/top plus the left/top of every item between it and the ancestor.
// So solved frames come out directly relative to each item's parent, the way a view's frame is,
// and constraints across parents (a view and a sibling's nested child) still agree. The offset
// chain uses frames only: a parent's bounds origin (a scroll offset) is not part of it.
//
// Frames. An item whose frame is set by hand (translatesFrameIntoConstraints(), the default) takes
// part only as a fixed reference: the engine reads layoutFrame() on each solve and holds it with
// required constraints. Views are usually constrained before their hand-set frames are final, so
// the frame is held from the first solve on: a constraint that contradicts it is accepted when
// installed and the contradiction is reported by that solve. An item laid out by constraints (ConstraintMaker
// turns the flag off) gets its solved frame through setLayoutFrame() from Engine::layout(), and its intrinsic
// content size is held with the hugging (at most, default 250) and compression-resistance (at least, default
// 750) priorities. The engine reads these on every solve, so changing them needs no call.
//
// Destroying an item removes every constraint that mentions it from the engines that know it.
class LayoutItem {
public:
    static constexpr double kDefaultHuggingPriority = 250.0;
    static constexpr double kDefaultCompressionResistancePriority = 750.0;

    LayoutItem() = default;
    virtual ~LayoutItem();
    LayoutItem(const LayoutItem&) = delete;
    LayoutItem& operator=(const LayoutItem&) = delete;

    // The item this one's frame is relative to; nullptr for a root.
    [[nodiscard]] virtual LayoutItem* layoutParent() const = 0;
    // The current frame in the parent's coordinates.
    [[nodiscard]] virtual gfx::Rect layoutFrame() const = 0;
    // Receives the solved frame (parent coordinates, unrounded) from Engine::layout().
    virtual void setLayoutFrame(const gfx::Rect& frame) = 0;
    [[nodiscard]] virtual IntrinsicSize intrinsicContentSize() const { return {}; }
    // Insets of the area not covered by bars, notches and indicators, in the item's own space.
    [[nodiscard]] virtual gfx::EdgeInsets safeAreaInsets() const { return {}; }
    // For messages and tests.
    [[nodiscard]] virtual std::string layoutDebugName() const { return "item"; }

    [[nodiscard]] bool translatesFrameIntoConstraints() const { return translatesFrame_; }
    void setTranslatesFrameIntoConstraints(bool translates) { translatesFrame_ = translates; }

    [[nodiscard]] double contentHuggingPriority(Axis axis) const { return hugging_[index(axis)]; }
    void setContentHuggingPriority(double priority, Axis axis) { hugging_[index(axis)] = priority; }
    [[nodiscard]] double compressionResistancePriority(Axis axis) const { return resistance_[index(axis)]; }
    void setCompressionResistancePriority(double priority, Axis axis) { resistance_[index(axis)] = priority; }

    [[nodiscard]] Anchor left() { return {this, Attribute::left}; }
    [[nodiscard]] Anchor right() { return {this, Attribute::right}; }
    [[nodiscard]] Anchor leading() { return {this, Attribute::left}; }
    [[nodiscard]] Anchor trailing() { return {this, Attribute::right}; }
    [[nodiscard]] Anchor top() { return {this, Attribute::top}; }
    [[nodiscard]] Anchor bottom() { return {this, Attribute::bottom}; }
    [[nodiscard]] Anchor centerX() { return {this, Attribute::centerX}; }
    [[nodiscard]] Anchor centerY() { return {this, Attribute::centerY}; }
    [[nodiscard]] Anchor width() { return {this, Attribute::width}; }
    [[nodiscard]] Anchor height() { return {this, Attribute::height}; }
    [[nodiscard]] Anchor safeAreaLeft() { return {this, Attribute::safeAreaLeft}; }
    [[nodiscard]] Anchor safeAreaRight() { return {this, Attribute::safeAreaRight}; }
    [[nodiscard]] Anchor safeAreaTop() { return {this, Attribute::safeAreaTop}; }
    [[nodiscard]] Anchor safeAreaBottom() { return {this, Attribute::safeAreaBottom}; }
    [[nodiscard]] Anchor safeAreaCenterX() { return {this, Attribute::safeAreaCenterX}; }
    [[nodiscard]] Anchor safeAreaCenterY() { return {this, Attribute::safeAreaCenterY}; }
    [[nodiscard]] Anchor safeAreaWidth() { return {this, Attribute::safeAreaWidth}; }
    [[nodiscard]] Anchor safeAreaHeight() { return {this, Attribute::safeAreaHeight}; }
    [[nodiscard]] SafeAreaGuide safeArea() { return {this}; }

    // True when `ancestor` is this item or one of its parents.
    [[nodiscard]] bool isDescendantOf(const LayoutItem& ancestor) const;

private:
    friend class Engine;
    static constexpr int index(Axis axis) { return axis == Axis::horizontal ? 0 : 1; }

    // Engines holding constraints that mention this item; they clear themselves from it.
    std::vector<Engine*> engines_;
    bool translatesFrame_ = true;
    double hugging_[2] = {kDefaultHuggingPriority, kDefaultHuggingPriority};
    double resistance_[2] = {kDefaultCompressionResistancePriority, kDefaultCompressionResistancePriority};
};

}  // namespace ui::layout
