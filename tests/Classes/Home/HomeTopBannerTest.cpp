// The home banner on the manual clock: the wrapped list, the roll every 7 seconds with its seamless
// jump back, drags that end on a copy, a new list while rolling, taps, and the dots.

#include "Classes/Home/HomeTopBanner.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Puts lists of titled items into a banner in a headless window and moves the clock by hand to see
// where it stands. The banner adds a copy of the last item in front and of the first item behind,
// so positions in the view and indexes in the list differ by one. The tests follow that shift
// through offsets, dots and reported taps. They also fix the order around a roll: start delay,
// seven-second interval, stop on a drag or a new list, and restart.
HomeItemModel item(const std::string& title) {
    HomeItemModel model;
    model.title = title;
    return model;
}

std::vector<std::string> titles(const std::vector<HomeItemModel>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) {
        out.push_back(i.title);
    }
    return out;
}

// Keeps the reported indexes in order, so a test can compare a whole series of taps at once.
class Clicks : public HomeBannerClickDelegate {
public:
    void bannerDidClick(int index) override { indexes.push_back(index); }
    std::vector<int> indexes;
};

class HomeTopBannerTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
        auto root = ui::make<ui::View>(gfx::Rect(0, 0, 375, 812));
        // A page is as wide as the banner, so position n rests at offset 375 times n.
        banner = ui::make<HomeTopBanner>(gfx::Rect(0, 0, 375, 90));
        banner->delegate = clicks;
        root->addSubview(banner);
        host->setRootView(root);
        host->pump();
    }
    void TearDown() override {
        // The roll timer is the banner's own: it ends with the banner.
        banner.reset();
        host.reset();
        ScreenTest::TearDown();
    }
    [[nodiscard]] double offset() const { return banner->collectionView()->contentOffset().x; }
    // Finds the selected dot by identity among the dots and gives its place, or -1 when none of
    // them is selected, as with an empty list.
    [[nodiscard]] int selectedDot() const {
        const auto& dots = banner->pageControl()->dotArray();
        for (std::size_t i = 0; i < dots.size(); ++i) {
            if (dots[i] == banner->pageControl()->lastSelectedDot()) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeTopBanner> banner;
    std::shared_ptr<Clicks> clicks = std::make_shared<Clicks>();
};

TEST_F(HomeTopBannerTest, TwoItemsRollEverySevenSecondsAndJumpBackUnanimated) {
    banner->setDataSource({item("A"), item("B")});
    // B is repeated in front and A behind, which puts the real A at position 1 and the real B at
    // position 2.
    EXPECT_EQ(titles(banner->dataSource()), (std::vector<std::string>{"B", "A", "B", "A"}));
    host->pump();
    EXPECT_EQ(banner->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(offset(), 375);
    EXPECT_EQ(banner->pageControl()->dotArray().size(), 2u);
    EXPECT_EQ(selectedDot(), 0);
    EXPECT_DOUBLE_EQ(banner->pageControl()->frame().width(), 16);

    host->advance(HomeTopBanner::kStartDelay);
    ASSERT_TRUE(banner->isRolling());
    host->advance(7);
    // The interval only starts the scroll; this extra second lets the animation reach the page, at
    // 2 times 375.
    host->advance(1);
    EXPECT_EQ(banner->currentIndex(), 2);
    EXPECT_DOUBLE_EQ(offset(), 750);
    EXPECT_EQ(selectedDot(), 1);

    // At 14 s it reaches the copy of A and lands on the real A without a visible jump.
    host->advance(6);
    // Gives the animation time to reach position 3, the trailing copy, and the banner time to swap
    // it for position 1, which shows the same page.
    host->advance(1);
    EXPECT_EQ(banner->currentIndex(), 1);
    EXPECT_DOUBLE_EQ(offset(), 375);
    EXPECT_EQ(selectedDot(), 0);
}

TEST_F(HomeTopBannerTest, OneItemNeverRollsAndAnEmptyListHasNoDot) {
    banner->setDataSource({item("A")});
    // Twenty seconds would cover two rolls if a single item rolled at all.
    host->advance(20);
    EXPECT_FALSE(banner->isRolling());
    // A single item gets no copies, so position and index are both 0 and the tap below reports 0
    // without a shift.
    EXPECT_EQ(banner->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(banner->pageControl()->frame().width(), 3);
    banner->collectionView()->delegate()->didSelectItemAt(*banner->collectionView(),
                                                          ui::IndexPath::forItem(0, 0));

    banner->setDataSource({});
    EXPECT_EQ(banner->collectionView()->numberOfItemsInSection(0), 0);
    EXPECT_TRUE(banner->pageControl()->dotArray().empty());
    EXPECT_DOUBLE_EQ(banner->pageControl()->frame().width(), 0);
    EXPECT_EQ(clicks->indexes, (std::vector<int>{0}));
}

TEST_F(HomeTopBannerTest, TapsReportTheUnwrappedIndex) {
    banner->setDataSource({item("A"), item("B"), item("C")});
    host->pump();
    // The view holds C, A, B, C, A. Taking one off each position gives 0 and 2 for real pages, and
    // -1 and 3 for the copies at the ends.
    for (int position : {1, 3, 0, 4}) {
        banner->collectionView()->delegate()->didSelectItemAt(*banner->collectionView(),
                                                              ui::IndexPath::forItem(position, 0));
    }
    // The copies report indexes outside the list, which the receiver ignores.
    EXPECT_EQ(clicks->indexes, (std::vector<int>{0, 2, -1, 3}));
    banner->setDataSource({});
}

TEST_F(HomeTopBannerTest, ANewListStopsTheRollAndRollsAgainAfterATenthOfASecond) {
    banner->setDataSource({item("A"), item("B")});
    host->advance(3);
    ASSERT_TRUE(banner->isRolling());
    banner->setDataSource({item("C"), item("D"), item("E")});
    EXPECT_FALSE(banner->isRolling());
    // The new list starts at its first real page, wherever the old one stood.
    EXPECT_EQ(banner->currentIndex(), 1);
    host->advance(0.05);
    EXPECT_FALSE(banner->isRolling());
    // The two halves add up to the tenth of a second: no roll at 0.05, rolling at 0.1.
    host->advance(0.05);
    EXPECT_TRUE(banner->isRolling());
    // Long enough for one interval and its animation, and well short of a second roll.
    host->advance(7.5);
    EXPECT_EQ(banner->currentIndex(), 2);
    banner->setDataSource({});
}

TEST_F(HomeTopBannerTest, ADragOntoTheLeadingCopyLandsOnTheLastItemAndRollsHalfASecondLater) {
    banner->setDataSource({item("A"), item("B"), item("C")});
    host->advance(HomeTopBanner::kStartDelay);
    ASSERT_TRUE(banner->isRolling());
    // A finger pulls the first real page to the right: the copy of C (position 0) comes in.
    host->drag(*banner, {60, 40}, {330, 40}, 8, 1.0 / 60);
    // The finger has moved 270 of 375 points, and a drag switches the roll off.
    EXPECT_FALSE(banner->isRolling());
    // At most 120 frames, or two seconds, so a scroll that never settles ends in a failed check
    // and not in an endless loop.
    for (int i = 0; i < 120 && banner->collectionView()->isDecelerating(); ++i) {
        host->advance(1.0 / 60);
    }
    // The drag ended on position 0, the copy of C, and the banner moved to the real C at position
    // 3.
    EXPECT_EQ(banner->currentIndex(), 3);
    EXPECT_DOUBLE_EQ(offset(), 3 * 375);
    host->advance(0.3);
    EXPECT_EQ(selectedDot(), 2);
    EXPECT_TRUE(banner->isUserInteractionEnabled());
    // 0.3 and 0.1 make 0.4 s since the scroll settled, still under the half second; the next step
    // makes 0.6 and passes it.
    host->advance(0.1);
    EXPECT_FALSE(banner->isRolling());
    host->advance(0.2);
    EXPECT_TRUE(banner->isRolling());
    banner->setDataSource({});
}

}  // namespace
