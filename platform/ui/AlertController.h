#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace ui {

enum class AlertControllerStyle { actionSheet = 0, alert = 1 };
enum class AlertActionStyle { defaultStyle = 0, cancel = 1, destructive = 2 };

// One button of an alert: a title, a style and what it does.
class AlertAction {
public:
    using Handler = std::function<void(AlertAction&)>;

    AlertAction(std::string title, AlertActionStyle style, Handler handler = {})
        : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
    [[nodiscard]] static std::shared_ptr<AlertAction> make(std::string title,
                                                           AlertActionStyle style,
                                                           Handler handler = {}) {
        return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
    }

    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] AlertActionStyle style() const { return style_; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    void perform() {
        if (handler_) {
            handler_(*this);
        }
    }

private:
    std::string title_;
    AlertActionStyle style_;
    Handler handler_;
    bool enabled_ = true;
};

// The system's alert and action sheet, drawn in the window like every other screen.
//
// An alert is a panel in the middle of a dimmed screen with a title, a message and its actions:
// two actions side by side (cancel on the left), more stacked (cancel at the bottom). An action
// sheet rises from the bottom with its actions stacked and the cancel action apart below them;
// a tap on the dimmed screen above it is its cancel action. One cancel action at most: a second is
// refused with a log line. Choosing an action dismisses the alert (fading out over 0.2 s) and then
// runs the action's handler. Return chooses the preferred action (else the only default one),
// Escape the cancel action.
//
// Presented over the full screen: the presenting screen stays and hears no appearance calls.
// On a tablet an action sheet is anchored beside popoverSourceView. Main thread only.
class AlertController : public ViewController {
public:
    static constexpr double kFadeDuration = 0.2;
    static constexpr double kAlertWidth = 270;
    static constexpr double kButtonHeight = 44;

    AlertController(std::optional<std::string> title,
                    std::optional<std::string> message,
                    AlertControllerStyle style = AlertControllerStyle::alert);
    [[nodiscard]] static std::shared_ptr<AlertController> make(
        std::optional<std::string> title,
        std::optional<std::string> message,
        AlertControllerStyle style = AlertControllerStyle::alert);

    [[nodiscard]] AlertControllerStyle preferredStyle() const { return style_; }
    [[nodiscard]] const std::optional<std::string>& alertTitle() const { return title_; }
    [[nodiscard]] const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);

    void addAction(std::shared_ptr<AlertAction> action);
    [[nodiscard]] const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    [[nodiscard]] std::shared_ptr<AlertAction> preferredAction() const { return preferred_; }
    void setPreferredAction(std::shared_ptr<AlertAction> action);
    [[nodiscard]] std::shared_ptr<View> popoverSourceView() const { return sourceView_.lock(); }
    void setPopoverSourceView(const std::shared_ptr<View>& view) { sourceView_ = view; }

    // Chooses an action as a tap on its button does (a disabled one does nothing).
    void chooseAction(const std::shared_ptr<AlertAction>& action);
    // The button that shows an action (after the view has loaded).
    [[nodiscard]] std::shared_ptr<Button> buttonForAction(const AlertAction& action) const;
    [[nodiscard]] const std::shared_ptr<View>& panel() const { return panel_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    [[nodiscard]] std::shared_ptr<AnimatedTransitioning> presentationAnimator(bool presenting) override;

private:
    class ContentView;
    friend class ContentView;

    void layoutContent();
    [[nodiscard]] std::shared_ptr<AlertAction> cancelAction() const;
    [[nodiscard]] std::vector<std::shared_ptr<AlertAction>> orderedActions() const;
    bool handleKey(int key);

    AlertControllerStyle style_;
    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::shared_ptr<AlertAction> preferred_;
    std::weak_ptr<View> sourceView_;
    bool choosing_ = false;

    std::shared_ptr<View> dimming_;
    std::shared_ptr<View> panel_;
    std::shared_ptr<View> cancelPanel_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::pair<std::shared_ptr<AlertAction>, std::shared_ptr<Button>>> buttons_;
    std::vector<std::shared_ptr<View>> separators_;
};

}  // namespace ui
