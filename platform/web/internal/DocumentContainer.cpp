/*
 * Gives litehtml the fonts, measurements, pictures and drawing it asks for, using Pango for text
 * and cairo for painting. While a page is parsed, style text is prepared, fonts are made and
 * pictures are requested; layout then measures words and pictures, and painting draws from the
 * same fonts and pictures. fonts_ and images_ tie these stages together: a font handle works from
 * create_font until delete_font, and a picture counts as absent until it has been decoded.
 * Relative addresses resolve against baseURL_, which the page can change. Clips form a stack that
 * the drawing methods apply afresh inside their own cairo save and restore.
 */
#include "platform/web/internal/DocumentContainer.h"

#include <cairo.h>
#include <glib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "platform/foundation/SequenceChecker.h"
#include "platform/foundation/StringTrim.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/internal/Handles.h"
#include "platform/graphics/internal/TextContext.h"
#include "platform/web/DefaultStyleSheet.h"
#include "platform/web/StyleText.h"
#include "platform/web/TextBreaking.h"
#include "platform/web/URLResolver.h"

namespace web::internal {

namespace {

using gfx::internal::PangoAttrListHandle;
using gfx::internal::PangoFontDescriptionHandle;
using gfx::internal::PangoLayoutHandle;

// Every family list ends in fonts that cover the scripts the app's pages are written in; Pango
// falls back through fontconfig for the rest (Thai, Arabic, ...).
constexpr std::string_view kFallbackFamilies = "Noto Sans, Noto Sans CJK SC";

// A <style> element that hands litehtml its text only once it is prepared (StyleText.h); litehtml's
// own el_style gives the raw text to its style-sheet parser. Otherwise it is el_style: it keeps its
// text children to itself and is never laid out.
class PreparedStyleElement final : public litehtml::element {
public:
    using litehtml::element::element;

