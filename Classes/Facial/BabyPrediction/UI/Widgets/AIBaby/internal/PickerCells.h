#pragma once

#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// The look both pickers' chips share. Main thread only.
namespace babypicker {

inline constexpr double kChipCornerRadius = 17;

// The chip's pale capsule ("B9A8FF" at 0.15).
[[nodiscard]] std::shared_ptr<ui::ImageView> chipBackground();
// The chosen chip's teal ring ("41E7DA", 1.5 wide), hidden and letting touches through.
[[nodiscard]] std::shared_ptr<ui::View> chipRing();

}  // namespace babypicker
