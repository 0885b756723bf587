#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace gfx {

// A font: a family, a size in points and a weight, as the app's labels and buttons take them.
//
// The app names its fonts by the PostScript names of commercial fonts ("GothamRounded-Book",
// "PingFangSC-Medium", "Helvetica-Bold", ...). Font::named maps each to a free font that Debian
// ships through one table (see fontTable() and the library's README; names match regardless of
// case). Fonts the app registered come before the table; a name in neither is looked up among
// the installed fonts by PostScript and then family name. A name found nowhere, or a table row
// whose font is not installed, gives none, so that callers can fall back as the app's screens do.
//
// Every font carries a fallback for the scripts its family lacks (Noto Sans CJK SC), and emoji
// are drawn in colour from Noto Color Emoji, so text in any language draws. Sizes are in points; text is
// measured at 72 dots per inch, so a point is one unit of the canvas at any screen scale.
//
// A plain value; safe to copy between threads.
class Font {
public:
    enum class Weight {
        ultraLight = 100,
        thin = 200,
        light = 300,
        regular = 400,
        medium = 500,
        semibold = 600,
        bold = 700,
        heavy = 800,
        black = 900,
    };
    enum class Style { normal, italic };
    enum class Stretch { normal, condensed };

    [[nodiscard]] static std::optional<Font> named(std::string_view name, double size);
    // The system font (Noto Sans here) at a weight.
    [[nodiscard]] static Font system(double size, Weight weight = Weight::regular);
    [[nodiscard]] static Font boldSystem(double size) { return system(size, Weight::bold); }

    // Makes the fonts of a file (the app bundle's own fonts) available to Font::named, by their
    // PostScript and family names. Call it at start-up, before text is drawn on other threads.
    [[nodiscard]] static bool registerFontFile(const std::filesystem::path& path);

    [[nodiscard]] Font withSize(double size) const;
    [[nodiscard]] Font withWeight(Weight weight) const;

    // The name asked for (the app's PostScript name, or the family for a system font).
    [[nodiscard]] const std::string& name() const { return name_; }
    // The fontconfig family list used to draw, most wanted first.
    [[nodiscard]] const std::string& family() const { return family_; }
    [[nodiscard]] double size() const { return size_; }
    [[nodiscard]] Weight weight() const { return weight_; }
    [[nodiscard]] Style style() const { return style_; }
    [[nodiscard]] Stretch stretch() const { return stretch_; }

    // Distances in points, all positive: from the baseline up to the tallest glyphs, from the
    // baseline down to the lowest, and the default distance between baselines.
    [[nodiscard]] double ascender() const;
    [[nodiscard]] double descender() const;
    [[nodiscard]] double lineHeight() const;

    friend bool operator==(const Font& a, const Font& b) {
        return a.family_ == b.family_ && a.size_ == b.size_ && a.weight_ == b.weight_ &&
               a.style_ == b.style_ && a.stretch_ == b.stretch_;
    }

    // One row of the font table: the app's name and what draws it.
    struct Mapping {
        std::string_view name;
        std::string_view family;
        Weight weight;
        Style style;
        Stretch stretch;
    };
    [[nodiscard]] static std::span<const Mapping> fontTable();

private:
    Font(std::string name, std::string family, double size, Weight weight, Style style, Stretch stretch);

    std::string name_;
    std::string family_;
    double size_ = 17;
    Weight weight_ = Weight::regular;
    Style style_ = Style::normal;
    Stretch stretch_ = Stretch::normal;
};

}  // namespace gfx
