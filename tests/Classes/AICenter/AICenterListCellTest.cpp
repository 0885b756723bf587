// The AI centre's card by itself: its first state, what each kind of entry shows, and an empty fill.

#include "Classes/AICenter/AICenterListCell.h"

#include <gtest/gtest.h>

#include "Extensions/ImageViewExtension.h"
#include "core/AppSettings.h"
#include "tests/support/TestEnvironment.h"

namespace {

class AICenterListCellTest : public testsupport::ScreenTest {};

// One card is filled again and again, as a table does when it reuses cells, so each fill has to
// undo what the previous kind left visible.
TEST_F(AICenterListCellTest, OnlyAnAnnouncedFeatureShowsTheBadgeAndTheReminderStrip) {
    auto cell = AICenterListCell::loadFromNib();
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->reuseIdentifier(), "AICenterListCell");
    EXPECT_FALSE(cell->isAllowNoti);
    EXPECT_EQ(cell->remineMeLabel()->text(), localizedString("REMIND_ME_TITLE"));
    EXPECT_TRUE(cell->okIcon()->isHidden());
    EXPECT_FALSE(cell->arrowIcon()->isHidden());
    EXPECT_EQ(cell->mainTitleLabel()->numberOfLines(), 0);

    // ComingSoon comes last on purpose: the badge and reminder checks after the loop work on the
    // card as this final fill leaves it.
    for (const AIType type : {AIType::Palm, AIType::BabyPrediction, AIType::Polygraph, AIType::OldFacial,
                              AIType::BabySimilar, AIType::Unknown, AIType::ComingSoon}) {
        SCOPED_TRACE(static_cast<int>(type));
        AIItemModel item;
        item.type = type;
        item.title = "Dream Reading";
        item.descript = "Tell us a dream";
        cell->itemModel = item;
        cell->configure();
        // The badge and the bottom strip follow the kind alone; title and description are shown
        // for each kind.
        const bool announced = type == AIType::ComingSoon;
        EXPECT_EQ(cell->comingIcon()->isHidden(), !announced);
        EXPECT_EQ(cell->bottomContainer()->isHidden(), !announced);
        EXPECT_EQ(cell->mainTitleLabel()->text(), "Dream Reading");
        EXPECT_EQ(cell->subTitleLabel()->text(), "Tell us a dream");
    }
    // Each language names its own badge in the "Image" table.
    EXPECT_EQ(ImageViewExtension::localizableKey(*cell->comingIcon()), "coming_soon_en");
    EXPECT_TRUE(cell->comingIcon()->image());

    // The reminded state swaps the label text and exchanges the arrow for the tick, the reverse of
    // the first state checked above.
    cell->showReminded();
    EXPECT_EQ(cell->remineMeLabel()->text(), localizedString("AI_CENTER_REMINDED"));
    EXPECT_FALSE(cell->okIcon()->isHidden());
    EXPECT_TRUE(cell->arrowIcon()->isHidden());

    // Filling without an entry must clear the texts and both images, or a reused card would keep
    // showing "Dream Reading".
    cell->itemModel.reset();
    cell->configure();
    EXPECT_EQ(cell->mainTitleLabel()->text(), "");
    EXPECT_EQ(cell->subTitleLabel()->text(), "");
    EXPECT_FALSE(cell->comingIcon()->image());
    EXPECT_FALSE(cell->backGroundImageView()->image());
}

}  // namespace
