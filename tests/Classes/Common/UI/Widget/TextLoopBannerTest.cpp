#include "Classes/Common/UI/Widget/TextLoopBanner.h"

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/MarqueeFlowLayout.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

constexpr double kFrame = 1.0 / 60;

class TextLoopBannerTest : public uitest::UiTest {
protected:
    std::shared_ptr<TextLoopBanner> makeBanner() {
        auto banner = ui::make<TextLoopBanner>(gfx::Rect(0, 0, 200, 20));
        container->addSubview(banner);
        return banner;
    }
    double offset(const TextLoopBanner& banner) const { return banner.collectionView()->contentOffset().y; }
    // The banner rolls for as long as it lives: letting it go stops it, and a delayed start it had
    // scheduled finds nothing when it comes.
    void letGo(std::shared_ptr<TextLoopBanner>& banner) {
        const std::weak_ptr<TextLoopBanner> weak = banner;
        banner->removeFromSuperview();
        banner.reset();
        EXPECT_TRUE(weak.expired());
        time.advance(TextLoopBanner::kStartDelay);
    }

    std::shared_ptr<ui::View> container = ui::make<ui::View>(gfx::Rect(0, 0, 375, 100));
};

std::vector<std::string> titles(const TextLoopBanner& banner) {
    std::vector<std::string> out;
    for (const auto& cell : banner.cells()) {
        out.push_back(cell->title().value_or("?"));
    }
    return out;
}

TEST_F(TextLoopBannerTest, RollsEverySevenSecondsAndWrapsSeamlesslyAtTheCopy) {
    auto banner = makeBanner();
    EXPECT_FALSE(banner->isUserInteractionEnabled());
    banner->setDataSource({"a", "b", "c"});
    EXPECT_EQ(banner->dataSource(), (std::vector<std::string>{"a", "b", "c", "a"}));
    EXPECT_EQ(titles(*banner), banner->dataSource());
    EXPECT_EQ(banner->collectionView()->contentSize(), (gfx::Size{200, 80}));
    EXPECT_EQ(banner->cells()[2]->frame(), gfx::Rect(0, 40, 200, 20));
    EXPECT_FALSE(banner->isRolling());
    time.advance(0.1);
    EXPECT_TRUE(banner->isRolling());

    // Two rolls: to "b", then to "c".
    time.advance(7);
    EXPECT_EQ(banner->currentIndex(), 1u);
    time.advance(0.5);
    EXPECT_DOUBLE_EQ(offset(*banner), 20);
    time.advance(7);
    EXPECT_DOUBLE_EQ(offset(*banner), 40);
    EXPECT_EQ(banner->currentIndex(), 2u);

    // The third roll, frame by frame: the list moves up to the copy of "a" and, in the frame the
    // scroll ends, jumps back to the real "a" without ever showing anything else.
    time.advance(6.5 - 3 * kFrame);
    EXPECT_DOUBLE_EQ(offset(*banner), 40);
    double last = 40;
    bool jumped = false;
    for (int frame = 0; frame < 60 && !jumped; ++frame) {
        time.advance(kFrame);
        const double now = offset(*banner);
        if (now == 0) {
            jumped = true;
            EXPECT_GT(last, 40);
            EXPECT_EQ(banner->currentIndex(), 0u);
        } else {
            EXPECT_GE(now, last);
            EXPECT_LE(now, 60);
            if (now > 40) {
                EXPECT_EQ(banner->currentIndex(), 3u);
            }
        }
        last = now;
    }
    EXPECT_TRUE(jumped);
    EXPECT_FALSE(banner->collectionView()->isScrollAnimating());

    // What shows at the seam: the copy at the bottom of the list looks exactly like the first cell.
    const auto atStart = banner->renderToImage(1);
    banner->collectionView()->setContentOffset({0, 60});
    const auto atCopy = banner->renderToImage(1);
    banner->collectionView()->setContentOffset({0, 0});
    EXPECT_TRUE(uitest::sameBytes(atStart, atCopy));

    // And the loop goes on from the start.
    time.advance(7);
    EXPECT_DOUBLE_EQ(offset(*banner), 20);
    EXPECT_EQ(banner->currentIndex(), 1u);
    letGo(banner);
}

