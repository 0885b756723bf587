/*
 * Shows a help card whose text carries the number of free verdicts left. show() builds the whole
 * tree, with its text, before adding it to the window. The card's gradient waits for
 * layoutSubviews(), which posts the drawing once the picture's size is known. On a 320-point
 * screen the finished tree is shrunk in one pass before the text is set.
 */
#include "Classes/AICenter/PolygraphTipView.h"

#include <string>

#include "Classes/AICenter/PolyGraphHelper.h"
#include "Classes/AICenter/PolygraphAnalyzingView.h"
#include "Classes/AICenter/PolygraphText.h"
#include "Extensions/ColorExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// Puts the count in place of the first "%@": "%@ left" with 3 gives "3 left". A text without the
// mark is returned unchanged.
std::string formatted(std::string_view key, int count) {
    std::string text = localizedString(key);
    const auto at = text.find("%@");
    if (at != std::string::npos) {
        text.replace(at, 2, std::to_string(count));
    }
    return text;
}

}  // namespace

std::shared_ptr<PolygraphTipView> PolygraphTipView::show() {
    auto window = ui::Window::keyWindow();
    if (!window) {
        return nullptr;
    }
    auto tip = ui::make<PolygraphTipView>();
    // Must run on a view already held by a shared pointer, as the close button takes it as its
    // target.
    tip->build();
    tip->setFrame(window->bounds());
    window->addSubview(tip);
    return tip;
}

// Goes down the tree, parent first. Each frame is relative to its parent, so scaling every view by
// the same factor keeps the proportions: at 320 / 414 the 272-point label becomes about 210 wide.
// It multiplies the current values, so a second run would shrink them again.
void PolygraphTipView::adaptToNarrowScreen(ui::View& view, double factor) {
    if (auto* label = dynamic_cast<ui::Label*>(&view)) {
        label->setFont(label->font().withSize(label->font().size() * factor));
    }
    view.layer().setCornerRadius(view.layer().cornerRadius() * factor);
    auto frame = view.frame();
    view.setFrame({frame.x() * factor, frame.y() * factor, frame.width() * factor, frame.height() * factor});
    for (const auto& child : view.subviews()) {
        adaptToNarrowScreen(*child, factor);
    }
}

void PolygraphTipView::build() {
    auto self = std::static_pointer_cast<PolygraphTipView>(sharedView());
    const auto screen = ui::Screen::bounds();
    setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.6));
    alertView = ui::make<ui::View>();
    alertView->setFrame({screen.width() / 2 - 160, screen.height() / 2 - 170, 320, 340});
    addSubview(alertView);
    bgImageView = ui::make<ui::ImageView>();
    bgImageView->setFrame(alertView->bounds());
    alertView->addSubview(bgImageView);
    contentLab = ui::make<ui::Label>();
    contentLab->setFrame({24, 50, 272, 240});
    contentLab->setNumberOfLines(0);
    alertView->addSubview(contentLab);
    closeButton = ui::make<ui::Button>();
    closeButton->setImage(ui::imageNamed("baby_glasses_close"));
    closeButton->setFrame({280, 8, 30, 30});
    closeButton->addTarget(self, &PolygraphTipView::closeClick, ui::ControlEvents::touchUpInside);
    alertView->addSubview(closeButton);
    // Comes after the children have been added, since views added later would miss the scaling.
    if (screen.width() == 320) {
        adaptToNarrowScreen(*alertView, screen.width() / 414);
    }
    setupContent();
}

void PolygraphTipView::setupContent() {
    const int n = PolyGraphHelper::shared().freeCount;
    const double scale = ui::Screen::bounds().width() / 414;
    // The same count goes into the full text and the phrase, so that the phrase can still be found
    // inside the text. The line height follows the screen: 18 at 414 points, about 13.9 at 320.
    contentLab->setAttributedText(polygraphtext::emphasised(
        formatted("Polygraph_Tips_Content", n), formatted("Polygraph_Tips_Content_Sub", n), 18 * scale));
}

void PolygraphTipView::layoutSubviews() {
    View::layoutSubviews();
    // Drawn again only when the card's size changed, so the new picture asks for no further pass.
    if (!bgImageView || bgImageView->bounds().size == styledSize_) {
        return;
    }
    // Noted before the drawing is posted, so another layout pass at the same size does not post it
    // twice.
    styledSize_ = bgImageView->bounds().size;
    style_ = foundation::RunLoop::main().post([this] {
        // Drawing sets an image on a subview, so it runs in a later step and not inside the layout
        // pass.
        if (bgImageView) {
            drawPolygraphBackgroundGradient(*bgImageView);
        }
        if (alertView) {
            alertView->layer().setCornerRadius(9);
            alertView->layer().setMasksToBounds(true);
        }
    });
}

void PolygraphTipView::closeClick() {
    removeFromSuperview();
}
