#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/ConfigRequestHelper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

// The application delegate: the launch sequence and the life-cycle handlers.
//
// Launch, in order: the social-network SDK's launch hook, the analytics and statistics start, the
// user classification request, the configuration groups queued (their ad handlers installed), the
// object-store credentials, the two ad networks, the first-launch facts, the toast style, the
// notification settings, the window with the splash, the last two groups, the launch events, the
// queue started, the offline retry of the classification, the ambient audio category. Before the
// first request the statistics library's device record becomes core's device identity, so signed
// requests carry the identifier its records carry.
//
// Quick actions (the home-screen shortcuts) and addresses through the older open-URL entry are routed
// by Touch3DHelper; the pieces that may not include one another are connected first
// (installAppConnections). Main thread; the notification-settings answer arrives on the main queue
// too.
class AppDelegate : public ui::ApplicationDelegate, public std::enable_shared_from_this<AppDelegate> {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool didFinishLaunchingWithOptions(ui::Application& application,
                                       const ui::LaunchOptions& options) override;
    void applicationDidEnterBackground(ui::Application& application) override;
    void applicationWillEnterForeground(ui::Application& application) override;
    void applicationDidBecomeActive(ui::Application& application) override;
    void applicationWillTerminate(ui::Application& application) override;
    void performActionForShortcutItem(ui::Application& application,
                                      const ui::ShortcutItem& item,
                                      std::function<void(bool succeeded)> completion) override;
    bool openURL(ui::Application& application,
                 const std::string& url,
                 const ui::OpenURLOptions& options) override;
    bool openURLFromSourceApplication(ui::Application& application,
                                      const std::string& url,
                                      const std::optional<std::string>& sourceApplication,
                                      const nlohmann::json& annotation) override;
    [[nodiscard]] std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

    [[nodiscard]] const std::shared_ptr<ConfigRequestHelper>& configHelper() const { return configHelper_; }
    // Whether the system reported the notification authorisation as authorised.
    [[nodiscard]] static bool isNotificationAuthorized();

    // The loyalty test's version order: whether `current` is newer than `last`.
    [[nodiscard]] static bool isNewerVersion(const std::string& current, const std::string& last);
    // Whether a first launch is that of a user who already had an earlier version.
    [[nodiscard]] static bool isLoyalUser();

    void onUseTypeChange();

private:
    void arrangeUserTypeRetry();
    void setupToastStyle();

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ConfigRequestHelper> configHelper_;
    foundation::ObserverToken userTypeObserver_;
};
