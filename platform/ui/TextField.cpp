/*
 * Runs a one-line text input: it holds UTF-8 text with a selection in byte offsets, edits it on
 * keys and taps, and draws it beside a separate caret view. Edits from keyDown, insertText and
 * deleteBackward go through replace, which asks the delegate, changes the text and reports it.
 * Setters that affect the layout call textDidChange, which updates scroll and caret, restarts the
 * blink and voids the intrinsic size. Drawing, caret and tap handling share displayedText and
 * textOriginX, so what is seen and what is hit agree. selection_ has to fit text_ before
 * updateCaret runs.
 */
#include "platform/ui/TextField.h"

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
constexpr gfx::Color kBorderGray{0.8, 0.8, 0.8, 1};
constexpr double kBorderPadding = 7;
constexpr double kCaretWidth = 2;
constexpr const char* kBullet = "\xE2\x80\xA2";
// Byte length of kBullet in UTF-8 (E2 80 A2). displayedOffset and realOffset multiply and divide
// by it, so it must change together with the bullet.
constexpr std::size_t kBulletBytes = 3;

gfx::StrokeStyle stroke(double width) {
    gfx::StrokeStyle style;
    style.lineWidth = width;
    return style;
}

}  // namespace

TextField::TextField() : TextField(gfx::Rect()) {}

TextField::TextField(const gfx::Rect& frame) : Control(frame), font_(gfx::Font::system(17)) {
    caret_ = internal::makeCaret(tintColor());
    View::addSubview(caret_);
}

TextField::~TextField() {
    // Keyboard identifies its current input by a raw pointer, and this call makes it forget this
    // one. endEditing does not fit here, since it takes a shared pointer to the field and hands
    // the field to the delegate.
    if (editing_) {
        Keyboard::shared().inputDidEndEditing(this);
    }
}

// ---- properties

void TextField::setText(std::string text) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Setting the same text again leaves the caret and selection where they are.
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    // Set before textDidChange, whose updateCaret measures from selection_; an old offset could
    // lie past the end of a shorter text.
    selection_ = {text_.size(), 0};
    textDidChange();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<gfx::AttributedText> placeholder) {
    attributedPlaceholder_ = std::move(placeholder);
    if (attributedPlaceholder_) {
        // draw decides by placeholder_ whether there is anything to show, so the plain text
        // follows the attributed one. Passing nullopt leaves that plain text in place, and it is
        // then drawn in grey.
        placeholder_ = attributedPlaceholder_->text();
    }
    setNeedsDisplay();
}

void TextField::setFont(const gfx::Font& font) {
    font_ = font;
    textDidChange();
}

void TextField::setTextColor(const gfx::Color& color) {
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setTextAlignment(gfx::TextAlignment alignment) {
    alignment_ = alignment;
    textDidChange();
}

void TextField::setBorderStyle(TextBorderStyle style) {
    borderStyle_ = style;
    // A style other than none pads both sides, which narrows textRect and so moves the text and
    // the caret.
    textDidChange();
}

void TextField::setSecureTextEntry(bool secure) {
    secure_ = secure;
    // Bullets have other widths than the characters they stand for, so the geometry is redone.
    // selection_ needs no conversion: it refers to text_ and is mapped only for display.
    textDidChange();
}

void TextField::setSelectedRange(TextRange range) {
    // Fitted to the text before it is stored, since updateCaret and draw use selection_ as it is.
    selection_ = internal::clampSelection(text_, range);
    updateCaret();
    restartBlink();
}

void TextField::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (!enabled && editing_) {
        // Disabling skips textFieldShouldEndEditing, but the end is still reported.
        endEditing(true);
    }
}

void TextField::tintColorDidChange() {
    Control::tintColorDidChange();
    caret_->setBackgroundColor(tintColor());
}

// ---- text and its geometry

gfx::AttributedText TextField::displayedText() const {
    gfx::TextStyle style;
    style.font = font_;
    style.color = textColor_;
    gfx::ParagraphStyle paragraph;
    paragraph.lineBreakMode = gfx::LineBreakMode::clip;
    if (!secure_) {
        return gfx::AttributedText(text_, style, paragraph);
    }
    std::string bullets;
    // One bullet per code point, not per byte: aé has three bytes and shows two bullets.
    for (std::size_t i = 0, n = characterCount(text_); i < n; ++i) {
        bullets += kBullet;
    }
    return gfx::AttributedText(std::move(bullets), style, paragraph);
}

gfx::TextLayout TextField::layoutFor(const gfx::AttributedText& text) const {
    return gfx::TextLayout(text, 0, 1);
}

