// The scan animation stepped by its owner's display link on the manual clock, and what the
// silhouette lets through.

#include "Classes/Facial/Camera/ScanAnimationView.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TestEnvironment.h"

namespace {

// Puts the animation view on a black screen in a headless host. The view is 300 × 400, and the
// positions in the tests follow from that size.
class ScanAnimationViewTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<ui::ViewController>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        scan = ui::make<ScanAnimationView>(gfx::Rect(0, 0, 300, 400));
        screen->view()->setBackgroundColor(gfx::Color{0, 0, 0, 1});
        screen->view()->addSubview(scan);
        host->pump();
    }
    void TearDown() override {
        // The link is stopped while the host still exists, and one more pump lets the host take
        // that in before it is destroyed.
        scan->stopLink();
        host->pump();
        host.reset();
        ScreenTest::TearDown();
    }
    double lineY() const { return scan->animationImageView()->frame().y(); }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::ViewController> screen;
    std::shared_ptr<ScanAnimationView> scan;
};

TEST_F(ScanAnimationViewTest, TheLineMovesDownAndUpAndTurnsAtTheEdges) {
    EXPECT_EQ(scan->oriFrame(), gfx::Rect(0, 10, 300, 60));
    EXPECT_EQ(lineY(), 10);
    for (int i = 0; i < 126; ++i) {
        scan->linkHandle();
    }
    EXPECT_EQ(lineY(), 388);
    EXPECT_TRUE(scan->isVertiacl());
    scan->linkHandle();
    EXPECT_EQ(lineY(), 391);
    EXPECT_FALSE(scan->isVertiacl());
    // Up again: 130 steps bring it to 1, the next to -2, where it turns.
    for (int i = 0; i < 130; ++i) {
        scan->linkHandle();
    }
    EXPECT_EQ(lineY(), 1);
    EXPECT_FALSE(scan->isVertiacl());
    scan->linkHandle();
    EXPECT_EQ(lineY(), -2);
    EXPECT_TRUE(scan->isVertiacl());
    // Only y may change; the line keeps the size it had in the start frame.
    EXPECT_EQ(scan->animationImageView()->frame().width(), 300);
    EXPECT_EQ(scan->animationImageView()->frame().height(), 60);
}

TEST_F(ScanAnimationViewTest, TheOwnersLinkStepsOncePerFrameAndAStopKeepsTheDirection) {
    scan->startLink();
    scan->startLink();  // a second start keeps the running link
    host->advance(1);
    // 60 frames of 3 points.
    EXPECT_NEAR(lineY(), 10 + 180, 3.01);
    // Three seconds make about 180 steps. The turn comes at step 127, so the line is on its way up
    // when the link is stopped.
    host->advance(2);
    EXPECT_FALSE(scan->isVertiacl());
    scan->stopLink();
    EXPECT_FALSE(scan->hasLink());
    EXPECT_TRUE(scan->isHidden());
    EXPECT_EQ(lineY(), 10);
    const double before = lineY();
    host->advance(1);
    EXPECT_EQ(lineY(), before);

    // Started again: from the start frame, still moving up.
    scan->setHidden(false);
    scan->startLink();
    // One frame takes the line from 10 to 7. Had the stop reset the direction, it would be at 13.
    host->advance(1.0 / 60);
    EXPECT_LT(lineY(), 10);
}

// The silhouette works as a mask by its opacity: the grid shows where it is opaque and nowhere
// when there is none.
TEST_F(ScanAnimationViewTest, TheGridShowsOnlyInsideTheSilhouette) {
    // A silhouette that is opaque on the left half only.
    const auto silhouette = gfx::Image::render({300, 400}, 1, [](gfx::Canvas& canvas) {
        canvas.fillRect({0, 0, 150, 400}, gfx::Color{1, 1, 1, 1});
    });
    ASSERT_TRUE(silhouette);
    // The brightest pixel of a strip: the grid's lines are bright on the black screen.
    const auto brightest = [&](const gfx::Image& image, int x0, int x1) {
        int best = 0;
        const double scale = image.scale();
        for (int y = static_cast<int>(100 * scale); y < static_cast<int>(300 * scale); ++y) {
            for (int x = static_cast<int>(x0 * scale); x < static_cast<int>(x1 * scale); ++x) {
                const auto p = image.pixelAt(x, y);
                best = std::max(best, p ? static_cast<int>(p->g) : 0);
            }
        }
        return best;
    };
    struct Case {
        const char* name;
        std::optional<gfx::Image> image;
        bool left, right;
    };
    // The case without a silhouette comes second, so it also shows that the earlier mask does not
    // linger.
    const Case cases[] = {{"half silhouette", silhouette, true, false}, {"none", std::nullopt, false, false}};
    for (const auto& c : cases) {
        scan->setBackgroudImage(c.image);
        host->pump();
        const auto frame = host->renderFromScratch();
        ASSERT_TRUE(frame);
        // The strips stay 10 points clear of the silhouette's edge at 150 and of the view's sides,
        // so blending at an edge cannot decide the result.
        EXPECT_EQ(brightest(*frame, 10, 140) > 60, c.left) << c.name;
        EXPECT_EQ(brightest(*frame, 160, 290) > 60, c.right) << c.name;
    }
    EXPECT_TRUE(ui::imageNamed(ScanAnimationView::kReseauImageName));
}

}  // namespace
