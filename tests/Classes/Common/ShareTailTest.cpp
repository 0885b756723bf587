// The share footer's tip: the app name put in by plain substitution and picked out once, and the
// line height scaled from the 414-point design.

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/ShareTail.h"
#include "tests/Classes/Common/CommonTest.h"

namespace {

using ShareTailTest = CommonTest;

TEST_F(ShareTailTest, TipFillsOnePlaceholderLiterally) {
    struct Case {
        const char* format;
        const char* name;
        const char* text;
    };
    // The second row leaves its later placeholder standing, and the third turns the doubled
    // percent sign into a single one.
    const Case cases[] = {
        {"Try more tests with %@", "Zentrova", "Try more tests with Zentrova"},
        {"%@ and %@", "Z", "Z and %@"},
        {"100%% fun with %@", "Z", "100% fun with Z"},
        {"No name here", "Z", "No name here"},
        // A name that looks like a placeholder stays as it is.
        {"With %@!", "%@%d", "With %@%d!"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShareTail::tipText(c.format, c.name), c.text) << c.format;
    }
}

TEST_F(ShareTailTest, OnlyTheFirstAppNameIsHighlighted) {
    struct Case {
        const char* text;
        // An offset into the text: "Scan for " has 9 characters, so the name starts at 9.
        std::size_t highlightedAt;  // npos: nothing highlighted
    };
    const Case cases[] = {
        {"Fun tests, all in one place", std::string::npos},
        {"Zentrova knows: try Zentrova", 0},
        {"Scan for Zentrova", 9},
    };
    for (const auto& c : cases) {
        const auto text = ShareTail::makeShareTailText(c.text, "Zentrova");
        std::size_t colouredRuns = 0;
        for (const auto& run : text.runs()) {
            if (run.style.color) {
                ++colouredRuns;
                EXPECT_EQ(run.start, c.highlightedAt) << c.text;
                // The coloured run covers exactly the 8 letters of Zentrova.
                EXPECT_EQ(run.length, 8u) << c.text;
            }
        }
        // The checks inside the loop run only for coloured runs, so this count is what catches a
        // missing highlight or an unwanted one.
        EXPECT_EQ(colouredRuns, c.highlightedAt == std::string::npos ? 0u : 1u) << c.text;
    }
}

TEST_F(ShareTailTest, LineHeightFollowsTheScreenWidth) {
    struct Case {
        double width;
        double lineHeight;
    };
    // At 320 points the expected height is 21 * 320 / 414, about 16.23, and it is not rounded; at
    // 414 the factor is 1.
    for (const auto& c : {Case{320, 21.0 * 320 / 414}, Case{414, 21}}) {
        // The screen must be set before the text is made, because the height is worked out from
        // its width at that moment.
        setScreen(c.width, 736, 2);
        EXPECT_DOUBLE_EQ(ShareTail::makeShareTailText("x", "Zentrova").paragraphStyle().minimumLineHeight,
                         c.lineHeight);
    }
}

TEST_F(ShareTailTest, LoadsFromItsFileFilledIn) {
    const auto tail = ShareTail::loadFromNib();
    // These assertions come first because the lines below dereference the view and its two parts.
    ASSERT_TRUE(tail);
    ASSERT_TRUE(tail->icon());
    ASSERT_TRUE(tail->titleLabel());
    EXPECT_TRUE(tail->icon()->image());
    const auto text = tail->titleLabel()->attributedText();
    EXPECT_NE(text.text().find("Zentrova"), std::string::npos);
    // Finding the name is not enough: the placeholder must be gone too, so the text was filled in
    // and not merely extended.
    EXPECT_EQ(text.text().find("%@"), std::string::npos);
}

}  // namespace
