#pragma once

#include <numbers>
#include <string>
#include <vector>

#include "platform/graphics/AttributedText.h"
#include "platform/graphics/Color.h"
#include "platform/ui/View.h"

// A ring chart: coloured shares of one circle, clockwise from the top, each with its title and
// percentage written beside it. Everything is drawn in the view's draw pass around the view's
// centre; the geometry of a pass is also available as ringSegments() for owners and checks.
// Created with ui::make<CirCleProView>(frame). Main thread only.
class CirCleProView : public ui::View {
public:
    // One share: its colour, its fraction of the circle (0 to 1) and its title.
    struct Share {
        gfx::Color color;
        double value = 0;
        std::string title;
    };
    // One drawn share, in coordinates centred on the view's centre: the arc from startAngle
    // clockwise to endAngle, and the rectangle of its label.
    struct Segment {
        double startAngle = 0;
        double endAngle = 0;
        gfx::Point labelAnchor;
        gfx::Rect labelRect;
        std::string labelText;
    };

    static constexpr double kTopAngle = -std::numbers::pi / 2;
    // Where the last share always ends: the top again, one turn on.
    static constexpr double kLastEndAngle = 3 * std::numbers::pi / 2;
    static constexpr double kLabelRadius = 55;
    static constexpr double kLabelLineSpacing = 3;
    static constexpr double kLabelFontSize = 10;

    CirCleProView();
    explicit CirCleProView(const gfx::Rect& frame);

    [[nodiscard]] double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    [[nodiscard]] double radius() const { return radius_; }
    void setRadius(double radius);
    // How the labels are written (font, colour); the line spacing is always kLabelLineSpacing.
    [[nodiscard]] const gfx::TextStyle& attrs() const { return attrs_; }
    void setAttrs(gfx::TextStyle attrs);
    [[nodiscard]] const std::vector<Share>& values() const { return values_; }
    void setValues(std::vector<Share> values);
    // Where the last drawn share ended (the top, one turn on, after a pass with shares).
    [[nodiscard]] double lastStartAngle() const { return lastStartAngle_; }

    // A share's label text: its title, a line break and its whole percentage ("Love\n25%").
    [[nodiscard]] static std::string labelText(const Share& share);
    // The shares as the next draw pass lays them out.
    [[nodiscard]] std::vector<Segment> ringSegments() const;

    [[nodiscard]] bool drawsContent() const override { return true; }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    void setUp();
    [[nodiscard]] gfx::AttributedText labelAttributedText(const Share& share) const;

    double lineWidth_ = 20;
    double radius_ = 40;
    gfx::TextStyle attrs_;
    std::vector<Share> values_;
    double lastStartAngle_ = kTopAngle;
};
