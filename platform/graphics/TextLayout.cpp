/*
 * Turns attributed text into a Pango layout, measures its visible lines once, and uses the stored
 * result for painting, hit testing and caret placement. Construction runs through makeImpl, which
 * has buildLayout translate styles into Pango attributes and lineGeometry record where the lines
 * sit; fitting repeats that at several font scales until it settles on one. Drawing replays the
 * recorded lines, after building one more layout for each distinct shadow. Lengths are points on
 * the outside and Pango units inside, while text positions are UTF-8 byte offsets throughout.
 * Empty text gets no Pango layout, so the methods that need one test for null first.
 */
#include "platform/graphics/TextLayout.h"

#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/foundation/SequenceChecker.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/internal/Handles.h"
#include "platform/graphics/internal/TextContext.h"

namespace gfx {

using internal::PangoAttrListHandle;
using internal::PangoLayoutHandle;
using internal::PangoLayoutIterHandle;

namespace {

constexpr double kPangoScale = PANGO_SCALE;

// Converts points to Pango's integer units, 1024 to the point: 12.5 becomes 12800. The clamp keeps
// the product near 1.02e9, inside an int, and NaN or infinity gives 0 because lround has no usable
// result for them.
int toPango(double points) {
    if (!std::isfinite(points)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(points, -1e6, 1e6) * kPangoScale));
}

// Maps a 0 to 1 colour channel onto Pango's 16-bit range, so 0.5 becomes 32768. NaN needs its own
// test, since std::clamp would pass it through to lround.
guint16 channel16(double v) {
    return static_cast<guint16>(std::lround((std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0)) * 65535));
}

// UTF-8 continuation bytes have the form 10xxxxxx. An offset at the end of the text counts as a
// boundary, which lets both snap functions stop there.
bool isContinuationByte(const std::string& text, std::size_t at) {
    return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// Moves an offset inside a character to that character's first byte. In a two-byte "é" at offset
// 0, offset 1 becomes 0; an offset already on a boundary stays.
std::size_t snapBack(const std::string& text, std::size_t at) {
    while (at > 0 && isContinuationByte(text, at)) {
        --at;
    }
    return at;
}

// The counterpart of snapBack: offset 1 inside a two-byte "é" at 0 becomes 2, the boundary after
// it.
std::size_t snapForward(const std::string& text, std::size_t at) {
    while (at < text.size() && isContinuationByte(text, at)) {
        ++at;
    }
    return at;
}

// Limits the attribute to the bytes from start up to, but not including, end; without this Pango
// applies it to the whole text. The list takes ownership of the attribute, so callers must not
// free it.
void insert(PangoAttrList* list, PangoAttribute* attribute, std::size_t start, std::size_t end) {
    attribute->start_index = static_cast<guint>(start);
    attribute->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attribute);
}

// A thick underline is drawn as a single one. The return after the switch covers values outside
// the enumerators.
PangoUnderline pangoUnderline(UnderlineStyle style) {
    switch (style) {
        case UnderlineStyle::none:
            return PANGO_UNDERLINE_NONE;
        case UnderlineStyle::single:
        case UnderlineStyle::thick:
            return PANGO_UNDERLINE_SINGLE;
        case UnderlineStyle::double_:
            return PANGO_UNDERLINE_DOUBLE;
    }
    return PANGO_UNDERLINE_NONE;
}

bool isTruncating(LineBreakMode mode) {
    return mode == LineBreakMode::truncateHead || mode == LineBreakMode::truncateMiddle ||
           mode == LineBreakMode::truncateTail;
}

// The natural height of a line in the base font, for the paragraph's line-height bounds.
double naturalLineHeight(const Font& font) {
    internal::PangoFontDescriptionHandle description = internal::fontDescription(font);
    // The metrics are a counted reference owned here, so every path past the null check has to
    // reach the unref below.
    PangoFontMetrics* metrics =
        pango_context_get_metrics(internal::textContext(), description.get(), nullptr);
    if (metrics == nullptr) {
        return 0;
    }
    const double height =
        (pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) / kPangoScale;
    pango_font_metrics_unref(metrics);
    return height;
}

