/*
 * Drives a multi-line text view through a window and checks the order of delegate calls, line
 * feeds, scrolling and the placeholder. The recorder turns each delegate call into a string, so a
 * test can compare a whole session with one list. Keys go in through press, which also sends the
 * release, and type builds on it to send text one character at a time. Tests that start editing
 * must end it and let the keyboard's slide run out on the manual clock.
 */
#include "platform/ui/TextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Make.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

// Writes down every delegate call; a line feed closes the keyboard instead of being typed, as the
// feedback screen does.
class Recorder final : public TextViewDelegate {
public:
    std::vector<std::string> calls;
    // When set, a line feed makes the recorder resign the view from inside the change callback and
    // refuse the edit.
    bool returnResigns = false;

    bool textViewShouldBeginEditing(TextView&) override {
        calls.push_back("shouldBegin");
        return true;
    }
    void textViewDidBeginEditing(TextView&) override { calls.push_back("didBegin"); }
    bool textViewShouldEndEditing(TextView&) override {
        calls.push_back("shouldEnd");
        return true;
    }
    void textViewDidEndEditing(TextView&) override { calls.push_back("didEnd"); }
    bool textViewShouldChangeText(TextView& view, TextRange range, const std::string& text) override {
        // Written as location+length in bytes and then the new text, so "1+2 ''" is the removal of
        // two bytes at offset 1. The entry is made before the decision, so refused changes are
        // logged as well.
        calls.push_back("shouldChange " + std::to_string(range.location) + "+" +
                        std::to_string(range.length) + " '" + text + "'");
        if (returnResigns && text == "\n") {
            view.resignFirstResponder();
            return false;
        }
        return true;
    }
    void textViewDidChange(TextView& view) override { calls.push_back("didChange '" + view.text() + "'"); }
};

class TextViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        view = make<TextView>(gfx::Rect(20, 100, 300, 120));
        view->setDelegate(recorder);
        window->addSubview(view);
        window->layoutIfNeeded();
    }

    // Sends the event twice, the second time as a release that was never given a different key or
    // text. The release must not edit, or each character would go in twice.
    void press(int key, std::string text = {}) {
        KeyEvent event;
        event.key = key;
        event.text = std::move(text);
        window->sendKeyEvent(event);
        event.phase = KeyEvent::Phase::up;
        window->sendKeyEvent(event);
    }
    void type(const std::string& text) {
        // As the desktop host delivers it: the key without text, then the text on its own.
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t next = nextCharacterBoundary(text, at);
            // An ASCII character is sent as its own key code, and a longer one such as é, whose
            // first byte is 0xC3, as key 0. The cast matters because plain char may be signed, and
            // such a byte would then be negative and pass the comparison.
            press(static_cast<unsigned char>(text[at]) < 0x80 ? text[at] : 0);
            press(0, text.substr(at, next - at));
            at = next;
        }
    }

    // Ends editing and lets the keyboard slide away, which stops the caret's blinking.
    void finishEditing() {
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(view->resignFirstResponder());
        time.advance(Keyboard::kAnimationDuration);
        EXPECT_FALSE(Keyboard::shared().isVisible());
    }

    std::shared_ptr<Window> window;
    std::shared_ptr<TextView> view;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
};

TEST_F(TextViewTest, TypingAndDeletingGoThroughTheDelegateInOrder) {
    window->sendTouch(TouchPhase::began, 1, {100, 130});
    window->sendTouch(TouchPhase::ended, 1, {100, 130});
    ASSERT_TRUE(view->isEditing());
    EXPECT_EQ(window->firstResponder(), view.get());
    type("hé");
    press(KeyEvent::kBackspace);
    // Moves the caret from 1 to 0 without a delegate call, so "y" goes in before "h".
    press(KeyEvent::kLeft);
    press(0, "y");
    ASSERT_TRUE(view->resignFirstResponder());
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{
                                   "shouldBegin",
                                   "didBegin",
                                   "shouldChange 0+0 'h'",
                                   "didChange 'h'",
                                   "shouldChange 1+0 'é'",
                                   "didChange 'hé'",
                                   // Backspace takes the whole two-byte character.
                                   "shouldChange 1+2 ''",
                                   "didChange 'h'",
                                   "shouldChange 0+0 'y'",
                                   "didChange 'yh'",
                                   "shouldEnd",
                                   "didEnd",
                               }));
    EXPECT_EQ(window->firstResponder(), nullptr);
    // Keys go nowhere once editing ended.
    press(0, "z");
    EXPECT_EQ(view->text(), "yh");
    // The keyboard's slide away ends on the clock.
    time.advance(Keyboard::kAnimationDuration);
}

TEST_F(TextViewTest, AReturnThatResignsFromTheDelegateTypesNothing) {
    recorder->returnResigns = true;
    view->setText("line");
    ASSERT_TRUE(view->becomeFirstResponder());
    // The view loses focus while it is still asking about the change. It has to cope with that:
    // the text stays as it was, and "didEnd" is the last entry because no "didChange" follows.
    press(KeyEvent::kReturn);
    EXPECT_FALSE(view->isEditing());
    EXPECT_EQ(view->text(), "line");
    EXPECT_EQ(recorder->calls.back(), "didEnd");
    // Without the rule a return types a line feed, and the text grows a line.
    recorder->returnResigns = false;
    ASSERT_TRUE(view->becomeFirstResponder());
    // Measured while the text is still the single line "line", as the yardstick for the checks
    // below.
    const double oneLine = view->textLayout().size().height;
    press(KeyEvent::kReturn);
    type("two");
    EXPECT_EQ(view->text(), "line\ntwo");
    // Half a line of slack tells two lines from one without relying on the exact line height.
    EXPECT_GT(view->textLayout().size().height, oneLine * 1.5);
    EXPECT_GT(view->caretRect().minY(), oneLine);
    finishEditing();
}

TEST_F(TextViewTest, LongTextScrollsToKeepTheCaretInView) {
    ASSERT_TRUE(view->becomeFirstResponder());
    // Twenty rounds of a line feed and an "x" make 21 lines, the first one empty, which is more
    // than the 120 high view can show.
    for (int i = 0; i < 20; ++i) {
        press(KeyEvent::kReturn);
        type("x");
    }
    EXPECT_GT(view->contentSize().height, 120);
    EXPECT_GT(view->contentOffset().y, 0);
    const gfx::Rect caret = view->caretRect();
    // The caret's rectangle is in content coordinates, so the visible band runs from the offset to
    // the offset plus the view's height of 120.
    EXPECT_LE(caret.maxY(), view->contentOffset().y + 120);
    EXPECT_GE(caret.minY(), view->contentOffset().y);
    press(KeyEvent::kUp);
    EXPECT_LT(view->caretRect().minY(), caret.minY());
    finishEditing();
}

TEST_F(TextViewTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    view->setPlaceholder("Tell us more");
    view->layoutIfNeeded();
    EXPECT_FALSE(view->placeholderLabel()->isHidden());
    view->setText("Hello");
    // No layout pass is needed here: setting the text hides the label at once.
    EXPECT_TRUE(view->placeholderLabel()->isHidden());
    // Text set from code is not reported to the delegate, neither as a question nor as a change.
    EXPECT_TRUE(recorder->calls.empty());
}

}  // namespace
}  // namespace ui
