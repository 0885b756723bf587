/*
 * Models the keyboard that text inputs share, walks UTF-8 text by character and translates key
 * events into edit commands. Inputs report begin and end to Keyboard, which posts the will
 * notification at once and schedules the did one on the main run loop. input_, visible_ and
 * transfers_ decide whether a change of focus shows or hides it, and generation_ marks the latest
 * slide. textEditCommandForKey changes no text itself: it describes the edit, and the caller
 * carries it out.
 */
#include "platform/ui/TextInput.h"

#include <algorithm>

#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Screen.h"

namespace ui {

namespace {

// Key codes of the desktop host beyond those Responder.h names.
constexpr int kHome = 0x4000004A;
constexpr int kEnd = 0x4000004D;
constexpr int kKeypadEnter = 0x40000058;

// True for bytes 80 to BF, which continue a UTF-8 character. In é (C3 A9), C3 & C0 is C0, a lead
// byte, while A9 & C0 is 80.
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

nlohmann::json rectJson(const gfx::Rect& rect) {
    return {{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}};
}

}  // namespace

// Gives nullopt unless the key holds an object whose four fields are all numbers, so a caller
// never gets a half-filled rectangle. Integers are accepted too and converted to double.
std::optional<gfx::Rect> rectFromUserInfo(const nlohmann::json& userInfo, std::string_view key) {
    if (!userInfo.is_object()) {
        return std::nullopt;
    }
    auto it = userInfo.find(std::string(key));
    if (it == userInfo.end() || !it->is_object()) {
        return std::nullopt;
    }
    const auto number = [&](const char* name) -> std::optional<double> {
        auto field = it->find(name);
        if (field == it->end() || !field->is_number()) {
            return std::nullopt;
        }
        return field->get<double>();
    };
    const auto x = number("x");
    const auto y = number("y");
    const auto width = number("width");
    const auto height = number("height");
    if (!x || !y || !width || !height) {
        return std::nullopt;
    }
    return gfx::Rect(*x, *y, *width, *height);
}

// ---- keyboard

Keyboard& Keyboard::shared() {
    // The instance belongs to the current Environment. The plus turns the lambda into a plain
    // function pointer, and new is used because std::make_unique cannot reach the private
    // constructor.
    return foundation::Environment::current().shared<Keyboard>(
        +[] { return std::unique_ptr<Keyboard>(new Keyboard()); });
}

gfx::Rect Keyboard::shownFrame() {
    const gfx::Size screen = Screen::size();
    // On a screen 800 high with a bottom inset of 34 the height is 294 and the top edge lies at
    // 506.
    const double height = kHeight + Screen::safeAreaInsets(screen).bottom;
    return gfx::Rect(0, screen.height - height, screen.width, height);
}

gfx::Rect Keyboard::hiddenFrame() {
    const gfx::Rect shown = shownFrame();
    // Same size as the shown frame, with its top at the screen's lower edge, so the slide is
    // purely vertical.
    return gfx::Rect(0, Screen::size().height, shown.width(), shown.height());
}

Keyboard::FocusTransfer::FocusTransfer() {
    // A count and not a flag, so transfers can nest; only the end of the outermost one may hide
    // the keyboard.
    ++Keyboard::shared().transfers_;
}

Keyboard::FocusTransfer::~FocusTransfer() {
    Keyboard& keyboard = Keyboard::shared();
    if (--keyboard.transfers_ == 0 && keyboard.visible_ && keyboard.input_ == nullptr) {
        // The focus went nowhere after all.
        keyboard.hide();
    }
}

void Keyboard::inputDidBeginEditing(const void* input) {
    input_ = input;
    // An input that takes over during a transfer finds the keyboard still visible, so nothing is
    // posted.
    if (!visible_) {
        show();
    }
}

void Keyboard::inputDidEndEditing(const void* input) {
    // If B began before A reports its end, input_ is B and the keyboard stays for it. The pointer
    // serves only for comparison and is never dereferenced.
    if (input_ != input) {
        return;
    }
    input_ = nullptr;
    // During a transfer the decision is left to ~FocusTransfer, which knows whether another input
    // took over.
    if (visible_ && transfers_ == 0) {
        hide();
    }
}

void Keyboard::post(std::string_view name, const gfx::Rect& begin, const gfx::Rect& end) {
    nlohmann::json info = {
        {std::string(UIKeyboardFrameBeginUserInfoKey), rectJson(begin)},
        {std::string(UIKeyboardFrameEndUserInfoKey), rectJson(end)},
        {std::string(UIKeyboardAnimationDurationUserInfoKey), kAnimationDuration},
        {std::string(UIKeyboardAnimationCurveUserInfoKey), kAnimationCurve},
        {std::string(UIKeyboardIsLocalUserInfoKey), true},
    };
    foundation::NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

void Keyboard::show() {
    visible_ = true;
    // The first show is generation 1; a hide within the 0.25 s makes it 2, so a did-show that
    // still runs finds 2 != 1 and posts nothing. visible_ is set before the post, so a listener
    // that asks isVisible gets the new state.
    const std::uint64_t generation = ++generation_;
    post(UIKeyboardWillShowNotification, hiddenFrame(), shownFrame());
    slideEnd_ = foundation::RunLoop::main().postAfter(kAnimationDuration, [this, generation] {
        if (generation_ == generation && visible_) {
            post(UIKeyboardDidShowNotification, hiddenFrame(), shownFrame());
        }
    });
}

void Keyboard::hide() {
    visible_ = false;
    // Mirrors show with the frames swapped: a new show during the slide raises generation_ and
    // silences the did-hide.
    const std::uint64_t generation = ++generation_;
    post(UIKeyboardWillHideNotification, shownFrame(), hiddenFrame());
    slideEnd_ = foundation::RunLoop::main().postAfter(kAnimationDuration, [this, generation] {
        if (generation_ == generation && !visible_) {
            post(UIKeyboardDidHideNotification, shownFrame(), hiddenFrame());
        }
    });
}

// ---- editing

std::size_t previousCharacterBoundary(const std::string& text, std::size_t offset) {
    offset = std::min(offset, text.size());
    if (offset == 0) {
        return 0;
    }
    // Steps back one byte, then over continuation bytes to the lead byte. In aé (61 C3 A9) offset
    // 3 goes to 2, which is A9, and on to 1.
    --offset;
    while (offset > 0 && isContinuation(static_cast<unsigned char>(text[offset]))) {
        --offset;
    }
    return offset;
}

std::size_t nextCharacterBoundary(const std::string& text, std::size_t offset) {
    if (offset >= text.size()) {
        return text.size();
    }
    // Leaves the lead byte, then passes its continuation bytes: in aé from 1 to 2, which is A9,
    // and on to 3.
    ++offset;
    while (offset < text.size() && isContinuation(static_cast<unsigned char>(text[offset]))) {
        ++offset;
    }
    return offset;
}

std::size_t characterCount(std::string_view text) {
    // Each character has one byte that is not a continuation, so counting those counts code
    // points. A letter with a separate combining accent counts as two.
    return static_cast<std::size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return !isContinuation(static_cast<unsigned char>(c)); }));
}