    // Needs the children to have been appended already, because the sheet is built from their text
    // in document order. get_text appends to its argument, so one string gathers them all. The
    // media attribute goes along with the sheet, so that a sheet meant for another medium can be
    // told apart.
    void parse_attributes() override {
        litehtml::tstring text;
        for (const auto& child : children_) {
            child->get_text(text);
        }
        const std::string prepared = prepareStyleSheet(text);
        get_document()->add_stylesheet(prepared.c_str(), nullptr, get_attr("media"));
    }
    // The child goes into this class's own list and not into the one litehtml walks for layout and
    // drawing, which is how the style text stays off the page. Returning true tells litehtml that
    // the child was taken.
    bool appendChild(const ptr& child) override {
        children_.push_back(child);
        return true;
    }
    const litehtml::tchar_t* get_tagName() const override { return "style"; }

private:
    litehtml::elements_vector children_;
};

std::string lowercase(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a UTF-8 family name can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// White space and the quotes around a family name.
std::string_view trimmed(std::string_view text) {
    return foundation::trimmed(text, " \t\n\r\"'");
}

// The keys are in lower case and the lookup is exact, so the caller must lower the name first:
// "BlinkMacSystemFont" is found only as "blinkmacsystemfont". The returned view points at a string
// literal and stays valid for the life of the program.
std::optional<std::string_view> genericFamily(const std::string& name) {
    static const std::unordered_map<std::string, std::string_view> generics = {
        {"serif", "Noto Serif"},
        {"sans-serif", "Noto Sans"},
        {"system-ui", "Noto Sans"},
        {"-apple-system", "Noto Sans"},
        {"blinkmacsystemfont", "Noto Sans"},
        {"ui-sans-serif", "Noto Sans"},
        {"ui-rounded", "Noto Sans"},
        {"ui-serif", "Noto Serif"},
        {"monospace", "DejaVu Sans Mono"},
        {"ui-monospace", "DejaVu Sans Mono"},
        {"cursive", "Noto Serif"},
        {"fantasy", "Noto Serif"},
    };
    if (auto found = generics.find(name); found != generics.end()) {
        return found->second;
    }
    return std::nullopt;
}

// The weight and style are set only when the first usable name in the list is an app font that
// carries them. create_font uses them to fill in what the style sheet leaves at normal.
struct ResolvedFamily {
    std::string families;
    std::optional<gfx::Font::Weight> weight;
    std::optional<gfx::Font::Style> style;
};

// The CSS font-family list as fontconfig families: generic names become the free fonts that
// stand for them, the app's font names go through the platform's font table (so an article that
// asks for "PingFangSC-Regular" gets what a label would), and names installed nowhere are dropped
// so that the next name in the list takes over.
ResolvedFamily resolveFamilies(std::string_view cssList) {
    ResolvedFamily resolved;
    std::size_t start = 0;
    // The comparison is <= and the last item moves start to size + 1, so the text after the last
    // comma is handled once and then the loop ends. An empty list makes one pass with an empty
    // item, which is skipped. For "Missing, serif", with Missing installed nowhere, the first pass
    // adds nothing and the second adds "Noto Serif".
    while (start <= cssList.size()) {
        const std::size_t comma = cssList.find(',', start);
        const std::string_view item = trimmed(
            cssList.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        start = comma == std::string_view::npos ? cssList.size() + 1 : comma + 1;
        if (item.empty()) {
            continue;
        }
        std::string family;
        // Generic names are tried before the font table, so a generic name does not reach
        // Font::named. The 16 passed to that lookup does not affect the text drawn: only family,
        // weight and style are read from the result, and create_font sets the size.
        if (auto generic = genericFamily(lowercase(item))) {
            family = std::string(*generic);
        } else if (auto font = gfx::Font::named(item, 16)) {
            family = font->family();
            // Weight and style belong to the preferred font, so a later fallback name must not
            // change them. This test has to come before the family is appended below, while an
            // empty string still means that no name has been accepted.
            if (resolved.families.empty()) {
                resolved.weight = font->weight();
                resolved.style = font->style();
            }
        } else {
            continue;
        }
        if (!resolved.families.empty()) {
            resolved.families += ", ";
        }
        resolved.families += family;
    }
    if (resolved.families.empty()) {
        resolved.families = "Noto Sans";
    }
    resolved.families += ", ";
    resolved.families += kFallbackFamilies;
    return resolved;
}

void setColor(cairo_t* cr, const litehtml::web_color& color) {
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0);
}

// A rectangle with elliptical corners, each radius first reduced by `inset` (the path of a border's
// middle line lies inside the outer edge); radii larger than the box shrink in proportion.
void roundedRectPath(cairo_t* cr,
                     double x,
                     double y,
                     double w,
                     double h,
                     const litehtml::border_radiuses& r,
                     double inset = 0) {
    // An inset larger than the radius leaves a square corner, not a negative radius: with an inset
    // of 2, a radius of 10 becomes 8 and a radius of 1 becomes 0.
    auto less = [inset](int radius) { return std::max(0.0, radius - inset); };
    double tlx = less(r.top_left_x), tly = less(r.top_left_y), trx = less(r.top_right_x),
           try_ = less(r.top_right_y);
    double brx = less(r.bottom_right_x), bry = less(r.bottom_right_y), blx = less(r.bottom_left_x),
           bly = less(r.bottom_left_y);
    double factor = 1;
    // Records the strongest reduction that any side needs. The sum > 0 test matters when an inset
    // has made a side negative: with no radii the sum is 0, which is larger than the side, and the
    // division would be by zero.
    auto limit = [&factor](double sum, double side) {
        if (sum > side && sum > 0) {
            factor = std::min(factor, side / sum);
        }
    };
    limit(tlx + trx, w);
    limit(blx + brx, w);
    limit(tly + bly, h);
    limit(try_ + bry, h);
    // One factor is applied to all eight radii, so the corners keep their shape relative to each
    // other. With a width of 100 and two top radii of 80, the sum is 160 and the factor 100 / 160
    // = 0.625, which makes both 50 so that they just meet.
    for (double* radius : {&tlx, &tly, &trx, &try_, &brx, &bry, &blx, &bly}) {
        *radius *= factor;
    }

    constexpr double kPi = 3.14159265358979323846;
    // Draws a quarter of a unit circle under a scaled matrix, which gives an ellipse. The matrix
    // is restored before anything is stroked, so the line width is not stretched with it. Both
    // radii must be above zero, because a zero scale cannot be inverted and puts the cairo context
    // into an error state; the callers below test for that and use a plain corner point instead.
    auto corner = [cr](double cx, double cy, double rx, double ry, double from, double to) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    // Starts without a current point, since cairo_arc would otherwise draw a line from the old
    // point to the first corner. After that the same behaviour is wanted: each arc is joined to
    // the previous corner by the straight edge between them. The y axis points down, so growing
    // angles run clockwise, from the top left corner round to the bottom left.
    cairo_new_sub_path(cr);
    if (tlx > 0 && tly > 0) {
        corner(x + tlx, y + tly, tlx, tly, kPi, 1.5 * kPi);
    } else {
        cairo_move_to(cr, x, y);
    }
    if (trx > 0 && try_ > 0) {
        corner(x + w - trx, y + try_, trx, try_, 1.5 * kPi, 2 * kPi);
    } else {
        cairo_line_to(cr, x + w, y);
    }
    if (brx > 0 && bry > 0) {
        corner(x + w - brx, y + h - bry, brx, bry, 0, 0.5 * kPi);
    } else {
        cairo_line_to(cr, x + w, y + h);
    }
    if (blx > 0 && bly > 0) {
        corner(x + blx, y + h - bly, blx, bly, 0.5 * kPi, kPi);
    } else {
        cairo_line_to(cr, x, y + h);
    }
    cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, const litehtml::position& box, const litehtml::border_radiuses& r) {
    roundedRectPath(cr, box.x, box.y, box.width, box.height, r);
}

bool hasRadius(const litehtml::border_radiuses& r) {
    return r.top_left_x > 0 || r.top_left_y > 0 || r.top_right_x > 0 || r.top_right_y > 0 ||
           r.bottom_left_x > 0 || r.bottom_left_y > 0 || r.bottom_right_x > 0 || r.bottom_right_y > 0;
}

bool isVisible(const litehtml::border& side) {
    return side.width > 0 && side.style != litehtml::border_style_none &&
           side.style != litehtml::border_style_hidden && side.color.alpha > 0;
}

// The pattern scales with the line: a dashed border 2 wide gets dashes and gaps of 6, a dotted one
// dots and gaps of 2. The width must be above zero, because cairo rejects a dash array of zeros
// and puts the context into an error state. Styles other than these two clear the pattern and come
// out as solid lines.
void setDashes(cairo_t* cr, litehtml::border_style style, double width) {
    if (style == litehtml::border_style_dotted) {
        const double dash[] = {width, width};
        cairo_set_dash(cr, dash, 2, 0);
    } else if (style == litehtml::border_style_dashed) {
        const double dash[] = {3 * width, 3 * width};
        cairo_set_dash(cr, dash, 2, 0);
    } else {
        cairo_set_dash(cr, nullptr, 0, 0);
    }
}

// Takes the largest value that still fits, again and again; the subtractive pairs such as 900 and
// 4 are in the table, so they need no special case. 1994 leaves 994 after "m", 94 after "cm", 4
// after "xc" and 0 after "iv", giving "mcmxciv". Numbers outside 1 to 3999 are written in decimal.
std::string toRoman(int number, bool upper) {
    static const std::pair<int, const char*> table[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    if (number <= 0 || number >= 4000) {
        return std::to_string(number);
    }
    std::string out;
    for (const auto& [value, letters] : table) {
        while (number >= value) {
            out += letters;
            number -= value;
        }
    }
    if (upper) {
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    }
    return out;
}

// Counts in base 26 without a zero digit, which is why the number is lowered by one before each
// step. For 28 the first pass has 27, giving 'b' and leaving 1; the second has 0, giving 'a' in
// front, so the result is "ab". 26 gives "z" and 27 gives "aa". Zero and negative numbers are
// written in decimal.
std::string toAlpha(int number, bool upper) {
    if (number <= 0) {
        return std::to_string(number);
    }
    std::string out;
    while (number > 0) {
        --number;
        out.insert(out.begin(), static_cast<char>((upper ? 'A' : 'a') + number % 26));
        number /= 26;
    }
    return out;
}

// Handles the markers that are written as text; the shapes and "none" are dealt with in
// draw_list_marker before it gets here. An index of 7 gives "07." with leading zeros, "g." in
// lower alpha and "vii." in lower roman. Styles without a case of their own are numbered in
// decimal.
std::string markerText(const litehtml::list_marker& marker) {
    switch (marker.marker_type) {
        case litehtml::list_style_type_decimal_leading_zero:
            return (marker.index < 10 ? "0" : "") + std::to_string(marker.index) + ".";
        case litehtml::list_style_type_lower_alpha:
        case litehtml::list_style_type_lower_latin:
            return toAlpha(marker.index, false) + ".";
        case litehtml::list_style_type_upper_alpha:
        case litehtml::list_style_type_upper_latin:
            return toAlpha(marker.index, true) + ".";
        case litehtml::list_style_type_lower_roman:
            return toRoman(marker.index, false) + ".";
        case litehtml::list_style_type_upper_roman:
            return toRoman(marker.index, true) + ".";
        default:
            return std::to_string(marker.index) + ".";
    }
}

}  // namespace

// The layout is a work area that text_width and draw_text share: each puts its own text in before
// using it, so neither may count on what the other left there. The decoration attributes stay on
// the layout between texts. ascent and descent are in whole pixels and must match the values
// reported to litehtml, since draw_text places the baseline by them.
struct DocumentContainer::Font {
    PangoFontDescriptionHandle description;
    PangoLayoutHandle layout;
    int ascent = 0;
    int descent = 0;
};

DocumentContainer::DocumentContainer(std::string baseURL,
                                     std::shared_ptr<ImageLoader> loader,
                                     Callbacks callbacks)
    : baseURL_(std::move(baseURL)), loader_(std::move(loader)), callbacks_(std::move(callbacks)) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
}

// Defined here, below Font, so that the complete type is known where the fonts still held are
// destroyed.
DocumentContainer::~DocumentContainer() = default;

litehtml::uint_ptr DocumentContainer::create_font(const litehtml::tchar_t* faceName,
                                                  int size,
                                                  int weight,
                                                  litehtml::font_style italic,
                                                  unsigned int decoration,
                                                  litehtml::font_metrics* fm) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    const ResolvedFamily family = resolveFamilies(faceName ? faceName : "");
    auto font = std::make_unique<Font>();
    font->description.reset(pango_font_description_new());
    pango_font_description_set_family(font->description.get(), family.families.c_str());
    // The reader's text size is applied here, once for every font. Pango wants the size in units
    // of 1 / PANGO_SCALE: a size of 16 at a scale of 1.25 gives 20, passed on as 20 * PANGO_SCALE.
    // At least 1 is used, so a style sheet's size of 0 still makes a usable font.
    const double points = std::max(1, size) * textScale_;
    pango_font_description_set_absolute_size(font->description.get(), points * PANGO_SCALE);
    // A face name that carries its own weight ("Helvetica-Bold") keeps it unless the style sheet
    // asks for something other than normal.
    int pangoWeight = std::clamp(weight, 100, 1000);
    if (family.weight && weight == 400) {
        pangoWeight = static_cast<int>(*family.weight);
    }
    pango_font_description_set_weight(font->description.get(), static_cast<PangoWeight>(pangoWeight));
    // Either source is enough: the style sheet can ask for italic, or the face name itself can
    // stand for an italic font.
    const bool isItalic = italic == litehtml::fontStyleItalic || family.style == gfx::Font::Style::italic;
    pango_font_description_set_style(font->description.get(),
                                     isItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);

