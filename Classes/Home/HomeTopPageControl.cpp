/*
 * Draws the page dots and moves the highlight between them. reloadDots makes the dots, so it has
 * to run before selectDot can do anything; selectDot then animates the old and the new dot
 * together.
 */
#include "Classes/Home/HomeTopPageControl.h"

#include <algorithm>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

double HomeTopPageControl::widthForDots(int count) {
    // Four dots take 4 × 13 − 10 = 42 points; a count of 0 would give −10 and is raised to 0.
    return std::max(0.0, count * (dotWH + dotSpace) - dotSpace);
}

void HomeTopPageControl::reloadDots(int count) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    for (const auto& dot : dotArray_) {
        dot->removeFromSuperview();
    }
    dotArray_.clear();
    lastSelectedDot_.reset();
    for (int i = 0; i < count; ++i) {
        auto dot = ui::make<ui::View>(gfx::Rect(i * (dotWH + dotSpace), 0, dotWH, dotWH));
        dot->setBackgroundColor(normalColor);
        dot->layer().setCornerRadius(dotWH / 2);
        // The first dot starts out highlighted, so a new row needs no selectDot(0).
        if (i == 0) {
            dot->setTransform(gfx::AffineTransform::scale(kSelectedScale, kSelectedScale));
            dot->setBackgroundColor(selectedColor);
            lastSelectedDot_ = dot;
        }
        addSubview(dot);
        dotArray_.push_back(std::move(dot));
    }
}

void HomeTopPageControl::selectDot(int index) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<int>(dotArray_.size())) {
        return;
    }
    const auto dot = dotArray_[static_cast<std::size_t>(index)];
    const auto last = lastSelectedDot_.lock();
    const auto weak = std::static_pointer_cast<HomeTopPageControl>(sharedView());
    // The completion gets weak references only, so it does not keep a removed control or dot
    // alive.
    const std::weak_ptr<HomeTopPageControl> control = weak;
    const std::weak_ptr<ui::View> selected = dot;
    ui::View::animate(
        kSelectDuration,
        [&] {
            if (last) {
                // The old dot takes over the new one's transform, so this must run before the new
                // dot is scaled.
                last->setTransform(dot->transform());
                last->setBackgroundColor(normalColor);
            }
            dot->setTransform(gfx::AffineTransform::scale(kSelectedScale, kSelectedScale));
            dot->setBackgroundColor(selectedColor);
        },
        [control, selected](bool) {
            if (auto self = control.lock()) {
                self->lastSelectedDot_ = selected;
            }
        });
}
