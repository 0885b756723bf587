// The similarity carousel: where a drag comes to rest, the section insets of the centred card,
// the cards' taps on their way to the result screen, and the look of three cards.

#include "Classes/Facial/BabySimilar/View/BabySimilarResultCollectionView.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Classes/Facial/BabySimilar/View/BabySimilarResultCell.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarResultContentView.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace {

// Writes down what the carousel reports to its delegate as short strings, so that a whole series
// of taps can be compared as one ordered list. The fixture places the content view in a headless
// host, gives it the cards and pumps, after which cells can be looked up by row. The arithmetic
// for stops and insets is checked through static functions that need no host. The other tests work
// on the live list by setting its offset, calling the cards' steps or dragging.
class Taps : public BabySimilarResultContenViewDelegate {
public:
    void retryAlertTapped() override { heard.push_back("retry link"); }
    void saveNowTapped(std::optional<int> row, std::optional<gfx::Image> snapshot) override {
        heard.push_back("save " + (row ? std::to_string(*row) : std::string("none")) +
                        (snapshot ? " picture" : " nothing"));
    }
    void retryTapped(BabySimilarRatio ratio) override {
        heard.push_back("retry " + std::string(rawValue(ratio)));
    }
    std::vector<std::string> heard;
};

class BabySimilarResultCollectionViewTest : public testsupport::ScreenTest {
protected:
    // The delegate is connected before the cards arrive, and the final pump lays the list out so
    // that its visible cells exist when this returns.
    void show(std::vector<BabySimilarResultCellModel> items) {
        host = std::make_unique<shell::HeadlessHost>();
        auto root = ui::make<ui::View>(gfx::Rect(0, 0, 375, 812));
        root->setBackgroundColor(gfx::Color::fromHex("#1B1E4B").value_or(gfx::colors::black));
        content = BabySimilarResultContentView::make({gfx::Image::filled(gfx::colors::red, {60, 60}),
                                                      gfx::Image::filled(gfx::colors::blue, {60, 60})});
        content->delegate = taps;
        content->setFrame({0, 60, 375, 700});
        root->addSubview(content);
        host->setRootView(root);
        content->setItems(std::move(items));
        host->pump();
    }
    void TearDown() override {
        content.reset();
        host.reset();
        ScreenTest::TearDown();
    }
    // Gives null when the list has no cell for the row or the cell is of another type, so callers
    // assert the result before using it.
    std::shared_ptr<BabySimilarResultCell> cellAt(int row) {
        return std::dynamic_pointer_cast<BabySimilarResultCell>(
            content->collectionView()->collectionView()->cellForItem({0, row}));
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<BabySimilarResultContentView> content;
    // Held by the fixture as well, so the record can still be read after the content view has been
    // released.
    std::shared_ptr<Taps> taps = std::make_shared<Taps>();
};

// The middle card has no picture and is in retry, which puts both looks of a card into one
// carousel.
std::vector<BabySimilarResultCellModel> threeCards() {
    return {
        {BabySimilarRatio::ratio_03, CellState::success, gfx::Image::filled(gfx::colors::green, {100, 100})},
        {BabySimilarRatio::ratio_05, CellState::retry, std::nullopt},
        {BabySimilarRatio::ratio_07, CellState::success, gfx::Image::filled(gfx::colors::white, {100, 100})},
    };
}

TEST_F(BabySimilarResultCollectionViewTest, SnapTargets) {
    // On a 375-point screen a page is 318 + 10 points; page 0 aims at −28, page 1 at 317.5, page 2
    // at 328 × 2 − 28.5 rounded up.
    struct Case {
        const char* name;
        double offset;
        double proposed;
        double velocity;
        std::size_t count;
        double expected;
    };
    // Speeds 0.3 and −0.31 lie on either side of the switch between the two rules. A slow release
    // goes to the stop nearest the proposed offset: 500 is 182.5 from 317.5 but 128 from 628. A
    // fling goes by the current offset instead: from 40 forward it reaches 317.5, although the
    // proposed 10 is nearer to −28.
    const Case cases[] = {
        {"fast fling forward from between pages 0 and 1", 40, 10, 0.5, 3, 317.5},
        {"fast fling back from between pages 1 and 2", 400, 900, -0.31, 3, 317.5},
        {"slow release nearest the proposed stop", 40, 400, 0.2, 3, 317.5},
        {"slow release past the middle of page 2", 0, 500, 0.3, 3, 628},
        {"fling past the last page", 700, 1000, 2, 3, 628},
        {"fling behind the first page", -40, -300, -2, 3, -28},
        {"no items aim at page 0", 500, 500, 0.1, 0, -28},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(
            BabySimilarResultCollectionView::snapTarget(c.offset, c.proposed, c.velocity, 0, 375, c.count),
            c.expected)
            << c.name;
    }
}

TEST_F(BabySimilarResultCollectionViewTest, SectionInsetsFollowTheCentredCard) {
    struct Case {
        int k;
        double left;
        double right;
    };
    // A card centred on the screen leaves (375 − 318) / 2 = 28.5 points at either side. Index 1
    // has the 10 points of card spacing taken off both, index 2 has no left inset, and an index
    // beyond the three cards gets the same insets as index 0.
    for (const auto& c : {Case{0, 28.5, 28.5}, Case{1, 18.5, 18.5}, Case{2, 0, 28.5}, Case{5, 28.5, 28.5}}) {
        const auto inset = BabySimilarResultCollectionView::sectionInset(c.k);
        EXPECT_DOUBLE_EQ(inset.top, 9) << c.k;
        EXPECT_DOUBLE_EQ(inset.bottom, 0) << c.k;
        EXPECT_NEAR(inset.left, c.left, 1e-9) << c.k;
        EXPECT_NEAR(inset.right, c.right, 1e-9) << c.k;
    }
    show(threeCards());
    auto& carousel = *content->collectionView();
    // Counts are compared with the value after the first layout. Asking for the inset already in
    // force adds nothing, and asking twice for index 2 adds one update.
    const int before = carousel.insetUpdates();
    carousel.updateSectionInset(0);
    EXPECT_EQ(carousel.insetUpdates(), before);
    carousel.updateSectionInset(2);
    carousel.updateSectionInset(2);
    EXPECT_EQ(carousel.insetUpdates(), before + 1);
    EXPECT_DOUBLE_EQ(carousel.layout()->sectionInset().left, 0);
}

TEST_F(BabySimilarResultCollectionViewTest, TapsReachTheResultScreenWithTheirRowAndBucket) {
    auto items = threeCards();
    // This fourth card carries the 0.7 bucket, yet the list below expects a retry of 0.3. That
    // shows the request is chosen by the card's index and not by the ratio in its model.
    items.push_back({BabySimilarRatio::ratio_07, CellState::retry, std::nullopt});
    show(items);
    const auto list = content->collectionView()->collectionView();
    for (int row = 0; row < 4; ++row) {
        // Pages are 328 points apart and the first rests at −28, so row 3 is at 984 − 28 = 956.
        // Scrolling there and pumping brings the row's cell into being.
        list->setContentOffset({328.0 * row - 28, 0});
        host->pump();
        auto cell = cellAt(row);
        ASSERT_TRUE(cell) << row;
        // The steps are called directly because some of their controls are hidden or disabled,
        // depending on the card's state.
        cell->handleButtonTap();
        cell->retryAlertTap();
        cell->saveTapped();
    }
    const std::vector<std::string> expected = {
        // A success card's action step does nothing.
        "retry link",
        "save 0 picture",
        "retry 0.5",
        "retry link",
        "save 1 nothing",
        "retry link",
        "save 2 picture",
        // Retry-now at index 3 asks for the first bucket.
        "retry 0.3",
        "retry link",
        "save 3 nothing",
    };
    EXPECT_EQ(taps->heard, expected);

    // Once the carousel has gone, a card's taps are dropped.
    auto cell = cellAt(3);
    ASSERT_TRUE(cell);
    // The root view holds the content view too, so it must be taken out there before the fixture
    // lets go of it. The local pointer keeps the card itself alive for the calls below.
    content->removeFromSuperview();
    content.reset();
    taps->heard.clear();
    cell->handleButtonTap();
    cell->retryAlertTap();
    cell->saveTapped();
    EXPECT_TRUE(taps->heard.empty());
}

TEST_F(BabySimilarResultCollectionViewTest, ThreeCardsSnapPageByPage) {
    show(threeCards());
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "baby_similar_carousel"));
    const auto list = content->collectionView()->collectionView();
    // A fling to the left moves one card on at a time.
    for (const double target : {317.5, 628.0}) {
        // The finger moves 100 points, less than half of a 328-point page, so it is the speed of
        // the release that carries the list on to the next card.
        host->drag(*content, {300, 300}, {200, 300}, 4, 1.0 / 120);
        host->advance(3);
        EXPECT_NEAR(list->contentOffset().x, target, 0.5);
        // True for the first stop alone, where the retry card is in the centre.
        if (target < 600) {
            // The card without a picture: blurred, with its error look and a dimmed pill.
            EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "baby_similar_carousel_retry"));
        }
    }
    EXPECT_TRUE(shelltest::matchesGolden(host->renderFromScratch(), "baby_similar_carousel_last"));
}

}  // namespace