    PangoContext* context = gfx::internal::textContext();
    font->layout.reset(pango_layout_new(context));
    pango_layout_set_font_description(font->layout.get(), font->description.get());
    if (decoration != litehtml::font_decoration_none) {
        PangoAttrListHandle attributes(pango_attr_list_new());
        if (decoration & litehtml::font_decoration_underline) {
            pango_attr_list_insert(attributes.get(), pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        }
        if (decoration & litehtml::font_decoration_linethrough) {
            pango_attr_list_insert(attributes.get(), pango_attr_strikethrough_new(TRUE));
        }
        if (decoration & litehtml::font_decoration_overline) {
            pango_attr_list_insert(attributes.get(), pango_attr_overline_new(PANGO_OVERLINE_SINGLE));
        }
        // The layout takes its own reference to the attribute list, so the handle may let go of it
        // at the end of this block.
        pango_layout_set_attributes(font->layout.get(), attributes.get());
    }

    PangoFontMetrics* metrics = pango_context_get_metrics(context, font->description.get(), nullptr);
    // Rounded up, because litehtml works in whole pixels and rounding down could make the line box
    // shorter than the glyphs. The height reported below is the sum of the two rounded values, so
    // the baseline and the bottom of the box stay consistent.
    font->ascent = static_cast<int>(std::ceil(pango_font_metrics_get_ascent(metrics) / double(PANGO_SCALE)));
    font->descent =
        static_cast<int>(std::ceil(pango_font_metrics_get_descent(metrics) / double(PANGO_SCALE)));
    pango_font_metrics_unref(metrics);

    if (fm != nullptr) {
        fm->ascent = font->ascent;
        fm->descent = font->descent;
        fm->height = font->ascent + font->descent;
        pango_layout_set_text(font->layout.get(), "x", 1);
        PangoRectangle ink;
        pango_layout_get_extents(font->layout.get(), &ink, nullptr);
        fm->x_height = std::max(1, static_cast<int>(std::lround(ink.height / double(PANGO_SCALE))));
        // Underlined and struck-through text draws its spaces too, so the line runs on between words.
        fm->draw_spaces = isItalic || decoration != litehtml::font_decoration_none;
    }
    // The handle is the address of the Font, which does not change when ownership moves into
    // fonts_. It has to be read before the move, since the local pointer is null afterwards.
    const auto handle = reinterpret_cast<litehtml::uint_ptr>(font.get());
    fonts_.emplace(handle, std::move(font));
    return handle;
}

void DocumentContainer::delete_font(litehtml::uint_ptr hFont) {
    fonts_.erase(hFont);
}

// Measures the logical width, which counts the advance of spaces; the ink width would make a space
// 0 wide. The result is rounded to a whole pixel, so 10.5 becomes 11. An unknown handle or null
// text measures 0.
int DocumentContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr hFont) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    auto found = fonts_.find(hFont);
    if (found == fonts_.end() || text == nullptr) {
        return 0;
    }
    PangoLayout* layout = found->second->layout.get();
    pango_layout_set_text(layout, text, -1);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return static_cast<int>(std::lround(logical.width / double(PANGO_SCALE)));
}

