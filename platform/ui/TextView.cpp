/*
 * Shows text that wraps and scrolls, and edits it through a caret, a selection and a delegate.
 * Typing, deletions and the return key become a range and a replacement, which go through replace
 * and end in textDidChange; taps and caret moves go through setSelectedRange instead. One inner
 * content view draws the text and selection and holds the caret and placeholder. The cached layout
 * is shared by drawing, measuring, caret placement and hit testing, and its key is the width
 * alone, so a change of text or style has to reset it.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/TextEditing.h"

namespace ui {

namespace {

constexpr gfx::Color kPlaceholderGray{199.0 / 255, 199.0 / 255, 205.0 / 255, 1};
constexpr double kCaretWidth = 2;

}  // namespace

// Draws the text and passes taps on it back to the text view.
class TextView::Content final : public View {
public:
    explicit Content(TextView& owner) : owner_(&owner) {}

    // Called from the text view's destructor, because owner_ is a plain pointer and another
    // reference could keep this view alive longer. The methods that use owner_ test it first.
    void detach() { owner_ = nullptr; }
    [[nodiscard]] bool drawsContent() const override { return owner_ && !owner_->text_.empty(); }
    void draw(gfx::Canvas& canvas, const gfx::Rect&) override {
        if (!owner_) {
            return;
        }
        const gfx::TextLayout layout = owner_->textLayout();
        const gfx::Point origin = owner_->textOrigin();
        const TextRange selection = owner_->selection_;
        if (owner_->editing_ && !selection.isEmpty()) {
            const gfx::Color highlight = owner_->tintColor().withAlpha(0.25);
            const gfx::Rect from = layout.caretRect(selection.location);
            const gfx::Rect to = layout.caretRect(selection.end());
            if (from.y() == to.y()) {
                canvas.fillRect(
                    gfx::Rect(origin.x + from.x(), origin.y + from.y(), to.x() - from.x(), from.height()),
                    highlight);
            } else {
                // First line to its end, whole lines between, the last line to the caret.
                const double width = owner_->textWidth();
                canvas.fillRect(
                    gfx::Rect(origin.x + from.x(), origin.y + from.y(), width - from.x(), from.height()),
                    highlight);
                canvas.fillRect(gfx::Rect(origin.x, origin.y + from.maxY(), width, to.y() - from.maxY()),
                                highlight);
                canvas.fillRect(gfx::Rect(origin.x, origin.y + to.y(), to.x(), to.height()), highlight);
            }
        }
        canvas.drawText(layout, origin);
    }
    void touchesEnded(const TouchSet& touches, const Event&) override {
        if (owner_ && !touches.empty()) {
            owner_->contentTapped(touches.front()->locationInView(this));
        }
    }
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}

private:
    TextView* owner_;
};

TextView::TextView() : TextView(gfx::Rect()) {}

// The placeholder and caret are children of the content view, so they scroll along with the text.
// The caret is added last and lies above the placeholder. relayout comes at the end because it
// uses the content view and placeholder without checking them.
TextView::TextView(const gfx::Rect& frame) : ScrollView(frame), font_(gfx::Font::system(12)) {
    setBackgroundColor(gfx::colors::white);
    setShowsHorizontalScrollIndicator(false);
    content_ = make<Content>(*this);
    addSubview(content_);
    placeholder_ = make<Label>();
    placeholder_->setNumberOfLines(0);
    placeholder_->setTextColor(kPlaceholderGray);
    placeholder_->setFont(font_);
    content_->addSubview(placeholder_);
    caret_ = internal::makeCaret(tintColor());
    content_->addSubview(caret_);
    relayout();
}

TextView::~TextView() {
    content_->detach();
    if (editing_) {
        Keyboard::shared().inputDidEndEditing(this);
    }
}

void TextView::setDelegate(std::weak_ptr<TextViewDelegate> delegate) {
    std::shared_ptr<TextViewDelegate> strong = delegate.lock();
    ScrollView::setDelegate(strong ? std::weak_ptr<ScrollViewDelegate>(strong)
                                   : std::weak_ptr<ScrollViewDelegate>());
    delegate_ = std::move(delegate);
}

// ---- properties

void TextView::setText(std::string text) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    selection_ = {text_.size(), 0};
    textDidChange();
}

void TextView::setFont(const gfx::Font& font) {
    font_ = font;
    placeholder_->setFont(font);
    textDidChange();
}

void TextView::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    // The color is part of the cached layout, so the cache has to go, but line breaks stay the
    // same and a redraw is enough.
    layout_.reset();
    content_->setNeedsDisplay();
}

void TextView::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    placeholder_->setTextAlignment(alignment);
    textDidChange();
}

void TextView::setTextContainerInset(const gfx::EdgeInsets& inset) {
    containerInset_ = inset;
    textDidChange();
}

void TextView::setEditable(bool editable) {
    editable_ = editable;
    // Editing stops without asking textViewShouldEndEditing, so the delegate can't refuse; it is
    // still told that editing ended.
    if (!editable && editing_) {
        endEditing(true);
    }
}

void TextView::setPlaceholder(std::string placeholder) {
    placeholder_->setText(std::move(placeholder));
    relayout();
}

void TextView::tintColorDidChange() {
    ScrollView::tintColorDidChange();
    caret_->setBackgroundColor(tintColor());
}

// ---- layout of the text

gfx::AttributedText TextView::attributed() const {
    gfx::TextStyle style;
    style.font = font_;
    style.color = textColor_;
    gfx::ParagraphStyle paragraph;
    paragraph.alignment = alignment_;
    paragraph.lineBreakMode = gfx::LineBreakMode::wordWrap;
    return gfx::AttributedText(text_, style, paragraph);
}

// Never below 1, even when the insets are wider than the view. A view 320 wide with no side insets
// and a padding of 5 gives 320 - 0 - 10 = 310.
double TextView::textWidth() const {
    return std::max(1.0, bounds().width() - containerInset_.horizontal() - 2 * kLineFragmentPadding);
}

gfx::Point TextView::textOrigin() const {
    return {containerInset_.left + kLineFragmentPadding, containerInset_.top};
}

// Builds the layout only when the cache is empty or the width differs from last time, so a resize
// needs no explicit reset.
gfx::TextLayout TextView::textLayout() const {
    const double width = textWidth();
    if (!layout_ || layoutWidth_ != width) {
        layout_ = gfx::TextLayout(attributed(), width, 0);
        layoutWidth_ = width;
    }
    return *layout_;
}

// Sizes the scrollable area from the text, with one line as the minimum so an empty view has room
// for its caret. A line height of 20 with insets of 8 above and below gives 36.
void TextView::relayout() {
    const gfx::TextLayout layout = textLayout();
    const double lineHeight = std::ceil(font_.lineHeight());
    const double textHeight = std::max(layout.size().height, lineHeight);
    const double width = bounds().width();
    const double height = std::ceil(textHeight + containerInset_.vertical());
    const gfx::Size size{width, height};
    if (contentSize() != size) {
        setContentSize(size);
    }
    // At least as tall as the view, so a tap below a short text still lands on the content view: a
    // content height of 36 in a view of 200 gives a frame of 200.
    const gfx::Rect contentFrame(0, 0, width, std::max(height, bounds().height()));
    if (content_->frame() != contentFrame) {
        content_->setFrame(contentFrame);
    }
    const gfx::Point origin = textOrigin();
    placeholder_->setHidden(!text_.empty() || placeholder_->text().empty());
    if (!placeholder_->isHidden()) {
        const gfx::Size fits = placeholder_->sizeThatFits({textWidth(), 0});
        placeholder_->setFrame(gfx::Rect(origin.x, origin.y, textWidth(), fits.height));
    }
    content_->setNeedsDisplay();
}

gfx::Rect TextView::caretRect() const {
    const gfx::Rect caret = textLayout().caretRect(selection_.location);
    const gfx::Point origin = textOrigin();
    const double height = caret.height() > 0 ? caret.height() : font_.lineHeight();
    double x = origin.x + caret.x();
    if (text_.empty()) {
        // An empty text puts the caret where its first line would be aligned.
        if (alignment_ == gfx::TextAlignment::center) {
            // With an origin of 5 and a width of 310 this is 5 + 155 = 160. The right aligned case
            // gives 5 + 310 - 2 = 313, which leaves room for the caret's own width.
            x = origin.x + textWidth() / 2;
        } else if (alignment_ == gfx::TextAlignment::right) {
            x = origin.x + textWidth() - kCaretWidth;
        }
    }
    return gfx::Rect(x, origin.y + caret.y(), kCaretWidth, height);
}

// The caret shows only while editing with nothing selected, since a range is marked by the
// highlight. Its frame is set even when hidden, so it is in place once shown.
void TextView::updateCaret(bool scrollToCaret) {
    const gfx::Rect caret = caretRect();
    caret_->setFrame(caret);
    caret_->setHidden(!editing_ || !selection_.isEmpty());
    if (scrollToCaret && editing_) {
        scrollRangeToVisible(selection_);
    }
}

// Scrolls no further than needed. The lower edge is tested first and the upper one last, so a
// range taller than the view ends with its start in sight. In a view 100 high at offset 0 with
// insets of 8, a line from 120 to 140 has its bottom at 8 + 140 + 8 = 156, which moves the offset
// to 56.
void TextView::scrollRangeToVisible(TextRange range) {
    const gfx::Rect from = textLayout().caretRect(std::min(range.location, text_.size()));
    const gfx::Rect to = textLayout().caretRect(std::min(range.end(), text_.size()));
    const gfx::Point origin = textOrigin();
    const double top = origin.y + from.y() - containerInset_.top;
    const double bottom = origin.y + to.maxY() + containerInset_.bottom;
    double y = contentOffset().y;
    const double height = bounds().height();
    if (bottom > y + height) {
        y = bottom - height;
    }
    if (top < y) {
        y = top;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    if (y != contentOffset().y) {
        setContentOffset({contentOffset().x, y});
    }
}

void TextView::restartBlink() {
    blink_.reset();
    if (!editing_) {
        return;
    }
    blink_ = internal::blinkCaret(caret_, kCaretBlinkInterval);
}

void TextView::textDidChange() {
    // This must come first, or relayout and updateCaret would measure the old text or font
    // whenever the width is unchanged.
    layout_.reset();
    relayout();
    updateCaret(true);
    restartBlink();
}

void TextView::layoutSubviews() {
    ScrollView::layoutSubviews();
    relayout();
    // A layout pass must not scroll to the caret, or it would undo the user's own scrolling.
    updateCaret(false);
}

void TextView::setSelectedRange(TextRange range) {
    range = internal::clampSelection(text_, range);
    if (range == selection_) {
        return;
    }
    selection_ = range;
    content_->setNeedsDisplay();
    updateCaret(true);
    restartBlink();
    selectionDidChange();
}

void TextView::selectionDidChange() {
    if (std::shared_ptr<TextViewDelegate> d = delegate(); d && editing_) {
        d->textViewDidChangeSelection(*this);
    }
}

// ---- editing

bool TextView::becomeFirstResponder() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (editing_) {
        return true;
    }
    Window* w = window();
    if (!canBecomeFirstResponder() || !w) {
        return false;
    }
    // Keeps the view alive through the delegate calls below, which could release its last other
    // owner.
    std::shared_ptr<View> keep = sharedView();
    std::shared_ptr<TextViewDelegate> d = delegate();
    if (d && !d->textViewShouldBeginEditing(*this)) {
        return false;
    }
    // editing_ is handed to the helper because this method never sets it, and the caret and blink
    // steps below depend on it being true.
    if (!internal::takeFirstResponder(*this, *w, editing_)) {
        return false;
    }
    selection_ = {text_.size(), 0};
    content_->setNeedsDisplay();
    updateCaret(true);
    restartBlink();
    if (d) {
        d->textViewDidBeginEditing(*this);
    }
    foundation::NotificationCenter::defaultCenter().post(UITextViewTextDidBeginEditingNotification, this);
    return true;
}

bool TextView::resignFirstResponder() {
    if (!editing_) {
        return ScrollView::resignFirstResponder();
    }
    std::shared_ptr<View> keep = sharedView();
    if (std::shared_ptr<TextViewDelegate> d = delegate(); d && !d->textViewShouldEndEditing(*this)) {
        return false;
    }
    endEditing(true);
    return true;
}

void TextView::endEditing(bool notify) {
    if (!editing_) {
        return;
    }
    std::shared_ptr<View> keep = sharedView();
    // Cleared before the calls below, so a nested endEditing returns at once and nothing is
    // announced twice.
    editing_ = false;
    blink_.reset();
    ScrollView::resignFirstResponder();
    Keyboard::shared().inputDidEndEditing(this);
    // A selected range collapses to its end: location 3 with length 4 leaves the caret at 7.
    selection_ = {selection_.end(), 0};
    content_->setNeedsDisplay();
    updateCaret(false);
    if (notify) {
        if (std::shared_ptr<TextViewDelegate> d = delegate()) {
            d->textViewDidEndEditing(*this);
        }
        foundation::NotificationCenter::defaultCenter().post(UITextViewTextDidEndEditingNotification, this);
    }
}

void TextView::willMoveToWindow(Window* newWindow) {
    ScrollView::willMoveToWindow(newWindow);
    if (!newWindow && editing_) {
        endEditing(true);
    }
}

bool TextView::replace(TextRange range, const std::string& replacement) {
    std::shared_ptr<View> keep = sharedView();
    // The helper receives the text, the selection and a callback that asks the delegate. When it
    // returns false, no layout is redone and no change is announced.
    const bool replaced = internal::replaceText(text_, selection_, range, replacement, [&] {
        std::shared_ptr<TextViewDelegate> d = delegate();
        return !d || d->textViewShouldChangeText(*this, range, replacement);
    });
    if (!replaced) {
        return false;
    }
    textDidChange();
    if (std::shared_ptr<TextViewDelegate> d = delegate()) {
        d->textViewDidChange(*this);
    }
    foundation::NotificationCenter::defaultCenter().post(UITextViewTextDidChangeNotification, this);
    return true;
}

void TextView::insertText(const std::string& text) {
    replace(selection_, text);
}

void TextView::deleteBackward() {
    // The command only names what to change; the edit itself goes through replace, so the delegate
    // can refuse a deletion just like typing.
    const TextEditCommand command = internal::backspaceCommand(text_, selection_, true);
    if (command.kind == TextEditCommand::Kind::replace) {
        replace(command.range, command.text);
    }
}

bool TextView::keyDown(const KeyEvent& event) {
    if (!editing_) {
        return ScrollView::keyDown(event);
    }
    std::shared_ptr<View> keep = sharedView();
    const TextEditCommand command = textEditCommandForKey(event, text_, selection_, true);
    using Kind = TextEditCommand::Kind;
    switch (command.kind) {
        case Kind::none:
            return ScrollView::keyDown(event);
        case Kind::ignore:
            return true;
        case Kind::replace:
            replace(command.range, command.text);
            return true;
        case Kind::returnKey:
            replace(selection_, "\n");
            return true;
        case Kind::moveCaret:
            setSelectedRange({command.caret, 0});
            return true;
        case Kind::selectAll:
            setSelectedRange({0, text_.size()});
            return true;
        case Kind::lineUp:
        case Kind::lineDown: {
            // Line moves probe half a line above or below the caret at the same x. For a caret at
            // y 40 and 20 high, up probes 30 and down probes 70. A probe above the text goes to
            // its start, one below it to its end.
            const gfx::Rect caret = textLayout().caretRect(selection_.location);
            const double y = command.kind == Kind::lineUp ? caret.y() - caret.height() / 2
                                                          : caret.maxY() + caret.height() / 2;
            if (y < 0) {
                setSelectedRange({0, 0});
            } else if (y > textLayout().size().height) {
                setSelectedRange({text_.size(), 0});
            } else {
                setSelectedRange({textLayout().indexAtPoint({caret.x(), y}), 0});
            }
            return true;
        }
    }
    return true;
}

void TextView::contentTapped(const gfx::Point& point) {
    std::shared_ptr<View> keep = sharedView();
    if (!editable_) {
        return;
    }
    if (!editing_ && !becomeFirstResponder()) {
        return;
    }
    // The tap is in content coordinates while the layout counts from the text's own corner: with
    // an origin of (5, 8), a tap at (25, 18) looks up (20, 10).
    const gfx::Point origin = textOrigin();
    setSelectedRange({textLayout().indexAtPoint({point.x - origin.x, point.y - origin.y}), 0});
}

}  // namespace ui
