/*
 * Tests a label whose text has ranges that react to taps, either added by their words or marked as
 * links in attributed text. The window holds a plain control with the label on top, so a tap the
 * label does not want can be seen to reach what lies behind. Touches are sent to the window at
 * points worked out from the label's own text layout. Actions run when the touch ends on the
 * range, and the range is highlighted while it is pressed.
 */
#include "platform/ui/RichTextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

class RichTextLabelTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = make<Window>();
        // Covers the label's whole area and is added first, so it lies underneath. Its counter
        // shows which taps went through.
        behind = make<Control>(gfx::Rect(0, 0, 375, 300));
        behind->addAction([this](Control&) { ++behindTaps; }, ControlEvents::touchUpInside);
        window->addSubview(behind);
        label = make<RichTextLabel>(gfx::Rect(10, 100, 355, 60));
        label->setNumberOfLines(0);
        label->setText(kText);
        window->addSubview(label);
        // Frames must be settled before middleOf turns text positions into window points.
        window->layoutIfNeeded();
    }

    // The middle of a piece of the text, in window coordinates.
    gfx::Point middleOf(const std::string& piece) {
        // The piece has to occur in the text and stand on one line, because the middle is taken
        // between the carets at its two ends.
        const std::size_t at = label->text().find(piece);
        const gfx::TextLayout layout = label->currentLayout();
        // The layout counts from the start of the text block, not from the label's corner, so the
        // place of the block in the bounds is added.
        const gfx::Point origin = label->textRectForBounds(label->bounds(), 0).origin;
        const gfx::Rect from = layout.caretRect(at);
        const gfx::Rect to = layout.caretRect(at + piece.size());
        // With nullptr as the target, the point is converted to window coordinates, which
        // sendTouch expects.
        return label->convertPoint({origin.x + (from.x() + to.x()) / 2, origin.y + from.midY()}, nullptr);
    }
    void tap(gfx::Point p) {
        window->sendTouch(TouchPhase::began, 1, p);
        window->sendTouch(TouchPhase::ended, 1, p);
    }

    static constexpr const char* kText = "Read the Terms and the Privacy Policy";
    std::shared_ptr<Window> window;
    std::shared_ptr<Control> behind;
    std::shared_ptr<RichTextLabel> label;
    int behindTaps = 0;
};

TEST_F(RichTextLabelTest, TapsOnARangeRunItsActionAndOthersPassThrough) {
    std::vector<std::string> tapped;
    auto record = [&](RichTextLabel&, TextRange range, const std::string& text) {
        tapped.push_back(text + "@" + std::to_string(range.location));
    };
    ASSERT_TRUE(label->addTapAction("Terms", record));
    ASSERT_TRUE(label->addTapAction("Privacy Policy", record));
    // Words that are not in the text add no range, and the false result tells the caller.
    EXPECT_FALSE(label->addTapAction("Cookies", record));

    tap(middleOf("Terms"));
    tap(middleOf("Policy"));
    tap(middleOf("Read"));
    // The tap on Policy reports the whole range it belongs to. The numbers are offsets in the
    // text: Terms follows the 9 characters of \"Read the \", and Privacy starts at 23.
    EXPECT_EQ(tapped, (std::vector<std::string>{"Terms@9", "Privacy Policy@23"}));
    // Only the tap on Read, which is in no range, reached the control behind.
    EXPECT_EQ(behindTaps, 1);

    // Sliding off the range before lifting runs nothing.
    window->sendTouch(TouchPhase::began, 1, middleOf("Terms"));
    // Location 9 and length 5, the word Terms. Moving off it clears the highlight at once, before
    // the touch ends.
    EXPECT_EQ(label->highlightedRange(), (TextRange{9, 5}));
    window->sendTouch(TouchPhase::moved, 1, middleOf("Read"));
    EXPECT_FALSE(label->highlightedRange().has_value());
    window->sendTouch(TouchPhase::ended, 1, middleOf("Read"));
    EXPECT_EQ(tapped.size(), 2u);

    // New text drops the ranges.
    label->setText("Something else entirely, with Terms");
    window->layoutIfNeeded();
    tap(middleOf("Terms"));
    EXPECT_EQ(tapped.size(), 2u);
}

TEST_F(RichTextLabelTest, ThePressedRangeIsHighlightedAndLinksReportTheirTarget) {
    gfx::TextStyle base;
    base.color = gfx::colors::black;
    gfx::AttributedText text(kText, base);
    gfx::TextStyle link;
    // The link's target is kept in the style and handed to the link action, so no range has to be
    // added by hand.
    link.link = "https://example.com/privacy";
    link.underline = gfx::UnderlineStyle::single;
    text.addStyleToFirst("Privacy Policy", link);
    label->setAttributedText(text);
    std::string opened;
    gfx::TextStyle highlight;
    highlight.backgroundColor = gfx::Color(1, 0, 0, 1);
    label->setLinkAction([&](RichTextLabel&, const std::string& target, TextRange) { opened = target; },
                         highlight);
    window->layoutIfNeeded();

    const gfx::Point point = middleOf("Privacy");
    // Converted from window to label coordinates, as the label is rendered alone and
    // characterIndexAtPoint also takes points of the label.
    const gfx::Point inLabel = label->convertPointFrom(point, nullptr);
    // The middle of these three characters falls in the space between the two words, where no
    // letter hides the background.
    const gfx::Point gap = label->convertPointFrom(middleOf("y P"), nullptr);
    window->sendTouch(TouchPhase::began, 1, point);
    // Rendered between the start and end of the touch, the only time the highlight is shown. At
    // scale 1 label points are pixels.
    const auto pressed = label->renderToImage(1);
    // The space inside the pressed range shows the highlight colour.
    EXPECT_TRUE(uitest::colorIs(pressed, int(gap.x), int(gap.y), uitest::kRed, 40));
    window->sendTouch(TouchPhase::ended, 1, point);
    EXPECT_EQ(opened, "https://example.com/privacy");
    const auto released = label->renderToImage(1);
    // The same pixel after lifting, to show that the highlight is taken away again.
    EXPECT_FALSE(uitest::colorIs(released, int(gap.x), int(gap.y), uitest::kRed, 40));
    EXPECT_TRUE(label->characterIndexAtPoint(inLabel).has_value());
    // Near the bottom right corner of the 355 by 60 label, away from the text, so there is no
    // character to return.
    EXPECT_FALSE(label->characterIndexAtPoint({350, 55}).has_value());
}

}  // namespace
}  // namespace ui
