/*
 * Turns font names into drawable descriptions (a fontconfig family list, weight, style and
 * stretch) and measures them with Pango. Font::named tries the fonts registered by the app, then
 * the fixed table, then the installed fonts, and stops at the first that knows the name.
 * Registered fonts and remembered family checks live in one process-wide Registry behind a mutex.
 * registerFontFile fills the first and empties the second, so a name looked up before registration
 * can resolve differently afterwards. Metrics are not stored in the Font; they are asked of Pango
 * on each call.
 */
#include "platform/graphics/Font.h"

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/graphics/internal/FontConfig.h"
#include "platform/graphics/internal/Handles.h"
#include "platform/graphics/internal/TextContext.h"

namespace gfx {

namespace {

using W = Font::Weight;
using S = Font::Style;
using X = Font::Stretch;

// Every family list ends in a font covering Chinese, Japanese and Korean text. Emoji need no
// entry: Pango lays emoji runs out in the "emoji" family, which fontconfig maps to Noto Color
// Emoji. Naming that font here would be wrong: fontconfig then ranks it first, and its keycap
// digits and wide space would replace the text font's.
constexpr std::string_view kSans = "Noto Sans, Noto Sans CJK SC";
// The order matters twice: Pango prefers the earlier family for characters that both cover, and
// familyInstalled checks only the first entry.
constexpr std::string_view kChineseSimplified = "Noto Sans CJK SC, Noto Sans";
constexpr std::string_view kChineseTraditional = "Noto Sans CJK TC, Noto Sans";
constexpr std::string_view kSerif = "Noto Serif, Noto Serif CJK SC";
// The narrow face is not named here; the rows using this list ask for it through
// Stretch::condensed.
constexpr std::string_view kCondensed = "DejaVu Sans, Noto Sans CJK SC";
// Appended by withFallbacks to families that come from app files or installed fonts. The table's
// lists already hold their own fallbacks.
constexpr std::string_view kFallbacks = "Noto Sans, Noto Sans CJK SC";

// The font table: each font name the app uses, and the free font drawn in its place. The
// rounded geometric and humanist sans faces all become Noto Sans at the same weight; the Chinese
// system faces become Noto Sans CJK; DIN's narrow figures become DejaVu Sans Condensed.
// Weights without a face of their own (Noto Sans ships 400 and 700) take the nearest face.
constexpr Font::Mapping kFontTable[] = {
    {"GothamRounded-Light", kSans, W::light, S::normal, X::normal},
    {"GothamRounded-Book", kSans, W::regular, S::normal, X::normal},
    {"GothamRounded-BookItalic", kSans, W::regular, S::italic, X::normal},
    {"GothamRounded-Medium", kSans, W::medium, S::normal, X::normal},
    {"GothamRounded-Bold", kSans, W::bold, S::normal, X::normal},
    {"GothamRounded-Black", kSans, W::black, S::normal, X::normal},
    {"PingFangSC-Ultralight", kChineseSimplified, W::ultraLight, S::normal, X::normal},
    {"PingFangSC-Thin", kChineseSimplified, W::thin, S::normal, X::normal},
    {"PingFangSC-Light", kChineseSimplified, W::light, S::normal, X::normal},
    {"PingFangSC-Regular", kChineseSimplified, W::regular, S::normal, X::normal},
    {"PingFangSC-Medium", kChineseSimplified, W::medium, S::normal, X::normal},
    {"PingFangSC-Semibold", kChineseSimplified, W::semibold, S::normal, X::normal},
    {"PingFangTC-Regular", kChineseTraditional, W::regular, S::normal, X::normal},
    {"PingFangTC-Medium", kChineseTraditional, W::medium, S::normal, X::normal},
    {"PingFangTC-Semibold", kChineseTraditional, W::semibold, S::normal, X::normal},
    {"Helvetica", kSans, W::regular, S::normal, X::normal},
    {"Helvetica-Light", kSans, W::light, S::normal, X::normal},
    {"Helvetica-Oblique", kSans, W::regular, S::italic, X::normal},
    {"Helvetica-Bold", kSans, W::bold, S::normal, X::normal},
    {"Helvetica-BoldOblique", kSans, W::bold, S::italic, X::normal},
    {"HelveticaNeue", kSans, W::regular, S::normal, X::normal},
    {"HelveticaNeue-UltraLight", kSans, W::ultraLight, S::normal, X::normal},
    {"HelveticaNeue-Thin", kSans, W::thin, S::normal, X::normal},
    {"HelveticaNeue-Light", kSans, W::light, S::normal, X::normal},
    {"HelveticaNeue-Italic", kSans, W::regular, S::italic, X::normal},
    {"HelveticaNeue-Medium", kSans, W::medium, S::normal, X::normal},
    {"HelveticaNeue-Bold", kSans, W::bold, S::normal, X::normal},
    {"Arial", kSans, W::regular, S::normal, X::normal},
    {"ArialMT", kSans, W::regular, S::normal, X::normal},
    {"Arial-ItalicMT", kSans, W::regular, S::italic, X::normal},
    {"Arial-BoldMT", kSans, W::bold, S::normal, X::normal},
    {"Arial-BoldItalicMT", kSans, W::bold, S::italic, X::normal},
    {"Avenir-Light", kSans, W::light, S::normal, X::normal},
    {"Avenir-Book", kSans, W::regular, S::normal, X::normal},
    {"Avenir-Roman", kSans, W::regular, S::normal, X::normal},
    {"Avenir-Medium", kSans, W::medium, S::normal, X::normal},
    {"Avenir-Heavy", kSans, W::heavy, S::normal, X::normal},
    {"Avenir-Black", kSans, W::black, S::normal, X::normal},
    {"AvenirNext-Regular", kSans, W::regular, S::normal, X::normal},
    {"AvenirNext-Medium", kSans, W::medium, S::normal, X::normal},
    {"AvenirNext-DemiBold", kSans, W::semibold, S::normal, X::normal},
    {"AvenirNext-Bold", kSans, W::bold, S::normal, X::normal},
    {"DINAlternate-Bold", kCondensed, W::bold, S::normal, X::condensed},
    {"DINCondensed-Bold", kCondensed, W::bold, S::normal, X::condensed},
    // Fonts the app bundle may ship itself: a registered file of that name wins over these rows.
    {"AlimamaAgileVF-Bold", kSans, W::heavy, S::normal, X::normal},
    {"Pacifico", kSerif, W::bold, S::italic, X::normal},
    {"Pacifico-Regular", kSerif, W::bold, S::italic, X::normal},
};

// Fontconfig has its own weight scale, so the value is converted to the OpenType one and rounded
// to the nearest hundred, which makes it one of the Weight enumerators. FC_WEIGHT_BOLD becomes
// 700; an OpenType weight of 380 becomes 400, and 950 is clamped to 900.
Font::Weight weightFromFontconfig(int fcWeight) {
    const double openType = FcWeightToOpenTypeDouble(fcWeight);
    const int rounded = static_cast<int>(std::lround(std::clamp(openType, 100.0, 900.0) / 100.0)) * 100;
    return static_cast<Font::Weight>(rounded);
}

struct FoundFont {
    std::string family;
    Font::Weight weight = Font::Weight::regular;
    Font::Style style = Font::Style::normal;
};

// Copies the family name, because the string fontconfig hands out belongs to the pattern. A
// property that is absent or cannot be read as the requested type leaves the default: empty
// family, regular weight, normal style.
FoundFont foundFrom(FcPattern* pattern) {
    FoundFont found;
    FcChar8* family = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &family) == FcResultMatch && family != nullptr) {
        found.family = reinterpret_cast<const char*>(family);
    }
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &weight) == FcResultMatch) {
        found.weight = weightFromFontconfig(weight);
    }
    int slant = FC_SLANT_ROMAN;
    // Style has no separate oblique value, so oblique and italic faces both count as italic.
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &slant) == FcResultMatch && slant != FC_SLANT_ROMAN) {
        found.style = Font::Style::italic;
    }
    return found;
}

