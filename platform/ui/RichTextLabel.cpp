/*
 * Finds the tappable range under a finger and follows one press from touch to lift. The lookup
 * goes from point to byte offset, then to the ranges added by hand, newest first, and last to link
 * runs of the attributed text. A press keeps its own copy of the range in pressed_; moves and the
 * lift repeat the lookup and compare the result with it. Hit testing uses the same lookup, so the
 * touches that arrive are the ones that can start a press.
 */
#include "platform/ui/RichTextLabel.h"

#include <algorithm>

namespace ui {

namespace {

constexpr gfx::Color kHighlightBackground{0.75, 0.75, 0.75, 0.6};

}  // namespace

RichTextLabel::RichTextLabel() : RichTextLabel(gfx::Rect()) {}

RichTextLabel::RichTextLabel(const gfx::Rect& frame) : Label(frame) {}

gfx::TextStyle RichTextLabel::defaultHighlight() {
    gfx::TextStyle style;
    style.backgroundColor = kHighlightBackground;
    return style;
}

// Compares texts at the time of use instead of watching for changes, so ranges of an old text stay
// stored until the next lookup or addTapAction. Setting an equal text keeps them.
void RichTextLabel::dropStaleActions() const {
    if (registeredFor_ != text()) {
        tappables_.clear();
        registeredFor_ = text();
    }
}

void RichTextLabel::addTapAction(TextRange range, TapAction action, std::optional<gfx::TextStyle> highlight) {
    // Comes before the push: a range added after a text change would otherwise be dropped with the
    // old ones at the next lookup.
    dropStaleActions();
    const std::size_t size = text().size();
    // In a text of 10 bytes the range {8, 5} becomes {8, 2}, and {12, 3} becomes {10, 0} and is
    // ignored. Subtracting the location from the size cannot wrap, unlike adding location and
    // length.
    range.location = std::min(range.location, size);
    range.length = std::min(range.length, size - range.location);
    if (range.isEmpty() || !action) {
        return;
    }
    tappables_.push_back({range, std::move(action), std::move(highlight), {}});
    updateInteraction();
}

bool RichTextLabel::addTapAction(std::string_view needle,
                                 TapAction action,
                                 std::optional<gfx::TextStyle> highlight) {
    // find reports an empty needle at offset 0, so it is turned away first.
    const std::size_t at = needle.empty() ? std::string::npos : text().find(needle);
    if (at == std::string::npos) {
        return false;
    }
    addTapAction(TextRange{at, needle.size()}, std::move(action), std::move(highlight));
    return true;
}

void RichTextLabel::removeAllTapActions() {
    tappables_.clear();
    pressed_.reset();
    updateInteraction();
    setNeedsDisplay();
}

void RichTextLabel::setLinkAction(LinkAction action, std::optional<gfx::TextStyle> highlight) {
    linkAction_ = std::move(action);
    linkHighlight_ = std::move(highlight);
    updateInteraction();
}

void RichTextLabel::updateInteraction() {
    // New text that drops the ranges does not come through here and leaves the flag on;
    // pointInside then refuses the touches instead.
    setUserInteractionEnabled(!tappables_.empty() || linkAction_ != nullptr);
}

// Takes the caret boundary nearest to the point and picks the character before or after it. With
// characters 10 points wide, x = 7 is nearest to boundary 1 at x = 10 and lies left of it, so the
// character at 0 is meant; x = 12 gives the one at 1.
std::optional<std::size_t> RichTextLabel::characterIndexAtPoint(const gfx::Point& point) const {
    if (text().empty()) {
        return std::nullopt;
    }
    const gfx::TextLayout layout = currentLayout();
    const gfx::Point origin = textRectForBounds(bounds(), numberOfLines()).origin;
    const gfx::Point local{point.x - origin.x, point.y - origin.y};
    const std::string& string = text();
    const std::size_t boundary = layout.indexAtPoint(local);
    // The character under the point lies on one side of the nearest boundary.
    const gfx::Rect at = layout.caretRect(boundary);
    std::size_t start = boundary;
    if (local.x < at.x() || boundary >= string.size()) {
        start = previousCharacterBoundary(string, boundary);
    }
    const std::size_t end = nextCharacterBoundary(string, start);
    const gfx::Rect left = layout.caretRect(start);
    const gfx::Rect right = layout.caretRect(end);
    // When the next caret is already on another line, the character is taken to reach the layout's
    // right side. The min and max below also admit a caret order that runs from right to left.
    const double rightX = right.y() == left.y() ? right.x() : layout.size().width;
    if (local.y < left.y() || local.y > left.maxY() || local.x < std::min(left.x(), rightX) ||
        local.x > std::max(left.x(), rightX)) {
        return std::nullopt;
    }
    return start;
}

// Returns a copy, so a press outlives changes to tappables_.
std::optional<RichTextLabel::Tappable> RichTextLabel::tappableAt(const gfx::Point& point) const {
    dropStaleActions();
    if (tappables_.empty() && !linkAction_) {
        return std::nullopt;
    }
    const std::optional<std::size_t> index = characterIndexAtPoint(point);
    if (!index) {
        return std::nullopt;
    }
    // Ranges added later lie on top.
    for (auto it = tappables_.rbegin(); it != tappables_.rend(); ++it) {
        if (*index >= it->range.location && *index < it->range.end()) {
            return *it;
        }
    }
    if (linkAction_) {
        const gfx::AttributedText shown = attributedText();
        for (const gfx::AttributedText::Span& span : shown.spans()) {
            if (span.style.link && *index >= span.start && *index < span.end) {
                // The null action is what sends touchesEnded to linkAction_ for this range.
                return Tappable{
                    {span.start, span.end - span.start}, nullptr, linkHighlight_, *span.style.link};
            }
        }
    }
    return std::nullopt;
}

std::optional<TextRange> RichTextLabel::highlightedRange() const {
    if (pressed_ && pressedInside_) {
        return pressed_->range;
    }
    return std::nullopt;
}

bool RichTextLabel::pointInside(const gfx::Point& point, const Event* event) const {
    return Label::pointInside(point, event) && tappableAt(point).has_value();
}

void RichTextLabel::touchesBegan(const TouchSet& touches, const Event& event) {
    pressed_.reset();
    if (!touches.empty()) {
        pressed_ = tappableAt(touches.front()->locationInView(this));
    }
    if (!pressed_) {
        Label::touchesBegan(touches, event);
        return;
    }
    pressedInside_ = true;
    setNeedsDisplay();
}

void RichTextLabel::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!pressed_ || touches.empty()) {
        Label::touchesMoved(touches, event);
        return;
    }
    const std::optional<Tappable> now = tappableAt(touches.front()->locationInView(this));
    // Ranges are compared, so a finger that slides off and comes back lights the range up again.
    const bool inside = now && now->range == pressed_->range;
    if (inside != pressedInside_) {
        pressedInside_ = inside;
        setNeedsDisplay();
    }
}