void DocumentContainer::draw_text(litehtml::uint_ptr hdc,
                                  const litehtml::tchar_t* text,
                                  litehtml::uint_ptr hFont,
                                  litehtml::web_color color,
                                  const litehtml::position& pos) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    auto found = fonts_.find(hFont);
    if (found == fonts_.end() || text == nullptr) {
        return;
    }
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    const Font& font = *found->second;
    PangoLayout* layout = font.layout.get();
    pango_layout_set_text(layout, text, -1);
    const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    cairo_save(cr);
    applyClips(cr);
    setColor(cr, color);
    // The text box is one line of the font: its baseline lies `ascent` below the top.
    cairo_move_to(cr, pos.x, pos.y + font.ascent - baseline);
    pango_cairo_show_layout(cr, layout);
    // The path is not part of what cairo_restore brings back, so the current point set above would
    // otherwise remain for the next drawing call.
    cairo_new_path(cr);
    cairo_restore(cr);
}

// 12pt gives 16 and 10pt gives 13, rounded from 13.33. The reader's text scale is left out here,
// because create_font applies it to the size it receives.
int DocumentContainer::pt_to_px(int pt) const {
    // CSS pixels are points here; a CSS point is 1/72 inch against the pixel's 1/96.
    return static_cast<int>(std::lround(pt * 96.0 / 72.0));
}

// Reported without textScale_. create_font multiplies each size by it, so including it here would
// scale default text twice.
int DocumentContainer::get_default_font_size() const {
    return kDefaultFontSize;
}

// Goes through the same lookup as a page's own font list, where genericFamily turns it into "Noto
// Sans".
const litehtml::tchar_t* DocumentContainer::get_default_font_name() const {
    return "sans-serif";
}

void DocumentContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    // A picture that is still loading, has failed or cannot be resolved falls through to the
    // marker type below, so the item is not left without a marker in the meantime.
    if (!marker.image.empty()) {
        if (const gfx::Image* image = readyImage(marker.image.c_str(), marker.baseurl)) {
            cairo_save(cr);
            applyClips(cr);
            const gfx::Size size = image->size();
            gfx::Image upright = image->normalized();
            cairo_translate(cr, marker.pos.x, marker.pos.y);
            // Turns the picture's pixels into its size in points: a picture 10 points wide that
            // has 20 pixels is scaled by 0.5.
            cairo_scale(cr, size.width / upright.pixelWidth(), size.height / upright.pixelHeight());
            cairo_set_source_surface(cr, upright.cairoSurface(), 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
            return;
        }
    }
    const litehtml::position& box = marker.pos;
    cairo_save(cr);
    applyClips(cr);
    setColor(cr, marker.color);
    switch (marker.marker_type) {
        case litehtml::list_style_type_none:
            break;
        case litehtml::list_style_type_circle:
            cairo_set_line_width(cr, 1);
            cairo_save(cr);
            cairo_translate(cr, box.x + box.width / 2.0, box.y + box.height / 2.0);
            // The radius is half a unit smaller than the box so that the line, 1 wide, stays
            // inside it: in a box 6 wide the radius is 2.5 and the stroke covers 2 to 3. The lower
            // limit of 0.5 keeps the scale from reaching zero. The inner restore comes before the
            // stroke, so the line has the same thickness all round.
            cairo_scale(cr, std::max(0.5, box.width / 2.0 - 0.5), std::max(0.5, box.height / 2.0 - 0.5));
            cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
            cairo_restore(cr);
            cairo_stroke(cr);
            break;
        case litehtml::list_style_type_disc:
            cairo_save(cr);
            cairo_translate(cr, box.x + box.width / 2.0, box.y + box.height / 2.0);
            cairo_scale(cr, std::max(0.5, box.width / 2.0), std::max(0.5, box.height / 2.0));
            cairo_arc(cr, 0, 0, 1, 0, 2 * 3.14159265358979323846);
            cairo_restore(cr);
            cairo_fill(cr);
            break;
        case litehtml::list_style_type_square:
            cairo_rectangle(cr, box.x, box.y, box.width, box.height);
            cairo_fill(cr);
            break;
        default: {
            // Numbered markers end just before the item's text, on the item's first baseline.
            auto found = fonts_.find(marker.font);
            if (found == fonts_.end()) {
                break;
            }
            const std::string text = markerText(marker);
            const int width = text_width(text.c_str(), marker.font);
            const Font& font = *found->second;
            // Right-aligned, so that numbers of different lengths end at the same place: in a box
            // from 10 to 30, a text 14 wide starts at 16.
            litehtml::position textBox(box.x + box.width - width, box.y, width, font.ascent + font.descent);
            // draw_text saves the context and applies the clips itself, so this level is closed
            // first. The return that follows is needed because the restore at the end of the
            // method would then have no matching save, which is an error in cairo.
            cairo_restore(cr);
            draw_text(hdc, text.c_str(), marker.font, marker.color, textBox);
            return;
        }
    }
    cairo_restore(cr);
}

// The result is the key into images_, so load_image and readyImage both come through here to meet
// at the same entry. With a sheet base of "css/main.css", a source of "../img/dot.png" ends up in
// "img" beside the document, because the sheet's base is resolved first and the source against
// that. An empty source gives none; without a base of its own, the source resolves against the
// document's.
std::optional<std::string> DocumentContainer::resolve(const char* src, const char* baseurl) const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    if (src == nullptr || *src == '\0') {
        return std::nullopt;
    }
    const std::string_view base =
        baseurl != nullptr && *baseurl != '\0' ? std::string_view(baseurl) : baseURL_;
    if (base != baseURL_) {
        // A style sheet's own base may itself be relative to the document's.
        if (auto absoluteBase = resolveURL(baseURL_, base)) {
            return resolveURL(*absoluteBase, src);
        }
    }
    return resolveURL(base, src);
}

void DocumentContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    const std::optional<std::string> url = resolve(src, baseurl);
    // Each address is requested once, however often the page uses it. A failed picture keeps its
    // entry too, so it is not tried again.
    if (!url || images_.contains(*url)) {
        return;
    }
    // The entry must exist before the loader is called, since a callback that runs at once looks
    // it up by key and drops the picture if there is none.
    ImageEntry& entry = images_[*url];
    imageOrder_.push_back(*url);
    // The bytes are in the address itself, so the picture is decoded on the spot and is ready for
    // the first layout. imageArrived is not called for it.
    if (urlScheme(*url) == "data") {
        std::optional<DataURL> data = parseDataURL(*url);
        entry.image = data ? gfx::Image::decode(data->data) : std::nullopt;
        entry.state = entry.image ? ImageState::ready : ImageState::failed;
        return;
    }
    if (!isLoadableURL(*url) || urlScheme(*url) == "about" || !loader_) {
        // Marked as failed at once, so that pendingImageCount does not wait for an answer that
        // will not come.
        entry.state = ImageState::failed;
        return;
    }
    std::optional<gfx::Image> image =
        loader_->loadImage(*url, weakFactory_.bind([this, key = *url](std::optional<gfx::Image> arrived) {
            imageDidArrive(key, std::move(arrived));
        }));
    // The loader may have answered synchronously through the callback already.
    ImageEntry& current = images_[*url];
    // A picture returned directly is usable at once and needs no imageArrived call. Setting the
    // state to ready also makes imageDidArrive ignore a later callback for the same address. When
    // nothing is returned the entry is left alone, as it is either still waiting or already
    // settled by the callback.
    if (image) {
        current.image = std::move(image);
        current.state = ImageState::ready;
    }
}

