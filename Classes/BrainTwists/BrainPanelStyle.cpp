/*
 * Renders the panel gradient into an image and passes the button gradients on to ViewExtension.
 */
#include "Classes/BrainTwists/BrainPanelStyle.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Gradient.h"

namespace brainpanel {

void drawBackground(ui::ImageView& imageView) {
    const auto size = imageView.frame().size;
    if (size.width <= 0 || size.height <= 0) {
        return;
    }
    // Drawn at the screen's scale so the image stays sharp; each call makes a new image, even for
    // an unchanged size.
    auto canvas = gfx::Canvas::create(size, foundation::DeviceInfo::current().screenScale());
    canvas.drawLinearGradient(
        gfx::Gradient({WidgetStyle::hexColor("3532A1"), WidgetStyle::hexColor("2F2881")}), gfx::Point{0, 0},
        gfx::Point{0, size.height});
    imageView.setImage(canvas.makeImage());
}

void addButtonGradients(ui::View& outlined, ui::View& filled) {
    const std::vector<gfx::Color> colors = {WidgetStyle::hexColor("4558FF"), WidgetStyle::hexColor("BB47FF")};
    // The boolean chooses between border (false) and fill (true); one colour list serves both so
    // the buttons match.
    ViewExtension::addGradientBorder(outlined, false, colors, 0, 1.5);
    ViewExtension::addGradientBorder(filled, true, colors, 0, 1.5);
}

gfx::Color dimColor() {
    return gfx::Color{0, 0, 0, 0.6};
}

}  // namespace brainpanel
