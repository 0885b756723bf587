/*
 * Changes how views look by writing to their layers. The gradient borders end in addGradientLayer,
 * which pairs a gradient with a shape mask, and the gradient backgrounds end in
 * addGradientBackground, which uses no mask. Both insert at index 0, so a later gradient lies
 * beneath an earlier one. The remaining helpers set corner, border or mask values on the view's
 * own layer.
 */
#include "Extensions/ViewExtension.h"

#include "Extensions/ColorExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Path.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ShapeLayer.h"

double ViewExtension::cornerRadius(const ui::View& view) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return view.layer().cornerRadius();
}

void ViewExtension::setCornerRadius(ui::View& view, double radius) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    view.layer().setCornerRadius(radius);
    // The radius alone rounds the layer's own background and border; clipping makes subviews and
    // sublayers, such as an added gradient, follow it.
    view.setClipsToBounds(true);
}

void ViewExtension::addGradientBorder(ui::View& view,
                                      bool filled,
                                      const std::vector<gfx::Color>& colors,
                                      double cornerRadius,
                                      double lineWidth) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    for (const auto& sublayer : view.layer().sublayers()) {
        // A layer from addGradientBackground counts too: a border requested after a background
        // adds nothing, while the other order gives both.
        if (dynamic_cast<const ui::GradientLayer*>(sublayer.get())) {
            return;
        }
    }
    addGradientLayer(view, filled, colors, {0, 1}, {0, 0}, {1, 0}, cornerRadius, lineWidth);
}

void ViewExtension::addGradientLayer(ui::View& view,
                                     bool filled,
                                     const std::vector<gfx::Color>& colors,
                                     const std::vector<double>& locations,
                                     gfx::Point startPoint,
                                     gfx::Point endPoint,
                                     double cornerRadius,
                                     double lineWidth) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Rect bounds = view.bounds();
    const double height = view.frame().height();

    auto gradient = ui::GradientLayer::make();
    gradient->setFrame(bounds);
    gradient->setColors(colors);
    gradient->setLocations(locations);
    gradient->setStartPoint(startPoint);
    gradient->setEndPoint(endPoint);

    // The mask lives in the gradient layer's own space, whose origin is the bounds' top-left corner.
    const gfx::Rect local({0, 0}, bounds.size);
    auto mask = ui::ShapeLayer::make();
    mask->setFrame(local);
    mask->setLineWidth(lineWidth);
    if (filled) {
        // Automatic radius: a view 48 high gets 24. The line width has no part in the filled path.
        const double radius = cornerRadius == 0 ? height / 2 : cornerRadius;
        mask->setPath(gfx::Path::roundedRect(local, radius));
    } else {
        const double radius = cornerRadius == 0 ? (height - lineWidth) / 2 : cornerRadius;
        // A stroke is centred on its path, so the path is inset by half the line width to keep the
        // outer half inside the gradient, where there is colour to show. A 100 by 40 view with
        // line width 2 gives the outline (1, 1, 98, 38) and an automatic radius of 19.
        const gfx::Rect outline(lineWidth / 2, lineWidth / 2, view.frame().width() - lineWidth,
                                height - lineWidth);
        // A mask works by opacity alone: the clear fill hides the gradient in the middle and the
        // opaque stroke lets it through. The black itself is never seen.
        mask->setFillColor(gfx::colors::clear);
        mask->setStrokeColor(gfx::colors::black);
        mask->setPath(gfx::Path::roundedRect(outline, radius));
    }
    // The mask belongs to the gradient, not to the view's layer, so the view's other content is
    // not cut.
    gradient->setMask(mask);
    view.layer().insertSublayer(gradient, 0);
}

void ViewExtension::addThemeGradientBorder(ui::View& view) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Radius 0 makes a capsule, and since the shape is filled the 1.5 does not alter it. Going
    // through addGradientBorder keeps repeated calls from stacking layers.
    addGradientBorder(view, true,
                      {ColorExtension::initWithHex("4558FF"), ColorExtension::initWithHex("BB47FF")}, 0, 1.5);
}

void ViewExtension::addGradientBackground(ui::View& view,
                                          std::string_view startHex,
                                          std::string_view endHex,
                                          gfx::Point startPoint,
                                          gfx::Point endPoint) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto gradient = ui::GradientLayer::make();
    gradient->setFrame(view.bounds());
    gradient->setColors({ColorExtension::initWithHex(startHex), ColorExtension::initWithHex(endHex)});
    gradient->setStartPoint(startPoint);
    gradient->setEndPoint(endPoint);
    view.layer().insertSublayer(gradient, 0);
}

void ViewExtension::insertGradientLayer(ui::View& view,
                                        std::string_view firstHex,
                                        std::string_view secondHex,
                                        gfx::Point startPoint,
                                        gfx::Point endPoint) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    addGradientBackground(view, firstHex, secondHex, startPoint, endPoint);
}

void ViewExtension::addRoundedCorners(ui::View& view, gfx::RectCorner corners, double radius) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const gfx::Rect bounds = view.bounds();
    auto mask = ui::ShapeLayer::make();
    mask->setFrame(bounds);
    mask->setPath(gfx::Path::roundedRect(bounds, corners, radius));
    // This mask cuts the whole view, subviews included. Called before layout, with empty bounds,
    // it would hide everything; after the view grows, the new area stays hidden until the next
    // call.
    view.layer().setMask(mask);
}

gfx::Color ViewExtension::xibBorderColor(const ui::View&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Do not read this to save and later restore a border: writing the result back would erase the
    // colour.
    return gfx::colors::clear;
}

void ViewExtension::setXibBorderColor(ui::View& view, const gfx::Color& color) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    view.layer().setBorderColor(color);
}

double ViewExtension::xibBorderWidth(const ui::View&) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    return 0;
}

void ViewExtension::setXibBorderWidth(ui::View& view, double width) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    view.layer().setBorderWidth(width);
}