std::size_t TextField::displayedOffset(std::size_t offset) const {
    if (!secure_) {
        return offset;
    }
    // Counts the characters before the offset and takes three bytes for each. In aé (61 C3 A9)
    // offset 1 gives 3 and offset 3 gives 6. An offset past the end counts as the end.
    return characterCount(std::string_view(text_).substr(0, std::min(offset, text_.size()))) * kBulletBytes;
}

std::size_t TextField::realOffset(std::size_t displayed) const {
    if (!secure_) {
        return std::min(displayed, text_.size());
    }
    // The way back: 6 displayed bytes are two bullets, so the loop takes two character steps
    // through aé and stops at byte 3. The division rounds down, so an offset inside a bullet maps
    // to the start of its character.
    std::size_t characters = displayed / kBulletBytes;
    std::size_t offset = 0;
    while (characters-- > 0 && offset < text_.size()) {
        offset = nextCharacterBoundary(text_, offset);
    }
    return offset;
}

gfx::Rect TextField::textRect() const {
    const double padding = borderStyle_ == TextBorderStyle::none ? 0 : kBorderPadding;
    const gfx::Rect b = bounds();
    // The max keeps the width from going negative in a field narrower than its padding, such as 10
    // points against 14.
    return gfx::Rect(padding, 0, std::max(0.0, b.width() - 2 * padding), b.height());
}

double TextField::textOriginX(const gfx::TextLayout& layout) const {
    const gfx::Rect rect = textRect();
    const double width = layout.size().width;
    // Text too wide for the area ignores the alignment and is placed by scroll_ alone.
    if (width > rect.width()) {
        return rect.x() - scroll_;
    }
    switch (alignment_) {
        case gfx::TextAlignment::center:
            return rect.x() + (rect.width() - width) / 2;
        case gfx::TextAlignment::right:
            return rect.maxX() - width;
        default:
            return rect.x();
    }
}

gfx::Rect TextField::caretRect() const {
    const gfx::TextLayout layout = layoutFor(displayedText());
    const gfx::Rect caret = layout.caretRect(displayedOffset(selection_.location));
    const gfx::Rect rect = textRect();
    const double height = caret.height() > 0 ? caret.height() : font_.lineHeight();
    const double x = textOriginX(layout) + caret.x();
    const double y = rect.y() + (rect.height() - height) / 2;
    // Keeps the whole caret inside the text area: behind right-aligned text it would start at
    // maxX, so it is pulled back by 2 points. The inner max stops the upper bound from falling
    // below the lower one in a very narrow area, which std::clamp does not allow.
    return gfx::Rect(std::clamp(x, rect.x(), std::max(rect.x(), rect.maxX() - kCaretWidth)), y, kCaretWidth,
                     height);
}

void TextField::updateCaret() {
    const gfx::TextLayout layout = layoutFor(displayedText());
    const gfx::Rect rect = textRect();
    const double width = layout.size().width;
    if (width <= rect.width()) {
        scroll_ = 0;
    } else {
        const double caretX = layout.caretRect(displayedOffset(selection_.location)).x();
        // Scrolls just far enough. With text 300 wide in an area of 200 and the caret at 300, 300
        // - 0 exceeds 198, so scroll_ becomes 300 - 200 + 2 = 102. If the caret then goes to 50,
        // 50 - 102 is negative and scroll_ becomes 50. A caret already in view leaves it alone.
        if (caretX - scroll_ > rect.width() - kCaretWidth) {
            scroll_ = caretX - rect.width() + kCaretWidth;
        }
        if (caretX - scroll_ < 0) {
            scroll_ = caretX;
        }
        // After a deletion the old scroll_ may be more than the shorter text allows, which would
        // leave a gap at the right. The bound includes the caret's width, as room behind the last
        // character.
        scroll_ = std::clamp(scroll_, 0.0, width - rect.width() + kCaretWidth);
    }
    // caretRect reads scroll_, so this has to follow the scrolling above. With a range selected
    // the caret is hidden and draw shows a highlight instead.
    caret_->setFrame(caretRect());
    caret_->setHidden(!editing_ || !selection_.isEmpty());
    setNeedsDisplay();
}

void TextField::restartBlink() {
    // Dropped before the check, so no timer is left running once editing has ended.
    blink_.reset();
    if (!editing_) {
        return;
    }
    blink_ = internal::blinkCaret(caret_, kCaretBlinkInterval);
}

void TextField::textDidChange() {
    updateCaret();
    restartBlink();
    invalidateIntrinsicContentSize();
}

// ---- editing

