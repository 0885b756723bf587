/*
 * Captures a scroll view page by page into one canvas. captureLongImage checks the sizes, prepares
 * the canvas and starts the first step; a step then moves the content, waits on the main run loop,
 * draws what is shown and starts the next one. A shared Capture carries the state from step to
 * step and is kept alive by the queued callback. The last step hands over the image.
 */
#include "Classes/Article/ScrollViewLongImage.h"

#include <cmath>
#include <memory>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Screen.h"

namespace {

// The view is held weakly, so a capture under way does not prolong its life; the canvas and the
// completion belong to the capture.
struct Capture {
    std::weak_ptr<ui::View> scrollView;
    std::shared_ptr<gfx::Canvas> canvas;
    std::function<void(std::optional<gfx::Image>)> completion;
    int pages = 1;
    double frameHeight = 0;
    double pageWidth = 0;
    double pageHeight = 0;
    double scale = 1;
    double delay = 0.5;
};

void step(const std::shared_ptr<Capture>& capture, int page) {
    // The cast holds because captureLongImage stores the shared view of a ScrollView here.
    const auto view = std::static_pointer_cast<ui::ScrollView>(capture->scrollView.lock());
    if (!view) {
        auto done = std::move(capture->completion);
        done(std::nullopt);
        return;
    }
    // Pages run from 0 to `pages` inclusive. With a total of 2500 and a page height of 1000,
    // `pages` is 2 and the draws land at 0, 1000 and 2000, the last one covering the remaining
    // 500.
    if (page > capture->pages) {
        std::optional<gfx::Image> image = capture->canvas->makeImage();
        auto done = std::move(capture->completion);
        done(std::move(image));
        return;
    }
    view->setContentOffset({0, capture->frameHeight * page});
    foundation::RunLoop::main()
        .postAfter(capture->delay,
                   [capture, page] {
                       // The view can go away during the delay. Nothing is drawn then, and the
                       // next step finds it gone and completes with none.
                       if (const auto shown = capture->scrollView.lock()) {
                           if (auto screen = shown->renderToImage(capture->scale)) {
                               capture->canvas->drawImage(
                                   *screen, gfx::Rect(0, capture->frameHeight * page, capture->pageWidth,
                                                      capture->pageHeight));
                           }
                       }
                       // Goes on even when the page could not be rendered; its strip then keeps
                       // the background fill.
                       step(capture, page + 1);
                   })
        .detach();
}

}  // namespace

void captureLongImage(ui::ScrollView& scrollView,
                      std::function<void(std::optional<gfx::Image>)> completion,
                      double pageDelay) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!completion) {
        return;
    }
    const double total = scrollView.contentSize().height + scrollView.contentInset().bottom;
    const double pageHeight = scrollView.bounds().size.height;
    const double width = scrollView.frame().size.width;
    const double scale = ui::Screen::scale();
    // The limits apply to pixels, not points: at scale 3 a content 5000 points high needs 15000
    // rows. The negated comparisons below also refuse a NaN size, which a plain "<= 0" would let
    // through.
    const double pixelWidth = std::ceil(width * scale);
    const double pixelHeight = std::ceil(total * scale);
    // No context to draw into: an empty view, or one the canvas cannot hold.
    if (!(total > 0) || !(pageHeight > 0) || !(width > 0) || pixelWidth > gfx::Image::kMaxSide ||
        pixelHeight > gfx::Image::kMaxSide ||
        pixelWidth * pixelHeight > static_cast<double>(gfx::Image::kMaxPixels)) {
        // Queued rather than called directly, so the caller does not get the refusal before this
        // function has returned.
        foundation::DispatchQueue::main().async(
            [completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    auto canvas = std::make_shared<gfx::Canvas>(gfx::Canvas::create({width, total}, scale));
    canvas->fill(scrollView.backgroundColor().value_or(gfx::colors::white));
    auto capture = std::make_shared<Capture>();
    capture->scrollView = scrollView.sharedView();
    capture->canvas = std::move(canvas);
    capture->completion = std::move(completion);
    capture->pages = total <= pageHeight ? 1 : static_cast<int>(std::floor(total / pageHeight));
    // Offsets and drawing positions advance by the frame's height, while the page count comes from
    // the bounds' height; the two agree as long as the view is not scaled or rotated.
    capture->frameHeight = scrollView.frame().size.height;
    capture->pageWidth = scrollView.bounds().size.width;
    capture->pageHeight = pageHeight;
    capture->scale = scale;
    capture->delay = pageDelay;
    step(capture, 0);
}
