#pragma once

#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

// A plain button that takes a touch only where its picture is opaque: irregular buttons (a palm,
// a badge) whose transparent corners must let touches through to what lies below.
//
// A point inside the bounds is tested against the current image, then the current background
// image: it is moved into the image view's space, mapped into the image by the view's content mode
// (scale to fill, aspect fit, aspect fill; any other mode, or an empty view, maps nothing), and
// accepted when the picture's alpha there, drawn at its size in points, is at least criticalAlpha
// (0.1, so 26/255 is taken and a fully clear corner is not). A point that maps outside the picture
// (the margins of aspect fit) is rejected without reading it. The last point and its answer are
// kept, since a touch asks about the same point several times; every new point draws the picture
// afresh, which suits small buttons only. Made with ui::make; main thread only.
class ShapeButton : public ui::Button {
public:
    static constexpr double kDefaultCriticalAlpha = 0.1;

    ShapeButton() = default;
    explicit ShapeButton(const gfx::Rect& frame) : ui::Button(frame) {}

    [[nodiscard]] double criticalAlpha() const { return criticalAlpha_; }
    void setCriticalAlpha(double alpha) { criticalAlpha_ = alpha; }
    [[nodiscard]] gfx::Point lastHitPoint() const { return lastHitPoint_; }
    [[nodiscard]] bool lastHitIsResponse() const { return lastHitIsResponse_; }

    [[nodiscard]] bool pointInside(const gfx::Point& point, const ui::Event* event) const override;

private:
    [[nodiscard]] bool isAlphaVisibleAtPoint(const gfx::Point& point,
                                             const std::optional<gfx::Image>& image,
                                             bool isBackground) const;

    double criticalAlpha_ = kDefaultCriticalAlpha;
    mutable gfx::Point lastHitPoint_{-99999, -99999};
    mutable bool lastHitIsResponse_ = false;
};