// Builds the Pango layout. With shadowPass set, every run is drawn fully opaque where its shadow
// equals *shadowPass and invisibly elsewhere: the shape that casts that shadow.
PangoLayoutHandle buildLayout(const AttributedText& source,
                              double width,
                              int numberOfLines,
                              const Shadow* shadowPass) {
    PangoLayoutHandle layout(pango_layout_new(internal::textContext()));
    const std::string* text = &source.text();
    std::string repaired;
    // Validation also fails on a NUL byte inside the text, since the length is passed explicitly.
    // The repaired copy can differ in length from the source, which is why the source's span
    // offsets cannot be used with it.
    bool valid = g_utf8_validate(text->data(), static_cast<gssize>(text->size()), nullptr);
    if (!valid) {
        gchar* fixed = g_utf8_make_valid(text->data(), static_cast<gssize>(text->size()));
        repaired = fixed;
        g_free(fixed);
        text = &repaired;
    }
    // Pango copies the text, so the local repaired string may go away when this function returns.
    pango_layout_set_text(layout.get(), text->data(), static_cast<int>(text->size()));

    // Merging over the defaults is what fills in the font dereferenced on the next line, even when
    // the source's base style leaves it unset.
    const TextStyle base = TextStyle::defaults().merged(source.baseStyle());
    internal::PangoFontDescriptionHandle baseDescription = internal::fontDescription(*base.font);
    pango_layout_set_font_description(layout.get(), baseDescription.get());

    PangoAttrListHandle attributes(pango_attr_list_new());
    // Runs are laid out on the original byte offsets; repaired text keeps only the base style.
    const std::vector<AttributedText::Span> spans =
        valid ? source.spans() : std::vector<AttributedText::Span>{{0, text->size(), base}};
    for (const AttributedText::Span& span : spans) {
        // Widening both ends to character boundaries keeps an attribute from starting or ending
        // inside a character. A span that is still empty afterwards has nothing to style.
        const std::size_t start = snapBack(*text, span.start);
        const std::size_t end = snapForward(*text, span.end);
        if (start >= end) {
            continue;
        }
        const TextStyle& style = span.style;
        // Font and colour are dereferenced unchecked, so each span's style must arrive with both
        // set.
        internal::PangoFontDescriptionHandle description = internal::fontDescription(*style.font);
        insert(attributes.get(), pango_attr_font_desc_new(description.get()), start, end);

        Color color = *style.color;
        if (shadowPass != nullptr) {
            // Alpha 0 would mean "unset" to Pango, so the hidden runs get the least alpha above it.
            color =
                style.shadow && *style.shadow == *shadowPass ? colors::black : Color{0, 0, 0, 1.0 / 65535};
        }
        insert(attributes.get(),
               pango_attr_foreground_new(channel16(color.red), channel16(color.green), channel16(color.blue)),
               start, end);
        // The floor of 1 applies to ordinary runs too: a fully transparent colour is passed as
        // 1/65535 rather than as Pango's "unset" 0.
        insert(attributes.get(),
               pango_attr_foreground_alpha_new(std::max<guint16>(1, channel16(color.alpha))), start, end);
        const UnderlineStyle underline = style.underline.value_or(UnderlineStyle::none);
        if (underline != UnderlineStyle::none) {
            insert(attributes.get(), pango_attr_underline_new(pangoUnderline(underline)), start, end);
            // In a shadow pass the line takes the run's mask colour, so a custom underline colour
            // does not tint the shadow's shape.
            const Color lineColor = shadowPass != nullptr ? color : style.underlineColor.value_or(color);
            insert(attributes.get(),
                   pango_attr_underline_color_new(channel16(lineColor.red), channel16(lineColor.green),
                                                  channel16(lineColor.blue)),
                   start, end);
        }
        if (style.strikethrough.value_or(false)) {
            insert(attributes.get(), pango_attr_strikethrough_new(TRUE), start, end);
        }
        if (style.kern && *style.kern != 0) {
            insert(attributes.get(), pango_attr_letter_spacing_new(toPango(*style.kern)), start, end);
        }
        // Backgrounds are left out of shadow passes, so the shadow follows the glyphs and their
        // lines, not the box behind them.
        if (style.backgroundColor && shadowPass == nullptr && style.backgroundColor->alpha > 0) {
            const Color& back = *style.backgroundColor;
            insert(
                attributes.get(),
                pango_attr_background_new(channel16(back.red), channel16(back.green), channel16(back.blue)),
                start, end);
            insert(attributes.get(),
                   pango_attr_background_alpha_new(std::max<guint16>(1, channel16(back.alpha))), start, end);
        }
        if (style.baselineOffset && *style.baselineOffset != 0) {
            insert(attributes.get(), pango_attr_rise_new(toPango(*style.baselineOffset)), start, end);
        }
    }

    const ParagraphStyle& paragraph = source.paragraphStyle();
    if (paragraph.minimumLineHeight > 0 || paragraph.maximumLineHeight > 0) {
        const double natural = naturalLineHeight(*base.font);
        // The maximum is applied last and wins over a larger minimum: a natural height of 14 with
        // a minimum of 20 and a maximum of 18 gives 18. A bound of 0 has no effect.
        double height = std::max(natural, paragraph.minimumLineHeight);
        if (paragraph.maximumLineHeight > 0) {
            height = std::min(height, paragraph.maximumLineHeight);
        }
        // When the bounds leave the base font's height unchanged, no attribute is added, and lines
        // with larger runs keep their own height.
        if (std::fabs(height - natural) > 1e-6) {
            insert(attributes.get(), pango_attr_line_height_new_absolute(toPango(height)), 0, text->size());
        }
    }
    pango_layout_set_attributes(layout.get(), attributes.get());

    switch (paragraph.alignment) {
        case TextAlignment::natural:
        case TextAlignment::left:
        case TextAlignment::justified:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT);
            break;
        case TextAlignment::center:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER);
            break;
        case TextAlignment::right:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_RIGHT);
            break;
    }
    pango_layout_set_justify(layout.get(), paragraph.alignment == TextAlignment::justified);
    if (paragraph.lineSpacing > 0) {
        pango_layout_set_spacing(layout.get(), toPango(paragraph.lineSpacing));
    }

    // The comparison is also false for NaN. An unbounded layout keeps Pango's default of no width,
    // so lines end just at paragraph breaks and the ellipsis settings below are skipped.
    const bool bounded = width > 0 && std::isfinite(width);
    if (bounded) {
        pango_layout_set_width(layout.get(), toPango(width));
        // Word wrapping falls back to breaking inside a word that is wider than the line by
        // itself.
        pango_layout_set_wrap(layout.get(), paragraph.lineBreakMode == LineBreakMode::charWrap
                                                ? PANGO_WRAP_CHAR
                                                : PANGO_WRAP_WORD_CHAR);
        if (isTruncating(paragraph.lineBreakMode) && numberOfLines > 0) {
            // A negative height is a limit on lines per paragraph, not for the whole layout. Text
            // with several paragraphs can therefore still exceed numberOfLines, and makeImpl cuts
            // the count again.
            pango_layout_set_height(layout.get(), -numberOfLines);
            switch (paragraph.lineBreakMode) {
                case LineBreakMode::truncateHead:
                    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_START);
                    break;
                case LineBreakMode::truncateMiddle:
                    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_MIDDLE);
                    break;
                // isTruncating has already excluded the other modes, so this case is truncateTail.
                default:
                    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_END);
                    break;
            }
        }
    }
    return layout;
}