void RichTextLabel::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!pressed_) {
        Label::touchesEnded(touches, event);
        return;
    }
    // The action may release the last other reference to this label, which it receives as an
    // argument.
    std::shared_ptr<View> keep = sharedView();
    // The press is moved out and cleared before the action runs, so an action that removes ranges
    // or changes the text does not destroy the function being called.
    Tappable pressed = std::move(*pressed_);
    pressed_.reset();
    setNeedsDisplay();
    if (touches.empty()) {
        return;
    }
    // The lookup is repeated at the lift: a range dropped during the press runs nothing unless an
    // equal one is found there again.
    const std::optional<Tappable> now = tappableAt(touches.front()->locationInView(this));
    if (!now || now->range != pressed.range) {
        return;
    }
    const std::string piece = text().substr(pressed.range.location, pressed.range.length);
    if (pressed.action) {
        pressed.action(*this, pressed.range, piece);
    } else if (linkAction_) {
        linkAction_(*this, pressed.link, pressed.range);
    }
}

void RichTextLabel::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (!pressed_) {
        Label::touchesCancelled(touches, event);
        return;
    }
    pressed_.reset();
    setNeedsDisplay();
}

void RichTextLabel::drawText(gfx::Canvas& canvas, const gfx::Rect& rect) {
    // The highlighted layout below does no shrinking of its own, so labels that fit their font to
    // the width are drawn without the highlight.
    if (!pressed_ || !pressedInside_ || !pressed_->highlight || adjustsFontSizeToFitWidth()) {
        Label::drawText(canvas, rect);
        return;
    }
    // The highlight goes onto a copy; the label's own text keeps its styles.
    gfx::AttributedText shown = attributedText();
    shown.addStyle(pressed_->range.location, pressed_->range.length, *pressed_->highlight);
    const gfx::TextLayout layout(shown, rect.width(), numberOfLines());
    const gfx::Rect textRect = textRectForBounds(rect, numberOfLines());
    gfx::Canvas::SavedState saved(canvas);
    canvas.clipToRect(rect);
    canvas.drawText(layout, textRect.origin);
}

}  // namespace ui
