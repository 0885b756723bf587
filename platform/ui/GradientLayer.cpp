/*
 * Keeps a gradient's colours, stops, points and type as layer state and paints them over the
 * layer's bounds. A setter ignores an equal value; otherwise it stores the new one and reports the
 * change. Writes by key path end in the same setters, so they report changes just as direct calls
 * do. An empty colour list turns the gradient off and leaves plain Layer behaviour.
 */
#include "platform/ui/GradientLayer.h"

namespace ui {

std::shared_ptr<Layer> GradientLayer::cloneProperties() const {
    // The copy constructor is protected, so std::make_shared could not call it; new inside a
    // member can.
    return std::shared_ptr<Layer>(new GradientLayer(*this));
}

void GradientLayer::setColors(std::vector<gfx::Color> colors) {
    if (colors == colors_) {
        return;
    }
    colors_ = std::move(colors);
    changed(Change::content);
    // contentExtent() depends on whether there are colours, so a new list can alter the extent as
    // well as the pixels. The other setters touch nothing it reads.
    changed(Change::layout);
}

void GradientLayer::setLocations(std::vector<double> locations) {
    if (locations == locations_) {
        return;
    }
    locations_ = std::move(locations);
    changed(Change::content);
}

void GradientLayer::setStartPoint(const gfx::Point& point) {
    if (point == startPoint_) {
        return;
    }
    startPoint_ = point;
    changed(Change::content);
}

void GradientLayer::setEndPoint(const gfx::Point& point) {
    if (point == endPoint_) {
        return;
    }
    endPoint_ = point;
    changed(Change::content);
}

void GradientLayer::setType(Type type) {
    if (type == type_) {
        return;
    }
    type_ = type;
    changed(Change::content);
}

gfx::Gradient GradientLayer::gradient() const {
    return gfx::Gradient(colors_, locations_);
}

std::optional<AnimationValue> GradientLayer::valueForKeyPath(std::string_view k) const {
    if (k == "colors") {
        return colors_;
    }
    if (k == "locations") {
        return locations_;
    }
    if (k == "startPoint") {
        return startPoint_;
    }
    if (k == "endPoint") {
        return endPoint_;
    }
    return Layer::valueForKeyPath(k);
}

bool GradientLayer::setValueForKeyPath(std::string_view k, const AnimationValue& v) {
    if (k == "colors" && std::holds_alternative<std::vector<gfx::Color>>(v)) {
        setColors(std::get<std::vector<gfx::Color>>(v));
    } else if (k == "locations" && std::holds_alternative<std::vector<double>>(v)) {
        setLocations(std::get<std::vector<double>>(v));
    } else if (k == "startPoint" && std::holds_alternative<gfx::Point>(v)) {
        setStartPoint(std::get<gfx::Point>(v));
    } else if (k == "endPoint" && std::holds_alternative<gfx::Point>(v)) {
        setEndPoint(std::get<gfx::Point>(v));
    } else {
        // Also reached when a known key comes with another value type, such as "colors" with a
        // point; Layer then decides the result.
        return Layer::setValueForKeyPath(k, v);
    }
    return true;
}

bool GradientLayer::drawsContent() const {
    return !colors_.empty() || Layer::drawsContent();
}

void GradientLayer::drawInContext(gfx::Canvas& canvas) const {
    // Layer draws first, so the gradient lies over whatever it paints.
    Layer::drawInContext(canvas);
    if (colors_.empty() || bounds().isEmpty()) {
        return;
    }
    if (type_ == Type::radial) {
        canvas.fillRadialGradient(bounds(), gradient(), startPoint_, endPoint_);
    } else {
        canvas.fillLinearGradient(bounds(), gradient(), startPoint_, endPoint_);
    }
}

gfx::Rect GradientLayer::contentExtent() const {
    if (!colors_.empty()) {
        return bounds();
    }
    return Layer::contentExtent();
}

}  // namespace ui