struct LineGeometry {
    double x = 0;         // where the line's origin sits, from the layout's left edge
    double baseline = 0;  // from the layout's top
};

// Records the origins of the first visible lines, or of fewer if the layout runs out. The test
// comes before the body because the iterator already stands on the first line, so a count of 0
// yields an empty list.
std::vector<LineGeometry> lineGeometry(PangoLayout* layout, int visible) {
    std::vector<LineGeometry> lines;
    PangoLayoutIterHandle iter(pango_layout_get_iter(layout));
    int index = 0;
    do {
        if (index >= visible) {
            break;
        }
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter.get());
        PangoRectangle inLayout;
        PangoRectangle inLine;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &inLayout);
        pango_layout_line_get_extents(line, nullptr, &inLine);
        // The extents in the layout include the alignment shift, while those of the line are
        // relative to its own origin; the difference is the origin's place in the layout. With
        // 51200 and 0 the line starts at 50 points.
        lines.push_back({(inLayout.x - inLine.x) / kPangoScale,
                         pango_layout_iter_get_baseline(iter.get()) / kPangoScale});
        ++index;
    } while (pango_layout_iter_next_line(iter.get()));
    return lines;
}

// Paints line i of the layout at entry i of lines, so the two must describe the same line breaks.
// Entries beyond the layout's last line are dropped.
void drawLines(cairo_t* cr, PangoLayout* layout, const std::vector<LineGeometry>& lines, Point origin) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(layout, static_cast<int>(i));
        if (line == nullptr) {
            break;
        }
        // Pango places the line's left end and baseline at the current point, hence the baseline
        // rather than the line's top.
        cairo_move_to(cr, origin.x + lines[i].x, origin.y + lines[i].baseline);
        pango_cairo_show_layout_line(cr, line);
    }
    // Clears the current point left by the last move, which would otherwise become part of the
    // next path built on this context.
    cairo_new_path(cr);
}

}  // namespace

