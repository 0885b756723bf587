#pragma once

#include <string_view>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

// The app's additions to views: rounded corners, two-colour gradient fills, borders and
// backgrounds, corner masks, and the two border properties that layout files set.
//
// The gradient and mask helpers read the view's bounds once, when called, and the layers they add
// do not follow later size changes: call them after layout (from layoutSubviews, or from a
// main-queue task queued after the constraints are set). Every helper degrades silently; none
// logs. Main thread only, like the views they change.
class ViewExtension {
public:
    ViewExtension() = delete;

    // The layer's corner radius. Setting it also clips the view to its (rounded) bounds.
    [[nodiscard]] static double cornerRadius(const ui::View& view);
    static void setCornerRadius(ui::View& view, double radius);

    // A left-to-right two-stop gradient (locations 0 and 1) filling the view's rounded shape
    // (filled) or only its rounded outline of lineWidth (not filled), added at the bottom of the
    // view's layer through addGradientLayer. Refused when the view's layer already holds a
    // gradient sublayer, so calling it twice adds one layer. cornerRadius 0 is automatic: a
    // capsule (half the height when filled, (height - lineWidth) / 2 for an outline).
    static void addGradientBorder(ui::View& view,
                                  bool filled,
                                  const std::vector<gfx::Color>& colors,
                                  double cornerRadius,
                                  double lineWidth);
    // One gradient layer over the view's bounds with the given colours, locations and unit start
    // and end points, masked by a shape layer, inserted at index 0 of the view's layer (under
    // every other sublayer). Filled: the mask is the rounded rectangle of the bounds (radius 0:
    // half the frame height). Not filled: the mask strokes the rounded rectangle inset by half
    // the line width (radius 0: (frame height - line width) / 2), so only the outline shows.
    static void addGradientLayer(ui::View& view,
                                 bool filled,
                                 const std::vector<gfx::Color>& colors,
                                 const std::vector<double>& locations,
                                 gfx::Point startPoint,
                                 gfx::Point endPoint,
                                 double cornerRadius,
                                 double lineWidth);
    // The action gradient "4558FF" to "BB47FF", filled, automatic radius, line width 1.5.
    static void addThemeGradientBorder(ui::View& view);
    // An unmasked gradient of two hex colours over the bounds at the bottom of the view's layer;
    // no duplicate check. The page background runs from (0.5, 0) to (0.5, 1).
    static void addGradientBackground(ui::View& view,
                                      std::string_view startHex,
                                      std::string_view endHex,
                                      gfx::Point startPoint,
                                      gfx::Point endPoint);
    // The same layer under the name the feature screens use for it.
    static void insertGradientLayer(ui::View& view,
                                    std::string_view firstHex,
                                    std::string_view secondHex,
                                    gfx::Point startPoint,
                                    gfx::Point endPoint);

    // Masks the view's layer (replacing any earlier mask) to the rounded rectangle of its current
    // bounds, rounding only the given corners (top-left 1, top-right 2, bottom-left 4,
    // bottom-right 8) with the radius.
    static void addRoundedCorners(ui::View& view, gfx::RectCorner corners, double radius);

    // Layout-file border properties. Setting them sets the layer's border colour and width;
    // reading them gives a clear colour and 0 whatever the layer holds.
    [[nodiscard]] static gfx::Color xibBorderColor(const ui::View& view);
    static void setXibBorderColor(ui::View& view, const gfx::Color& color);
    [[nodiscard]] static double xibBorderWidth(const ui::View& view);
    static void setXibBorderWidth(ui::View& view, double width);
};
