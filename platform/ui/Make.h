#pragma once

#include <memory>
#include <utility>

namespace ui {

// The one way views, layers and controls are created: `auto label = ui::make<ui::Label>();`.
// Objects of the UI layer live in shared_ptrs (a parent owns its children, back pointers never
// own), so every constructor runs through here rather than through `new` at call sites.
template <typename T, typename... Args>
[[nodiscard]] std::shared_ptr<T> make(Args&&... args) {
    return std::make_shared<T>(std::forward<Args>(args)...);
}

}  // namespace ui
