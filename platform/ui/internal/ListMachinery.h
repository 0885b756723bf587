#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

// The parts the table view and the collection view tile with alike: factories and reuse pools
// keyed by identifier, the shown-element maps they take views out of, and the scroll-to-element
// arithmetic along one axis. Main thread only, like the lists themselves.
namespace ui::internal {

// Runs a block with a flag set, so re-entrant tiling (a data source that scrolls) waits.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

// Moves a view only when it is somewhere else, so an unchanged layout lays nothing out again.
inline void setFrameIfChanged(View& view, const gfx::Rect& frame) {
    if (view.frame() != frame) {
        view.setFrame(frame);
    }
}

// Puts `view` in a slot that holds a subview: the old one leaves its parent, and `insert` adds the
// new one (when there is one) where it belongs among its siblings.
template <typename Insert>
void swapSubview(std::shared_ptr<View>& slot, std::shared_ptr<View> view, Insert insert) {
    if (slot) {
        slot->removeFromSuperview();
    }
    slot = std::move(view);
    if (slot) {
        insert(slot);
    }
}

// Keeps a factory under its key; an empty factory takes the registration back.
template <typename Factories, typename Key, typename Factory>
void registerFactory(Factories& factories, const Key& key, Factory factory) {
    if (factory) {
        factories[key] = std::move(factory);
    } else {
        factories.erase(key);
    }
}

// The view last put in the pool under the key, readied for its next use, or null.
template <typename Pools, typename Key>
typename Pools::mapped_type::value_type takeReusable(Pools& pools, const Key& key) {
    auto pool = pools.find(key);
    if (pool == pools.end() || pool->second.empty()) {
        return nullptr;
    }
    typename Pools::mapped_type::value_type view = std::move(pool->second.back());
    pool->second.pop_back();
    view->prepareForReuse();
    return view;
}

// A fresh view from the factory registered under the key, carrying the identifier it was asked
// by unless the factory gave it one; null when nothing is registered.
template <typename Factories, typename Key>
auto makeRegistered(const Factories& factories, const Key& key, const std::string& reuseIdentifier)
    -> decltype(factories.begin()->second()) {
    auto it = factories.find(key);
    if (it == factories.end()) {
        return nullptr;
    }
    auto view = it->second();
    if (view && view->reuseIdentifier().empty()) {
        view->setReuseIdentifier(reuseIdentifier);
    }
    return view;
}

// Whether a view that has left the screen may wait in a pool: it must still be the list's child
// and carry an identifier. One without an identifier leaves the list for good.
template <typename Reusable>
bool keepForReuse(const View& list, Reusable& view) {
    if (view.superview() != &list) {
        return false;
    }
    if (view.reuseIdentifier().empty()) {
        view.removeFromSuperview();
        return false;
    }
    return true;
}

// Takes every entry whose key is picked out of a shown-element map and hands it to drop, one at a
// time, so a drop that calls a delegate sees the map without it.
template <typename Key, typename Value, typename Pick, typename Drop>
void dropIf(std::map<Key, Value>& shown, Pick pick, Drop drop) {
    for (auto it = shown.begin(); it != shown.end();) {
        if (pick(it->first)) {
            Value value = std::move(it->second);
            const Key key = it->first;
            it = shown.erase(it);
            drop(key, std::move(value));
        } else {
            ++it;
        }
    }
}

// The same for the one entry under a key, when there is one.
template <typename Key, typename Value, typename Drop>
void dropOne(std::map<Key, Value>& shown, const Key& key, Drop drop) {
    if (auto it = shown.find(key); it != shown.end()) {
        Value value = std::move(it->second);
        shown.erase(it);
        drop(key, std::move(value));
    }
}

// The key under which a cell is shown.
template <typename Key, typename Value, typename Cell>
std::optional<Key> keyOfCell(const std::map<Key, Value>& shown, const Cell& cell) {
    for (const auto& [key, entry] : shown) {
        if (entry.cell.get() == &cell) {
            return key;
        }
    }
    return std::nullopt;
}

// Calls `deselect` for each selected path but `keep`, over a copy of the selection, since each
// call takes a path out of it.
template <typename Deselect>
void deselectAllBut(const std::set<IndexPath>& selected,
                    const std::optional<IndexPath>& keep,
                    Deselect deselect) {
    const std::set<IndexPath> previous = selected;
    for (const IndexPath& path : previous) {
        if (path != keep) {
            deselect(path);
        }
    }
}

// A list cell hands its touches on to its list (null once it has left one), which highlights and
// selects. `touchInside` is the cell's note of whether the finger is still on it; a touch ends
// inside when it never left and lifts (where that is known) within the cell's bounds.
template <typename Cell, typename List>
void forwardTouchBegan(Cell& cell, bool& touchInside, List* list) {
    touchInside = true;
    if (list) {
        list->cellTouchBegan(cell);
    }
}

template <typename Cell, typename List>
void forwardTouchEnded(Cell& cell, bool& touchInside, const TouchSet& touches, List* list) {
    const bool inside =
        touchInside && (touches.empty() || cell.bounds().contains(touches.front()->locationInView(&cell)));
    touchInside = false;
    if (list) {
        list->cellTouchEnded(cell, inside);
    }
}

template <typename Cell, typename List>
void forwardTouchCancelled(Cell& cell, bool& touchInside, List* list) {
    touchInside = false;
    if (list) {
        list->cellTouchCancelled(cell);
    }
}

// Ends the press on a list cell: forgets the pressed path and, when the cell still shows the
// press, takes it off and tells `unhighlighted` which path it was. Returns the pressed path.
template <typename Cell, typename Unhighlighted>
std::optional<IndexPath> endPress(std::optional<IndexPath>& pressed,
                                  Cell& cell,
                                  Unhighlighted unhighlighted) {
    const std::optional<IndexPath> path = pressed;
    pressed.reset();
    if (path && cell.isHighlighted()) {
        cell.setHighlighted(false);
        unhighlighted(*path);
    }
    return path;
}

// Where a scroll puts an element along one axis.
enum class ScrollAlign { start, middle, end, nearest };

// One axis of an element and of the viewport that scrolls to it. `covered` is how much of the
// viewport's start something floating over the content hides.
struct ScrollAxis {
    double elementMin = 0;
    double elementMid = 0;
    double elementMax = 0;
    double viewport = 0;
    double insetStart = 0;
    double insetEnd = 0;
    double covered = 0;
};

// The offset that shows the element as asked; `nearest` moves only as far as it takes to bring
// the element wholly in, and not at all when it already is.
[[nodiscard]] inline double scrollOffset(const ScrollAxis& axis, ScrollAlign align, double offset) {
    const double start = axis.elementMin - axis.covered - axis.insetStart;
    const double end = axis.elementMax - axis.viewport + axis.insetEnd;
    switch (align) {
        case ScrollAlign::start:
            return start;
        case ScrollAlign::middle:
            return axis.elementMid - axis.insetStart - (axis.viewport - axis.insetStart - axis.insetEnd) / 2;
        case ScrollAlign::end:
            return end;
        case ScrollAlign::nearest:
            if (axis.elementMin < offset + axis.insetStart + axis.covered) {
                return start;
            }
            if (axis.elementMax > offset + axis.viewport - axis.insetEnd) {
                return end;
            }
            return offset;
    }
    return offset;
}

}  // namespace ui::internal
