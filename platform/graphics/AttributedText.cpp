/*
 * Holds UTF-8 text with a base style and a list of style runs, and edits, cuts and resolves them.
 * Runs may overlap and are kept in the order they were added; styleAt() merges them over the
 * defaults and the base style in that order, so a later run wins. Methods that rebuild the runs
 * therefore keep their order and also keep them within the text. spans() turns the overlapping
 * runs into consecutive pieces with one resolved style each.
 */
#include "platform/graphics/AttributedText.h"

#include <algorithm>

namespace gfx {

TextStyle TextStyle::defaults() {
    TextStyle style;
    style.font = Font::system(17);
    style.color = colors::black;
    return style;
}

namespace {

// Each optional member that `other` sets replaces the one in `result`.
template <typename... Members>
void takeSetMembers(TextStyle& result, const TextStyle& other, Members... members) {
    ((other.*members ? void(result.*members = other.*members) : void()), ...);
}

}  // namespace

TextStyle TextStyle::merged(const TextStyle& other) const {
    TextStyle result = *this;
    // A member missing from this list would never be taken from other, so a field added to
    // TextStyle has to be added here too.
    takeSetMembers(result, other, &TextStyle::font, &TextStyle::color, &TextStyle::underline,
                   &TextStyle::underlineColor, &TextStyle::strikethrough, &TextStyle::kern,
                   &TextStyle::shadow, &TextStyle::baselineOffset, &TextStyle::backgroundColor,
                   &TextStyle::link);
    return result;
}

AttributedText::AttributedText(std::string text, TextStyle base, ParagraphStyle paragraph)
    : text_(std::move(text)), base_(std::move(base)), paragraph_(paragraph) {}

void AttributedText::addStyle(std::size_t start, std::size_t length, const TextStyle& style) {
    if (start >= text_.size() || length == 0) {
        return;
    }
    // start is below the text size here, so the subtraction cannot wrap, whereas start + length
    // could overflow for a huge length.
    length = std::min(length, text_.size() - start);
    runs_.push_back({start, length, style});
}

bool AttributedText::addStyleToFirst(std::string_view needle, const TextStyle& style) {
    if (needle.empty()) {
        return false;
    }
    const std::size_t at = text_.find(needle);
    if (at == std::string::npos) {
        return false;
    }
    addStyle(at, needle.size(), style);
    return true;
}

// Takes the other's text, base style and runs; this text keeps its own paragraph style.
void AttributedText::append(const AttributedText& other) {
    const std::size_t offset = text_.size();
    text_ += other.text_;
    // The other text keeps its look: its base style becomes a run over its part.
    if (!other.text_.empty()) {
        // Pushed before the other text's own runs so that those, being later, still win over it.
        runs_.push_back({offset, other.text_.size(), other.base_});
    }
    for (const Run& run : other.runs_) {
        runs_.push_back({run.start + offset, run.length, run.style});
    }
}

std::vector<std::pair<std::size_t, std::size_t>> AttributedText::rangesOf(std::string_view needle) const {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    if (needle.empty()) {
        return found;
    }
    // The search resumes behind each match, so "aa" in "aaaa" is found at 0 and 2 but not at 1. An
    // empty needle would match without advancing, which is why it is turned away above.
    for (std::size_t at = text_.find(needle); at != std::string::npos;
         at = text_.find(needle, at + needle.size())) {
        found.emplace_back(at, needle.size());
    }
    return found;
}

std::size_t AttributedText::addStyleToAll(std::string_view needle, const TextStyle& style) {
    const auto ranges = rangesOf(needle);
    for (const auto& [start, length] : ranges) {
        addStyle(start, length, style);
    }
    return ranges.size();
}

// Example: in "abcdef" with a run over [1, 4), replacing one byte at 2 with "XY" makes anchor 2,
// which the run holds. Its start stays 1 and its end becomes 4 - 1 + 2 = 5, so it covers "bXYd".
void AttributedText::replaceRange(std::size_t start, std::size_t length, std::string_view replacement) {
    start = std::min(start, text_.size());
    length = std::min(length, text_.size() - start);
    const std::size_t end = start + length;
    const std::size_t added = replacement.size();
    // The character whose style the new text takes: the first replaced one, else the one before.
    const bool hasAnchor = length > 0 || start > 0;
    // With start and length both 0 this wraps to a huge value, which hasAnchor keeps from being
    // used.
    const std::size_t anchor = length > 0 ? start : start - 1;
    std::vector<Run> runs;
    for (const Run& run : runs_) {
        const std::size_t s = run.start;
        const std::size_t e = run.start + run.length;
        const bool carries = hasAnchor && anchor >= s && anchor < e;
        std::size_t newStart = 0;
        std::size_t newEnd = 0;
        if (!carries && e <= start) {
            newStart = s;
            newEnd = e;
        } else if (!carries && s >= end) {
            // s is at least end, and so at least length; subtracting before adding cannot go below
            // zero.
            newStart = s - length + added;
            newEnd = e - length + added;
        } else {
            // The run meets the replaced range: what lies outside it stays, and a run that carries
            // the new text covers it.
            newStart = s < start ? s : (carries ? start : start + added);
            // Example: [2, 4) is replaced by one byte. A run over [0, 3) holds anchor 2 and ends
            // at 2 + 1 = 3; a run over [3, 6) does not, so it becomes [3, 5), behind the new byte.
            newEnd = e > end ? e - length + added : (carries ? start + added : std::min(e, start));
        }
        // A run that lay wholly inside the replaced range and does not carry the new text comes
        // out empty and is dropped.
        if (newEnd > newStart) {
            runs.push_back({newStart, newEnd - newStart, run.style});
        }
    }
    text_.replace(start, length, replacement);
    runs_ = std::move(runs);
}

AttributedText AttributedText::substring(std::size_t start, std::size_t length) const {
    start = std::min(start, text_.size());
    length = std::min(length, text_.size() - start);
    AttributedText part(text_.substr(start, length), base_, paragraph_);
    for (const Run& run : runs_) {
        const std::size_t from = std::max(run.start, start);
        const std::size_t to = std::min(run.start + run.length, start + length);
        if (to > from) {
            // Offsets are rebased to the part: for a run over [2, 6) and a part starting at 4, the
            // piece [4, 6) is stored as start 0, length 2.
            part.runs_.push_back({from - start, to - from, run.style});
        }
    }
    return part;
}

// An offset at or past the end lies in no run and gets the defaults merged with the base style.
TextStyle AttributedText::styleAt(std::size_t offset) const {
    TextStyle style = TextStyle::defaults().merged(base_);
    for (const Run& run : runs_) {
        if (offset >= run.start && offset < run.start + run.length) {
            style = style.merged(run.style);
        }
    }
    return style;
}

std::vector<AttributedText::Span> AttributedText::spans() const {
    // A run over [2, 5) in ten bytes gives the cuts 0, 2, 5, 10. No run starts or ends between two
    // neighbouring cuts, so the style at a span's first byte holds for all of it. Empty text
    // leaves the single cut 0 and no spans.
    std::vector<std::size_t> cuts{0, text_.size()};
    for (const Run& run : runs_) {
        cuts.push_back(run.start);
        cuts.push_back(std::min(text_.size(), run.start + run.length));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<Span> result;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        if (cuts[i] < cuts[i + 1]) {
            result.push_back({cuts[i], cuts[i + 1], styleAt(cuts[i])});
        }
    }
    return result;
}

AttributedText AttributedText::scaled(double factor) const {
    AttributedText copy = *this;
    auto scale = [factor](TextStyle& style) {
        // Unset fields stay unset, so a run without a font goes on inheriting the one below it,
        // which is scaled too.
        if (style.font) {
            style.font = style.font->withSize(style.font->size() * factor);
        }
        if (style.kern) {
            *style.kern *= factor;
        }
    };
    // An unset font would later resolve to the unscaled 17-point default, so it is filled in
    // before scaling.
    if (!copy.base_.font) {
        copy.base_.font = Font::system(17);
    }
    scale(copy.base_);
    for (Run& run : copy.runs_) {
        scale(run.style);
    }
    return copy;
}

}  // namespace gfx
