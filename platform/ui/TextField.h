#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Timer.h"
#include "platform/graphics/AttributedText.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInput.h"

namespace ui {

class TextField;

// Asked and told about a text field's editing. Every call has a default that allows. Held weakly.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& textField) { return true; }
    virtual void textFieldDidBeginEditing(TextField& textField) {}
    virtual bool textFieldShouldEndEditing(TextField& textField) { return true; }
    virtual void textFieldDidEndEditing(TextField& textField) {}
    // Before typing, deleting or pasting changes `range` (byte offsets) into `replacement`.
    virtual bool textFieldShouldChangeCharacters(TextField& textField,
                                                 TextRange range,
                                                 const std::string& replacement) {
        return true;
    }
    virtual bool textFieldShouldReturn(TextField& textField) { return true; }
    virtual bool textFieldShouldClear(TextField& textField) { return true; }
};

enum class TextBorderStyle { none, line, bezel, roundedRect };

// A single line of editable text.
//
// Editing. A tap (or becomeFirstResponder) asks textFieldShouldBeginEditing, takes the first
// responder from whoever had it, opens the keyboard (Keyboard) and tells didBeginEditing, the
// editingDidBegin event and UITextFieldTextDidBeginEditingNotification. Keys from the window then
// edit the text at the caret: each change is first offered to textFieldShouldChangeCharacters,
// then made, then reported by the editingChanged event and UITextFieldTextDidChangeNotification.
// The return key asks textFieldShouldReturn; when it agrees the editingDidEndOnExit event goes
// out, and a field with an action for it resigns. Resigning asks textFieldShouldEndEditing and
// reports the end the same three ways. Setting text from code reports nothing.
//
// Look. The text is drawn on one line, centred vertically in the bounds and aligned in them, and
// scrolled sideways to keep the caret in view; the placeholder shows in grey while the text is
// empty; secure entry shows a bullet per character. The caret is a thin bar in the tint colour
// that blinks while editing. Main thread only.
class TextField : public Control {
public:
    TextField();
    explicit TextField(const gfx::Rect& frame);
    ~TextField() override;

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text);
    [[nodiscard]] const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    // Replaces the placeholder's look (grey text in the field's font) when set.
    [[nodiscard]] const std::optional<gfx::AttributedText>& attributedPlaceholder() const {
        return attributedPlaceholder_;
    }
    void setAttributedPlaceholder(std::optional<gfx::AttributedText> placeholder);

    [[nodiscard]] const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& font);
    [[nodiscard]] const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& color);
    [[nodiscard]] gfx::TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(gfx::TextAlignment alignment);
    [[nodiscard]] TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    [[nodiscard]] bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool secure);
    [[nodiscard]] bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    [[nodiscard]] ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    [[nodiscard]] KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }

    [[nodiscard]] bool isEditing() const { return editing_; }
    // The selection; an empty one is the caret.
    [[nodiscard]] TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);
    // Typing as if from the keyboard: through the delegate, with the change reported.
    void insertText(const std::string& text);
    void deleteBackward();

    // Where the text is drawn and where the caret is (bounds coordinates).
    [[nodiscard]] gfx::Rect textRect() const;
    [[nodiscard]] gfx::Rect caretRect() const;
    [[nodiscard]] const std::shared_ptr<View>& caretView() const { return caret_; }

    // Responder
    [[nodiscard]] bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool keyDown(const KeyEvent& event) override;

    // View
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    [[nodiscard]] bool drawsContent() const override { return true; }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void layoutSubviews() override;
    [[nodiscard]] gfx::Size sizeThatFits(const gfx::Size& size) const override;
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override;
    void willMoveToWindow(Window* newWindow) override;
    void tintColorDidChange() override;
    void setEnabled(bool enabled) override;

    static constexpr double kCaretBlinkInterval = 0.5;

private:
    // Returns whether the change was made.
    bool replace(TextRange range, const std::string& replacement);
    void endEditing(bool notifyDelegate);
    void textDidChange();
    void updateCaret();
    void restartBlink();
    [[nodiscard]] gfx::AttributedText displayedText() const;
    [[nodiscard]] gfx::TextLayout layoutFor(const gfx::AttributedText& text) const;
    // Byte offset in the displayed text for one in the real text (they differ for secure entry).
    [[nodiscard]] std::size_t displayedOffset(std::size_t offset) const;
    [[nodiscard]] std::size_t realOffset(std::size_t displayed) const;
    [[nodiscard]] double textOriginX(const gfx::TextLayout& layout) const;

    std::weak_ptr<TextFieldDelegate> delegate_;
    std::string text_;
    std::string placeholder_;
    std::optional<gfx::AttributedText> attributedPlaceholder_;
    gfx::Font font_;
    gfx::Color textColor_ = gfx::colors::black;
    gfx::TextAlignment alignment_ = gfx::TextAlignment::natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::none;
    bool secure_ = false;
    bool clearsOnBeginEditing_ = false;
    ReturnKeyType returnKeyType_ = ReturnKeyType::defaultKey;
    KeyboardType keyboardType_ = KeyboardType::defaultType;
    bool editing_ = false;
    TextRange selection_;
    // How far the text is scrolled to the left to keep the caret in view.
    double scroll_ = 0;
    std::shared_ptr<View> caret_;
    std::unique_ptr<foundation::Timer> blink_;
};

}  // namespace ui
