#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/Responder.h"

namespace ui {

// ---- notifications of the keyboard and of text inputs, with the platform's names

inline constexpr std::string_view UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr std::string_view UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr std::string_view UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr std::string_view UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
// userInfo keys of the keyboard notifications: frames in screen coordinates as
// {"x", "y", "width", "height"} (see rectFromUserInfo), the animation in seconds and its curve.
inline constexpr std::string_view UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr std::string_view UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr std::string_view UIKeyboardAnimationDurationUserInfoKey =
    "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr std::string_view UIKeyboardAnimationCurveUserInfoKey = "UIKeyboardAnimationCurveUserInfoKey";
inline constexpr std::string_view UIKeyboardIsLocalUserInfoKey = "UIKeyboardIsLocalUserInfoKey";

inline constexpr std::string_view UITextFieldTextDidBeginEditingNotification =
    "UITextFieldTextDidBeginEditingNotification";
inline constexpr std::string_view UITextFieldTextDidChangeNotification =
    "UITextFieldTextDidChangeNotification";
inline constexpr std::string_view UITextFieldTextDidEndEditingNotification =
    "UITextFieldTextDidEndEditingNotification";
inline constexpr std::string_view UITextViewTextDidBeginEditingNotification =
    "UITextViewTextDidBeginEditingNotification";
inline constexpr std::string_view UITextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr std::string_view UITextViewTextDidEndEditingNotification =
    "UITextViewTextDidEndEditingNotification";

// A rectangle stored in a notification's userInfo under key, if it is there.
[[nodiscard]] std::optional<gfx::Rect> rectFromUserInfo(const nlohmann::json& userInfo, std::string_view key);

// A range of text as byte offsets into its UTF-8 (the text inputs never split a character).
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    [[nodiscard]] std::size_t end() const { return location + length; }
    [[nodiscard]] bool isEmpty() const { return length == 0; }
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// What the return key says on the keyboard; stored for the screens, the desktop shows no keyboard.
enum class ReturnKeyType {
    defaultKey,
    go,
    google,
    join,
    next,
    route,
    search,
    send,
    yahoo,
    done,
    emergencyCall
};
enum class KeyboardType {
    defaultType,
    asciiCapable,
    numbersAndPunctuation,
    URL,
    numberPad,
    phonePad,
    namePhonePad,
    emailAddress,
    decimalPad
};

// The on-screen keyboard, as far as the app can see it: the desktop types with its own keyboard,
// so nothing is drawn, but the notifications come as they would on a phone. The keyboard opens
// when a text input becomes the first responder and closes when the last one resigns (focus that
// passes from one input to another keeps it open): will-show is posted at once, did-show when the
// 0.25 s slide would end on the clock, and likewise for hiding. Its frame lies along the bottom of
// the screen, 260 points plus the screen's bottom safe area high. Main thread only.
class Keyboard {
public:
    static constexpr double kAnimationDuration = 0.25;
    // The platform's curve value for the keyboard's own easing.
    static constexpr int kAnimationCurve = 7;
    static constexpr double kHeight = 260;

    static Keyboard& shared();

    [[nodiscard]] bool isVisible() const { return visible_; }
    // Where the keyboard is (or would be) on the screen when shown.
    [[nodiscard]] static gfx::Rect shownFrame();
    // Below the screen.
    [[nodiscard]] static gfx::Rect hiddenFrame();

    // Called by the text inputs.
    void inputDidBeginEditing(const void* input);
    void inputDidEndEditing(const void* input);
    // While focus moves from one input to the next, the keyboard stays.
    class [[nodiscard]] FocusTransfer {
    public:
        FocusTransfer();
        ~FocusTransfer();
        FocusTransfer(const FocusTransfer&) = delete;
        FocusTransfer& operator=(const FocusTransfer&) = delete;
    };

private:
    Keyboard() = default;
    void show();
    void hide();
    void post(std::string_view name, const gfx::Rect& begin, const gfx::Rect& end);

    const void* input_ = nullptr;
    bool visible_ = false;
    int transfers_ = 0;
    std::uint64_t generation_ = 0;
    // The did-show or did-hide notification at the end of the slide; a new slide replaces it.
    foundation::TaskHandle slideEnd_;
};

// What a key does to editable text: the shared rules of the text field and the text view.
struct TextEditCommand {
    enum class Kind {
        none,       // not for the text (the key goes on up the responder chain)
        ignore,     // taken, nothing changes (a printable key whose text comes as text input)
        replace,    // replace `range` with `text`
        moveCaret,  // put the caret at `caret`
        selectAll,  // select everything
        returnKey,  // the return key
        lineUp,     // the caret one line up or down (the text view knows its lines)
        lineDown,
    };
    Kind kind = Kind::none;
    TextRange range;
    std::string text;
    std::size_t caret = 0;
};

// The editing meaning of a key for text with a selection (an empty selection is the caret).
// Typing replaces the selection; backspace and delete remove it, or the character before or after
// the caret; left, right, home and end move the caret (shift is not selection here). Multi-line
// text takes the return key as a line feed and up and down as line moves.
[[nodiscard]] TextEditCommand textEditCommandForKey(const KeyEvent& event,
                                                    const std::string& text,
                                                    TextRange selection,
                                                    bool multiline);

// Character boundaries in UTF-8 text.
[[nodiscard]] std::size_t previousCharacterBoundary(const std::string& text, std::size_t offset);
[[nodiscard]] std::size_t nextCharacterBoundary(const std::string& text, std::size_t offset);
// The number of characters (code points), as the screens count text length.
[[nodiscard]] std::size_t characterCount(std::string_view text);

}  // namespace ui
