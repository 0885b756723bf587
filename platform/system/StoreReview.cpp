/*
 * Decides whether a review request may show a prompt, builds the prompt with its stars, and
 * records the answer. requestReview() applies the limits and sets up window, prompt and optional
 * script; a tap or answer() then leads through the prompt's callback to finish(), which stores the
 * rating and clears the prompt's state. Everything lives in one ReviewState per Environment, so
 * one prompt can be up at a time.
 */
#include "platform/system/StoreReview.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace sys {

namespace {

constexpr int kPromptsPerYear = 3;
constexpr double kYear = 365 * 86400.0;
constexpr gfx::Color kStar{1, 0.8, 0, 1};

struct ReviewState {
    bool settingsRead = false;
    bool shows = true;
    // Unlike a one-time answer it stays set, so each prompt that shows is answered with it until
    // it is changed.
    std::optional<int> scripted;
    double delay = 1;
    int requests = 0;
    // Times of the prompts within the last year, used only for the limit; ratings keeps the
    // answers without an age limit.
    std::vector<double> shownAt;
    std::vector<int> ratings;
    std::shared_ptr<SystemPrompt> prompt;
    std::shared_ptr<ui::Window> window;
    std::vector<std::shared_ptr<ui::Button>> stars;
    int chosenStars = 0;
    foundation::TaskHandle scriptEntry;
};

ReviewState& state() {
    auto& s = foundation::Environment::current().shared<ReviewState>(
        +[] { return std::make_unique<ReviewState>(); });
    if (!s.settingsRead) {
        s.settingsRead = true;
        const auto& settings = foundation::Bundle::main()->settings();
        if (settings.contains("system") && settings["system"].contains("storeReview") &&
            settings["system"]["storeReview"].is_object()) {
            const auto& r = settings["system"]["storeReview"];
            s.shows = r.value("show", true);
            s.delay = r.value("delay", 1.0);
            if (r.contains("rating") && r["rating"].is_number_integer()) {
                // A rating that is not an integer is ignored, and the prompt then waits for a
                // person.
                s.scripted = std::clamp(r["rating"].get<int>(), 0, 5);
            }
        }
    }
    return s;
}

// Redraws the row and remembers the count for finish(): a count of 3 fills the stars at indexes 0,
// 1 and 2.
void showStars(int count) {
    auto& s = state();
    s.chosenStars = count;
    for (std::size_t i = 0; i < s.stars.size(); ++i) {
        s.stars[i]->setTitle(static_cast<int>(i) < count ? "\u2605" : "\u2606");
    }
}

void finish(std::size_t choice) {
    auto& s = state();
    // A script still waiting must not go on to answer a later prompt.
    s.scriptEntry.cancel();
    // "Not Now" is 0; "Submit" gives the stars (a submit without stars counts as not now).
    s.ratings.push_back(choice == 1 ? s.chosenStars : 0);
    s.prompt.reset();
    s.stars.clear();
    // The system lets go of the prompt's window.
    s.window.reset();
}

}  // namespace

void StoreReviewController::requestReview() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& s = state();
    ++s.requests;
    const double now = foundation::nowSeconds();
    // The year is a sliding window. With prompts on days 0, 100 and 200, a request on day 300 is
    // refused, while on day 366 the first has dropped out and a prompt may show.
    s.shownAt.erase(
        std::remove_if(s.shownAt.begin(), s.shownAt.end(), [now](double t) { return now - t > kYear; }),
        s.shownAt.end());
    if (!s.shows || s.prompt || static_cast<int>(s.shownAt.size()) >= kPromptsPerYear) {
        return;
    }
    s.shownAt.push_back(now);
    s.window = ui::make<SKStoreReviewPresentationWindow>(ui::Screen::bounds());
    ui::Application::shared().registerWindow(s.window);
    // Posted before the prompt is made, so observers called during the post find the window but no
    // currentPrompt().
    foundation::NotificationCenter::defaultCenter().post(ui::UIWindowDidBecomeVisibleNotification,
                                                         s.window.get());

    const auto& info = foundation::Bundle::main()->infoDictionary();
    const std::string app = info.contains("CFBundleName") && info["CFBundleName"].is_string()
                                ? info["CFBundleName"].get<std::string>()
                                : std::string("this app");
    s.prompt =
        SystemPrompt::show("Enjoying " + app + "?", "Tap a star to rate it on the App Store.",
                           {{"Not Now"}, {"Submit", true}}, [](std::size_t choice) { finish(choice); });
    auto row = ui::make<ui::View>();
    for (int i = 0; i < 5; ++i) {
        auto star = ui::make<ui::Button>(gfx::Rect(35 + 40 * i, 0, 40, 40));
        star->setTitleColor(kStar);
        star->titleLabel()->setFont(gfx::Font::system(28));
        star->setAccessibilityIdentifier("review.star." + std::to_string(i + 1));
        star->addAction([i](ui::Control&) { showStars(i + 1); }, ui::ControlEvents::touchUpInside);
        row->addSubview(star);
        s.stars.push_back(star);
    }
    // Gives the new stars their first titles and clears the count left by the previous prompt, so
    // it has to follow the loop.
    showStars(0);
    s.prompt->setContentView(row, 40);
    if (s.scripted) {
        const int rating = *s.scripted;
        s.scriptEntry = foundation::RunLoop::main().postAfter(s.delay, [rating] {
            // answer() leads to finish(), which cancels this entry; detaching first keeps that
            // cancel away from the callback that is running.
            state().scriptEntry.detach();
            StoreReviewController::answer(rating);
        });
    }
}

bool StoreReviewController::answer(int rating) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& s = state();
    if (!s.prompt) {
        return false;
    }
    // The stars come first because finish() reads their count. A rating of 9 becomes 5 stars and
    // "Submit"; 0 or less chooses "Not Now".
    showStars(std::clamp(rating, 0, 5));
    // finish() drops the state's pointer, so this copy keeps the prompt alive while its own
    // choose() runs.
    auto prompt = s.prompt;
    prompt->choose(rating > 0 ? 1 : 0);
    return true;
}

// Affects later requests only; a prompt already up stays.
void StoreReviewController::setShowsPrompt(bool shows) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    state().shows = shows;
}

// Read when a prompt is shown, so one already waiting for a person is not answered by it.
void StoreReviewController::setScriptedRating(std::optional<int> rating, double delaySeconds) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& s = state();
    s.scripted = rating ? std::optional<int>(std::clamp(*rating, 0, 5)) : std::nullopt;
    s.delay = std::max(0.0, delaySeconds);
}

int StoreReviewController::requestCount() {
    return state().requests;
}

// Each answered prompt left one rating, so the ratings plus the open prompt give the total.
int StoreReviewController::promptCount() {
    return static_cast<int>(state().ratings.size()) + (state().prompt ? 1 : 0);
}

const std::vector<int>& StoreReviewController::ratings() {
    return state().ratings;
}

std::shared_ptr<SystemPrompt> StoreReviewController::currentPrompt() {
    return state().prompt;
}

std::weak_ptr<ui::Window> StoreReviewController::presentationWindow() {
    return state().window;
}

void StoreReviewController::resetForTesting() {
    auto& s = state();
    if (s.prompt) {
        // Takes the prompt off the screen without choosing a button. The fresh state then reads
        // the settings again on its next use.
        s.prompt->removeFromSuperview();
    }
    s = ReviewState{};
}

}  // namespace sys
