/*
 * Checks that font names resolve to installed families with the right weight, that unknown names
 * fail, and that metrics follow the size. The results depend on the fonts present on the machine,
 * so a missing family shows up here as a failed lookup.
 */
#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

#include "platform/graphics/internal/FontConfig.h"

namespace gfx {
namespace {

TEST(Font, AppFontNamesMapToInstalledFreeFonts) {
    struct Case {
        const char* name;
        const char* family;
        Font::Weight weight;
    };
    const Case cases[] = {
        {"GothamRounded-Book", "Noto Sans", Font::Weight::regular},
        {"GothamRounded-Medium", "Noto Sans", Font::Weight::medium},
        {"GothamRounded-Bold", "Noto Sans", Font::Weight::bold},
        {"PingFangSC-Semibold", "Noto Sans CJK SC", Font::Weight::semibold},
        {"Helvetica-Bold", "Noto Sans", Font::Weight::bold},
        {"Arial-BoldMT", "Noto Sans", Font::Weight::bold},
        {"DINAlternate-Bold", "DejaVu Sans", Font::Weight::bold},
    };
    for (const Case& c : cases) {
        const std::optional<Font> font = Font::named(c.name, 15);
        ASSERT_TRUE(font.has_value()) << c.name;
        EXPECT_EQ(font->name(), c.name);
        // family() is a comma-separated list with fallbacks after the first entry. Without a
        // comma, find() returns npos and substr() keeps the whole text. name() still gives the
        // name that was asked for, not the family that replaced it.
        EXPECT_EQ(font->family().substr(0, font->family().find(',')), c.family) << c.name;
        EXPECT_EQ(font->weight(), c.weight) << c.name;
        EXPECT_EQ(font->size(), 15);
    }
    // Every row of the table draws with a font that is installed here.
    for (const Font::Mapping& m : Font::fontTable()) {
        EXPECT_TRUE(Font::named(m.name, 12).has_value()) << m.name;
    }
}

TEST(Font, UnknownNamesReportNoFont) {
    // An unknown name must give no font rather than a silent substitute, so that callers can
    // choose their own fallback.
    EXPECT_FALSE(Font::named("NoSuchFont-Regular", 15).has_value());
    EXPECT_FALSE(Font::named("", 15).has_value());
    EXPECT_FALSE(Font::registerFontFile("no/such/font.ttf"));
}

TEST(Font, InstalledFamiliesAreFoundByName) {
    const std::optional<Font> mono = Font::named("DejaVu Sans Mono", 10);
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->family().substr(0, mono->family().find(',')), "DejaVu Sans Mono");
    // The fallbacks supply characters the chosen family lacks, such as Chinese ones.
    EXPECT_NE(mono->family().find("Noto Sans CJK SC"), std::string::npos) << "keeps the fallbacks";
}

TEST(Font, SystemFontAndMetrics) {
    const Font font = Font::system(20);
    EXPECT_EQ(font.size(), 20);
    EXPECT_EQ(Font::boldSystem(20).weight(), Font::Weight::bold);
    EXPECT_GT(font.ascender(), 10);
    // The descender is a positive distance below the baseline, which is why it is added to the
    // ascender to compare with the line height.
    EXPECT_GT(font.descender(), 2);
    EXPECT_GE(font.lineHeight(), font.ascender() + font.descender() - 0.01);
    // Metrics scale with the size: 72 dpi, one point per unit.
    EXPECT_NEAR(font.withSize(40).ascender(), 2 * font.ascender(), 0.05);
    // Changing the weight keeps family and size, so the result equals the bold system font made
    // directly.
    EXPECT_EQ(font.withWeight(Font::Weight::bold), Font::boldSystem(20));
}

TEST(Font, TheAppsOwnFontConfigurationHoldsOnlyTheFacesItDrawsWith) {
    // The machine has close to two thousand faces installed; the app's configuration keeps a few
    // hundred, whatever else is installed.
    const int faces = internal::configuredFaceCount();
    // The lower limit catches a configuration that found almost nothing, the upper one a
    // configuration that let in the whole system. Adding many faces to the app may require raising
    // the latter.
    EXPECT_GT(faces, 50);
    EXPECT_LT(faces, 600);
}

}  // namespace
}  // namespace gfx
