/*
 * Checks a divider and a two-sided switch that a layout file places on a screen. The fixture
 * registers a small file whose builder makes a host view, adds both widgets and connects them to
 * its outlets, then loads it, so each test starts from a wired screen. The tests resize the
 * widgets, tap the buttons found in the switch's tree and render to pixels, since frames alone
 * would not show dashes, colours or clear corners.
 */
#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/CardDividerView.h"
#include "Classes/Common/UI/Widget/DashView.h"
#include "Classes/Common/UI/Widget/GenderSelector.h"
#include "Classes/Common/UI/Widget/UIKitInterfaceFiles.h"
#include "platform/ui/Button.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

class ChosenGenders : public GenderSelectorDelegate {
public:
    void genderSelected(int tag) override { tags.push_back(tag); }
    std::vector<int> tags;
};

// A screen's file that places a divider and a gender switch, as the result and baby screens do.
class Placeholders : public ui::View, public ui::OutletHost {
public:
    // These names have to match the ones passed to file.connect in SetUp, or the outlets are not
    // filled.
    void bindOutlets(ui::OutletBinder& b) override {
        b.outlet("dividerView", dividerView);
        b.outlet("genderSelector", genderSelector);
    }
    std::shared_ptr<CardDividerView> dividerView;
    std::shared_ptr<GenderSelector> genderSelector;
};

// The buttons of the switch's content, left first.
std::vector<std::shared_ptr<ui::Button>> buttonsOf(const ui::View& view) {
    // Walks the tree depth first in subview order, not by position, so index 0 is the left button
    // only while the left half comes first in the tree.
    std::vector<std::shared_ptr<ui::Button>> found;
    for (const auto& sub : view.subviews()) {
        if (auto button = std::dynamic_pointer_cast<ui::Button>(sub)) {
            found.push_back(button);
        }
        const auto deeper = buttonsOf(*sub);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

class FileBuiltWidgetsTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        registerUIKitInterfaceFiles();
        // The builder runs when the file is loaded, not here, so the widgets' own files have to be
        // registered by then.
        ui::InterfaceFileRegistry::shared().add("Placeholders", [](ui::InterfaceFileBuilder& file) {
            auto screen = file.make<Placeholders>();
            screen->setFrame({0, 0, 375, 400});
            auto divider = file.make<CardDividerView>();
            divider->setFrame({16, 100, 343, 12});
            auto selector = file.make<GenderSelector>();
            selector->setFrame({100, 200, 160, 44});
            screen->addSubview(divider);
            screen->addSubview(selector);
            // Both widgets are passed as plain views although the outlets are typed; the assertion
            // at the end of SetUp shows that each arrived as its own type.
            file.connect(screen, "dividerView", std::shared_ptr<ui::View>(divider));
            file.connect(screen, "genderSelector", std::shared_ptr<ui::View>(selector));
            file.addTopLevelObject(screen);
        });
        auto result = ui::InterfaceFile::load("Placeholders");
        // A fatal failure here makes the test framework skip the test body, so the tests can use
        // the screen without checking it again.
        ASSERT_TRUE(result.ok()) << result.error;
        screen = result.first<Placeholders>();
        ASSERT_TRUE(screen && screen->dividerView && screen->genderSelector);
    }
    // The registry is shared by the whole process, so the entry is taken out again to keep it from
    // reaching other tests.
    void TearDown() override { ui::InterfaceFileRegistry::shared().remove("Placeholders"); }

    std::shared_ptr<Placeholders> screen;
};

TEST_F(FileBuiltWidgetsTest, TheDividerFillsItselfFromItsFileWhenItAwakes) {
    const auto& divider = *screen->dividerView;
    ASSERT_EQ(divider.subviews().size(), 1u);
    const auto& content = divider.subviews()[0];
    EXPECT_EQ(content->frame(), divider.bounds());
    EXPECT_EQ(content->backgroundColor(), gfx::colors::clear);
    ASSERT_EQ(content->subviews().size(), 1u);
    auto line = std::dynamic_pointer_cast<DashView>(content->subviews()[0]);
    ASSERT_TRUE(line);
    // The line is inset 16 on both sides and centred: 343 - 32 = 311 wide, and (12 - 1) / 2 = 5.5
    // down. After the resize below the same sums give 375 - 32 = 343 and (20 - 1) / 2 = 9.5.
    EXPECT_EQ(line->frame(), (gfx::Rect{16, 5.5, 311, 1}));
    // The content follows the divider's size.
    screen->dividerView->setFrame({0, 100, 375, 20});
    EXPECT_EQ(content->frame(), (gfx::Rect{0, 0, 375, 20}));
    EXPECT_EQ(line->frame(), (gfx::Rect{16, 9.5, 343, 1}));
    // A divider made in code has no file to awake from and stays empty.
    EXPECT_TRUE(ui::make<CardDividerView>(gfx::Rect(0, 0, 100, 10))->subviews().empty());

    // Drawn: the faint dashes on the line, nothing elsewhere.
    const auto image = screen->dividerView->renderToImage(1);
    // The loop covers the line's 343 columns on row 10, which the line spanning 9.5 to 10.5 partly
    // covers, so any alpha above zero counts as ink. A solid line would give 343 and a missing one
    // 0; the bounds of 100 and 300 accept only a broken line.
    int inked = 0;
    for (int x = 16; x < 359; ++x) {
        inked += uitest::pixel(image, x, 10).a > 0 ? 1 : 0;
    }
    EXPECT_GT(inked, 100);
    EXPECT_LT(inked, 300);
    // The first point lies left of the 16 inset, the second well above the line.
    EXPECT_EQ(uitest::pixel(image, 5, 10).a, 0);
    EXPECT_EQ(uitest::pixel(image, 100, 2).a, 0);
}

