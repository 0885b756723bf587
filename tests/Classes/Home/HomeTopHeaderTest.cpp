// The home header: its four shortcut items in order, a tap on one of them, and the banner's taps
// handed on to the header's delegate.

#include "Classes/Home/HomeTopHeader.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Home/ShortCutItemCell.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Shows a header in a headless window, taps one shortcut and one banner page, and reads both from
// a single log kept by this delegate. Each entry names its source, so the log also proves the
// order of the taps. The names, position and width of the shortcut strip are checked before
// anything is tapped.
class Taps : public HomeTopHeaderDelegate {
public:
    void shortCutItemDidClick(int index) override { log.push_back("item " + std::to_string(index)); }
    void bannerDidClick(int index) override { log.push_back("banner " + std::to_string(index)); }
    std::vector<std::string> log;
};

class HomeTopHeaderTest : public testsupport::ScreenTest {
protected:
    void TearDown() override {
        header.reset();
        host.reset();
        // The clock belongs to the base fixture, so it can still run after the host is gone and
        // let short delayed work finish before the base tears down.
        time.advance(0.2);
        ScreenTest::TearDown();
    }
    // Made with the fixture object, hence before the base class's SetUp runs.
    std::unique_ptr<shell::HeadlessHost> host = std::make_unique<shell::HeadlessHost>();
    std::shared_ptr<HomeTopHeader> header;
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

TEST_F(HomeTopHeaderTest, FourAnimatedItemsUnderTheBannerAndTheirTaps) {
    header = ui::make<HomeTopHeader>(gfx::Rect(0, 0, 375, HomeTopHeader::kHeight));
    header->delegate = taps;
    host->setRootView(header);
    host->pump();
    EXPECT_EQ(header->banner()->frame(), (gfx::Rect{0, 0, 375, 90}));
    // The strip starts 17 points below the 90-point banner.
    EXPECT_DOUBLE_EQ(header->itemsCollectionView()->frame().minY(), 107);
    EXPECT_EQ(header->imgDataSource,
              (std::vector<std::string>{"AI_center", "self_slices", "Brain_Teaser", "Fun_ency"}));
    EXPECT_EQ(header->jsonNameDataSource, (std::vector<std::string>{"AI_center_Json", "self_slices_Json",
                                                                    "Brain_Teaser_Json", "Fun_ency_Json"}));
    const auto& items = header->itemsCollectionView();
    ASSERT_EQ(items->numberOfItemsInSection(0), 4);
    // Four 96-point items with their gaps do not fit 375 points: the strip scrolls sideways.
    EXPECT_GT(items->contentSize().width, items->bounds().width());
    // The cell is null unless it is loaded or if it has another type; the third item begins within
    // the visible width.
    const auto third =
        std::dynamic_pointer_cast<ShortCutItemCell>(items->cellForItem(ui::IndexPath::forItem(2, 0)));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->jsonName(), "Brain_Teaser_Json");
    EXPECT_EQ(third->titleLabel()->text(), header->titlesDataSource[2]);

    ASSERT_TRUE(host->tap(*third));
    // Two items give the banner four positions, so position 2 below is the second real page and
    // reports index 1.
    header->banner()->setDataSource({HomeItemModel{}, HomeItemModel{}});
    header->banner()->collectionView()->delegate()->didSelectItemAt(*header->banner()->collectionView(),
                                                                    ui::IndexPath::forItem(2, 0));
    EXPECT_EQ(taps->log, (std::vector<std::string>{"item 2", "banner 1"}));
    // An empty list leaves the banner nothing to roll before teardown.
    header->banner()->setDataSource({});
    for (int i = 0; i < 4; ++i) {
        // An item scrolled out of view may have no cell, so only loaded cells have their animation
        // stopped.
        if (auto cell = std::dynamic_pointer_cast<ShortCutItemCell>(
                items->cellForItem(ui::IndexPath::forItem(i, 0)))) {
            cell->aniView()->stop();
        }
    }
}

}  // namespace
