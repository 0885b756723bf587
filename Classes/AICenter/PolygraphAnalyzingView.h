#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"

// The analysing curtain between a judged attempt and its verdict: on the key window for d seconds,
// then a half-second fade after which it removes itself; it keeps itself alive meanwhile. Without a
// key window nothing is shown, yet the completion still comes at d with true, so the verdict follows.
// Main thread only.
class PolygraphAnalyzingView : public ui::View {
public:
    std::shared_ptr<ui::View> alertView;
    std::shared_ptr<ui::ImageView> bgImageView;
    std::shared_ptr<ui::ImageView> animateImageView;

    // The frames "Line_1" to "Line_120"; one that fails to load is left out.
    [[nodiscard]] static const std::vector<gfx::Image>& animateImages();

    static void showAnalyzing(double duration, std::function<void(bool)> completion);

private:
    void build();
    foundation::TaskHandle step_;
};

// The purple card background both overlays share, drawn at the image view's size.
void drawPolygraphBackgroundGradient(ui::ImageView& imageView);