bool TextField::becomeFirstResponder() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (editing_) {
        return true;
    }
    Window* w = window();
    if (!canBecomeFirstResponder() || !w) {
        return false;
    }
    // keep holds the field and d the delegate through the callbacks below, which may release other
    // references to them.
    std::shared_ptr<View> keep = sharedView();
    std::shared_ptr<TextFieldDelegate> d = delegate();
    if (d && !d->textFieldShouldBeginEditing(*this)) {
        return false;
    }
    // This class itself never sets editing_ to true; the flag is handed over here. The delegate is
    // asked first, so its refusal comes before any focus is taken.
    if (!internal::takeFirstResponder(*this, *w, editing_)) {
        return false;
    }
    // Done only once the focus is won, so a refused start keeps the text. The caret and blink are
    // updated below in either case, which leaves just the intrinsic size to void here.
    if (clearsOnBeginEditing_ && !text_.empty()) {
        text_.clear();
        invalidateIntrinsicContentSize();
    }
    selection_ = {text_.size(), 0};
    updateCaret();
    restartBlink();
    if (d) {
        d->textFieldDidBeginEditing(*this);
    }
    sendActionsForControlEvents(ControlEvents::editingDidBegin);
    foundation::NotificationCenter::defaultCenter().post(UITextFieldTextDidBeginEditingNotification, this);
    return true;
}

bool TextField::resignFirstResponder() {
    if (!editing_) {
        return Control::resignFirstResponder();
    }
    std::shared_ptr<View> keep = sharedView();
    if (std::shared_ptr<TextFieldDelegate> d = delegate(); d && !d->textFieldShouldEndEditing(*this)) {
        return false;
    }
    endEditing(true);
    return true;
}

void TextField::endEditing(bool notifyDelegate) {
    if (!editing_) {
        return;
    }
    std::shared_ptr<View> keep = sharedView();
    // Cleared before the calls below, so a nested endEditing returns at the check above and the
    // end is reported once.
    editing_ = false;
    blink_.reset();
    Control::resignFirstResponder();
    Keyboard::shared().inputDidEndEditing(this);
    selection_ = {text_.size(), 0};
    scroll_ = 0;
    updateCaret();
    if (notifyDelegate) {
        if (std::shared_ptr<TextFieldDelegate> d = delegate()) {
            d->textFieldDidEndEditing(*this);
        }
        sendActionsForControlEvents(ControlEvents::editingDidEnd);
        foundation::NotificationCenter::defaultCenter().post(UITextFieldTextDidEndEditingNotification, this);
    }
}

void TextField::willMoveToWindow(Window* newWindow) {
    Control::willMoveToWindow(newWindow);
    if (!newWindow && editing_) {
        // Leaving the window ends editing; nobody can refuse it.
        endEditing(true);
    }
}

bool TextField::replace(TextRange range, const std::string& replacement) {
    std::shared_ptr<View> keep = sharedView();
    // The lambda puts the question to the delegate; a field without one allows the change.
    const bool replaced = internal::replaceText(text_, selection_, range, replacement, [&] {
        std::shared_ptr<TextFieldDelegate> d = delegate();
        return !d || d->textFieldShouldChangeCharacters(*this, range, replacement);
    });
    if (!replaced) {
        return false;
    }
    // Geometry comes before the events, so a listener that reads caretRect gets the place in the
    // new text.
    textDidChange();
    sendActionsForControlEvents(ControlEvents::editingChanged);
    foundation::NotificationCenter::defaultCenter().post(UITextFieldTextDidChangeNotification, this);
    return true;
}

void TextField::insertText(const std::string& text) {
    // replace takes the range by value, so it stays as it was while selection_ changes.
    replace(selection_, text);
}

void TextField::deleteBackward() {
    const TextEditCommand command = internal::backspaceCommand(text_, selection_, false);
    if (command.kind == TextEditCommand::Kind::replace) {
        replace(command.range, command.text);
    }
}

bool TextField::keyDown(const KeyEvent& event) {
    if (!editing_) {
        return Control::keyDown(event);
    }
    std::shared_ptr<View> keep = sharedView();
    const TextEditCommand command = textEditCommandForKey(event, text_, selection_, false);
    using Kind = TextEditCommand::Kind;
    switch (command.kind) {
        case Kind::none:
            return Control::keyDown(event);
        case Kind::ignore:
        // textEditCommandForKey gives line moves only for multi-line text, and false is passed
        // above; these labels complete the switch.
        case Kind::lineUp:
        case Kind::lineDown:
            return true;
        case Kind::replace:
            replace(command.range, command.text);
            return true;
        case Kind::moveCaret:
            setSelectedRange({command.caret, 0});
            return true;
        case Kind::selectAll:
            setSelectedRange({0, text_.size()});
            return true;
        case Kind::returnKey: {
            std::shared_ptr<TextFieldDelegate> d = delegate();
            if (d && !d->textFieldShouldReturn(*this)) {
                return true;
            }
            // Looked up before the actions run, since an action may change the registered ones. An
            // action may also end the editing itself, hence the second look at editing_ below.
            const bool resigns = actionCount(ControlEvents::editingDidEndOnExit) > 0;
            sendActionsForControlEvents(ControlEvents::editingDidEndOnExit |
                                        ControlEvents::primaryActionTriggered);
            if (resigns && editing_) {
                resignFirstResponder();
            }
            return true;
        }
    }
    return true;
}