// Installed fonts whose property `object` is exactly value (no substitution, no fallback).
std::optional<FoundFont> findInstalled(const char* object, std::string_view value) {
    // Must come before the listing: FcFontList gets a null configuration below, which means the
    // current one.
    internal::installPrivateFontConfig();
    // A string_view need not end in a null character, which fontconfig's C strings require.
    const std::string text(value);
    internal::FcPatternHandle pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), object, reinterpret_cast<const FcChar8*>(text.c_str()));
    // The listed patterns carry only the properties requested here, so this set has to cover
    // everything foundFrom reads.
    internal::FcObjectSetHandle objects(FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, nullptr));
    internal::FcFontSetHandle set(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set || set.get()->nfont == 0) {
        return std::nullopt;
    }
    // Prefer the upright regular face when a family has several.
    FcPattern* best = set.get()->fonts[0];
    // If no face is upright and regular, the first one listed stays chosen.
    for (int i = 0; i < set.get()->nfont; ++i) {
        const FoundFont f = foundFrom(set.get()->fonts[i]);
        if (f.weight == Font::Weight::regular && f.style == Font::Style::normal) {
            best = set.get()->fonts[i];
            break;
        }
    }
    // The patterns belong to set, so the answer leaves as a copy.
    return foundFrom(best);
}

