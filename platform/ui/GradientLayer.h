#pragma once

#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Gradient.h"
#include "platform/ui/Layer.h"

namespace ui {

// A layer that fills its bounds with a gradient of colours. Locations (0...1, one per colour)
// place the stops; without them the colours are spread evenly. Start and end points are in unit
// coordinates of the bounds ((0, 0) top-left, (1, 1) bottom-right): the default runs from the top
// centre to the bottom centre. A radial gradient is centred at the start point and reaches the end
// point. Main thread only.
class GradientLayer : public Layer {
public:
    enum class Type { axial, radial };

    GradientLayer() = default;
    [[nodiscard]] static std::shared_ptr<GradientLayer> make() { return std::make_shared<GradientLayer>(); }

    [[nodiscard]] const std::vector<gfx::Color>& colors() const { return colors_; }
    void setColors(std::vector<gfx::Color> colors);
    [[nodiscard]] const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    [[nodiscard]] const gfx::Point& startPoint() const { return startPoint_; }
    void setStartPoint(const gfx::Point& point);
    [[nodiscard]] const gfx::Point& endPoint() const { return endPoint_; }
    void setEndPoint(const gfx::Point& point);
    [[nodiscard]] Type type() const { return type_; }
    void setType(Type type);

    // The colours and locations as a gradient.
    [[nodiscard]] gfx::Gradient gradient() const;

    // Adds "colors", "locations", "startPoint" and "endPoint".
    [[nodiscard]] std::optional<AnimationValue> valueForKeyPath(std::string_view keyPath) const override;
    bool setValueForKeyPath(std::string_view keyPath, const AnimationValue& value) override;

    void drawInContext(gfx::Canvas& canvas) const override;
    [[nodiscard]] bool drawsContent() const override;
    [[nodiscard]] gfx::Rect contentExtent() const override;

protected:
    GradientLayer(const GradientLayer&) = default;
    [[nodiscard]] std::shared_ptr<Layer> cloneProperties() const override;

private:
    std::vector<gfx::Color> colors_;
    std::vector<double> locations_;
    gfx::Point startPoint_{0.5, 0};
    gfx::Point endPoint_{0.5, 1};
    Type type_ = Type::axial;
};

}  // namespace ui