// The measured state that copies of a TextLayout share through a pointer to const. makeImpl fills
// it once; for empty text it stops early, leaving layout null, lines empty and the measurements
// zero.
struct TextLayout::Impl {
    // Kept after layout because draw builds the shadow shapes from it and caretRect needs its base
    // style.
    AttributedText text;
    double width = 0;
    int numberOfLines = 0;
    // A record of the factor already applied to the fonts in text; nothing multiplies by it again.
    double scale = 1;
    PangoLayoutHandle layout;
    std::vector<LineGeometry> lines;
    Size size;
    // Counts what Pango produced, including lines past the limit, whereas lines holds the visible
    // ones.
    int totalLines = 0;
    double firstBaseline = 0;
    double lastBaseline = 0;
    bool truncated = false;
    // Bound where the layout is made: its Pango layout belongs to that thread's context.
    [[no_unique_address]] foundation::SequenceChecker sequenceChecker;
};

namespace {

std::shared_ptr<TextLayout::Impl> makeImpl(const AttributedText& text,
                                           double width,
                                           int numberOfLines,
                                           double scale) {
    auto impl = std::make_shared<TextLayout::Impl>();
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(impl->sequenceChecker);
    impl->text = text;
    // Zero, negative, infinite and NaN widths are all stored as 0, the one value for "unlimited".
    impl->width = width > 0 && std::isfinite(width) ? width : 0;
    impl->numberOfLines = std::max(0, numberOfLines);
    impl->scale = scale;
    if (text.isEmpty()) {
        return impl;
    }
    impl->layout = buildLayout(text, impl->width, impl->numberOfLines, nullptr);
    PangoLayout* layout = impl->layout.get();
    impl->totalLines = pango_layout_get_line_count(layout);
    // With a limit of 3 and 5 lines laid out, 3 are visible.
    const int visible =
        impl->numberOfLines > 0 ? std::min(impl->numberOfLines, impl->totalLines) : impl->totalLines;
    impl->lines = lineGeometry(layout, visible);
    // Text can be lost in two ways: Pango put in an ellipsis, or whole lines fell past the limit.
    // The second is the one that catches modes that do not truncate.
    impl->truncated = pango_layout_is_ellipsized(layout) || visible < impl->totalLines;

    double widest = 0;
    double bottom = 0;
    PangoLayoutIterHandle iter(pango_layout_get_iter(layout));
    int index = 0;
    do {
        if (index >= visible) {
            break;
        }
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter.get(), nullptr, &logical);
        widest = std::max(widest, logical.width / kPangoScale);
        bottom = (logical.y + logical.height) / kPangoScale;
        ++index;
    } while (pango_layout_iter_next_line(iter.get()));
    impl->size = {widest, bottom};
    if (!impl->lines.empty()) {
        impl->firstBaseline = impl->lines.front().baseline;
        impl->lastBaseline = impl->lines.back().baseline;
    }
    return impl;
}

}  // namespace

