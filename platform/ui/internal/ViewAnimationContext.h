#pragma once

#include <functional>
#include <memory>

#include "platform/ui/Animation.h"
#include "platform/ui/View.h"

namespace ui::internal {

// The completion of one animation block: it runs once every animation the block added has
// stopped, with finished = false if any was cut short.
struct CompletionGroup {
    int pending = 0;
    bool finished = true;
    bool closed = false;
    bool fired = false;
    std::function<void(bool)> completion;

    void animationStopped(bool didFinish);
    void close();
};

// One open View::animate block (or a performWithoutAnimation, which animates nothing).
struct ViewAnimationContext {
    bool animates = true;
    double duration = 0.2;
    double delay = 0;
    AnimationOptions options = AnimationOptions::none;
    TimingFunction timing = TimingFunction::easeInEaseOut();
    std::shared_ptr<CompletionGroup> group;
};

// The innermost open block, or nullptr outside any.
[[nodiscard]] ViewAnimationContext* currentViewAnimation();

}  // namespace ui::internal
