#pragma once

#include <memory>
#include <vector>

#include "platform/ui/Responder.h"

namespace ui {
class GestureRecognizer;
}

namespace ui::internal {

// The touch routing of gesture recognisers, called by the window for every change of a touch
// before the touch's view sees it. A touch that begins is handed to the recognisers of its view
// and of every view above (fixed for the touch's life). Returns false when the view must not see
// this change: a recogniser has taken the touch (the view was already told it was cancelled).
[[nodiscard]] bool routeTouchToGestureRecognizers(const std::shared_ptr<Touch>& touch, const Event& event);

// The other recognisers that follow any of this recogniser's touches.
[[nodiscard]] std::vector<std::shared_ptr<GestureRecognizer>> recognizersSharingTouches(
    const GestureRecognizer& recognizer);

// A recogniser that cancels touches in views has recognised: its touches' views get
// touchesCancelled now and nothing more of those touches.
void takeTouchesFromViews(const GestureRecognizer& recognizer);

}  // namespace ui::internal
