#pragma once

#include <optional>
#include <string>

#include "platform/graphics/AttributedText.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/View.h"

namespace ui {

// A view that shows read-only text: plain text in one font and colour, or attributed text with
// runs of fonts, colours, shadows and a paragraph style (alignment, line spacing, minimum line
// height). The text is centred vertically in the bounds and aligned horizontally in their width;
// numberOfLines limits the lines (0: as many as needed) and the line break mode says how text
// past the limit ends (truncated tail by default). With adjustsFontSizeToFitWidth the fonts shrink
// uniformly, not below minimumScaleFactor, until the text fits.
//
// Setting text replaces attributed text with text in the label's font and colour; setting
// attributed text keeps it as given. Its intrinsic content size is the text's size (for several
// lines, broken at preferredMaxLayoutWidth or else at the current width), rounded up to whole
// points; it takes part in constraints with it. User interaction is off. Main thread only.
class Label : public View {
public:
    Label();
    explicit Label(const gfx::Rect& frame);

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);
    // The attributed text shown (built from the plain properties when none was set).
    [[nodiscard]] gfx::AttributedText attributedText() const;
    [[nodiscard]] bool hasAttributedText() const { return attributed_.has_value(); }
    void setAttributedText(std::optional<gfx::AttributedText> text);

    [[nodiscard]] const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    [[nodiscard]] const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    [[nodiscard]] gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    [[nodiscard]] int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    [[nodiscard]] gfx::LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(gfx::LineBreakMode mode);
    [[nodiscard]] bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on);
    [[nodiscard]] double minimumScaleFactor() const { return minimumScaleFactor_; }
    void setMinimumScaleFactor(double factor);
    [[nodiscard]] const std::optional<gfx::Color>& shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<gfx::Color> color);
    [[nodiscard]] const gfx::Size& shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(const gfx::Size& offset);
    [[nodiscard]] double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Where the text is drawn inside bounds (centred vertically).
    [[nodiscard]] virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds, int numberOfLines) const;
    // Draws the text into rect (the bounds); override to draw it differently.
    virtual void drawText(gfx::Canvas& canvas, const gfx::Rect& rect);
    // The layout the label draws with its current bounds.
    [[nodiscard]] gfx::TextLayout currentLayout() const;

    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override;
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override;
    [[nodiscard]] bool drawsContent() const override { return !text_.empty() || attributed_.has_value(); }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

protected:
    void boundsSizeDidChange(const gfx::Size& oldSize) override;

private:
    void textDidChange();
    [[nodiscard]] gfx::TextLayout layoutFor(double width, double height) const;

    std::string text_;
    std::optional<gfx::AttributedText> attributed_;
    gfx::Font font_;
    gfx::Color textColor_ = gfx::colors::black;
    gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
    int numberOfLines_ = 1;
    gfx::LineBreakMode lineBreakMode_ = gfx::LineBreakMode::truncateTail;
    bool adjustsFontSize_ = false;
    double minimumScaleFactor_ = 0;
    std::optional<gfx::Color> shadowColor_;
    gfx::Size shadowOffset_{0, -1};
    double preferredMaxLayoutWidth_ = 0;
    bool enabled_ = true;

    // The last layout made, kept while its inputs stay the same.
    struct Cached {
        std::uint64_t textVersion = 0;
        double width = -1;
        double height = -1;
        std::optional<gfx::TextLayout> layout;
    };
    mutable Cached cached_;
    mutable Cached measured_;
    std::uint64_t textVersion_ = 1;
};

}  // namespace ui