TextLayout::TextLayout(const AttributedText& text, double width, int numberOfLines)
    : impl_(makeImpl(text, width, numberOfLines, 1)) {}

// Tries full size first, then the smallest allowed size, and searches between them only when the
// first fails and the second fits. That makes at most 14 layouts of the text, so the cost grows
// with its length.
TextLayout TextLayout::fitting(const AttributedText& text,
                               Size bounds,
                               int numberOfLines,
                               double minimumScaleFactor) {
    // A bound of 0 or less is not checked, and the small tolerance absorbs rounding in the unit
    // conversion. Truncated text never fits, even if its visible part is small enough.
    auto fits = [&](const Impl& impl) {
        return !impl.truncated && (bounds.height <= 0 || impl.size.height <= bounds.height + 1e-6) &&
               (bounds.width <= 0 || impl.size.width <= bounds.width + 1e-6);
    };
    std::shared_ptr<Impl> full = makeImpl(text, bounds.width, numberOfLines, 1);
    // A NaN or infinite factor becomes 1, which turns shrinking off; the floor of 0.01 keeps the
    // scale positive.
    const double minimum =
        std::isfinite(minimumScaleFactor) ? std::clamp(minimumScaleFactor, 0.01, 1.0) : 1.0;
    if (fits(*full) || minimum >= 1 || text.isEmpty()) {
        return TextLayout(std::move(full));
    }
    std::shared_ptr<Impl> smallest = makeImpl(text.scaled(minimum), bounds.width, numberOfLines, minimum);
    if (!fits(*smallest)) {
        return TextLayout(std::move(smallest));
    }
    // Find the largest factor that fits; a dozen halvings get within a hair of it.
    double low = minimum;
    // Throughout the search low is a factor that fits, high is one that does not, and best is the
    // layout made at low. From a minimum of 0.5 the first try is 0.75, and 12 halvings leave a gap
    // of about 0.0001. This relies on text that fits at one factor also fitting at smaller ones.
    double high = 1;
    std::shared_ptr<Impl> best = smallest;
    for (int i = 0; i < 12; ++i) {
        const double middle = (low + high) / 2;
        std::shared_ptr<Impl> candidate = makeImpl(text.scaled(middle), bounds.width, numberOfLines, middle);
        if (fits(*candidate)) {
            low = middle;
            best = std::move(candidate);
        } else {
            high = middle;
        }
    }
    return TextLayout(std::move(best));
}

Size TextLayout::size() const {
    return impl_->size;
}

// Counts visible lines, not the total Pango laid out.
int TextLayout::lineCount() const {
    return static_cast<int>(impl_->lines.size());
}

double TextLayout::firstBaseline() const {
    return impl_->firstBaseline;
}

double TextLayout::lastBaseline() const {
    return impl_->lastBaseline;
}

bool TextLayout::isTruncated() const {
    return impl_->truncated;
}

double TextLayout::appliedScale() const {
    return impl_->scale;
}

