#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/system/SystemPrompt.h"
#include "platform/ui/Window.h"

namespace sys {

// The window the system's review prompt lives in. Observers of UIWindowDidBecomeVisibleNotification
// tell it by its runtime class name, and watch it go away by holding it weakly.
class SKStoreReviewPresentationWindow : public ui::Window {
public:
    using ui::Window::Window;
};

// The store's in-app review prompt.
//
// requestReview() asks; the system decides whether a prompt really shows: not when the settings
// turn it off ("system": {"storeReview": {"show": false}}), not while one is up, and not more
// than three times in 365 days on the clock. A prompt that shows makes a presentation window
// (registered with the application) and posts UIWindowDidBecomeVisibleNotification with it as
// the object, then draws the prompt over the app: five stars, "Not Now" and "Submit". Once the
// person answers, the prompt goes and its window is released. A script answers by itself after a
// delay on the clock ("storeReview": {"rating": 5, "delay": seconds}; rating 0 is "Not Now").
// Requests, prompts and ratings are recorded. Main thread only.
class StoreReviewController {
public:
    static void requestReview();

    static void setShowsPrompt(bool shows);
    // A rating of 1 to 5 stars, or 0 for "Not Now"; none waits for a person.
    static void setScriptedRating(std::optional<int> rating, double delaySeconds = 0);
    [[nodiscard]] static int requestCount();
    [[nodiscard]] static int promptCount();
    [[nodiscard]] static const std::vector<int>& ratings();
    [[nodiscard]] static std::shared_ptr<SystemPrompt> currentPrompt();
    [[nodiscard]] static std::weak_ptr<ui::Window> presentationWindow();
    // Answers the prompt on screen as the person would (stars, or 0 for not now).
    static bool answer(int rating);
    static void resetForTesting();
};

}  // namespace sys
