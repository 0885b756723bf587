// The baby customization sheet and its pickers in the headless host: chip widths from the measured
// captions, the item-to-value tables and the ring, which role logs its taps, the panel's offsets and
// background, and the progress buttons' set-up from the unlock token.

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyCustomizationView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/ProgressButtonConfigure.h"
#include "Classes/RewardAd/RewardADManager.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/AttributedText.h"
#include "platform/graphics/TextLayout.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/Idle.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

// Shared set-up for the sheet and picker tests. Each test gets its own headless host and a 375 by
// 812 root view, and whatever it adds under that root is laid out by pumping the host. The
// analytics base supplies the stored events that loggedTabs reads back.
class BabyCustomizationViewTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        // The screen facts are set before any view is made. Later checks lean on them: the hidden
        // panel sits at y 812, and the sheet's background image must come out at scale 3.
        foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        startStandIn();
        useBuiltResources({"en.lproj", "images"});
        host = std::make_unique<shell::HeadlessHost>();
        root = ui::make<ui::View>(gfx::Rect{0, 0, 375, 812});
        host->setRootView(root);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        // The root leaves the window and is released while the host still exists. The pump then
        // lets the host handle the removal before it is destroyed, and the last call drains what
        // is still queued so that it does not run into the next test.
        root->removeFromSuperview();
        root.reset();
        host->pump();
        host.reset();
        testsupport::runUntilIdle();
    }
    // A picker placed in the window, as wide as the sheet's row.
    template <typename Picker>
    std::shared_ptr<Picker> placed(BabyCustomizationType type) {
        // The row starts at x 27 and 27 + 348 = 375, so it ends at the screen's right edge. The
        // pump is needed before returning, because callers ask for cells at once and cells come
        // from layout. The root also holds the picker, so a test that places several in turn has
        // to remove them itself.
        auto picker = ui::make<Picker>(type);
        picker->setFrame({27, 100, 348, 34});
        root->addSubview(picker);
        host->pump();
        return picker;
    }
    // Which chips show the ring, by item.
    static std::vector<int> ringed(ui::CollectionView& list) {
        // Serves both pickers by trying each cell type in turn, since the two cell classes have
        // their own ring accessors. Only visible items are looked at, so an item scrolled out of
        // sight would not be reported even if it were selected.
        std::vector<int> out;
        for (const auto& path : list.indexPathsForVisibleItems()) {
            auto cell = list.cellForItem(path);
            std::shared_ptr<ui::View> ring;
            if (auto gender = std::dynamic_pointer_cast<BabyGenderCell>(cell)) {
                ring = gender->selectedLayer();
            } else if (auto tone = std::dynamic_pointer_cast<BabyEthnicityCell>(cell)) {
                ring = tone->selectedLayer();
            }
            if (ring && !ring->isHidden()) {
                out.push_back(path.item());
            }
        }
        return out;
    }
    static std::vector<std::string> loggedTabs() {
        // Queued work runs first so that events still on their way are stored before the read. The
        // result covers the whole test so far, so callers that want only recent taps must subtract
        // an earlier count.
        testsupport::runUntilIdle();
        std::vector<std::string> tabs;
        for (const auto& record : storedEvents("c000_babysimilar_piccli")) {
            tabs.push_back(analyticstest::fieldsOf(record).tab);
        }
        return tabs;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
};

