/*
 * Lays out, measures and draws the text of a view. A setter that alters how the text looks stores
 * its value, updates the attributed text where that applies, and ends in textDidChange(), which
 * raises a version number. layoutFor() compares that number and the requested size with a cached
 * layout to decide whether it can be reused. Drawing runs from draw() through drawText() with the
 * real height, while sizeThatFits() and intrinsicContentSize() measure through the same function
 * with a height of -1.
 */
#include "platform/ui/Label.h"

#include <cmath>

#include "platform/foundation/DispatchQueue.h"

namespace ui {

namespace {

// As a layout width, 0 means that lines are not broken by width.
constexpr double kUnlimited = 0;

// Measured sizes go up to whole points, so 20.3 becomes 21 and the last glyph still has room.
double roundUp(double v) {
    // A hair of tolerance so that 20.0000001 stays 20.
    return std::ceil(v - 1e-6);
}

}  // namespace

Label::Label() : Label(gfx::Rect()) {}

Label::Label(const gfx::Rect& frame) : View(frame), font_(gfx::Font::system(17)) {
    setUserInteractionEnabled(false);
}

void Label::textDidChange() {
    // Raised before the calls below, so that a measurement they lead to cannot match a cached
    // layout of the old text.
    ++textVersion_;
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void Label::setText(std::string text) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The same string still goes through when attributed text is set, because its runs have to be
    // dropped.
    if (text == text_ && !attributed_) {
        return;
    }
    text_ = std::move(text);
    attributed_.reset();
    textDidChange();
}

gfx::AttributedText Label::attributedText() const {
    if (attributed_) {
        return *attributed_;
    }
    gfx::TextStyle style;
    style.font = font_;
    // Disabled text keeps its colour at 44% of its alpha: 1.0 becomes 0.44, and 0.5 becomes 0.22.
    // Attributed text that was set explicitly returned above and is not dimmed.
    style.color = enabled_ ? textColor_ : textColor_.withAlpha(textColor_.alpha * 0.44);
    if (shadowColor_) {
        style.shadow = gfx::Shadow{shadowOffset_, 0, *shadowColor_, 1};
    }
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = alignment_;
    paragraph.lineBreakMode = lineBreakMode_;
    return gfx::AttributedText(text_, style, paragraph);
}

void Label::setAttributedText(std::optional<gfx::AttributedText> text) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (text) {
        // text_ mirrors the attributed string, so the emptiness checks in drawing and measuring
        // need to look at text_ alone.
        text_ = text->text();
    } else {
        text_.clear();
    }
    attributed_ = std::move(text);
    textDidChange();
}

void Label::setFont(const gfx::Font& font) {
    font_ = font;
    if (attributed_) {
        // As on the platform: a new font applies to the whole attributed text.
        gfx::TextStyle style;
        style.font = font;
        attributed_->addStyle(style);
    }
    textDidChange();
}

void Label::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    if (attributed_) {
        gfx::TextStyle style;
        style.color = color;
        attributed_->addStyle(style);
    }
    textDidChange();
}

void Label::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    if (attributed_) {
        gfx::ParagraphStyle paragraph = attributed_->paragraphStyle();
        paragraph.alignment = alignment;
        attributed_->setParagraphStyle(paragraph);
    }
    textDidChange();
}

void Label::setNumberOfLines(int lines) {
    // A negative count becomes 0, which stands for no limit.
    numberOfLines_ = std::max(0, lines);
    textDidChange();
}

void Label::setLineBreakMode(gfx::LineBreakMode mode) {
    lineBreakMode_ = mode;
    if (attributed_) {
        gfx::ParagraphStyle paragraph = attributed_->paragraphStyle();
        paragraph.lineBreakMode = mode;
        attributed_->setParagraphStyle(paragraph);
    }
    textDidChange();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSize_ = on;
    textDidChange();
}

void Label::setMinimumScaleFactor(double factor) {
    minimumScaleFactor_ = std::clamp(factor, 0.0, 1.0);
    textDidChange();
}

void Label::setShadowColor(std::optional<gfx::Color> color) {
    shadowColor_ = color;
    textDidChange();
}

void Label::setShadowOffset(const gfx::Size& offset) {
    shadowOffset_ = offset;
    textDidChange();
}

