/*
 * Checks the label helpers that turn plain text into attributed text with line spacing, kerning,
 * alignment or a coloured substring. Each test sets text and style on a label, calls a helper and
 * reads the attributed text back. The helpers work from the text already on the label, so it has
 * to be set first; without any they do nothing.
 */
#include "Extensions/LabelExtension.h"

#include "Extensions/ColorExtension.h"
#include "platform/ui/Make.h"
#include "tests/Extensions/ExtensionsTest.h"

namespace {

using LabelExtensionTest = ExtensionsTest;

TEST_F(LabelExtensionTest, LineSpacingScalesWithTheScreenWidth) {
    struct Case {
        double width;
        double spacing;
        double expected;
    };
    // Spacing grows with width / 375: 5 × 414 / 375 = 5.52 and 6 × 320 / 375 = 5.12.
    const Case cases[] = {{414, 5, 5.52}, {375, 5, 5}, {320, 6, 5.12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.spacing << " on a " << c.width << "-point screen");
        // Comes before the label is made, because it restarts the environment, and the kept width
        // ratio must be computed afresh for each case.
        setScreenWidth(c.width);
        auto label = ui::make<ui::Label>();
        label->setText("Your palm lines");
        label->setTextAlignment(gfx::TextAlignment::center);
        const auto font = gfx::Font::system(14);
        const auto color = ColorExtension::initWithHex("FFFFFF");
        LabelExtension::setLineSpacingColor(*label, c.spacing, font, color);

        ASSERT_TRUE(label->hasAttributedText());
        const auto text = label->attributedText();
        EXPECT_EQ(text.text(), "Your palm lines");
        EXPECT_NEAR(text.paragraphStyle().lineSpacing, c.expected, 1e-12);
        // The label was centred, but this helper does not carry that over into the paragraph
        // style.
        EXPECT_EQ(text.paragraphStyle().alignment, gfx::TextAlignment::natural);
        // Looking at the last character shows that the style spans the text to its end.
        const auto style = text.styleAt(text.text().size() - 1);
        EXPECT_EQ(style.font, font);
        EXPECT_EQ(style.color, color);
        EXPECT_FALSE(style.kern.has_value());
    }
}

TEST_F(LabelExtensionTest, LineSpacingTextAddsKernAndAlignment) {
    auto label = ui::make<ui::Label>();
    label->setFont(gfx::Font::system(13));
    label->setText("3 minutes left");
    LabelExtension::setLineSpacingText(*label, 4, 2, std::nullopt, gfx::colors::black,
                                       gfx::TextAlignment::center);
    const auto text = label->attributedText();
    EXPECT_EQ(text.paragraphStyle().alignment, gfx::TextAlignment::center);
    EXPECT_DOUBLE_EQ(text.paragraphStyle().lineSpacing, 4);
    EXPECT_EQ(text.styleAt(0).kern, 2);
    EXPECT_EQ(text.styleAt(0).font, gfx::Font::system(13));  // no font given: the label's own
}

// All three helpers must leave the label without attributed text, not give it an empty one.
TEST_F(LabelExtensionTest, LabelsWithoutTextAreLeftAlone) {
    auto label = ui::make<ui::Label>();
    LabelExtension::setLineSpacingColor(*label, 5, gfx::Font::system(14), gfx::colors::red);
    LabelExtension::setLineSpacingText(*label, 5, 1, std::nullopt, gfx::colors::red,
                                       gfx::TextAlignment::left);
    LabelExtension::addAttributesToSubstring(*label, "/", gfx::colors::red);
    EXPECT_FALSE(label->hasAttributedText());
    EXPECT_EQ(label->text(), "");
}

TEST_F(LabelExtensionTest, SubstringColourTouchesOnlyTheFirstOccurrence) {
    auto label = ui::make<ui::Label>();
    label->setTextColor(gfx::colors::white);
    label->setText("3/10");
    LabelExtension::addAttributesToSubstring(*label, "/", gfx::colors::red);
    const auto text = label->attributedText();
    // In "3/10" the slash is at index 1; its neighbours keep the white of the label's own text
    // colour.
    EXPECT_EQ(text.styleAt(0).color, gfx::colors::white);
    EXPECT_EQ(text.styleAt(1).color, gfx::colors::red);
    EXPECT_EQ(text.styleAt(2).color, gfx::colors::white);

    label->setText("1/2/3");
    LabelExtension::addAttributesToSubstring(*label, "/", gfx::colors::red);
    // "1/2/3" has slashes at 1 and 3, and the second one stays white.
    EXPECT_EQ(label->attributedText().styleAt(3).color, gfx::colors::white);

    label->setText("10");
    LabelExtension::addAttributesToSubstring(*label, "/", gfx::colors::red);
    // Setting plain text dropped the earlier attributed text, and a substring that is not found
    // does not bring it back.
    EXPECT_FALSE(label->hasAttributedText());
}

}  // namespace