// What registration and lookups share: the names of registered app fonts, and which families
// were found installed (fontconfig lookups are slow enough to be worth remembering).
struct Registry {
    // Guards both maps. It is not recursive, so code holding it must not call familyInstalled.
    std::mutex mutex;
    // std::less<> allows lookups by string_view without building a std::string.
    std::map<std::string, FoundFont, std::less<>> appFonts;  // PostScript and family names
    std::map<std::string, bool, std::less<>> installedFamilies;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Only the first family of the list decides: "Noto Sans, Noto Sans CJK SC" is checked as "Noto
// Sans". Without a comma, find gives npos and substr keeps the whole text. The lock is held during
// the slow lookup, so threads arriving meanwhile wait and then find the remembered answer.
bool familyInstalled(std::string_view familyList) {
    const std::string_view first = familyList.substr(0, familyList.find(','));
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (auto it = r.installedFamilies.find(first); it != r.installedFamilies.end()) {
        return it->second;
    }
    const bool installed = findInstalled(FC_FAMILY, first).has_value();
    r.installedFamilies.emplace(std::string(first), installed);
    return installed;
}

std::string withFallbacks(const std::string& family) {
    return family + ", " + std::string(kFallbacks);
}

// NaN, infinite and negative sizes become 0, so size_ is finite and not negative in every Font.
double sanitizedSize(double size) {
    return std::isfinite(size) ? std::max(0.0, size) : 0.0;
}

}  // namespace

Font::Font(std::string name, std::string family, double size, Weight weight, Style style, Stretch stretch)
    : name_(std::move(name)),
      family_(std::move(family)),
      size_(sanitizedSize(size)),
      weight_(weight),
      style_(style),
      stretch_(stretch) {}

std::span<const Font::Mapping> Font::fontTable() {
    return kFontTable;
}

std::optional<Font> Font::named(std::string_view name, double size) {
    if (name.empty()) {
        return std::nullopt;
    }
    {
        // The enclosing block releases the lock before familyInstalled below takes the same mutex.
        // The reference into appFonts is used only while the lock is held.
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        // This lookup is case-sensitive, unlike the table's.
        if (auto it = r.appFonts.find(name); it != r.appFonts.end()) {
            const FoundFont& f = it->second;
            return Font(std::string(name), withFallbacks(f.family), size, f.weight, f.style, Stretch::normal);
        }
    }
    for (const Mapping& m : kFontTable) {
        // Lengths are compared first because strncasecmp looks at only name.size() characters:
        // "Helvetica" would otherwise match the start of "Helvetica-Light". Equal lengths also
        // keep the reads inside both views.
        if (m.name.size() == name.size() && strncasecmp(m.name.data(), name.data(), name.size()) == 0) {
            // A matching row settles the question: when its first family is missing, the installed
            // fonts are not searched for the name.
            if (!familyInstalled(m.family)) {
                return std::nullopt;
            }
            return Font(std::string(name), std::string(m.family), size, m.weight, m.style, m.stretch);
        }
    }
    // A PostScript name identifies a single face, so it is tried before the family name, which may
    // cover several.
    std::optional<FoundFont> found = findInstalled(FC_POSTSCRIPT_NAME, name);
    if (!found) {
        found = findInstalled(FC_FAMILY, name);
    }
    // Without a family name, withFallbacks would produce a list beginning with a comma.
    if (!found || found->family.empty()) {
        return std::nullopt;
    }
    return Font(std::string(name), withFallbacks(found->family), size, found->weight, found->style,
                Stretch::normal);
}