TEST_F(BabyCustomizationViewTest, ChipsAreTheMeasuredCaptionPlus64TenApartFromZero) {
    auto picker = placed<BabyGenderCollectionView>(BabyCustomizationType::AIBaby);
    ASSERT_EQ(picker->datas().size(), 3u);
    // Expected left edge of the next chip. It starts at 0 and grows by each chip's width plus the
    // gap of 10.
    double x = 0;
    for (int i = 0; i < 3; ++i) {
        const auto& model = picker->datas()[static_cast<std::size_t>(i)];
        EXPECT_EQ(model.title, localizedString(picker->titles[static_cast<std::size_t>(i)]));
        EXPECT_EQ(model.icon, picker->images[static_cast<std::size_t>(i)]);
        gfx::TextStyle style;
        // Falls back to the system font at the same size when the named font cannot be found, so
        // the expected width is still measured with a usable font.
        style.font = gfx::Font::named("GothamRounded-Book", 14).value_or(gfx::Font::system(14));
        const double measured = gfx::TextLayout(gfx::AttributedText(model.title, style)).size().width;
        ASSERT_GT(measured, 0) << model.title;
        // The measured width is cut to a whole number before 64 is added. A caption 41.7 wide
        // gives 41 + 64 = 105, not 106, and the following chip then starts 115 further along.
        const int width = static_cast<int>(measured) + 64;
        EXPECT_EQ(BabyGenderCollectionView::chipWidth(model.title), width);
        const gfx::Rect frame(x, 0, width, 34);
        EXPECT_EQ(picker->rectDic().at(ui::IndexPath::forItem(i, 0)), frame) << i;
        // The list puts the chip where the layout was told.
        auto cell = picker->collectionView()->cellForItem(ui::IndexPath::forItem(i, 0));
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->frame(), frame) << i;
        x += width + 10;
    }
    // The running edge keeps the gap after the last chip, while the content size leaves it out.
    // With widths of 100, 110 and 120 the edge ends at 360 and the content is 350 wide.
    EXPECT_EQ(picker->lastX(), x);
    EXPECT_EQ(picker->flowLayout()->collectionViewContentSize().width, x - 10);
    EXPECT_EQ(picker->collectionView()->frame().width(), 348 - 20) << "20 short of the right edge";
}

TEST_F(BabyCustomizationViewTest, TheItemTablesAndTheRing) {
    auto gender = placed<BabyGenderCollectionView>(BabyCustomizationType::AIBaby);
    auto tone = placed<BabyEthnicityCollectionView>(BabyCustomizationType::AIBaby);
    EXPECT_EQ(gender->genderType(), babyGenderType::girl);
    EXPECT_EQ(tone->ethnicityType(), babyEthnicityType::white);
    EXPECT_EQ(ringed(*gender->collectionView()), std::vector<int>{0});
    EXPECT_EQ(ringed(*tone->collectionView()), std::vector<int>{0});

    // Index 3 is where the pickers differ: the gender list has three items, so it falls back to
    // girl, while the ethnicity list has a fourth, black. Indexes 4 and -1 are outside both lists
    // and give the first value with no ring. The closing 0 checks that a valid index brings the
    // ring back. The ringShown column is for the ethnicity picker only.
    const struct {
        int index;
        babyGenderType gender;
        babyEthnicityType ethnicity;
        bool ringShown;
    } cases[] = {
        {1, babyGenderType::boy, babyEthnicityType::yellow, true},
        {2, babyGenderType::surprise, babyEthnicityType::Latin, true},
        {3, babyGenderType::girl, babyEthnicityType::black, true},
        {4, babyGenderType::girl, babyEthnicityType::white, false},
        {-1, babyGenderType::girl, babyEthnicityType::white, false},
        {0, babyGenderType::girl, babyEthnicityType::white, true},
    };
    for (const auto& c : cases) {
        gender->setSelectIndex(c.index);
        tone->setSelectIndex(c.index);
        EXPECT_EQ(gender->genderType(), c.gender) << c.index;
        EXPECT_EQ(tone->ethnicityType(), c.ethnicity) << c.index;
        // The gender picker has an ethnicity value too, and it must stay white whatever index is
        // chosen.
        EXPECT_EQ(gender->ethnicityType(), babyEthnicityType::white);
        // Reloading and pumping sets the cells up again from the new index before the rings are
        // read.
        gender->collectionView()->reloadData();
        tone->collectionView()->reloadData();
        host->pump();
        // Worked out apart from the table because index 3 shows a ring in the ethnicity list but
        // not in this one.
        const bool genderRing = c.index >= 0 && c.index < 3;
        EXPECT_EQ(ringed(*gender->collectionView()),
                  genderRing ? std::vector<int>{c.index} : std::vector<int>{})
            << c.index;
        EXPECT_EQ(ringed(*tone->collectionView()),
                  c.ringShown ? std::vector<int>{c.index} : std::vector<int>{})
            << c.index;
    }
}

