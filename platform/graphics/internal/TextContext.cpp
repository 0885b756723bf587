/*
 * Keeps a Pango font map and context for each thread and converts Font values into Pango
 * descriptions. fontsChanged() only raises a shared atomic counter; textContext() compares it with
 * the thread's own copy and refreshes that thread's objects when they differ. No thread touches
 * another's Pango objects.
 */
#include "platform/graphics/internal/TextContext.h"

#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <cmath>

#include "platform/graphics/internal/FontConfig.h"

namespace gfx::internal {

namespace {

std::atomic<unsigned> fontGeneration{0};

// The context is declared after the font map, so it is released first.
struct ThreadText {
    PangoFontMapHandle fontMap;
    PangoContextHandle context;
    unsigned generation = 0;

    ThreadText() {
        // Must run before the font map exists, so that the map starts from the private
        // configuration.
        installPrivateFontConfig();
        fontMap.reset(pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT));
        // Cairo may be built without the FreeType backend; its default font map then takes over.
        if (!fontMap) {
            fontMap.reset(pango_cairo_font_map_new());
        }
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap.get()), 72);
        context.reset(pango_font_map_create_context(fontMap.get()));
        pango_cairo_context_set_resolution(context.get(), 72);
        CairoFontOptions options(cairo_font_options_create());
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context.get(), options.get());
        pango_context_set_round_glyph_positions(context.get(), FALSE);
        // A fixed language keeps font fallback the same whatever the process's locale is.
        pango_context_set_language(context.get(), pango_language_from_string("en-us"));
        generation = fontGeneration.load();
    }
};

}  // namespace

// The pointer is borrowed from thread-local storage: callers must not release it or pass it to
// another thread.
PangoContext* textContext() {
    thread_local ThreadText text;
    const unsigned now = fontGeneration.load();
    if (text.generation != now) {
        // The fallback map need not be based on fontconfig, and the call below is valid only for
        // one that is.
        if (PANGO_IS_FC_FONT_MAP(text.fontMap.get())) {
            pango_fc_font_map_config_changed(PANGO_FC_FONT_MAP(text.fontMap.get()));
        }
        pango_context_changed(text.context.get());
        // Stores the value read at the top, so a change arriving during the refresh is picked up
        // by the next call.
        text.generation = now;
    }
    return text.context.get();
}

PangoFontDescriptionHandle fontDescription(const Font& font) {
    PangoFontDescriptionHandle description(pango_font_description_new());
    pango_font_description_set_family(description.get(), font.family().c_str());
    // Negative, infinite and NaN sizes become 0. Pango counts in units of 1/1024, so 12.5 is
    // passed as 12800.
    const double size = std::isfinite(font.size()) ? std::max(0.0, font.size()) : 0.0;
    pango_font_description_set_absolute_size(description.get(), size * PANGO_SCALE);
    pango_font_description_set_weight(description.get(),
                                      static_cast<PangoWeight>(static_cast<int>(font.weight())));
    pango_font_description_set_style(
        description.get(), font.style() == Font::Style::italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_font_description_set_stretch(description.get(), font.stretch() == Font::Stretch::condensed
                                                              ? PANGO_STRETCH_CONDENSED
                                                              : PANGO_STRETCH_NORMAL);
    return description;
}

// Call this after the fonts have changed: a thread that saw the new count earlier would refresh
// too soon and not again.
void fontsChanged() {
    fontGeneration.fetch_add(1);
}

}  // namespace gfx::internal