TextEditCommand textEditCommandForKey(const KeyEvent& event,
                                      const std::string& text,
                                      TextRange selection,
                                      bool multiline) {
    using Kind = TextEditCommand::Kind;
    TextEditCommand command;
    if (event.phase != KeyEvent::Phase::down) {
        return command;
    }
    selection.location = std::min(selection.location, text.size());
    // The location is clamped first, so the unsigned subtraction cannot wrap. In 5 bytes of text
    // {4, 10} becomes {4, 1} and {9, 2} becomes {5, 0}.
    selection.length = std::min(selection.length, text.size() - selection.location);
    const std::size_t caret = selection.location;
    const bool shortcut = event.control || event.command;

    if (shortcut) {
        if (event.key == 'a') {
            command.kind = Kind::selectAll;
        }
        // Other shortcuts stay Kind::none and do not count as typing, even if the event carries
        // text.
        return command;
    }
    switch (event.key) {
        case KeyEvent::kBackspace:
        case KeyEvent::kDelete: {
            command.kind = Kind::replace;
            if (!selection.isEmpty()) {
                command.range = selection;
            } else if (event.key == KeyEvent::kBackspace) {
                const std::size_t from = previousCharacterBoundary(text, caret);
                command.range = {from, caret - from};
            } else {
                const std::size_t to = nextCharacterBoundary(text, caret);
                command.range = {caret, to - caret};
            }
            // Backspace at the start or delete at the end has nothing to remove, but the key is
            // still taken and not passed on.
            if (command.range.isEmpty()) {
                command.kind = Kind::ignore;
            }
            return command;
        }
        case KeyEvent::kLeft:
            command.kind = Kind::moveCaret;
            // With a selection the arrows go to its near end without a further step: {2, 3} gives
            // 2 for left and 5 for right.
            command.caret = selection.isEmpty() ? previousCharacterBoundary(text, caret) : caret;
            return command;
        case KeyEvent::kRight:
            command.kind = Kind::moveCaret;
            command.caret = selection.isEmpty() ? nextCharacterBoundary(text, caret) : selection.end();
            return command;
        case kHome:
            command.kind = Kind::moveCaret;
            command.caret = 0;
            return command;
        case kEnd:
            command.kind = Kind::moveCaret;
            command.caret = text.size();
            return command;
        case KeyEvent::kUp:
            // In single-line text up goes to the start and down to the end.
            command.kind = multiline ? Kind::lineUp : Kind::moveCaret;
            command.caret = 0;
            return command;
        case KeyEvent::kDown:
            command.kind = multiline ? Kind::lineDown : Kind::moveCaret;
            command.caret = text.size();
            return command;
        case KeyEvent::kReturn:
        case kKeypadEnter:
            command.kind = Kind::returnKey;
            return command;
        case KeyEvent::kEscape:
        case KeyEvent::kTab:
            return command;
        default:
            break;
    }
    if (!event.text.empty()) {
        // Control characters are not typed.
        std::string typed;
        for (char c : event.text) {
            // The cast matters: bytes of a multi-byte character are 80 or above, and where char is
            // signed they would be negative and dropped as control characters.
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                typed.push_back(c);
            }
        }
        if (typed.empty()) {
            return command;
        }
        command.kind = Kind::replace;
        command.range = selection;
        command.text = std::move(typed);
        return command;
    }
    // A printable key whose text arrives separately as text input.
    if (event.key >= 0x20 && event.key < 0x7F) {
        command.kind = Kind::ignore;
    }
    return command;
}

}  // namespace ui
