#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace ui {

class Application;

// Posted (object: the window) when a window the system shows, such as a system prompt's, becomes
// visible.
inline constexpr std::string_view UIWindowDidBecomeVisibleNotification =
    "UIWindowDidBecomeVisibleNotification";

// The address of the app's own page in the system settings.
inline constexpr std::string_view UIApplicationOpenSettingsURLString = "app-settings:";

enum class ApplicationState { active = 0, inactive = 1, background = 2 };

// One home-screen quick action on the app's icon.
struct ShortcutItem {
    std::string type;
    std::string localizedTitle;
    std::optional<std::string> localizedSubtitle;
    // The name of a template image of the app bundle.
    std::optional<std::string> iconTemplateImageName;
    nlohmann::json userInfo;
    bool operator==(const ShortcutItem& other) const = default;
};

// Why the app was launched: a quick action, an address to open, or nothing.
struct LaunchOptions {
    std::optional<ShortcutItem> shortcutItem;
    std::optional<std::string> url;
    std::optional<std::string> sourceApplication;
    [[nodiscard]] bool empty() const { return !shortcutItem && !url && !sourceApplication; }
    // For the diagnostic log.
    [[nodiscard]] std::string description() const;
};

// What comes with an address opened into the app.
struct OpenURLOptions {
    std::optional<std::string> sourceApplication;
    nlohmann::json annotation;
};

// The app's side of the life cycle. The application calls the delegate first and then posts the
// notification of the same moment (NotificationCenter.h names them). Held strongly by the
// application while it runs.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunchingWithOptions(Application& application, const LaunchOptions& options) {
        return true;
    }
    virtual void applicationWillResignActive(Application& application) {}
    virtual void applicationDidEnterBackground(Application& application) {}
    virtual void applicationWillEnterForeground(Application& application) {}
    virtual void applicationDidBecomeActive(Application& application) {}
    virtual void applicationWillTerminate(Application& application) {}
    // A quick action chosen on the app's icon; call the completion with whether it was handled.
    virtual void performActionForShortcutItem(Application& application,
                                              const ShortcutItem& item,
                                              std::function<void(bool succeeded)> completion) {
        completion(false);
    }
    // An address opened into the app. The default hands it to the older entry below.
    virtual bool openURL(Application& application, const std::string& url, const OpenURLOptions& options) {
        return openURLFromSourceApplication(application, url, options.sourceApplication, options.annotation);
    }
    virtual bool openURLFromSourceApplication(Application& application,
                                              const std::string& url,
                                              const std::optional<std::string>& sourceApplication,
                                              const nlohmann::json& annotation) {
        return false;
    }
    // The app's main window, for the code that asks the delegate for it.
    [[nodiscard]] virtual std::shared_ptr<Window> window() const { return nullptr; }
};

// The running app: its state in the life cycle, its delegate, the key window, the quick actions
// on its icon and the addresses it opens.
//
// Life cycle: not running → launch() (inactive, the delegate's launch handler, then active) →
// resignActive() → enterBackground() → enterForeground() (inactive, then active) ... →
// terminate(). Each transition that does not fit the current state is ignored; enterBackground()
// from active resigns first, terminate() from active resigns and enters the background first, so
// the delegate always hears the platform's sequence. A host (the desktop host maps its window
// being hidden, shown and closed) and tests drive it.
//
// Opening addresses (openURL): "http" and "https" open the desktop's browser through xdg-open
// when external opening is on (the desktop host turns it on; it is off in tests), run directly
// with the address as its one argument, no shell; other schemes go to handlers registered for
// them (the mail stand-in takes "mailto"); the app's settings page and the store ("itms-apps")
// are recorded only. Every address asked for is recorded. The completion runs on the main queue
// on the next turn, with whether the address could be opened.
//
// One shared instance; tests reset it between cases. Main thread only.
class Application {
public:
    struct OpenedURL {
        std::string url;
        bool opened = false;
    };
    using SchemeHandler = std::function<bool(const std::string& url)>;

    static Application& shared();
    static void resetForTesting();

    // ---- life cycle
    [[nodiscard]] ApplicationState applicationState() const { return state_; }
    [[nodiscard]] bool isRunning() const { return running_; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    [[nodiscard]] const std::shared_ptr<ApplicationDelegate>& delegate() const { return delegate_; }
    // Starts the app: the launch handler, the launch notification, then active. A quick action or
    // an address among the options reaches the delegate's entry for it afterwards.
    void launch(std::shared_ptr<ApplicationDelegate> delegate, LaunchOptions options = {});
    void resignActive();
    void becomeActive();
    void enterBackground();
    void enterForeground();
    void terminate();

    // ---- windows
    [[nodiscard]] std::shared_ptr<Window> keyWindow() const { return Window::keyWindow(); }
    // Windows the system shows besides the app's (prompts) register here, so that an observer of
    // UIWindowDidBecomeVisibleNotification can find the window from the notification's object.
    void registerWindow(const std::shared_ptr<Window>& window);
    [[nodiscard]] std::vector<std::shared_ptr<Window>> windows() const;
    [[nodiscard]] std::shared_ptr<Window> windowForObject(const void* object) const;
    // The controller the user sees: from the key window's root controller down.
    [[nodiscard]] std::shared_ptr<ViewController> topViewController() const;

    // ---- status bar (recorded from the controller on top)
    [[nodiscard]] StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    [[nodiscard]] bool isStatusBarHidden() const { return statusBarHidden_; }
    void updateStatusBarAppearance();

    // ---- quick actions
    [[nodiscard]] const std::vector<ShortcutItem>& shortcutItems() const { return shortcutItems_; }
    void setShortcutItems(std::vector<ShortcutItem> items) { shortcutItems_ = std::move(items); }
    // The person chose a quick action (on a running app).
    void performShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion = {});

    // ---- addresses into the app
    // Hands an address opened into the app to the delegate; its answer comes back.
    bool handleOpenURL(const std::string& url, const OpenURLOptions& options = {});

    // ---- addresses out of the app
    [[nodiscard]] bool canOpenURL(const std::string& url) const;
    void openURL(const std::string& url, std::function<void(bool success)> completion = {});
    [[nodiscard]] const std::vector<OpenedURL>& openedURLs() const { return opened_; }
    void setOpensExternalURLs(bool on) { opensExternally_ = on; }
    [[nodiscard]] bool opensExternalURLs() const { return opensExternally_; }
    void registerSchemeHandler(const std::string& scheme, SchemeHandler handler);
    // The program that opens web addresses (tests point it elsewhere).
    void setBrowserCommand(std::string program) { browser_ = std::move(program); }

private:
    Application();

    [[nodiscard]] bool launchBrowser(const std::string& url) const;
    void post(std::string_view name);

    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::inactive;
    bool running_ = false;
    bool terminated_ = false;
    std::vector<std::weak_ptr<Window>> windows_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::standard;
    bool statusBarHidden_ = false;
    std::vector<ShortcutItem> shortcutItems_;
    std::vector<OpenedURL> opened_;
    std::map<std::string, SchemeHandler> schemes_;
    bool opensExternally_ = false;
    std::string browser_ = "xdg-open";
};

}  // namespace ui