double TextLayout::width() const {
    return impl_->width;
}

std::size_t TextLayout::indexAtPoint(Point point) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(impl_->sequenceChecker);
    const std::string& text = impl_->text.text();
    if (!impl_->layout || text.empty()) {
        return 0;
    }
    int index = 0;
    int trailing = 0;
    // The return value, which tells whether the point was inside the text, is ignored because
    // Pango still reports the nearest position for a point outside.
    pango_layout_xy_to_index(impl_->layout.get(), toPango(point.x), toPango(point.y), &index, &trailing);
    std::size_t at = std::min(static_cast<std::size_t>(std::max(0, index)), text.size());
    // Past the middle of a character: the boundary after it.
    for (; trailing > 0 && at < text.size(); --trailing) {
        // Trailing counts characters, not bytes, so each step crosses one whole character. For a
        // two-byte "é" at 0, the +1 leaves its first byte and the snap carries on to 2.
        at = snapForward(text, at + 1);
    }
    return at;
}

Rect TextLayout::caretRect(std::size_t index) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(impl_->sequenceChecker);
    const TextStyle base = TextStyle::defaults().merged(impl_->text.baseStyle());
    if (!impl_->layout || impl_->text.isEmpty()) {
        // With no Pango layout to ask, the caret of empty text takes its height from the base
        // font.
        return Rect(0, 0, 0, base.font->lineHeight());
    }
    const std::string& text = impl_->text.text();
    // An index past the end becomes the end, and one inside a character moves to its start, as
    // Pango expects a character boundary.
    const std::size_t at = snapBack(text, std::min(index, text.size()));
    PangoRectangle strong;
    // The strong cursor is where text of the layout's base direction would be inserted; the weak
    // one, which differs where directions mix, is not requested.
    pango_layout_get_cursor_pos(impl_->layout.get(), static_cast<int>(at), &strong, nullptr);
    return Rect(strong.x / kPangoScale, strong.y / kPangoScale, 0, strong.height / kPangoScale);
}

void TextLayout::draw(Canvas& canvas, Point origin) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(impl_->sequenceChecker);
    if (!impl_->layout || impl_->lines.empty()) {
        return;
    }
    cairo_t* cr = canvas.cairoContext();

    // Shadows first, one pass for each distinct shadow among the runs.
    std::vector<Shadow> shadows;
    // Runs with equal shadows share one pass; passes follow the order in which the shadows first
    // appear.
    for (const AttributedText::Span& span : impl_->text.spans()) {
        if (span.style.shadow &&
            std::find(shadows.begin(), shadows.end(), *span.style.shadow) == shadows.end()) {
            shadows.push_back(*span.style.shadow);
        }
    }
    for (const Shadow& shadow : shadows) {
        // Uses the same text, width and line limit as the stored layout, so the shape breaks into
        // the same lines and sits exactly under the text.
        PangoLayoutHandle shape = buildLayout(impl_->text, impl_->width, impl_->numberOfLines, &shadow);
        const std::vector<LineGeometry> lines =
            lineGeometry(shape.get(), static_cast<int>(impl_->lines.size()));
        // The callback refers to shape and lines by reference, so it is valid just for this turn
        // of the loop.
        canvas.paintShadow(shadow, canvas.alpha(),
                           [&](cairo_t* c) { drawLines(c, shape.get(), lines, origin); });
    }

    const double alpha = canvas.alpha();
    if (alpha >= 1) {
        drawLines(cr, impl_->layout.get(), impl_->lines, origin);
        return;
    }
    // Below full opacity the text is drawn into a group and faded once as a whole. Fading each
    // glyph instead would show darker patches where glyphs or underlines overlap.
    cairo_push_group(cr);
    // The group saves the graphics state and popping it restores it, so this operator applies
    // inside the group, and the canvas's own operator is back for the final paint.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    drawLines(cr, impl_->layout.get(), impl_->lines, origin);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

}  // namespace gfx
