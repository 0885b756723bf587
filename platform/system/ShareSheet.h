#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace sys {

// The share targets the sheet offers, by identifier. The social targets are the ones the app's
// share helper names ("Facebook", "Twitter", "Weibo"); the others stand for the system's own.
namespace ActivityType {
inline constexpr std::string_view postToFacebook = "system.activity.PostToFacebook";
inline constexpr std::string_view postToTwitter = "system.activity.PostToTwitter";
inline constexpr std::string_view postToWeibo = "system.activity.PostToWeibo";
inline constexpr std::string_view message = "system.activity.Message";
inline constexpr std::string_view mail = "system.activity.Mail";
inline constexpr std::string_view copyToPasteboard = "system.activity.CopyToPasteboard";
inline constexpr std::string_view saveToCameraRoll = "system.activity.SaveToCameraRoll";
inline constexpr std::string_view print = "system.activity.Print";
inline constexpr std::string_view openInIBooks = "system.activity.OpenInIBooks";
}  // namespace ActivityType

// One thing to share: a text, an image or an address.
struct ShareItem {
    enum class Kind { text, image, url };
    Kind kind = Kind::text;
    std::string text;
    std::optional<gfx::Image> image;

    [[nodiscard]] static ShareItem fromText(std::string text) {
        return {Kind::text, std::move(text), std::nullopt};
    }
    [[nodiscard]] static ShareItem fromImage(gfx::Image image) { return {Kind::image, {}, std::move(image)}; }
    [[nodiscard]] static ShareItem fromURL(std::string url) {
        return {Kind::url, std::move(url), std::nullopt};
    }
};

// How a share ended, as the sheet reports it and as a script sets it.
struct ShareOutcome {
    std::optional<std::string> activityType;  // none: closed without a choice
    bool completed = false;
};

// The system share sheet: a sheet of targets that rises over the screen that presents it.
//
// The targets are the system's, less the excluded types and those the items cannot go to (saving
// to the photos needs an image). Choosing one shares (the stand-in records the items) and reports
// the target with completed = true, unless the target is one the settings list as signed out, which
// reports it with completed = false (the platform's answer when the person leaves a social post
// unfinished); Cancel reports no target and false. The sheet is dismissed first, then the
// completion runs. On a tablet the sheet sits beside popoverSourceView.
//
// Scripting: setScriptedOutcome() makes the next sheet answer itself after a delay on the clock
// (it is still shown meanwhile); the settings file's "system" section may hold
//   "share": {"signedOut": ["system.activity.PostToTwitter"], "answer": {"activity": ..., "completed": true},
//             "delay": seconds}.
// Every sheet shown is recorded (history()). Main thread only.
class ActivityViewController : public ui::ViewController {
public:
    using CompletionHandler =
        std::function<void(const std::optional<std::string>& activityType, bool completed)>;

    struct Record {
        std::vector<ShareItem> items;
        std::vector<std::string> targets;  // offered, in order
        std::optional<std::string> chosen;
        bool completed = false;
        bool anchored = false;
    };

    explicit ActivityViewController(std::vector<ShareItem> items);

    [[nodiscard]] const std::vector<ShareItem>& items() const { return items_; }
    [[nodiscard]] const std::vector<std::string>& excludedActivityTypes() const { return excluded_; }
    void setExcludedActivityTypes(std::vector<std::string> types) { excluded_ = std::move(types); }
    void setCompletionWithItemsHandler(CompletionHandler handler) { handler_ = std::move(handler); }
    [[nodiscard]] std::shared_ptr<ui::View> popoverSourceView() const { return sourceView_.lock(); }
    void setPopoverSourceView(const std::shared_ptr<ui::View>& view) { sourceView_ = view; }

    // The targets this sheet offers.
    [[nodiscard]] std::vector<std::string> availableActivityTypes() const;
    [[nodiscard]] std::shared_ptr<ui::Button> buttonForActivity(std::string_view type) const;
    [[nodiscard]] const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_; }
    // Chooses as a tap would (none: Cancel).
    void choose(const std::optional<std::string>& activityType);
    [[nodiscard]] const std::shared_ptr<ui::View>& panel() const { return panel_; }

    static void setScriptedOutcome(ShareOutcome outcome, double delaySeconds = 0);
    static void clearScriptedOutcome();
    static void setSignedOutActivityTypes(std::vector<std::string> types);
    [[nodiscard]] static const std::vector<Record>& history();
    static void resetForTesting();

    void loadView() override;
    void viewDidAppear(bool animated) override;
    [[nodiscard]] std::shared_ptr<ui::AnimatedTransitioning> presentationAnimator(bool presenting) override;

private:
    class SheetView;
    void layoutSheet();

    std::vector<ShareItem> items_;
    std::vector<std::string> excluded_;
    CompletionHandler handler_;
    std::weak_ptr<ui::View> sourceView_;
    bool chosen_ = false;
    std::size_t record_ = 0;
    foundation::TaskHandle scriptEntry_;
    std::shared_ptr<ui::View> dimming_;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Label> header_;
    std::vector<std::pair<std::string, std::shared_ptr<ui::Button>>> buttons_;
    std::shared_ptr<ui::Button> cancel_;
};

// The display name of a target ("Facebook", "Copy", ...).
[[nodiscard]] std::string activityDisplayName(std::string_view type);

}  // namespace sys
