#pragma once

#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The lie detector's help pop-up over the key window: how the game is played and how many free
// verdicts are left today. Lives until its close button removes it; without a key window nothing is
// shown. Main thread only.
class PolygraphTipView : public ui::View {
public:
    std::shared_ptr<ui::View> alertView;
    std::shared_ptr<ui::Label> contentLab;
    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::Button> closeButton;

    // The pop-up shown, or none without a key window.
    static std::shared_ptr<PolygraphTipView> show();

    void setupContent();
    void closeClick();
    void layoutSubviews() override;

    // On a 320-point screen every constant, font and corner of the tree scales by 320 / 414.
    static void adaptToNarrowScreen(ui::View& view, double factor);

private:
    void build();
    foundation::TaskHandle style_;
    gfx::Size styledSize_;
};
