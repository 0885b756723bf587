/*
 * Drives a text field inside a window with touches and key events, then reads back its text,
 * selection, delegate calls, control events and keyboard notifications. The fixture owns the
 * window, the field, a delegate that logs into a list, and an observer that copies keyboard names
 * and end frames into two parallel lists. The clock is moved by hand, so the caret's blink and the
 * end of the keyboard's slide show up only after an advance. A test that raised the keyboard
 * closes it again and advances past the slide before it finishes.
 */
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Make.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class FieldRecorder final : public TextFieldDelegate {
public:
    std::vector<std::string> calls;
    std::size_t maxLength = 100;
    // The answer is given after the call is logged, so a refused attempt to end editing still
    // leaves a "shouldEnd" in the list.
    bool allowEnd = true;

    bool textFieldShouldBeginEditing(TextField&) override {
        calls.push_back("shouldBegin");
        return true;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    bool textFieldShouldEndEditing(TextField&) override {
        calls.push_back("shouldEnd");
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    // Works out the size the text would have after the edit, in bytes: with "abc" in the field and
    // a limit of 3, typing "d" gives 3 - 0 + 1 = 4 and is refused. It logs nothing, so the
    // expected call lists hold no entry for changes.
    bool textFieldShouldChangeCharacters(TextField& field,
                                         TextRange range,
                                         const std::string& text) override {
        return field.text().size() - range.length + text.size() <= maxLength;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("shouldReturn");
        return true;
    }
};

class TextFieldTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        field = make<TextField>(gfx::Rect(20, 100, 200, 40));
        field->setBorderStyle(TextBorderStyle::roundedRect);
        field->setDelegate(recorder);
        window->addSubview(field);
        window->layoutIfNeeded();
        observers.push_back(foundation::NotificationCenter::defaultCenter().addObserver(
            "", [this](const foundation::Notification& n) {
                // Both lists grow together, one entry per keyboard notification, so frames.back()
                // belongs to keyboard.back().
                if (n.name.find("Keyboard") != std::string::npos) {
                    keyboard.push_back(n.name);
                    frames.push_back(rectFromUserInfo(n.userInfo, UIKeyboardFrameEndUserInfoKey));
                }
            }));
    }

    // Sends a single event and leaves its phase at the default. Key 0 with text stands for typed
    // text that comes without a key code.
    void press(int key, std::string text = {}) {
        KeyEvent event;
        event.key = key;
        event.text = std::move(text);
        window->sendKeyEvent(event);
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<TextField> field;
    // Created with the fixture itself, so it already exists when SetUp hands it to the field.
    std::shared_ptr<FieldRecorder> recorder = std::make_shared<FieldRecorder>();
    std::vector<foundation::ObserverToken> observers;
    std::vector<std::string> keyboard;
    std::vector<std::optional<gfx::Rect>> frames;
};

TEST_F(TextFieldTest, EditingReportsThroughDelegateEventsAndTheKeyboard) {
    std::vector<std::string> events;
    field->addAction([&](Control&) { events.push_back("began"); }, ControlEvents::editingDidBegin);
    field->addAction([&](Control&) { events.push_back("changed"); }, ControlEvents::editingChanged);
    field->addAction([&](Control&) { events.push_back("ended"); }, ControlEvents::editingDidEnd);

    // The point lies inside the field, which covers x 20 to 220 and y 100 to 140, so the two
    // touches make a tap on it.
    window->sendTouch(TouchPhase::began, 1, {60, 120});
    window->sendTouch(TouchPhase::ended, 1, {60, 120});
    ASSERT_TRUE(field->isEditing());
    EXPECT_FALSE(field->caretView()->isHidden());
    // Both letters arrive in one event and count as one change; the backspace is the second, which
    // gives the two "changed" entries.
    press(0, "ab");
    press(KeyEvent::kBackspace);
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(events, (std::vector<std::string>{"began", "changed", "changed"}));
    EXPECT_EQ(keyboard, (std::vector<std::string>{std::string(UIKeyboardWillShowNotification)}));
    ASSERT_TRUE(frames.back().has_value());
    EXPECT_EQ(*frames.back(), Keyboard::shownFrame());
    // The keyboard sits at the bottom of a screen 812 high, so its top edge is at 812 - 294 = 518.
    EXPECT_EQ(Keyboard::shownFrame(), gfx::Rect(0, 812 - 294, 375, 294));
    time.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(keyboard.back(), UIKeyboardDidShowNotification);

    // The caret blinks on the clock.
    EXPECT_EQ(field->caretView()->alpha(), 1);
    // The slide has already used up part of the first blink interval, so one more whole interval
    // lands in the second one, where the caret is off.
    time.advance(TextField::kCaretBlinkInterval);
    EXPECT_EQ(field->caretView()->alpha(), 0);

    // Focus passing to a text view keeps the keyboard up; resigning the last input closes it.
    auto view = make<TextView>(gfx::Rect(20, 200, 200, 100));
    window->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(events.back(), "ended");
    // Still just the will-show and did-show pair: handing focus from one input to another posts no
    // hide and no second show.
    EXPECT_EQ(keyboard.size(), 2u);
    EXPECT_TRUE(Keyboard::shared().isVisible());
    // The will-hide notification comes within this call, while did-hide waits for the slide to run
    // out on the clock.
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(keyboard.back(), UIKeyboardWillHideNotification);
    EXPECT_EQ(*frames.back(), Keyboard::hiddenFrame());
    time.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(keyboard.back(), UIKeyboardDidHideNotification);
    EXPECT_FALSE(Keyboard::shared().isVisible());
}

TEST_F(TextFieldTest, TheDelegateLimitsChangesAndMayKeepEditingOpen) {
    recorder->maxLength = 3;
    ASSERT_TRUE(field->becomeFirstResponder());
    // An edit over the limit is refused whole and not cut to fit, so the field stays empty.
    press(0, "abcd");
    EXPECT_EQ(field->text(), "");
    press(0, "abc");
    press(0, "d");
    EXPECT_EQ(field->text(), "abc");
    // The caret moves by characters and typing goes in at it.
    press(KeyEvent::kLeft);
    press(KeyEvent::kDelete);
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));

    recorder->allowEnd = false;
    // The refusal leaves the field as first responder and brings no "didEnd", which is why the log
    // below has two "shouldEnd" entries and a single "didEnd".
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isEditing());
    recorder->allowEnd = true;
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(recorder->calls,
              (std::vector<std::string>{"shouldBegin", "didBegin", "shouldEnd", "shouldEnd", "didEnd"}));
    time.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(keyboard.back(), UIKeyboardDidHideNotification);
}

