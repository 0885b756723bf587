// The rating moments of the launched app: a returning paid user meets the rating alert on home and
// "like" brings the store's review prompt; the rating group is asked for only for bought traffic.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Common/Grade/IllegalGradeAlert.h"
#include "platform/system/StoreReview.h"
#include "platform/ui/Application.h"
#include "tests/support/app/AppHarness.h"

namespace {

class RatingLaunchTest : public apptest::AppHarness {
protected:
    // Looks through the direct subviews of the top screen's view, so an alert nested deeper is not
    // found. Null means that there is no top screen or no alert on it.
    [[nodiscard]] std::shared_ptr<IllegalGradeAlert> alert() const {
        const auto top = ui::Application::shared().topViewController();
        if (!top) {
            return nullptr;
        }
        for (const auto& view : top->view()->subviews()) {
            if (auto found = std::dynamic_pointer_cast<IllegalGradeAlert>(view)) {
                return found;
            }
        }
        return nullptr;
    }
    // Searches the requests recorded so far, and one that names the group is enough. A negative
    // answer therefore means something only after the launch has had time to ask.
    [[nodiscard]] bool askedForRatingGroup() const {
        const auto requests = configurationRequests();
        return std::any_of(requests.begin(), requests.end(), [](const auto& groups) {
            return std::find(groups.begin(), groups.end(), "buy_rate") != groups.end();
        });
    }
};

TEST_F(RatingLaunchTest, APaidReturningUserMeetsTheAlertAndLikeBringsTheReviewPrompt) {
    attribution->userType = 2;
    // Set before launch, together with userType, because the launch is what reads the attribution
    // and decides on the rating.
    attribution->channelUserType = 1;
    decideTracking();
    storeReturning();
    launch();
    // The alert may come later than the home screen, so both are awaited together.
    ASSERT_TRUE(settleUntil([&] { return homeOnTop() && alert() != nullptr; }));
    EXPECT_TRUE(askedForRatingGroup());
    const auto shown = alert();
    // Goes through the host as a touch, so a button that is covered or out of reach fails here.
    ASSERT_TRUE(host().tap(*shown->likeButton()));
    settle(1);
    EXPECT_FALSE(alert());
    EXPECT_TRUE(sys::StoreReviewController::currentPrompt());
    const auto rateSys = events("f000_rate_sys");
    ASSERT_EQ(rateSys.size(), 1u);
    EXPECT_EQ(rateSys[0].enter, "2");
    EXPECT_EQ(rateSys[0].tab, "5");
    // Answers the prompt so that it is not left open when the test ends.
    sys::StoreReviewController::answer(5);
    settle(1);
}

TEST_F(RatingLaunchTest, AnOrganicUserIsNeverAskedForTheRatingGroupNorShownTheAlert) {
    attribution->userType = 0;
    decideTracking();
    storeReturning();
    launch();
    ASSERT_TRUE(settleUntil([&] { return homeOnTop(); }));
    // An alert would not have to appear along with home, so its absence is checked after two more
    // seconds.
    settle(2);
    EXPECT_FALSE(alert());
    EXPECT_FALSE(askedForRatingGroup());
}

}  // namespace
