#pragma once

#include <memory>
#include <utility>

#include "platform/foundation/Environment.h"

namespace ui {

// The one way views, layers and controls are created: `auto label = ui::make<ui::Label>();`.
// Objects of the UI layer live in shared_ptrs (a parent owns its children, back pointers never
// own), so every constructor runs through here rather than through `new` at call sites.
template <typename T, typename... Args>
[[nodiscard]] std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// The environment's one instance of a shared view (a loading panel that every screen shows), made
// with make<T>() on first use and taken out of its superview when the environment goes, so each
// test case starts with a fresh one. Main thread only.
namespace detail {
// Takes the shared view out of its superview when its environment goes.
template <typename T>
struct SharedViewSlot {
    ~SharedViewSlot() {
        if (view) {
            view->removeFromSuperview();
        }
    }
    std::shared_ptr<T> view;
};
}  // namespace detail

template <typename T>
[[nodiscard]] const std::shared_ptr<T>& sharedInstance() {
    auto& slot = foundation::Environment::current().shared<detail::SharedViewSlot<T>>(
        +[] { return std::make_unique<detail::SharedViewSlot<T>>(); });
    if (!slot.view) {
        slot.view = make<T>();
    }
    return slot.view;
}

}  // namespace ui
