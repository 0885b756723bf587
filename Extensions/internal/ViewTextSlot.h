#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/View.h"

// One extra text per view, attached from outside the way the platform attaches a value to an
// object: a slot lives as long as its view and is gone with it, even when a new view later takes
// the same address. Views are recognised through their shared ownership (ui::make), so a view
// that is not held by a shared_ptr gets no slot. Each kind of extension keeps its own slot table.
// Main thread only, like the views.
class ViewTextSlot {
public:
    void set(const ui::View& view, std::string text) {
        ZENTROVA_ASSERT_MAIN_THREAD();
        std::weak_ptr<const ui::Responder> owner = view.weak_from_this();
        if (owner.expired()) {
            return;
        }
        if (entries_.size() >= pruneAt_) {
            prune();
        }
        entries_[&view] = Entry{std::move(owner), std::move(text)};
    }

    [[nodiscard]] std::optional<std::string> get(const ui::View& view) const {
        ZENTROVA_ASSERT_MAIN_THREAD();
        auto it = entries_.find(&view);
        if (it == entries_.end()) {
            return std::nullopt;
        }
        // An entry of a view that is gone (its address possibly reused) does not count.
        const auto owner = it->second.owner.lock();
        if (!owner || owner.get() != static_cast<const ui::Responder*>(&view)) {
            return std::nullopt;
        }
        return it->second.text;
    }

    [[nodiscard]] std::size_t sizeForTesting() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<const ui::Responder> owner;
        std::string text;
    };

    void prune() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            it = it->second.owner.expired() ? entries_.erase(it) : std::next(it);
        }
        pruneAt_ = std::max<std::size_t>(64, entries_.size() * 2);
    }

    std::unordered_map<const ui::View*, Entry> entries_;
    std::size_t pruneAt_ = 64;
};
