#pragma once

#include <functional>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/ScrollView.h"

// The whole content of a scroll view as one long image, with whatever the screen has put inside
// it (a background picture under a page, a footer under its end).
//
// The image is as tall as the content plus the bottom inset and as wide as the frame, over the
// scroll view's background colour (white without one), at the screen's scale. It is drawn in
// N + 1 steps for N = floor(total / page height) pages (1 when it fits on one page): each step moves
// the content to page i and draws what is shown 0.5 s later, so the page can settle. The offset is
// left where the last step put it; a second, hidden scroll view is the one to capture.
//
// There is no cap on the height: an image the canvas cannot hold at the screen's scale is the
// missing drawing context, and the completion gets none. Main thread; the completion comes on the
// main queue (with none when the scroll view went away meanwhile).
void captureLongImage(ui::ScrollView& scrollView,
                      std::function<void(std::optional<gfx::Image>)> completion,
                      double pageDelay = 0.5);
