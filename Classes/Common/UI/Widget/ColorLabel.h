#pragma once

#include <vector>

#include "platform/graphics/Color.h"
#include "platform/ui/Label.h"

// A label whose text is painted with a gradient instead of one colour: the text is drawn as
// usual, taken as a mask, and the masked area is filled with a linear gradient of colorList from
// the label's left edge to its right edge. With an empty colorList the text shows in its text
// colour. The owner fills colorList. Created with ui::make<ColorLabel>(frame). Main thread only.
class ColorLabel : public ui::Label {
public:
    ColorLabel() = default;
    explicit ColorLabel(const gfx::Rect& frame) : Label(frame) {}

    [[nodiscard]] const std::vector<gfx::Color>& colorList() const { return colorList_; }
    void setColorList(std::vector<gfx::Color> colors);

    void drawText(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    std::vector<gfx::Color> colorList_;
};
