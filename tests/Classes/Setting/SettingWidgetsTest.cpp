// The settings bar's back button on pushed and presented screens, the list cell's card shape
// across reuse, the help-centre cell's texts and the mail's device model names.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Classes/Setting/Helper/EmailHelper.h"
#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "Classes/Setting/UI/Widgets/FAQCell.h"
#include "Classes/Setting/UI/Widgets/SettingCell.h"
#include "core/AppSettings.h"
#include "platform/ui/ShapeLayer.h"
#include "tests/Classes/Setting/SettingTest.h"

namespace {

using settingtest::SettingScreensTest;

// A screen that carries the bar at its top, as the settings pages do.
class BarScreen : public ui::ViewController {
public:
    // The bar is made only when the view loads, so `bar` is null until the screen has been pushed
    // or presented. Tests set its callbacks after that.
    void viewDidLoad() override {
        bar = CustomNav::initWithTitle("Bar");
        view()->addSubview(bar);
        bar->setFrame({0, 50, bar->frame().width(), CustomNav::kHeight});
    }
    std::shared_ptr<CustomNav> bar;
};

using CustomNavTest = SettingScreensTest;

// Covers both ways a screen can be shown, each with and without a back callback. A callback of the
// screen's own replaces the default leaving altogether, while the default picks pop or dismiss by
// how the screen was shown.
TEST_F(CustomNavTest, BackRunsTheCallbackOrPopsOrDismissesThenTellsTheDismissal) {
    struct Case {
        const char* name;
        bool presented;
        bool withBackCallBack;
        bool screenStays;
    };
    const Case cases[] = {
        {"pushed, own back", false, true, true},
        {"pushed, default back pops", false, false, false},
        {"presented, own back", true, true, true},
        {"presented, default back dismisses", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = ui::make<BarScreen>();
        if (c.presented) {
            screen->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
            navigation->presentViewController(screen, false);
            host->advance(1);
        } else {
            push(screen);
        }
        int backs = 0;
        int dismissals = 0;
        if (c.withBackCallBack) {
            screen->bar->backCallBack = [&] { ++backs; };
        }
        screen->bar->dismissCallBack = [&] { ++dismissals; };

        ASSERT_TRUE(host->tap(*screen->bar->backButton()));
        host->advance(1);

        // A presented screen is looked for over the stack and a pushed one at its top, since
        // presenting leaves the stack's top as it was.
        const bool shown = c.presented ? presented() == screen : top() == screen;
        EXPECT_EQ(shown, c.screenStays);
        EXPECT_EQ(backs, c.withBackCallBack ? 1 : 0);
        // The dismissal is told only when the bar itself closes the screen. With an own back
        // callback the counts are 1 and 0, without one they are 0 and 1.
        EXPECT_EQ(dismissals, c.withBackCallBack ? 0 : 1);
        // Leave the stack as it was for the next case.
        if (c.screenStays) {
            // Only the cases with an own callback leave the screen up. The others have already
            // closed it, so they must not be popped or dismissed a second time.
            if (c.presented) {
                screen->dismissViewController(false);
            } else {
                navigation->popViewController(false);
            }
            host->advance(1);
        }
        ASSERT_EQ(top(), home);
        ASSERT_EQ(presented(), nullptr);
    }
}

TEST_F(CustomNavTest, TitleByTextOrByKeyAndTheRightButtonRunsItsCallback) {
    auto byText = CustomNav::initWithTitle("Set_Title");
    auto byKey = CustomNav::initWithLocalizableKey("Set_Title");
    EXPECT_EQ(byText->title()->text(), "Set_Title");
    EXPECT_EQ(byKey->title()->text(), localizedString("Set_Title"));
    // Guards the comparison above: if the lookup merely handed the key back, both sides would be
    // "Set_Title" and that check would pass without a translation.
    EXPECT_NE(byKey->title()->text(), "Set_Title");
    EXPECT_EQ(byKey->frame(), (gfx::Rect{0, 0, 375, CustomNav::kHeight}));

    int taps = 0;
    byKey->otherCallBack = [&] { ++taps; };
    // The bar is in no window here, so the control event is sent straight to the button instead of
    // tapping the host.
    byKey->otherButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    EXPECT_EQ(taps, 1);
}

// Whether a corner point of the strip shows through its mask (no mask: everything shows).
bool shows(SettingCell& cell, gfx::Point point) {
    const auto& mask = cell.bgView()->layer().mask();
    if (!mask) {
        return true;
    }
    // A mask of another kind, or one without a path, counts as hiding the point. Such a mask
    // therefore fails the rows that expect square corners instead of passing unnoticed.
    auto shape = std::dynamic_pointer_cast<ui::ShapeLayer>(mask);
    return shape && shape->path() && shape->path()->contains(point);
}

struct CardShape {
    bool topCorners;     // the top corners show square
    bool bottomCorners;  // the bottom corners show square
    bool line;           // the hairline shows
};

// Lays the cell out at a list row's size, then samples one corner for the top pair and one for the
// bottom pair. A point half a unit in from each edge is enough: with a corner radius of 10, say,
// it lies about 13.4 from the arc's centre (9.5 × 1.414), outside the rounded shape, whereas a
// square corner contains it.
CardShape shapeOf(SettingCell& cell) {
    cell.setFrame({0, 0, 375, 57});
    cell.layoutIfNeeded();
    const gfx::Rect strip = cell.bgView()->bounds();
    const gfx::Point topLeft{0.5, 0.5};
    const gfx::Point bottomRight{strip.width() - 0.5, strip.height() - 0.5};
    return {shows(cell, topLeft), shows(cell, bottomRight), !cell.lineView()->isHidden()};
}

SettingCell::Data titled(std::string title) {
    return SettingCell::Data{{SettingCell::kTitleKey, std::move(title)}};
}

using SettingCellTest = SettingScreensTest;

TEST_F(SettingCellTest, FiveRowsReadAsOneCardAndAReusedCellTakesTheShapeOfItsNewRow) {
    struct Case {
        int row;
        CardShape shape;
    };
    // False stands for rounded. Row 0 rounds its top, row 4 rounds its bottom and drops the
    // hairline, and the three between are square with a line, so that the strips join into one
    // card.
    const Case cases[] = {
        {0, {false, true, true}}, {1, {true, true, true}},   {2, {true, true, true}},
        {3, {true, true, true}},  {4, {true, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        auto cell = ui::make<SettingCell>("kCellKey");
        cell->setData(titled("Row"));
        cell->setIndexPath(ui::IndexPath(0, c.row));
        const CardShape fresh = shapeOf(*cell);
        EXPECT_EQ(fresh.topCorners, c.shape.topCorners);
        EXPECT_EQ(fresh.bottomCorners, c.shape.bottomCorners);
        EXPECT_EQ(fresh.line, c.shape.line);
    }
    // The first and the last row's cells shown again for a middle row keep nothing of their shape.
    for (int from : {0, 4}) {
        SCOPED_TRACE(from);
        auto cell = ui::make<SettingCell>("kCellKey");
        cell->setData(titled("Edge"));
        // The layout that follows puts the edge row's shape in force, so the move to row 2 has
        // something to undo. Row 0 would leave rounded top corners behind, row 4 rounded bottom
        // corners and a hidden line.
        cell->setIndexPath(ui::IndexPath(0, from));
        (void)shapeOf(*cell);
        cell->setData(titled("Middle"));
        cell->setIndexPath(ui::IndexPath(0, 2));
        const CardShape reused = shapeOf(*cell);
        EXPECT_TRUE(reused.topCorners);
        EXPECT_TRUE(reused.bottomCorners);
        EXPECT_TRUE(reused.line);
        EXPECT_EQ(cell->titleLab()->text(), "Middle");
    }
}

TEST_F(SettingCellTest, DataSetTwiceKeepsOneSetOfViewsAndConstraints) {
    auto cell = ui::make<SettingCell>("kCellKey");
    cell->setData(titled("One"));
    // The counts are taken after the first setData and compared after the second. If setData built
    // its views or constraints afresh each time, they would grow, and a reused cell would collect
    // duplicates as the list scrolls.
    const auto subviews = cell->subviews().size();
    const auto stripViews = cell->bgView()->subviews().size();
    const auto constraints = cell->bgView()->constraints().size() + cell->titleLab()->constraints().size() +
                             cell->lineView()->constraints().size();
    cell->setData(titled("Two"));
    EXPECT_EQ(cell->subviews().size(), subviews);
    EXPECT_EQ(cell->bgView()->subviews().size(), stripViews);
    EXPECT_EQ(cell->bgView()->constraints().size() + cell->titleLab()->constraints().size() +
                  cell->lineView()->constraints().size(),
              constraints);
    EXPECT_EQ(cell->titleLab()->text(), "Two");
}

TEST_F(SettingCellTest, ATitleThatIsNotTextShowsNone) {
    struct Case {
        const char* name;
        SettingCell::Data data;
    };
    const Case cases[] = {
        {"no title key", SettingCell::Data{{"other", std::string("Other")}}},
        {"a number", SettingCell::Data{{SettingCell::kTitleKey, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = ui::make<SettingCell>("kCellKey");
        // A real title comes first, so the empty text at the end proves that the label was
        // cleared; a fresh cell could be empty anyway.
        cell->setData(titled("Before"));
        cell->setData(c.data);
        EXPECT_EQ(cell->titleLab()->text(), "");
    }
}

using FAQCellTest = SettingScreensTest;

TEST_F(FAQCellTest, KeysShowTheirTextsAndAKeyWithoutTextKeepsTheEarlierOne) {
    auto cell = ui::make<FAQCell>(FAQCell::kReuseIdentifier);
    cell->setTitle("FAQ_Title_2");
    cell->setDetail("FAQ_Detail_2");
    EXPECT_EQ(cell->titleLab()->text(), localizedString("FAQ_Title_2"));
    EXPECT_EQ(cell->detailLab()->text(), localizedString("FAQ_Detail_2"));

    // No text exists for this key. title() reports the new key, yet the label goes on showing the
    // text of the earlier one, so the two can disagree.
    cell->setTitle("FAQ_Title_99");
    EXPECT_EQ(cell->title(), "FAQ_Title_99");
    EXPECT_EQ(cell->titleLab()->text(), localizedString("FAQ_Title_2"));

    // With no earlier text to keep, the label stays empty and does not show the raw key.
    auto fresh = ui::make<FAQCell>(FAQCell::kReuseIdentifier);
    fresh->setTitle("FAQ_Title_99");
    EXPECT_EQ(fresh->titleLab()->text(), "");
}

TEST(EmailHelper, NamesTheModelsOfTheTableAndPassesOthersThrough) {
    struct Case {
        const char* identifier;
        const char* name;
    };
    // The match is exact and minds case: "iphone11,2" comes back unchanged although "iPhone11,2"
    // is in the table. Identifiers the table lacks, and the empty one, are returned as given. The
    // "Apple#" prefix belongs to some entries only; "iPhone10,6" gives a plain "iPhone X".
    const Case cases[] = {
        {"iPhone11,2", "Apple#iPhone XS"},
        {"iPhone11,4", "Apple#iPhone XS Max (China)"},
        {"iPhone11,6", "Apple#iPhone XS Max"},
        {"iPhone10,6", "iPhone X"},
        {"iPad2,5", "iPad Mini 1"},
        {"iPod3,1", "iPod Touch 3G"},
        {"x86_64", "iPhone Simulator"},
        {"iPhone9,3", "iPhone9,3"},
        {"iphone11,2", "iphone11,2"},
        {"iPhone15,2", "iPhone15,2"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EmailHelper::modelName(c.identifier), c.name) << c.identifier;
    }
}

// The fixture pins the machine identifier to "iPhone11,2", which the table turns into this name;
// it is also the PhoneModel line of the help centre's mail.
TEST_F(SettingScreensTest, TheMailNamesTheConfiguredPhone) {
    EXPECT_EQ(EmailHelper::deviceModelName(), "Apple#iPhone XS");
}

}  // namespace
