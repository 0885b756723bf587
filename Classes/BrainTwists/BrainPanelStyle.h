#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// The look that the brain-teaser pop-ups share: a panel under a vertical gradient image and two
// capsule buttons, the secondary outlined and the primary filled with the action gradient. Both
// read laid-out bounds, so the alerts apply them one main-queue turn after a layout pass. Main
// thread only.
namespace brainpanel {

// Replaces the image view's image with the panel gradient ("3532A1" at the top to "2F2881" at the
// bottom) at its frame's size; nothing for an empty frame.
void drawBackground(ui::ImageView& imageView);
// A 1.5-point gradient outline on `outlined` and a filled gradient on `filled`, "4558FF" to
// "BB47FF" from left to right; a view that already carries its gradient gets none again.
void addButtonGradients(ui::View& outlined, ui::View& filled);
// The overlay's dimming behind the panel.
[[nodiscard]] gfx::Color dimColor();

}  // namespace brainpanel
