/*
 * Puts up a dimmed overlay with a gradient card and a strip of line frames, and takes it down by
 * itself. showAnalyzing() builds the view, adds it to the key window, starts the frames and posts
 * one step on the main run loop. That step starts the fade and calls the completion, while the end
 * of the fade removes the view.
 */
#include "Classes/AICenter/PolygraphAnalyzingView.h"

#include <string>

#include "Extensions/ColorExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gradient.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

void drawPolygraphBackgroundGradient(ui::ImageView& imageView) {
    const auto size = imageView.bounds().size;
    // A view that has no size yet gives nothing to draw, so its image stays as it was. Callers
    // must set the frame first.
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    auto canvas = gfx::Canvas::create(size, ui::Screen::scale());
    const gfx::Gradient gradient(
        {ColorExtension::initWithHex("3532A1"), ColorExtension::initWithHex("2F2881")});
    canvas.drawLinearGradient(gradient, {0, 0}, {0, size.height});
    imageView.setImage(canvas.makeImage());
}

const std::vector<gfx::Image>& PolygraphAnalyzingView::animateImages() {
    // Loaded on the first call and kept for the rest of the run, so later overlays reuse the same
    // images.
    static const std::vector<gfx::Image> images = [] {
        std::vector<gfx::Image> out;
        for (int i = 1; i <= 120; ++i) {
            if (auto image = ui::imageNamed("Line_" + std::to_string(i))) {
                out.push_back(*image);
            }
        }
        return out;
    }();
    return images;
}

void PolygraphAnalyzingView::build() {
    setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.6));
    alertView = ui::make<ui::View>();
    const auto screen = ui::Screen::bounds();
    alertView->setFrame({screen.width() / 2 - 140, screen.height() / 2 - 120, 280, 240});
    addSubview(alertView);
    bgImageView = ui::make<ui::ImageView>();
    bgImageView->setFrame(alertView->bounds());
    alertView->addSubview(bgImageView);
    // Comes after bgImageView has its frame, because the drawing takes its size from the view's
    // bounds.
    drawPolygraphBackgroundGradient(*bgImageView);
    bgImageView->layer().setCornerRadius(9);
    animateImageView = ui::make<ui::ImageView>();
    animateImageView->setFrame({40, 40, 200, 160});
    alertView->addSubview(animateImageView);
}

void PolygraphAnalyzingView::showAnalyzing(double duration, std::function<void(bool)> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto overlay = ui::make<PolygraphAnalyzingView>();
    overlay->build();
    auto window = ui::Window::keyWindow();
    if (window) {
        overlay->setFrame(window->bounds());
        window->addSubview(overlay);
    }
    overlay->animateImageView->setAnimationImages(animateImages());
    // One second longer than the wait: 2 s gives a 3 s strip, and the overlay is gone after 2 +
    // 0.5 s, before the strip reaches its end.
    overlay->animateImageView->setAnimationDuration(duration + 1);
    overlay->animateImageView->setAnimationRepeatCount(0);
    overlay->animateImageView->startAnimating();
    // The posted step keeps the overlay until it has faded and left.
    overlay->step_ =
        foundation::RunLoop::main().postAfter(duration, [overlay, completion = std::move(completion)] {
            ui::View::animate(
                0.5, [overlay] { overlay->setAlpha(0); },
                [overlay](bool) {
                    overlay->animateImageView->stopAnimating();
                    overlay->removeFromSuperview();
                    // The step captures the overlay and the overlay holds the step's handle, so
                    // the handle is cleared once the view is gone.
                    overlay->step_ = {};
                });
            // Called once the fade has been started, not from its end block, so the caller need
            // not wait the extra half second.
            if (completion) {
                completion(true);
            }
        });
}
