#pragma once

#include <algorithm>
#include <any>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Responder.h"

// Values attached to an object from outside under a key, the way the platform lets a category give
// a class an extra property: one value per object and key, of any type, living as long as the
// object. An entry is recognised through the object's shared ownership (ui::make), so an object
// that is not held by a shared_ptr gets none, and the entry of an object that is gone never
// answers for a new object at the same address. Entries of gone objects are dropped as the table
// grows.
//
// One table for the process (shared()). Main thread only, like the views and controllers it serves.
class AssociatedValues {
public:
    [[nodiscard]] static AssociatedValues& shared() {
        static AssociatedValues table;
        return table;
    }

    void set(const ui::Responder& object, std::string_view key, std::any value) {
        ZENTROVA_ASSERT_MAIN_THREAD();
        std::weak_ptr<const ui::Responder> owner = object.weak_from_this();
        if (owner.expired()) {
            return;
        }
        if (entries_.size() >= pruneAt_) {
            prune();
        }
        entries_[Key{&object, std::string(key)}] = Entry{std::move(owner), std::move(value)};
    }

    // The value stored under the key, or nullptr when none is (or its object has gone).
    [[nodiscard]] const std::any* get(const ui::Responder& object, std::string_view key) const {
        ZENTROVA_ASSERT_MAIN_THREAD();
        auto it = entries_.find(Key{&object, std::string(key)});
        if (it == entries_.end()) {
            return nullptr;
        }
        const auto owner = it->second.owner.lock();
        if (!owner || owner.get() != &object) {
            return nullptr;
        }
        return &it->second.value;
    }

    void remove(const ui::Responder& object, std::string_view key) {
        ZENTROVA_ASSERT_MAIN_THREAD();
        entries_.erase(Key{&object, std::string(key)});
    }

    [[nodiscard]] std::size_t sizeForTesting() const { return entries_.size(); }

private:
    using Key = std::pair<const ui::Responder*, std::string>;
    struct Entry {
        std::weak_ptr<const ui::Responder> owner;
        std::any value;
    };

    void prune() {
        for (auto it = entries_.begin(); it != entries_.end();) {
            it = it->second.owner.expired() ? entries_.erase(it) : std::next(it);
        }
        pruneAt_ = std::max<std::size_t>(64, entries_.size() * 2);
    }

    std::map<Key, Entry> entries_;
    std::size_t pruneAt_ = 64;
};