void DocumentContainer::imageDidArrive(const std::string& url, std::optional<gfx::Image> image) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    auto found = images_.find(url);
    // Only the first answer counts: once an entry is ready or failed, later ones are dropped, and
    // pointers handed out by readyImage are not disturbed by them.
    if (found == images_.end() || found->second.state != ImageState::loading) {
        return;
    }
    found->second.state = image ? ImageState::ready : ImageState::failed;
    found->second.image = std::move(image);
    // A failed picture is not announced, because get_image_size gives 0 by 0 for it before and
    // after, so there is nothing new to lay out or draw.
    if (found->second.state == ImageState::ready && callbacks_.imageArrived) {
        callbacks_.imageArrived();
    }
}

std::size_t DocumentContainer::pendingImageCount() const {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    return static_cast<std::size_t>(std::count_if(images_.begin(), images_.end(), [](const auto& entry) {
        return entry.second.state == ImageState::loading;
    }));
}

// The pointer leads into images_ and is meant for immediate use, not for keeping. Null covers
// every reason for having no picture: an address that does not resolve, one never requested, one
// still loading and one that failed.
const gfx::Image* DocumentContainer::readyImage(const char* src, const char* baseurl) const {
    const std::optional<std::string> url = resolve(src, baseurl);
    if (!url) {
        return nullptr;
    }
    auto found = images_.find(*url);
    if (found == images_.end() || found->second.state != ImageState::ready || !found->second.image) {
        return nullptr;
    }
    return &*found->second.image;
}

// A picture that is not ready measures 0 by 0, so a layout made before it arrives holds no natural
// size for it; only a new layout picks up the real one. That is what the imageArrived callback
// makes possible.
void DocumentContainer::get_image_size(const litehtml::tchar_t* src,
                                       const litehtml::tchar_t* baseurl,
                                       litehtml::size& sz) {
    if (const gfx::Image* image = readyImage(src, baseurl)) {
        const gfx::Size size = image->size();
        sz.width = static_cast<int>(std::lround(size.width));
        sz.height = static_cast<int>(std::lround(size.height));
        return;
    }
    sz.width = 0;
    sz.height = 0;
}

void DocumentContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
    ZENTROVA_DCHECK_CALLED_ON_VALID_SEQUENCE(sequenceChecker_);
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    cairo_save(cr);
    applyClips(cr);
    // The clip gives colour and picture the same rounded edge. The colour is painted first, so it
    // shows through transparent parts of the picture and around one that does not fill the box.
    roundedRectPath(cr, bg.clip_box, bg.border_radius);
    cairo_clip(cr);
    if (bg.color.alpha > 0) {
        setColor(cr, bg.color);
        cairo_paint(cr);
    }
    const gfx::Image* image = bg.image.empty() ? nullptr : readyImage(bg.image.c_str(), bg.baseurl.c_str());
    if (image != nullptr) {
        const gfx::Image upright = image->normalized();
        const double width = bg.image_size.width > 0 ? bg.image_size.width : upright.size().width;
        const double height = bg.image_size.height > 0 ? bg.image_size.height : upright.size().height;
        // Both are divisors in the pattern matrix below, so an empty picture is skipped here.
        if (width > 0 && height > 0) {
            // litehtml has already placed the picture: its position is in page coordinates.
            const double x = bg.position_x;
            const double y = bg.position_y;
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(upright.cairoSurface());
            cairo_matrix_t matrix;
            // A pattern matrix maps the page to the picture, the reverse of a drawing matrix, so
            // the scale is pixels per page unit. The translation, though added second, acts on a
            // point first. For a picture 40 pixels wide shown 20 wide at x 100, page position 110
            // becomes (110 - 100) * 2 = pixel 20.
            cairo_matrix_init_scale(&matrix, upright.pixelWidth() / width, upright.pixelHeight() / height);
            cairo_matrix_translate(&matrix, -x, -y);
            cairo_pattern_set_matrix(pattern, &matrix);
            cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
            const litehtml::position& clip = bg.clip_box;
            // The pattern repeats in both directions whenever it repeats at all; the rectangle
            // filled is what limits it. For repeat-x it is one picture high, for repeat-y one
            // picture wide, and without repetition it is exactly one picture.
            switch (bg.repeat) {
                case litehtml::background_repeat_repeat:
                    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
                    break;
                case litehtml::background_repeat_repeat_x:
                    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                    cairo_rectangle(cr, clip.x, y, clip.width, height);
                    break;
                case litehtml::background_repeat_repeat_y:
                    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
                    cairo_rectangle(cr, x, clip.y, width, clip.height);
                    break;
                case litehtml::background_repeat_no_repeat:
                    cairo_rectangle(cr, x, y, width, height);
                    break;
            }
            cairo_set_source(cr, pattern);
            cairo_fill(cr);
            cairo_pattern_destroy(pattern);
        }
    }
    cairo_restore(cr);
}