TEST_F(TextFieldTest, ReturnEndsOnExitOnlyWhenSomeoneListens) {
    ASSERT_TRUE(field->becomeFirstResponder());
    // The delegate agrees to the return, but no action is registered for editingDidEndOnExit yet,
    // so editing goes on.
    press(KeyEvent::kReturn);
    EXPECT_TRUE(field->isEditing());
    int exits = 0;
    field->addAction([&](Control&) { ++exits; }, ControlEvents::editingDidEndOnExit);
    press(KeyEvent::kReturn);
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "shouldReturn",
                                                         "shouldReturn", "shouldEnd", "didEnd"}));
    time.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(keyboard.back(), UIKeyboardDidHideNotification);
}

TEST_F(TextFieldTest, PlaceholderAndSecureTextDraw) {
    field->setPlaceholder("Email");
    // Taken before any text is set, so this image shows the placeholder.
    auto empty = field->renderToImage(1);
    field->setSecureTextEntry(true);
    field->setText("secret");
    auto secret = field->renderToImage(1);
    ASSERT_TRUE(empty && secret);
    EXPECT_FALSE(uitest::sameBytes(empty, secret));
    // Six bullets are narrower than the word, and the text keeps what was set.
    EXPECT_EQ(field->text(), "secret");
    // A missing width counts as 0 and fails here too.
    EXPECT_GT(field->intrinsicContentSize().width.value_or(0), 20);
    // A field removed from the window while editing ends editing and closes the keyboard.
    ASSERT_TRUE(field->becomeFirstResponder());
    field->removeFromSuperview();
    EXPECT_FALSE(field->isEditing());
    // The keyboard counts as hidden as soon as the field is gone, before the clock moves; the
    // did-hide notification still waits for the slide.
    EXPECT_FALSE(Keyboard::shared().isVisible());
    time.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(keyboard.back(), UIKeyboardDidHideNotification);
}

}  // namespace
}  // namespace ui
