#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Shadow.h"

namespace gfx {

enum class UnderlineStyle { none, single, thick, double_ };

// Attributes of a run of text. Unset fields inherit: a run laid over another changes only what
// it sets, the way attributes added to a range of attributed text do.
struct TextStyle {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<UnderlineStyle> underline;
    std::optional<Color> underlineColor;  // the text colour when unset
    std::optional<bool> strikethrough;
    // Extra space between characters, in points (none after the last one).
    std::optional<double> kern;
    std::optional<Shadow> shadow;
    // Raises the run above the baseline (points; negative lowers it).
    std::optional<double> baselineOffset;
    // Painted behind the run's glyphs.
    std::optional<Color> backgroundColor;
    // What the run points to (an address, or any key the screen understands); a rich-text label
    // reports taps on it.
    std::optional<std::string> link;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
    // What unset fields fall back to: the 17-point system font in black.
    [[nodiscard]] static TextStyle defaults();
    // This style with every field that other sets taken from other.
    [[nodiscard]] TextStyle merged(const TextStyle& other) const;
};

enum class TextAlignment { natural, left, center, right, justified };

enum class LineBreakMode {
    wordWrap,        // wrap at word boundaries, breaking words too long for a line
    charWrap,        // wrap at any character
    clip,            // wrap at words; lines past the limit are cut off
    truncateHead,    // "...end" on the last line that fits
    truncateMiddle,  // "sta...end"
    truncateTail,    // "start..."
};

// Settings of the whole text, applied to every paragraph.
struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::natural;
    // Extra space between lines, in points.
    double lineSpacing = 0;
    // Bounds on the height of a line (points); 0 leaves it to the font. A taller line gets its
    // extra space split above and below the text.
    double minimumLineHeight = 0;
    double maximumLineHeight = 0;
    LineBreakMode lineBreakMode = LineBreakMode::wordWrap;

    friend bool operator==(const ParagraphStyle&, const ParagraphStyle&) = default;
};

// Text with runs of attributes over it: the content of labels, rich-text labels and button
// titles. Ranges are byte offsets into the UTF-8 text; ranges that split a character are widened
// to whole characters when laid out. A plain value.
class AttributedText {
public:
    struct Run {
        std::size_t start = 0;
        std::size_t length = 0;
        TextStyle style;

        friend bool operator==(const Run&, const Run&) = default;
    };

    AttributedText() = default;
    // Text with base as the style of all of it (unset fields default to the 17-point system
    // font in black).
    explicit AttributedText(std::string text, TextStyle base = {}, ParagraphStyle paragraph = {});

    friend bool operator==(const AttributedText&, const AttributedText&) = default;

    [[nodiscard]] const std::string& text() const { return text_; }
    [[nodiscard]] bool isEmpty() const { return text_.empty(); }
    [[nodiscard]] const TextStyle& baseStyle() const { return base_; }
    [[nodiscard]] const std::vector<Run>& runs() const { return runs_; }
    [[nodiscard]] const ParagraphStyle& paragraphStyle() const { return paragraph_; }

    void setParagraphStyle(const ParagraphStyle& paragraph) { paragraph_ = paragraph; }
    // Lays style over the range (cut to the text); later runs win where they overlap.
    void addStyle(std::size_t start, std::size_t length, const TextStyle& style);
    // Lays style over the whole text.
    void addStyle(const TextStyle& style) { addStyle(0, text_.size(), style); }
    // Lays style over the first occurrence of needle; false when there is none.
    bool addStyleToFirst(std::string_view needle, const TextStyle& style);
    void append(const AttributedText& other);

    // Byte ranges (start, length) of every occurrence of needle, in order and not overlapping.
    [[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> rangesOf(std::string_view needle) const;
    // Lays style over every occurrence of needle; returns how many there were.
    std::size_t addStyleToAll(std::string_view needle, const TextStyle& style);
    // Replaces a range (cut to the text) with text that takes the style of the characters it
    // replaces, or of the character before it when it replaces nothing; runs after it move along.
    void replaceRange(std::size_t start, std::size_t length, std::string_view replacement);
    // The part of the text in a range (cut to the text), with its styles.
    [[nodiscard]] AttributedText substring(std::size_t start, std::size_t length) const;

    // The effective style at a byte offset, defaults filled in (font and colour always set).
    [[nodiscard]] TextStyle styleAt(std::size_t offset) const;
    // Boundaries where the effective style may change, with the style of each span.
    struct Span {
        std::size_t start;
        std::size_t end;
        TextStyle style;
    };
    [[nodiscard]] std::vector<Span> spans() const;

    // A copy with every font size and kern multiplied by factor (for shrinking to fit).
    [[nodiscard]] AttributedText scaled(double factor) const;

private:
    std::string text_;
    TextStyle base_;
    ParagraphStyle paragraph_;
    std::vector<Run> runs_;
};

}  // namespace gfx