void TextField::touchesEnded(const TouchSet& touches, const Event& event) {
    std::shared_ptr<View> keep = sharedView();
    Control::touchesEnded(touches, event);
    if (touches.empty() || !isEnabled()) {
        return;
    }
    const gfx::Point point = touches.front()->locationInView(this);
    if (!bounds().contains(point)) {
        return;
    }
    if (!editing_ && !becomeFirstResponder()) {
        return;
    }
    // Laid out only after becomeFirstResponder, which may have cleared the text.
    const gfx::TextLayout layout = layoutFor(displayedText());
    const gfx::Rect rect = textRect();
    const double top = rect.y() + (rect.height() - layout.size().height) / 2;
    // Subtracting the origin that draw uses turns the tap into layout coordinates. The index found
    // counts displayed bytes, which are bullets in a secure field, so it goes through realOffset.
    setSelectedRange({realOffset(layout.indexAtPoint({point.x - textOriginX(layout), point.y - top})), 0});
}

// ---- drawing and size

void TextField::layoutSubviews() {
    Control::layoutSubviews();
    // Alignment and scroll depend on the width, so new bounds need a new caret position.
    updateCaret();
}

void TextField::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    switch (borderStyle_) {
        case TextBorderStyle::none:
            break;
        case TextBorderStyle::line:
            // A stroke lies half on each side of its path, so an inset of half the line width
            // keeps it whole within rect; the rounded border does the same with 0.25 for 0.5.
            canvas.strokeRect(rect.insetBy(0.5, 0.5), gfx::colors::black, stroke(1));
            break;
        case TextBorderStyle::bezel:
            canvas.strokeRect(rect.insetBy(0.5, 0.5), gfx::Color::gray(0.5), stroke(1));
            break;
        case TextBorderStyle::roundedRect:
            canvas.fillRoundedRect(rect, gfx::CornerRadii::uniform(5), gfx::colors::white);
            canvas.strokeRoundedRect(rect.insetBy(0.25, 0.25), gfx::CornerRadii::uniform(5), kBorderGray,
                                     stroke(0.5));
            break;
    }
    const gfx::Rect area = textRect();
    gfx::Canvas::SavedState saved(canvas);
    // Comes after the border, which lies outside the text area, and keeps scrolled text off the
    // padding.
    canvas.clipToRect(area);
    if (text_.empty()) {
        if (placeholder_.empty()) {
            return;
        }
        gfx::AttributedText placeholder = attributedPlaceholder_.value_or([&] {
            gfx::TextStyle style;
            style.font = font_;
            style.color = kPlaceholderGray;
            return gfx::AttributedText(placeholder_, style);
        }());
        const gfx::TextLayout layout = layoutFor(placeholder);
        canvas.drawText(layout, {textOriginX(layout), area.y() + (area.height() - layout.size().height) / 2});
        return;
    }
    const gfx::TextLayout layout = layoutFor(displayedText());
    const double x = textOriginX(layout);
    const double y = area.y() + (area.height() - layout.size().height) / 2;
    if (editing_ && !selection_.isEmpty()) {
        const gfx::Rect from = layout.caretRect(displayedOffset(selection_.location));
        const gfx::Rect to = layout.caretRect(displayedOffset(selection_.end()));
        // Spans the caret positions at both ends of the selection, and is filled first so that the
        // glyphs lie on top.
        canvas.fillRect(gfx::Rect(x + from.x(), y + from.y(), to.x() - from.x(), from.height()),
                        tintColor().withAlpha(0.25));
    }
    canvas.drawText(layout, {x, y});
}

gfx::Size TextField::sizeThatFits(const gfx::Size&) const {
    // The offered size is ignored; the field asks for its natural size.
    const layout::IntrinsicSize size = intrinsicContentSize();
    return {size.width.value_or(0), size.height.value_or(0)};
}

layout::IntrinsicSize TextField::intrinsicContentSize() const {
    const double padding = borderStyle_ == TextBorderStyle::none ? 0 : kBorderPadding;
    // Text 41.3 wide in a bordered field gives 42 + 14 + 2 = 58. The last 2 are room for the caret
    // behind the final character.
    const double width = std::ceil(layoutFor(displayedText()).size().width) + 2 * padding + kCaretWidth;
    const double height = std::ceil(font_.lineHeight()) + (borderStyle_ == TextBorderStyle::none ? 0 : 10);
    return {width, height};
}

}  // namespace ui