TEST_F(BabyCustomizationViewTest, TapsMoveTheRingAndOnlyTheSimilarityRoleLogsThem) {
    for (const auto role : {BabyCustomizationType::AIBaby, BabyCustomizationType::BabySimilar}) {
        auto gender = placed<BabyGenderCollectionView>(role);
        auto tone = placed<BabyEthnicityCollectionView>(role);
        // Both pickers are placed at y 100, with this one added last and so on top. Moving it to
        // 180 clears the gender row, which ends at 134, so that taps on the gender chips reach
        // them.
        tone->setFrame({27, 180, 348, 34});
        host->pump();
        // The stored events are not cleared between the two roles, so the count taken here marks
        // where this role's taps begin.
        const auto before = loggedTabs().size();
        // The same chip is tapped twice: the second tap changes neither the value nor the ring,
        // yet it still counts as a tap, hence the two gender entries expected below. The chip is
        // looked up again on each pass instead of being kept across a tap.
        for (int tapped : {2, 2}) {
            auto chip = gender->collectionView()->cellForItem(ui::IndexPath::forItem(tapped, 0));
            ASSERT_TRUE(chip);
            ASSERT_TRUE(host->tap(*chip));
            host->advance(0.3);
            EXPECT_EQ(gender->genderType(), babyGenderType::surprise);
            EXPECT_EQ(ringed(*gender->collectionView()), std::vector<int>{2});
        }
        auto icon = tone->collectionView()->cellForItem(ui::IndexPath::forItem(3, 0));
        ASSERT_TRUE(icon);
        ASSERT_TRUE(host->tap(*icon));
        host->advance(0.3);
        EXPECT_EQ(tone->ethnicityType(), babyEthnicityType::black);
        EXPECT_EQ(ringed(*tone->collectionView()), std::vector<int>{3});

        const auto tabs = loggedTabs();
        const std::vector<std::string> logged(tabs.begin() + static_cast<std::ptrdiff_t>(before), tabs.end());
        if (role == BabyCustomizationType::BabySimilar) {
            EXPECT_EQ(logged, (std::vector<std::string>{"gender", "gender", "skin"}));
            for (const auto& record : storedEvents("c000_babysimilar_piccli")) {
                const auto fields = analyticstest::fieldsOf(record);
                EXPECT_EQ(fields.enter, "");
                EXPECT_EQ(fields.position, "");
                EXPECT_EQ(fields.remark, "");
            }
        } else {
            EXPECT_TRUE(logged.empty());
        }
        gender->removeFromSuperview();
        tone->removeFromSuperview();
    }
}

