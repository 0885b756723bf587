#include "Classes/Common/UI/Widget/LoadFailedView.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "Classes/Common/UI/Widget/RetestTipsView.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "core/AppSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "tests/support/ui/UiTestSupport.h"

namespace {

constexpr double kPi = std::numbers::pi;

class CountingRefresh : public refreshDelegate {
public:
    void refreshData() override { ++refreshes; }
    int refreshes = 0;
};

class LoadFailedViewTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        strip = LoadFailedView::loadFromNib();
        ASSERT_TRUE(strip);
        strip->setDelegate(owner);
    }
    // The icon's angle as drawn now, in (-π, π].
    double shownAngle() const {
        const auto value =
            strip->refreshIcon()->layer().presentationOrSelf()->valueForKeyPath("transform.rotation.z");
        return value ? std::get<double>(*value) : NAN;
    }
    std::size_t spins() const { return strip->refreshIcon()->layer().animationKeys().size(); }

    std::shared_ptr<CountingRefresh> owner = std::make_shared<CountingRefresh>();
    std::shared_ptr<LoadFailedView> strip;
};

TEST_F(LoadFailedViewTest, TheFileConnectsTheStripAndScalesItToTheScreen) {
    ASSERT_TRUE(strip->titleLabel() && strip->refreshIcon() && strip->refresButton() && strip->jumpButton());
    ASSERT_TRUE(strip->titleLabelLeft() && strip->bgWidth());
    EXPECT_EQ(strip->titleLabel()->font(), WidgetStyle::appFont(LoadFailedView::kTitleFontSize));
    EXPECT_DOUBLE_EQ(strip->titleLabelLeft().constant(), 24 * 375 / 414.0);
    EXPECT_DOUBLE_EQ(strip->bgWidth().constant(), LoadFailedView::panelWidth());
    EXPECT_DOUBLE_EQ(LoadFailedView::panelWidth(), 366 * 375 / 414.0);
    EXPECT_TRUE(strip->refreshIcon()->image());
    EXPECT_FALSE(strip->isAnimating());

    strip->layoutIfNeeded();
    const auto* panel = strip->titleLabel()->superview();
    EXPECT_NEAR(panel->frame().width(), 366 * 375 / 414.0, 1e-6);
    EXPECT_NEAR(panel->center().x, 375 / 2.0, 1e-6);
    EXPECT_NEAR(strip->titleLabel()->frame().minX(), 24 * 375 / 414.0, 1e-6);
    // The icon sits at the panel's right, under its refresh button, clear of the text.
    EXPECT_EQ(strip->refresButton()->center(), strip->refreshIcon()->center());
    EXPECT_LT(strip->titleLabel()->frame().maxX(), strip->refreshIcon()->frame().minX());
}

TEST_F(LoadFailedViewTest, LoadingSpinsTheIconOneTurnASecondAndFailingStopsIt) {
    strip->refreshIcon()->setHidden(true);
    strip->refresButton()->setHidden(true);
    strip->showLoading();
    EXPECT_EQ(strip->titleLabel()->text(), localizedString("Loading_Slogan"));
    EXPECT_EQ(strip->titleLabel()->text(), "Loading...");
    EXPECT_FALSE(strip->jumpButton()->isEnabled());
    EXPECT_FALSE(strip->refreshIcon()->isHidden());
    EXPECT_FALSE(strip->refresButton()->isHidden());
    ASSERT_EQ(spins(), 1u);

    // A second call, before and after the spin has started, adds nothing.
    strip->startRotation();
    EXPECT_EQ(spins(), 1u);
    time.advance(0);
    EXPECT_TRUE(strip->isAnimating());
    strip->startRotation();
    EXPECT_EQ(spins(), 1u);

    // One turn a second, round and round.
    struct Step {
        double after;
        double angle;
    };
    const Step steps[] = {{0.25, kPi / 2}, {0.25, kPi}, {0.25, -kPi / 2}, {0.5, kPi / 2}, {10, kPi / 2}};
    for (const auto& s : steps) {
        time.advance(s.after);
        // Angles compare modulo a whole turn (π and -π are the same).
        EXPECT_NEAR(std::remainder(shownAngle() - s.angle, 2 * kPi), 0, 1e-6) << s.after;
    }
    // The model is untouched: the spin is only drawn.
    EXPECT_DOUBLE_EQ(strip->refreshIcon()->transform().a, 1);

    strip->showFailed();
    EXPECT_EQ(strip->titleLabel()->text(), localizedString("LoadFailed_Slogan"));
    EXPECT_FALSE(strip->jumpButton()->isEnabled());
    EXPECT_EQ(spins(), 0u);
    EXPECT_FALSE(strip->isAnimating());
    EXPECT_NEAR(shownAngle(), 0, 1e-9);

    // Loading again spins again.
    strip->showLoading();
    time.advance(0.25);
    EXPECT_TRUE(strip->isAnimating());
    EXPECT_NEAR(shownAngle(), kPi / 2, 1e-6);
    // An owner may stop the spin itself, the way the home screen does once the strip is hidden.
    strip->refreshIcon()->layer().removeAllAnimations();
    EXPECT_FALSE(strip->isAnimating());
}

TEST_F(LoadFailedViewTest, TheButtonsRefreshThroughALiveOwnerAndOpenTheSettings) {
    strip->refresButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    EXPECT_EQ(owner->refreshes, 1);
    owner.reset();
    strip->refresButton()->sendActionsForControlEvents(ui::ControlEvents::touchUpInside);
    EXPECT_FALSE(strip->delegate());

    strip->jumpBtnClick(*strip->jumpButton());
    const auto& opened = ui::Application::shared().openedURLs();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back().url, std::string(ui::UIApplicationOpenSettingsURLString));
}

TEST_F(LoadFailedViewTest, ASpinningStripIsFreedWithItsOwner) {
    strip->showLoading();
    time.advance(0.5);
    ASSERT_TRUE(strip->isAnimating());
    std::weak_ptr<LoadFailedView> weak = strip;
    strip.reset();
    EXPECT_TRUE(weak.expired());
    time.advance(2);
}

TEST_F(LoadFailedViewTest, TheRetestTipShowsItsBubbleBehindItsText) {
    auto tips = RetestTipsView::loadFromNib();
    ASSERT_TRUE(tips);
    ASSERT_TRUE(tips->bgImageView());
    EXPECT_EQ(tips->bgImageView()->contentMode(), ui::ContentMode::scaleToFill);
    ASSERT_TRUE(tips->bgImageView()->image());
    EXPECT_EQ(tips->bgImageView()->image()->size(),
              (gfx::Size{RetestTipsView::kWidth, RetestTipsView::kHeight}));
    EXPECT_EQ(tips->bgImageView()->frame(), tips->bounds());

    const auto image = tips->renderToImage(1);
    ASSERT_TRUE(image);
    // The bubble's gradient runs from the action blue to the violet; its pointer is under the
    // middle and the corners beside the pointer are clear.
    const auto left = uitest::pixel(image, 20, 4);
    const auto right = uitest::pixel(image, 200, 4);
    EXPECT_GT(left.b, 200);
    EXPECT_LT(left.r, right.r);
    EXPECT_EQ(uitest::pixel(image, 110, 41).a, 255);
    EXPECT_EQ(uitest::pixel(image, 60, 42).a, 0);
    // The text is white over the bubble.
    bool white = false;
    for (int x = 30; x < 190 && !white; ++x) {
        white = uitest::nearColor(uitest::pixel(image, x, 19), uitest::kWhite, 40);
    }
    EXPECT_TRUE(white);
}

}  // namespace
