#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/graphics/AttributedText.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextInput.h"

namespace ui {

class TextView;

// Asked and told about a text view's editing. Every call has a default that allows. Held weakly.
// It hears the scroll view's calls too.
class TextViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView& textView) { return true; }
    virtual void textViewDidBeginEditing(TextView& textView) {}
    virtual bool textViewShouldEndEditing(TextView& textView) { return true; }
    virtual void textViewDidEndEditing(TextView& textView) {}
    // Before typing, deleting, the return key (a line feed) or pasting changes `range` (byte
    // offsets) into `replacement`.
    virtual bool textViewShouldChangeText(TextView& textView,
                                          TextRange range,
                                          const std::string& replacement) {
        return true;
    }
    virtual void textViewDidChange(TextView& textView) {}
    virtual void textViewDidChangeSelection(TextView& textView) {}
};

// Several lines of text that scroll, editable unless told otherwise.
//
// Editing works as in the text field: a tap or becomeFirstResponder asks
// textViewShouldBeginEditing, takes the first responder, opens the keyboard and tells
// didBeginEditing and UITextViewTextDidBeginEditingNotification. Every change from the keyboard
// (the return key types a line feed) is offered to textViewShouldChangeText first, then made and
// told to textViewDidChange and UITextViewTextDidChangeNotification; the delegate may even resign
// the first responder from inside textViewShouldChangeText. Resigning asks
// textViewShouldEndEditing. Setting text from code tells nothing.
//
// The text wraps at the width inside textContainerInset and lineFragmentPadding; the content size
// follows its height, and the view scrolls to keep the caret in view. The placeholder (a label in
// the text's place) shows while the text is empty. Main thread only.
class TextView : public ScrollView {
public:
    static constexpr double kLineFragmentPadding = 5;
    static constexpr double kCaretBlinkInterval = 0.5;

    TextView();
    explicit TextView(const gfx::Rect& frame);
    ~TextView() override;

    void setDelegate(std::weak_ptr<TextViewDelegate> delegate);
    [[nodiscard]] std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);
    [[nodiscard]] const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    [[nodiscard]] const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    [[nodiscard]] gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    [[nodiscard]] const gfx::EdgeInsets& textContainerInset() const { return containerInset_; }
    void setTextContainerInset(const gfx::EdgeInsets& inset);
    [[nodiscard]] bool isEditable() const { return editable_; }
    void setEditable(bool editable);
    [[nodiscard]] ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    [[nodiscard]] KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    [[nodiscard]] const std::shared_ptr<Label>& placeholderLabel() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);

    [[nodiscard]] bool isEditing() const { return editing_; }
    [[nodiscard]] TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    void insertText(const std::string& text);
    void deleteBackward();
    void scrollRangeToVisible(TextRange range);

    // The caret in content coordinates.
    [[nodiscard]] gfx::Rect caretRect() const;
    [[nodiscard]] const std::shared_ptr<View>& caretView() const { return caret_; }
    // The text laid out at the current width.
    [[nodiscard]] gfx::TextLayout textLayout() const;

    // Responder
    [[nodiscard]] bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool keyDown(const KeyEvent& event) override;

    // View
    void layoutSubviews() override;
    void willMoveToWindow(Window* newWindow) override;
    void tintColorDidChange() override;

    // A tap on the text at a point of the content.
    void contentTapped(const gfx::Point& point);

private:
    class Content;

    bool replace(TextRange range, const std::string& replacement);
    void endEditing(bool notify);
    void textDidChange();
    void relayout();
    void updateCaret(bool scrollToCaret);
    void restartBlink();
    [[nodiscard]] gfx::AttributedText attributed() const;
    [[nodiscard]] double textWidth() const;
    [[nodiscard]] gfx::Point textOrigin() const;
    void selectionDidChange();

    std::weak_ptr<TextViewDelegate> delegate_;
    std::string text_;
    gfx::Font font_;
    gfx::Color textColor_ = gfx::colors::black;
    gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
    gfx::EdgeInsets containerInset_{8, 0, 8, 0};
    bool editable_ = true;
    ReturnKeyType returnKeyType_ = ReturnKeyType::defaultKey;
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    bool editing_ = false;
    TextRange selection_;
    std::shared_ptr<Content> content_;
    std::shared_ptr<View> caret_;
    std::shared_ptr<Label> placeholder_;
    std::unique_ptr<foundation::Timer> blink_;
    mutable std::optional<gfx::TextLayout> layout_;
    mutable double layoutWidth_ = -1;
};

}  // namespace ui