TEST_F(BabyCustomizationViewTest, TheSheetSlidesBetweenZeroAndPlus406AndOnlyItsButtonCloses) {
    auto sheet = ui::make<BabyCustomizationView>();
    sheet->setFrame(root->bounds());
    root->addSubview(sheet);
    host->pump();
    // The panel is 406 high and its top edge lies on the bottom edge of the 812 high screen.
    EXPECT_EQ(sheet->bgView()->frame(), gfx::Rect(0, 812, 375, 406)) << "out of sight at first";
    EXPECT_EQ(sheet->genderView()->type(), BabyCustomizationType::AIBaby);
    EXPECT_EQ(sheet->ethnicityView()->type(), BabyCustomizationType::AIBaby);
    EXPECT_EQ(sheet->predictB()->delegate(), sheet);
    EXPECT_EQ(sheet->predictB()->progressL()->text(), "Predict");

    sheet->showSheet();
    // Checked with no pump or time advance in between, so the panel's frame must hold its final
    // place as soon as the call returns.
    EXPECT_EQ(sheet->bgView()->frame(), gfx::Rect(0, 812 - 406, 375, 406));
    host->pump();
    // The button keeps 30 on either side, 375 - 60 = 315, and 48 below it, which puts its top at
    // 406 - 48 - 60 = 298 inside the panel.
    EXPECT_EQ(sheet->predictB()->frame(), gfx::Rect(30, 406 - 48 - 60, 315, 60));
    const auto image = sheet->bgView()->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), gfx::Size(375, 406));
    EXPECT_EQ(image->scale(), 3);
    EXPECT_EQ(ViewExtension::cornerRadius(*sheet->bgView()), 9);
    EXPECT_EQ(ringed(*sheet->genderView()->collectionView()), std::vector<int>{0});
    EXPECT_EQ(ringed(*sheet->ethnicityView()->collectionView()), std::vector<int>{0});

    // Neither the close action without a block nor a tap on the veil closes anything.
    sheet->closeClick();
    // The point's y of 100 is well above the shown panel, whose top is at 406, so the tap lands on
    // the veil. It is tried once with no block set and again below with one, where the counter
    // would give away a call.
    ASSERT_TRUE(host->tap(*sheet->effectView(), gfx::Point{187, 100}));
    int closed = 0;
    sheet->closeClickBlock = [&] { ++closed; };
    ASSERT_TRUE(host->tap(*sheet->effectView(), gfx::Point{187, 100}));
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(host->tap(*sheet->closeButton()));
    host->advance(0.5);
    EXPECT_EQ(closed, 1);

    sheet->hideSheet();
    EXPECT_EQ(sheet->bgView()->frame(), gfx::Rect(0, 812, 375, 406));
}

TEST_F(BabyCustomizationViewTest, ConfigurePicksTheRequestFillOnlyWithTheToken) {
    // The callbacks do nothing, because only the identity of the delegate is compared.
    struct Recorder : ProgressButtonDelegate {
        void progressButtonDidClick() override {}
        void progressButtonDidFinish() override {}
        void progressButtonRequestDidFinish() override {}
    };
    auto listener = std::make_shared<Recorder>();
    // The middle row shows that holding some other token is not enough, and the last that the
    // right one is found even when it is not first in the list.
    const struct {
        std::vector<std::string> ids;
        ProgressType type;
    } cases[] = {
        {{}, ProgressType::Progress_Normal},
        {{"unlock_old_once"}, ProgressType::Progress_Normal},
        {{"unlock_old_once", "unlock_baby_once"}, ProgressType::Progress_Request},
    };
    for (const auto& c : cases) {
        // The ids live in a shared manager and must be in place before configure runs, since the
        // button's type is chosen there.
        RewardADManager::shared().unlockIds = c.ids;
        auto button = ui::make<ProgressButton>();
        button->setFrame({0, 0, 315, 60});
        root->addSubview(button);
        ProgressButtonExtension::configure(*button, "Baby_Prediction_Button_Title",
                                           "Baby_Prediction_Button_Title_Predicting", listener, false,
                                           std::nullopt, true, 1.0 / 120);
        // The number of ids, 0, 1 or 2, tells the rows apart in a failure message.
        EXPECT_EQ(button->type(), c.type) << c.ids.size();
        EXPECT_EQ(button->normalString(), "Predict");
        EXPECT_EQ(button->animationString(), "Predicting");
        EXPECT_DOUBLE_EQ(button->normalStep(), 1.0 / 120);
        EXPECT_EQ(button->customizeFont(), gfx::Font::system(18));
        EXPECT_TRUE(button->isBackflow());
        EXPECT_EQ(button->delegate(), listener);
        EXPECT_EQ(button->progressL()->text(), "Predict");
        EXPECT_DOUBLE_EQ(button->progressV()->progress(), 1) << "a backwards bar rests full";
        button->removeFromSuperview();
    }
    // The manager outlives this test, so the ids are emptied for the tests that follow. The checks
    // above are all of the kind that carries on after a failure, so a failed one does not skip
    // this line.
    RewardADManager::shared().unlockIds.clear();
}

}  // namespace
