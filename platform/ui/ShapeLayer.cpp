/*
 * Keeps a vector path with its fill and stroke settings and paints it over whatever the base layer
 * draws. Each setter returns early when the value is unchanged; otherwise it stores the value and
 * reports a content change, adding a layout change where it expects the painted extent to move.
 * Key path access goes through the same fields and setters, so a value set by name is reported
 * like a direct call. Drawing and extent both treat an empty path like a missing one.
 */
#include "platform/ui/ShapeLayer.h"

#include <algorithm>
#include <cmath>

namespace ui {

// The copy is constructed as a ShapeLayer, so it keeps its shape state although the caller
// receives a Layer pointer.
std::shared_ptr<Layer> ShapeLayer::cloneProperties() const {
    return std::shared_ptr<Layer>(new ShapeLayer(*this));
}

void ShapeLayer::setPath(std::optional<gfx::Path> path) {
    if (path == path_) {
        return;
    }
    path_ = std::move(path);
    changed(Change::content);
    // contentExtent is built from the path's bounds, so a new path can alter the area covered as
    // well as the pixels.
    changed(Change::layout);
}

void ShapeLayer::setFillColor(std::optional<gfx::Color> color) {
    if (color == fillColor_) {
        return;
    }
    fillColor_ = color;
    changed(Change::content);
}

void ShapeLayer::setFillRule(gfx::FillRule rule) {
    if (rule == fillRule_) {
        return;
    }
    fillRule_ = rule;
    changed(Change::content);
}

void ShapeLayer::setStrokeColor(std::optional<gfx::Color> color) {
    if (color == strokeColor_) {
        return;
    }
    // Must be worked out before the assignment below. The extent depends on whether a stroke
    // colour exists, not on which one: red to blue only redraws, while none to red also reports
    // layout.
    const bool extentChanges = color.has_value() != strokeColor_.has_value();
    strokeColor_ = color;
    changed(Change::content);
    if (extentChanges) {
        changed(Change::layout);
    }
}

void ShapeLayer::setLineWidth(double width) {
    if (width == style_.lineWidth) {
        return;
    }
    style_.lineWidth = width;
    changed(Change::content);
    changed(Change::layout);
}

void ShapeLayer::setLineCap(gfx::LineCap cap) {
    if (cap == style_.cap) {
        return;
    }
    style_.cap = cap;
    changed(Change::content);
}

void ShapeLayer::setLineJoin(gfx::LineJoin join) {
    if (join == style_.join) {
        return;
    }
    style_.join = join;
    changed(Change::content);
}

void ShapeLayer::setMiterLimit(double limit) {
    if (limit == style_.miterLimit) {
        return;
    }
    style_.miterLimit = limit;
    changed(Change::content);
    changed(Change::layout);
}

void ShapeLayer::setLineDashPattern(std::vector<double> pattern) {
    if (pattern == style_.dashPattern) {
        return;
    }
    style_.dashPattern = std::move(pattern);
    changed(Change::content);
}

void ShapeLayer::setLineDashPhase(double phase) {
    if (phase == style_.dashPhase) {
        return;
    }
    style_.dashPhase = phase;
    changed(Change::content);
}

void ShapeLayer::setStrokeStart(double start) {
    if (start == strokeStart_) {
        return;
    }
    // Stored as given; drawInContext clamps it to 0..1. The extent covers the whole path whatever
    // the trim, so no layout change is needed.
    strokeStart_ = start;
    changed(Change::content);
}

void ShapeLayer::setStrokeEnd(double end) {
    if (end == strokeEnd_) {
        return;
    }
    strokeEnd_ = end;
    changed(Change::content);
}

std::optional<AnimationValue> ShapeLayer::valueForKeyPath(std::string_view k) const {
    if (k == "strokeEnd") {
        return strokeEnd_;
    }
    if (k == "strokeStart") {
        return strokeStart_;
    }
    if (k == "lineWidth") {
        return style_.lineWidth;
    }
    if (k == "lineDashPhase") {
        return style_.dashPhase;
    }
    if (k == "miterLimit") {
        return style_.miterLimit;
    }
    if (k == "fillColor") {
        // A missing colour reads as clear, because the returned value has to hold some colour;
        // writing it back stores clear, not an absent colour.
        return fillColor_.value_or(gfx::colors::clear);
    }
    if (k == "strokeColor") {
        return strokeColor_.value_or(gfx::colors::clear);
    }
    if (k == "path") {
        return path_ ? AnimationValue(*path_) : AnimationValue(gfx::Path());
    }
    return Layer::valueForKeyPath(k);
}

// A name counts only together with the matching value type: "lineWidth" holding a colour falls
// through to the base class, whose answer is returned. True means the key was handled, even if the
// setter found nothing to change.
bool ShapeLayer::setValueForKeyPath(std::string_view k, const AnimationValue& v) {
    const auto* n = std::get_if<double>(&v);
    const auto* c = std::get_if<gfx::Color>(&v);
    if (k == "strokeEnd" && n) {
        setStrokeEnd(*n);
    } else if (k == "strokeStart" && n) {
        setStrokeStart(*n);
    } else if (k == "lineWidth" && n) {
        setLineWidth(*n);
    } else if (k == "lineDashPhase" && n) {
        setLineDashPhase(*n);
    } else if (k == "miterLimit" && n) {
        setMiterLimit(*n);
    } else if (k == "fillColor" && c) {
        setFillColor(*c);
    } else if (k == "strokeColor" && c) {
        setStrokeColor(*c);
    } else if (k == "path" && std::get_if<gfx::Path>(&v)) {
        setPath(std::get<gfx::Path>(v));
    } else {
        return Layer::setValueForKeyPath(k, v);
    }
    return true;
}

bool ShapeLayer::drawsContent() const {
    // Colours are not consulted, so a non-empty path counts as content even with neither fill nor
    // stroke set.
    return (path_ && !path_->isEmpty()) || Layer::drawsContent();
}

void ShapeLayer::drawInContext(gfx::Canvas& canvas) const {
    Layer::drawInContext(canvas);
    if (!path_ || path_->isEmpty()) {
        return;
    }
    if (fillColor_ && fillColor_->alpha > 0) {
        // The fill comes first so the stroke lies on top, and it uses the whole path; strokeStart
        // and strokeEnd trim only the stroke.
        canvas.fillPath(*path_, *fillColor_, fillRule_);
    }
    if (strokeColor_ && strokeColor_->alpha > 0 && style_.lineWidth > 0) {
        const double start = std::clamp(strokeStart_, 0.0, 1.0);
        const double end = std::clamp(strokeEnd_, 0.0, 1.0);
        if (start >= end) {
            return;
        }
        // The full range strokes the original path and skips trimming. For example, -0.5 and 1.2
        // clamp to 0 and 1 and land here, while 0.25 and 0.75 stroke just the middle half.
        if (start <= 0 && end >= 1) {
            canvas.strokePath(*path_, *strokeColor_, style_);
        } else {
            canvas.strokePath(path_->trimmed(start, end), *strokeColor_, style_);
        }
    }
}

gfx::Rect ShapeLayer::contentExtent() const {
    gfx::Rect extent = Layer::contentExtent();
    if (path_ && !path_->isEmpty()) {
        gfx::Rect shape = path_->bounds();
        if (strokeColor_) {
            // Miter joins may poke out by up to half the line width times the miter limit.
            const double grow =
                style_.lineWidth / 2 *
                (style_.join == gfx::LineJoin::miter ? std::max(1.0, style_.miterLimit) : 1.5);
            // Negative insets enlarge the rectangle, with one extra point per side. With width 4
            // and miter limit 10, grow is 2 * 10 = 20 and each side moves out by 21; with a round
            // join it is 2 * 1.5 = 3, so 4.
            shape = shape.insetBy(-grow - 1, -grow - 1);
        } else {
            shape = shape.insetBy(-1, -1);
        }
        extent = extent.unionWith(shape);
    }
    return extent;
}

}  // namespace ui