TEST_F(FileBuiltWidgetsTest, TheGenderSwitchReportsTheTappedSideToALiveDelegate) {
    auto& selector = *screen->genderSelector;
    EXPECT_TRUE(selector.clipsToBounds());
    ASSERT_TRUE(selector.leftContainer() && selector.leftIcon() && selector.rightContainer() &&
                selector.rightIcon());
    EXPECT_TRUE(selector.leftIcon()->image());
    EXPECT_TRUE(selector.rightIcon()->image());
    EXPECT_EQ(selector.leftContainer()->frame(), (gfx::Rect{0, 0, 80, 44}));
    EXPECT_EQ(selector.rightContainer()->frame(), (gfx::Rect{80, 0, 80, 44}));

    const auto buttons = buttonsOf(selector);
    ASSERT_EQ(buttons.size(), 2u);
    auto chosen = std::make_shared<ChosenGenders>();
    selector.setDelegate(chosen);
    // The right side is tapped first, so the expected tags follow the taps and not the order of
    // the buttons.
    buttons[1]->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    buttons[0]->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    EXPECT_EQ(chosen->tags, (std::vector<int>{GenderSelector::kGirlTag, GenderSelector::kBoyTag}));
    // Dropping the last reference must leave the switch without a delegate, and the tap after it
    // must pass quietly.
    chosen.reset();
    buttons[0]->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    EXPECT_FALSE(selector.delegate());
}

TEST_F(FileBuiltWidgetsTest, TheGenderSwitchStaysACapsuleAtEverySize) {
    auto& selector = *screen->genderSelector;
    // Layout is forced before each reading so that the radius belongs to the current size: half
    // the height, 44 / 2 = 22 and then 60 / 2 = 30.
    selector.layoutIfNeeded();
    EXPECT_EQ(selector.layer().cornerRadius(), 22);
    selector.setFrame({0, 0, 200, 60});
    selector.layoutIfNeeded();
    EXPECT_EQ(selector.layer().cornerRadius(), 30);
    EXPECT_EQ(selector.rightContainer()->frame(), (gfx::Rect{100, 0, 100, 60}));

    const auto image = selector.renderToImage(1);
    // The boy's half is the action blue, the girl's the violet, and the rounded corners are clear.
    EXPECT_TRUE(uitest::colorIs(image, 20, 30, {0x45, 0x58, 0xFF, 255}, 4));
    EXPECT_TRUE(uitest::colorIs(image, 180, 30, {0xBB, 0x47, 0xFF, 255}, 4));
    // Both points lie about 40 from the centre of their corner's arc, whose radius is 30, so the
    // clipping has to leave them clear.
    EXPECT_EQ(uitest::pixel(image, 1, 1).a, 0);
    EXPECT_EQ(uitest::pixel(image, 198, 58).a, 0);
    // A white sign in the middle of each half.
    for (const double middle : {50.0, 150.0}) {
        // Counts near-white pixels in a 24 by 24 box around the half's centre, for the left half x
        // 38 to 61 and y 18 to 41. More than 30 of the 576 is enough, so the exact shape of the
        // sign is left open.
        int white = 0;
        for (int y = 18; y < 42; ++y) {
            for (int x = static_cast<int>(middle) - 12; x < static_cast<int>(middle) + 12; ++x) {
                white += uitest::nearColor(uitest::pixel(image, x, y), uitest::kWhite, 30) ? 1 : 0;
            }
        }
        EXPECT_GT(white, 30) << middle;
    }
}

}  // namespace
