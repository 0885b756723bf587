#pragma once

#include <memory>
#include <utility>

#include "platform/foundation/ResetHooks.h"

namespace ui {

// The one way views, layers and controls are created: `auto label = ui::make<ui::Label>();`.
// Objects of the UI layer live in shared_ptrs (a parent owns its children, back pointers never
// own), so every constructor runs through here rather than through `new` at call sites.
template <typename T, typename... Args>
[[nodiscard]] std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

// The process's one instance of a shared view (a loading panel that every screen shows), made with
// make<T>() on first use. The reset hooks take it out of its superview and drop it, so each test
// case starts with a fresh one. The slot itself is kept for the process: a view may still ask for
// the instance while the process exits. Main thread only.
template <typename T>
[[nodiscard]] const std::shared_ptr<T>& sharedInstance() {
    static auto* slot = [] {
        auto* made = new std::shared_ptr<T>();
        foundation::registerResetHook([made] {
            if (*made) {
                (*made)->removeFromSuperview();
                made->reset();
            }
        });
        return made;
    }();
    if (!*slot) {
        *slot = make<T>();
    }
    return *slot;
}

}  // namespace ui