void DocumentContainer::draw_borders(litehtml::uint_ptr hdc,
                                     const litehtml::borders& borders,
                                     const litehtml::position& draw_pos,
                                     bool) {
    auto* cr = reinterpret_cast<cairo_t*>(hdc);
    const litehtml::border* sides[] = {&borders.top, &borders.right, &borders.bottom, &borders.left};
    // With at least one visible side from here on, the uniform case below knows that all four are
    // visible, and so that the width given to setDashes is above zero.
    if (std::none_of(std::begin(sides), std::end(sides),
                     [](const litehtml::border* s) { return isVisible(*s); })) {
        return;
    }
    cairo_save(cr);
    applyClips(cr);
    const double x = draw_pos.x;
    const double y = draw_pos.y;
    const double w = draw_pos.width;
    const double h = draw_pos.height;
    const auto same = [](const litehtml::border& a, const litehtml::border& b) {
        return a.width == b.width && a.style == b.style && a.color.red == b.color.red &&
               a.color.green == b.color.green && a.color.blue == b.color.blue &&
               a.color.alpha == b.color.alpha;
    };
    const bool uniform = same(borders.top, borders.right) && same(borders.top, borders.bottom) &&
                         same(borders.top, borders.left);
    if (uniform) {
        // One stroke along the middle of the border follows the rounded corners.
        const double width = borders.top.width;
        // For a border 4 wide on a box 100 wide, the path starts 2 inside and is 96 wide, so the
        // stroke reaches exactly from the outer edge to 4 inside. A corner radius of 10 becomes 8
        // on this middle line, and half the stroke brings the outer edge back to 10.
        roundedRectPath(cr, x + width / 2, y + width / 2, w - width, h - width, borders.radius, width / 2);
        setColor(cr, borders.top.color);
        setDashes(cr, borders.top.style, width);
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
        cairo_restore(cr);
        return;
    }
    if (hasRadius(borders.radius)) {
        roundedRectPath(cr, draw_pos, borders.radius);
        cairo_clip(cr);
    }
    // Each side is the trapezoid between the outer and the inner edge, so corners meet diagonally.
    const double t = borders.top.width, r = borders.right.width, b = borders.bottom.width,
                 l = borders.left.width;
    struct Quad {
        const litehtml::border* side;
        double points[8];
    };
    // The points of each side run in a fixed order: outer start, outer end, inner end, inner
    // start. The dashed case below depends on it. A neighbour of width 0 makes that end of the
    // trapezoid square.
    const Quad quads[] = {
        {&borders.top, {x, y, x + w, y, x + w - r, y + t, x + l, y + t}},
        {&borders.right, {x + w, y, x + w, y + h, x + w - r, y + h - b, x + w - r, y + t}},
        {&borders.bottom, {x + w, y + h, x, y + h, x + l, y + h - b, x + w - r, y + h - b}},
        {&borders.left, {x, y + h, x, y, x + l, y + t, x + l, y + h - b}},
    };
    for (const Quad& quad : quads) {
        if (!isVisible(*quad.side)) {
            continue;
        }
        setColor(cr, quad.side->color);
        if (quad.side->style == litehtml::border_style_dotted ||
            quad.side->style == litehtml::border_style_dashed) {
            // Dashes run along the middle of the side.
            const double* p = quad.points;
            const double width = quad.side->width;
            // The midpoints of the two short ends: points 0 and 3 at the start, 1 and 2 at the
            // end. For a top border 4 high at the origin beside a left border 2 wide, (0, 0) and
            // (2, 4) give a start of (1, 2), halfway down the side.
            cairo_move_to(cr, (p[0] + p[6]) / 2, (p[1] + p[7]) / 2);
            cairo_line_to(cr, (p[2] + p[4]) / 2, (p[3] + p[5]) / 2);
            setDashes(cr, quad.side->style, width);
            cairo_set_line_width(cr, width);
            cairo_stroke(cr);
            continue;
        }
        const double* p = quad.points;
        cairo_move_to(cr, p[0], p[1]);
        for (int i = 2; i < 8; i += 2) {
            cairo_line_to(cr, p[i], p[i + 1]);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void DocumentContainer::set_caption(const litehtml::tchar_t* caption) {
    title_ = caption ? caption : "";
}

// A relative base is resolved against the current one, and the result replaces it for every later
// call of resolve. An empty or unresolvable base leaves the old one in force.
void DocumentContainer::set_base_url(const litehtml::tchar_t* base_url) {
    if (base_url == nullptr || *base_url == '\0') {
        return;
    }
    if (auto resolved = resolveURL(baseURL_, base_url)) {
        baseURL_ = *resolved;
    }
}

void DocumentContainer::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {
    // External style sheets and other linked resources are not fetched (see import_css).
}

void DocumentContainer::on_anchor_click(const litehtml::tchar_t*, const litehtml::element::ptr&) {
    // Taps are hit-tested by HtmlDocument::linkAt, which hands the link to the navigation delegate.
}

void DocumentContainer::set_cursor(const litehtml::tchar_t*) {}

// Works on UTF-8 characters, and the length may change: "ß" in upper case is "SS". The check for
// empty text is needed by the capitalize case, where stepping to the next character would go past
// the terminator.
void DocumentContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
    if (text.empty()) {
        return;
    }
    gchar* changed = nullptr;
    switch (tt) {
        case litehtml::text_transform_uppercase:
            changed = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
            break;
        case litehtml::text_transform_lowercase:
            changed = g_utf8_strdown(text.c_str(), static_cast<gssize>(text.size()));
            break;
        case litehtml::text_transform_capitalize: {
            // Words arrive one at a time: only the first character changes.
            const gchar* second = g_utf8_next_char(text.c_str());
            const auto firstLength = static_cast<gssize>(second - text.c_str());
            gchar* first = g_utf8_strup(text.c_str(), firstLength);
            // second points into text's own buffer, so the new string is built in full before it
            // is assigned. For "élan" the first character is two bytes long, and the result is "É"
            // followed by "lan".
            text = std::string(first) + std::string(second);
            g_free(first);
            return;
        }
        case litehtml::text_transform_none:
            return;
    }
    if (changed != nullptr) {
        text = changed;
        g_free(changed);
    }
}

void DocumentContainer::import_css(litehtml::tstring& text, const litehtml::tstring&, litehtml::tstring&) {
    // A page's external style sheets would need a network round trip in the middle of parsing;
    // pages shown here carry their styles inline, so linked sheets are left out.
    text.clear();
}

// An axis that is not valid must not limit anything, so it gets a range from -2^28 to 2^28, far
// larger than a page while its edges still fit in an int. Every call adds one entry, which
// del_clip takes off again in reverse order.
void DocumentContainer::set_clip(const litehtml::position& pos,
                                 const litehtml::border_radiuses& bdr_radius,
                                 bool valid_x,
                                 bool valid_y) {
    constexpr int kUnlimited = 1 << 28;
    litehtml::position box = pos;
    if (!valid_x) {
        box.x = -kUnlimited;
        box.width = 2 * kUnlimited;
    }
    if (!valid_y) {
        box.y = -kUnlimited;
        box.height = 2 * kUnlimited;
    }
    clips_.push_back(Clip{box, bdr_radius});
}

void DocumentContainer::del_clip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
}

// cairo_clip intersects with the clip already set, so nested clips leave only their common part: 0
// to 100 and 50 to 150 leave 50 to 100. A clip can only shrink until the context is restored, so
// callers must save before this call and restore after drawing.
void DocumentContainer::applyClips(cairo_t* cr) const {
    for (const Clip& clip : clips_) {
        roundedRectPath(cr, clip.box, clip.radii);
        cairo_clip(cr);
    }
}

void DocumentContainer::get_client_rect(litehtml::position& client) const {
    client = litehtml::position(0, 0, viewportWidth_, viewportHeight_);
}

std::shared_ptr<litehtml::element> DocumentContainer::create_element(
    const litehtml::tchar_t* tag_name,
    const litehtml::string_map& attributes,
    const std::shared_ptr<litehtml::document>& doc) {
    // litehtml copies the attributes onto the element it makes from this very map after asking us,
    // and the map is the parser's own (not const), so a style attribute is prepared in place here:
    // litehtml offers no later point before it reads the declarations.
    if (auto style = attributes.find("style"); style != attributes.end()) {
        // This runs for every tag, before the test for the style element, so inline declarations
        // get their preparation wherever they occur.
        const_cast<std::string&>(style->second) = prepareStyleAttribute(style->second);
    }
    if (tag_name != nullptr && std::string_view(tag_name) == "style") {
        return std::make_shared<PreparedStyleElement>(doc);
    }
    // Null leaves the making of the element to litehtml, which uses its own class for the tag.
    return nullptr;
}

// Width and height are the same values get_client_rect reports, so media queries and layout agree:
// in a view 375 wide, a rule for max-width 600px applies. The device size is the view's as well,
// not the screen's. The resolution of 96 matches the pixel that pt_to_px assumes.
void DocumentContainer::get_media_features(litehtml::media_features& media) const {
    media.type = litehtml::media_type_screen;
    media.width = viewportWidth_;
    media.height = viewportHeight_;
    media.device_width = viewportWidth_;
    media.device_height = viewportHeight_;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    media.resolution = 96;
}

void DocumentContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
    language = "en";
    culture = "";
}

void DocumentContainer::split_text(const char* text,
                                   const std::function<void(const litehtml::tchar_t*)>& on_word,
                                   const std::function<void(const litehtml::tchar_t*)>& on_space) {
    if (text == nullptr) {
        return;
    }
    // The pieces are views into text without a terminator of their own, while litehtml expects C
    // strings, so each is copied here first. The buffer is reused, which means a pointer passed to
    // on_word or on_space is valid only during that call.
    std::string chunk;
    splitTextForLineBreaking(
        text,
        [&](std::string_view word) {
            chunk.assign(word);
            on_word(chunk.c_str());
        },
        [&](std::string_view space) {
            chunk.assign(space);
            on_space(chunk.c_str());
        });
}

}  // namespace web::internal