TEST_F(TextLoopBannerTest, OneTextRollsToItsCopyAndAnEmptyListChangesNothing) {
    auto banner = makeBanner();
    banner->setDataSource({"only"});
    EXPECT_EQ(banner->dataSource(), (std::vector<std::string>{"only", "only"}));
    time.advance(7.2);
    for (int roll = 0; roll < 3; ++roll) {
        EXPECT_EQ(banner->currentIndex(), 1u) << roll;
        time.advance(0.5);
        EXPECT_EQ(banner->currentIndex(), 0u) << roll;
        EXPECT_DOUBLE_EQ(offset(*banner), 0);
        time.advance(6.5);
    }

    banner->setDataSource({});
    EXPECT_EQ(banner->dataSource(), (std::vector<std::string>{"only", "only"}));
    EXPECT_TRUE(banner->isRolling());

    // A new list starts over from its first text.
    banner->setDataSource({"x", "y"});
    EXPECT_EQ(titles(*banner), (std::vector<std::string>{"x", "y", "x"}));
    EXPECT_EQ(banner->currentIndex(), 0u);
    EXPECT_DOUBLE_EQ(offset(*banner), 0);
    EXPECT_FALSE(banner->isRolling());
    time.advance(7.2);
    EXPECT_EQ(banner->currentIndex(), 1u);
    letGo(banner);
}

TEST_F(TextLoopBannerTest, CellsShowTheirTextInTheBannerStyle) {
    auto banner = makeBanner();
    banner->setDataSource({"hello"});
    const auto& label = banner->cells()[0]->titleLabel();
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_EQ(label->frame(), banner->cells()[0]->bounds());
    const gfx::AttributedText text = label->attributedText();
    EXPECT_EQ(text.text(), "hello");
    // 12 points on a 414-point screen, scaled to this 375-point one.
    EXPECT_NEAR(text.paragraphStyle().minimumLineHeight, 12 * 375.0 / 414, 1e-9);
    EXPECT_EQ(text.styleAt(0).font->size(), 8);
    EXPECT_EQ(*text.styleAt(0).color, gfx::colors::white.withAlpha(0.7));
    letGo(banner);
}

TEST_F(TextLoopBannerTest, ABannerThatGoesAwayStopsAndIsFreed) {
    std::weak_ptr<TextLoopBanner> weak;
    {
        auto banner = makeBanner();
        weak = banner;
        banner->setDataSource({"a", "b"});
        time.advance(7.2);  // mid-scroll: the list's own animation is running too
        EXPECT_TRUE(banner->collectionView()->isScrollAnimating());
        banner->removeFromSuperview();
    }
    EXPECT_TRUE(weak.expired());
    time.advance(30);
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), 0u);

    // Freed before its delayed start: the start finds nothing to start.
    {
        auto banner = makeBanner();
        weak = banner;
        banner->setDataSource({"a"});
        banner->removeFromSuperview();
    }
    EXPECT_TRUE(weak.expired());
    time.advance(8);
    EXPECT_EQ(foundation::RunLoop::main().pendingCount(), 0u);
}

TEST(MarqueeFlowLayout, PlacesEveryItemAtItsStoredFrame) {
    using IndexPath = MarqueeFlowLayout::IndexPath;
    MarqueeFlowLayout layout;
    EXPECT_EQ(layout.collectionViewContentSize(), (gfx::Size{0, 0}));
    EXPECT_TRUE(layout.layoutAttributesForElementsInRect({0, 0, 100, 100}).empty());
    layout.setRectDic(std::map<IndexPath, gfx::Rect>{});
    EXPECT_EQ(layout.collectionViewContentSize(), (gfx::Size{0, 0}));
    EXPECT_TRUE(layout.layoutAttributesForElementsInRect({0, 0, 100, 100}).empty());

    EXPECT_EQ(layout.scrollDirection(), MarqueeFlowLayout::ScrollDirection::vertical);
    layout.didLayout();
    EXPECT_TRUE(layout.shouldInvalidateLayoutForBoundsChange({0, 0, 320, 40}));
    EXPECT_EQ(layout.scrollDirection(), MarqueeFlowLayout::ScrollDirection::horizontal);
    EXPECT_TRUE(layout.needsLayout());

    const std::map<IndexPath, gfx::Rect> rects{
        {{0, 0}, {10, 0, 60, 30}},
        {{0, 1}, {80, 0, 120, 30}},
        {{0, 2}, {16, 40, 90, 30}},
    };
    layout.setRectDic(rects);
    EXPECT_EQ(layout.collectionViewContentSize(), (gfx::Size{200, 0}));
    // Every item is answered, also for a rectangle that meets none of them.
    for (const gfx::Rect& area : {gfx::Rect(0, 0, 320, 80), gfx::Rect(1000, 1000, 1, 1)}) {
        const auto attributes = layout.layoutAttributesForElementsInRect(area);
        ASSERT_EQ(attributes.size(), 3u);
        for (const auto& attribute : attributes) {
            EXPECT_EQ(attribute.frame, rects.at(attribute.indexPath));
        }
        EXPECT_EQ(layout.attrsArray(), attributes);
    }
}

}  // namespace