// Does not check that the family is installed, so unlike named it gives a Font in every case.
Font Font::system(double size, Weight weight) {
    return Font("System", std::string(kSans), size, weight, Style::normal, Stretch::normal);
}

bool Font::registerFontFile(const std::filesystem::path& path) {
    // Installed before the current configuration is fetched, so that the file is added to the one
    // in force from here on.
    internal::installPrivateFontConfig();
    FcConfig* config = FcConfigGetCurrent();
    const std::string file = path.string();
    if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        return false;
    }
    Registry& r = registry();
    {
        std::lock_guard lock(r.mutex);
        // The application set holds the fonts of all files added to this configuration, so earlier
        // ones are visited again. Entering them twice does no harm, since the maps are keyed by
        // name.
        FcFontSet* fonts = FcConfigGetFonts(config, FcSetApplication);
        for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
            FcPattern* pattern = fonts->fonts[i];
            const FoundFont found = foundFrom(pattern);
            FcChar8* postscript = nullptr;
            if (FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &postscript) == FcResultMatch &&
                postscript != nullptr) {
                // A PostScript name replaces an existing entry, whereas the family name below is
                // added only if the key is free. For a family with several faces, the family name
                // therefore stands for the first face visited.
                r.appFonts.insert_or_assign(reinterpret_cast<const char*>(postscript), found);
            }
            if (!found.family.empty() && !r.appFonts.contains(found.family)) {
                r.appFonts.emplace(found.family, found);
            }
        }
        // A family remembered as missing may have arrived with this file, so the answers have to
        // be looked up again.
        r.installedFamilies.clear();
    }
    // Runs after the lock is released, and only when the file was added.
    internal::fontsChanged();
    return true;
}

Font Font::withSize(double size) const {
    Font copy = *this;
    // This assignment bypasses the constructor, so the size has to be cleaned here again.
    copy.size_ = sanitizedSize(size);
    return copy;
}

// The copy keeps its name: "Helvetica" made bold still reports "Helvetica". Comparison ignores the
// name and sees the new weight.
Font Font::withWeight(Weight weight) const {
    Font copy = *this;
    copy.weight_ = weight;
    return copy;
}

namespace {

struct Metrics {
    double ascent = 0;
    double descent = 0;
    double height = 0;
};

// Obtains all three values in one Pango query; the null language means that of the context. If
// Pango returns no metrics, all three stay 0.
Metrics metricsOf(const Font& font) {
    internal::PangoFontDescriptionHandle description = internal::fontDescription(font);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(internal::textContext(), description.get(), nullptr);
    Metrics m;
    if (metrics != nullptr) {
        // Pango reports integers in units of 1/PANGO_SCALE, and the cast keeps the fraction. With
        // a scale of 1024, 17920 gives 17.5.
        m.ascent = pango_font_metrics_get_ascent(metrics) / static_cast<double>(PANGO_SCALE);
        m.descent = pango_font_metrics_get_descent(metrics) / static_cast<double>(PANGO_SCALE);
        m.height = pango_font_metrics_get_height(metrics) / static_cast<double>(PANGO_SCALE);
        // Pango gives 0 when the font has no known line height; ascent plus descent then stands
        // in.
        if (m.height <= 0) {
            m.height = m.ascent + m.descent;
        }
        // The caller owns this reference, so it is released once the numbers are copied.
        pango_font_metrics_unref(metrics);
    }
    return m;
}

}  // namespace

double Font::ascender() const {
    return metricsOf(*this).ascent;
}

double Font::descender() const {
    return metricsOf(*this).descent;
}

double Font::lineHeight() const {
    return metricsOf(*this).height;
}

}  // namespace gfx