void Label::setPreferredMaxLayoutWidth(double width) {
    preferredMaxLayoutWidth_ = std::max(0.0, width);
    // The text version stays as it is: the width is part of the cache key, so a new width misses
    // the cache by itself.
    invalidateIntrinsicContentSize();
}

void Label::setEnabled(bool enabled) {
    enabled_ = enabled;
    textDidChange();
}

gfx::TextLayout Label::layoutFor(double width, double height) const {
    // A negative height marks a measurement. Measuring and drawing have a cache each, so that
    // alternating between them does not throw away the other's layout.
    Cached& cache = height < 0 ? measured_ : cached_;
    if (cache.layout && cache.textVersion == textVersion_ && cache.width == width && cache.height == height) {
        return *cache.layout;
    }
    const gfx::AttributedText text = attributedText();
    std::optional<gfx::TextLayout> made;
    // Shrinking applies only when a real height is given, so measured sizes are those of the text
    // at full font size.
    if (adjustsFontSize_ && height >= 0 && width > 0) {
        // With no minimum given the text shrinks as far as it must.
        const double minimum = minimumScaleFactor_ > 0 ? minimumScaleFactor_ : 0.05;
        // With one line only the width limits the fit, so the height is passed as 0.
        made = gfx::TextLayout::fitting(text, {width, numberOfLines_ == 1 ? 0.0 : height}, numberOfLines_,
                                        minimum);
    } else {
        made = gfx::TextLayout(text, width, numberOfLines_);
    }
    cache.textVersion = textVersion_;
    cache.width = width;
    cache.height = height;
    cache.layout = made;
    return *made;
}

gfx::TextLayout Label::currentLayout() const {
    return layoutFor(bounds().width(), bounds().height());
}

gfx::Rect Label::textRectForBounds(const gfx::Rect& bounds, int) const {
    const gfx::TextLayout layout = layoutFor(bounds.width(), bounds.height());
    const gfx::Size size = layout.size();
    const double height = std::min(size.height, std::max(bounds.height(), size.height));
    // Text 20 high in bounds 44 high starts 12 below the top. Text taller than the bounds gives a
    // negative offset and sticks out equally above and below.
    const double y = bounds.y() + (bounds.height() - height) / 2;
    return gfx::Rect(bounds.x(), y, bounds.width(), height);
}

void Label::drawText(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if (text_.empty()) {
        return;
    }
    const gfx::TextLayout layout = layoutFor(rect.width(), rect.height());
    const gfx::Rect textRect = textRectForBounds(rect, numberOfLines_);
    gfx::Canvas::SavedState saved(canvas);
    // Text that is taller than rect is cut at its edges; the saved state ends the clip when the
    // function returns.
    canvas.clipToRect(rect);
    canvas.drawText(layout, textRect.origin);
}

void Label::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    drawText(canvas, rect);
}

gfx::Size Label::sizeThatFits(const gfx::Size& size) const {
    if (text_.empty()) {
        return {0, 0};
    }
    // A single line is measured at its natural width whatever size is offered. For several lines,
    // an offered width of 0 or less also counts as unlimited.
    const double width = numberOfLines_ == 1 ? kUnlimited : (size.width > 0 ? size.width : kUnlimited);
    const gfx::Size s = layoutFor(width, -1).size();
    return {roundUp(s.width), roundUp(s.height)};
}

layout::IntrinsicSize Label::intrinsicContentSize() const {
    if (text_.empty()) {
        return {0.0, 0.0};
    }
    double width = kUnlimited;
    if (numberOfLines_ != 1) {
        // Before the view has a width, bounds().width() is 0, which equals kUnlimited, so the
        // lines are measured unwrapped until boundsSizeDidChange() asks again.
        width = preferredMaxLayoutWidth_ > 0 ? preferredMaxLayoutWidth_ : bounds().width();
    }
    const gfx::Size s = layoutFor(width, -1).size();
    return {roundUp(s.width), roundUp(s.height)};
}

void Label::boundsSizeDidChange(const gfx::Size& oldSize) {
    // A multi-line label's height follows its width.
    if (numberOfLines_ != 1 && preferredMaxLayoutWidth_ <= 0 && oldSize.width != bounds().width()) {
        invalidateIntrinsicContentSize();
    }
}

}  // namespace ui
