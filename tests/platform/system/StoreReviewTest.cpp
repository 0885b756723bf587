/*
 * Checks the review prompt from request to rating: the window it announces, the yearly limit, and
 * answers given by script, by direct call or by taps. Requests, ratings and the current prompt are
 * all reached through static calls on the controller, while the clock decides when a scripted
 * answer arrives and when old prompts stop counting.
 */
#include "platform/system/StoreReview.h"

#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/RuntimeClass.h"
#include "tests/platform/system/SystemTestSupport.h"

namespace sys {
namespace {

class StoreReviewTest : public systemtest::SystemTest {};

TEST_F(StoreReviewTest, AShownPromptAnnouncesItsWindowAndReleasesItWhenAnswered) {
    // Held weakly so that the test does not keep the window alive; a shared pointer here would
    // make the later expiry check fail.
    std::weak_ptr<ui::Window> seen;
    std::string className;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        ui::UIWindowDidBecomeVisibleNotification, [&](const foundation::Notification& n) {
            auto w = ui::Application::shared().windowForObject(n.object);
            if (w) {
                className = ui::runtimeClassName(*w);
                seen = w;
            }
        });
    StoreReviewController::requestReview();
    EXPECT_EQ(className, "SKStoreReviewPresentationWindow");
    EXPECT_FALSE(seen.expired());
    auto prompt = StoreReviewController::currentPrompt();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->superview(), &host->window());
    // Four stars, then Submit.
    ASSERT_TRUE(StoreReviewController::answer(4));
    EXPECT_TRUE(seen.expired());
    EXPECT_EQ(StoreReviewController::ratings(), std::vector<int>{4});
    EXPECT_EQ(prompt->superview(), nullptr);
}

TEST_F(StoreReviewTest, TheSystemShowsAtMostThreePromptsAYear) {
    // Each prompt is answered with 0 after half a second, so advancing one second per round closes
    // it before the next request.
    StoreReviewController::setScriptedRating(0, 0.5);
    for (int i = 0; i < 5; ++i) {
        StoreReviewController::requestReview();
        host->advance(1);
    }
    EXPECT_EQ(StoreReviewController::requestCount(), 5);
    EXPECT_EQ(StoreReviewController::ratings(), (std::vector<int>{0, 0, 0}));
    // 366 days lie beyond a full year, so the three earlier prompts no longer count against the
    // limit.
    time.advance(366 * 86400.0);
    StoreReviewController::requestReview();
    EXPECT_TRUE(StoreReviewController::currentPrompt());
    host->advance(1);

    StoreReviewController::setShowsPrompt(false);
    // Moving on another year rules out the limit as the reason why no prompt appears.
    time.advance(366 * 86400.0);
    StoreReviewController::requestReview();
    EXPECT_FALSE(StoreReviewController::currentPrompt());
}

TEST_F(StoreReviewTest, APersonRatesWithTheStarButtons) {
    StoreReviewController::requestReview();
    auto prompt = StoreReviewController::currentPrompt();
    ASSERT_TRUE(prompt);
    host->pump();
    std::shared_ptr<ui::View> star;
    // A std::function is used because the lambda calls itself by name while walking the view tree.
    std::function<void(const std::shared_ptr<ui::View>&)> find = [&](const std::shared_ptr<ui::View>& v) {
        if (v->accessibilityIdentifier() == "review.star.3") {
            star = v;
        }
        for (const auto& s : v->subviews()) {
            find(s);
        }
    };
    find(prompt);
    ASSERT_TRUE(star);
    host->tap(*star);
    host->tap(*prompt->buttonAt(1));
    EXPECT_EQ(StoreReviewController::ratings(), std::vector<int>{3});
}

}  // namespace
}  // namespace sys
