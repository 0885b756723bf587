/*
 * Drives one shared application object through its life cycle and routes addresses and quick
 * actions into and out of it. Each transition checks the current state, stores the new one, calls
 * the delegate and then posts the matching notification, so both see the new state. Larger
 * transitions are built from smaller ones: terminating runs through the background step, which
 * runs through the resign step. An outgoing address is sorted by its scheme to the browser, to a
 * plain record or to a registered handler, and the result is logged before the completion is
 * queued on the main run loop.
 */
#include "platform/ui/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <thread>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

extern char** environ;

namespace ui {

namespace {

// Holds the pointer inside the environment's shared storage, so the slot can exist before any
// application does and its content can be replaced in place.
struct ApplicationSlot {
    std::unique_ptr<Application> app;
};
std::unique_ptr<Application>& instance() {
    return foundation::Environment::current()
        .shared<ApplicationSlot>(+[] { return std::make_unique<ApplicationSlot>(); })
        .app;
}

std::string schemeOf(const std::string& url) {
    const std::size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) {
        return {};
    }
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') {
            return {};
        }
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return scheme;
}

bool isWebScheme(const std::string& scheme) {
    return scheme == "http" || scheme == "https";
}

bool isRecordedScheme(const std::string& scheme) {
    // The app's settings page and the store: nothing on this desktop stands for them.
    return scheme == "app-settings" || scheme == "itms-apps" || scheme == "itms-appss";
}

}  // namespace

// Writes just the fields that are set, and of a quick action only its type; empty options give
// "{}".
std::string LaunchOptions::description() const {
    nlohmann::json d = nlohmann::json::object();
    if (shortcutItem) {
        d["shortcutItem"] = shortcutItem->type;
    }
    if (url) {
        d["url"] = *url;
    }
    if (sourceApplication) {
        d["sourceApplication"] = *sourceApplication;
    }
    return d.dump();
}

Application& Application::shared() {
    auto& app = instance();
    if (!app) {
        app.reset(new Application());
    }
    return *app;
}

void Application::resetForTesting() {
    // Destroys the previous application, so a reference taken from shared() earlier must not be
    // used afterwards.
    instance().reset(new Application());
}

Application::Application() = default;

void Application::post(std::string_view name) {
    foundation::NotificationCenter::defaultCenter().post(name, this);
}

// ---- life cycle

void Application::launch(std::shared_ptr<ApplicationDelegate> delegate, LaunchOptions options) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (running_) {
        return;
    }
    // A null argument keeps the delegate set earlier through setDelegate().
    if (delegate) {
        delegate_ = std::move(delegate);
    }
    running_ = true;
    terminated_ = false;
    state_ = ApplicationState::inactive;
    // This second strong reference keeps the delegate alive through its launch handler, even if
    // the handler replaces it on the application.
    auto keep = delegate_;
    bool handled = true;
    if (keep) {
        handled = keep->didFinishLaunchingWithOptions(*this, options);
    }
    post(foundation::UIApplicationDidFinishLaunchingNotification);
    becomeActive();
    // A false answer from the launch handler does not stop the launch: the app is already active
    // here, and only the forwarding of the quick action and the address is skipped.
    if (!handled) {
        return;
    }
    if (options.shortcutItem) {
        performShortcutItem(*options.shortcutItem);
    }
    if (options.url) {
        OpenURLOptions open;
        open.sourceApplication = options.sourceApplication;
        handleOpenURL(*options.url, open);
    }
}

void Application::resignActive() {
    if (!running_ || state_ != ApplicationState::active) {
        return;
    }
    state_ = ApplicationState::inactive;
    if (auto d = delegate_) {
        d->applicationWillResignActive(*this);
    }
    post(foundation::UIApplicationWillResignActiveNotification);
}

void Application::becomeActive() {
    if (!running_ || state_ != ApplicationState::inactive) {
        return;
    }
    state_ = ApplicationState::active;
    if (auto d = delegate_) {
        d->applicationDidBecomeActive(*this);
    }
    post(foundation::UIApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
    if (!running_ || state_ == ApplicationState::background) {
        return;
    }
    // Does nothing when the app is already inactive, so the delegate hears of resigning once at
    // most on the way down.
    resignActive();
    state_ = ApplicationState::background;
    if (auto d = delegate_) {
        d->applicationDidEnterBackground(*this);
    }
    post(foundation::UIApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
    if (!running_ || state_ != ApplicationState::background) {
        return;
    }
    state_ = ApplicationState::inactive;
    if (auto d = delegate_) {
        d->applicationWillEnterForeground(*this);
    }
    post(foundation::UIApplicationWillEnterForegroundNotification);
    // Must follow the change to inactive, the only state becomeActive() accepts.
    becomeActive();
}

void Application::terminate() {
    if (!running_ || terminated_) {
        return;
    }
    // Needs running_ to be still true, which is why that flag is cleared at the very end. From the
    // background this call has no effect.
    enterBackground();
    terminated_ = true;
    if (auto d = delegate_) {
        d->applicationWillTerminate(*this);
    }
    post(foundation::UIApplicationWillTerminateNotification);
    running_ = false;
}

// ---- windows

void Application::registerWindow(const std::shared_ptr<Window>& window) {
    windows_.erase(
        std::remove_if(windows_.begin(), windows_.end(), [](const auto& w) { return w.expired(); }),
        windows_.end());
    // Only the registered ones count: the key window of the moment may stop being key.
    const bool registered =
        std::any_of(windows_.begin(), windows_.end(), [&](const auto& w) { return w.lock() == window; });
    if (window && !registered) {
        windows_.push_back(window);
    }
}

std::vector<std::shared_ptr<Window>> Application::windows() const {
    std::vector<std::shared_ptr<Window>> out;
    // The key window comes first whether or not it was registered; the search below keeps it from
    // being listed twice.
    if (auto key = keyWindow()) {
        out.push_back(key);
    }
    for (const auto& w : windows_) {
        if (auto live = w.lock(); live && std::find(out.begin(), out.end(), live) == out.end()) {
            out.push_back(live);
        }
    }
    return out;
}

std::shared_ptr<Window> Application::windowForObject(const void* object) const {
    if (!object) {
        return nullptr;
    }
    for (const auto& w : windows()) {
        // Compares addresses without dereferencing the argument, which must be the address of the
        // Window object itself.
        if (static_cast<const void*>(w.get()) == object) {
            return w;
        }
    }
    return nullptr;
}

std::shared_ptr<ViewController> Application::topViewController() const {
    auto window = keyWindow();
    return window ? ViewController::topViewController(window->rootViewController()) : nullptr;
}

void Application::updateStatusBarAppearance() {
    auto top = topViewController();
    ViewController* c = top.get();
    // Follows the chain of controllers that delegate the choice to a child, and asks the last one.
    // With no top controller the recorded values stay as they were.
    while (c && c->childViewControllerForStatusBarStyle()) {
        c = c->childViewControllerForStatusBarStyle();
    }
    if (c) {
        statusBarStyle_ = c->preferredStatusBarStyle();
        statusBarHidden_ = c->prefersStatusBarHidden();
    }
}

// ---- quick actions and addresses into the app

void Application::performShortcutItem(const ShortcutItem& item, std::function<void(bool)> completion) {
    auto d = delegate_;
    if (!d) {
        if (completion) {
            completion(false);
        }
        return;
    }
    // The wrapper lets the delegate call its completion unconditionally, even when the caller
    // passed none.
    d->performActionForShortcutItem(*this, item, [completion = std::move(completion)](bool ok) {
        if (completion) {
            completion(ok);
        }
    });
}

bool Application::handleOpenURL(const std::string& url, const OpenURLOptions& options) {
    auto d = delegate_;
    return d ? d->openURL(*this, url, options) : false;
}

// ---- addresses out of the app

bool Application::canOpenURL(const std::string& url) const {
    const std::string scheme = schemeOf(url);
    return isWebScheme(scheme) || isRecordedScheme(scheme) || schemes_.count(scheme) > 0;
}

void Application::registerSchemeHandler(const std::string& scheme, SchemeHandler handler) {
    std::string key = scheme;
    // Keys are lower-cased to match what schemeOf() returns, so a handler registered for "MailTo"
    // receives "mailto:x". An empty handler removes the entry.
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (handler) {
        schemes_[key] = std::move(handler);
    } else {
        schemes_.erase(key);
    }
}

void Application::openURL(const std::string& url, std::function<void(bool success)> completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const std::string scheme = schemeOf(url);
    bool opened = false;
    if (isWebScheme(scheme)) {
        // With external opening off, a web address counts as opened although nothing is started.
        opened = opensExternally_ ? launchBrowser(url) : true;
    } else if (isRecordedScheme(scheme)) {
        opened = true;
    } else if (auto it = schemes_.find(scheme); it != schemes_.end()) {
        // Calls a copy, so a handler that replaces or removes its own registration does not
        // destroy the function being run.
        auto handler = it->second;
        opened = handler(url);
    }
    // Failures and unknown schemes are recorded too, with opened false.
    opened_.push_back({url, opened});
    if (completion) {
        foundation::RunLoop::main()
            .post([completion = std::move(completion), opened] { completion(opened); })
            .detach();
    }
}

bool Application::launchBrowser(const std::string& url) const {
    // Only a well-formed web address goes out, as one argument, to a program run without a shell.
    if (!isWebScheme(schemeOf(url)) || url.size() > 8192) {
        return false;
    }
    for (unsigned char c : url) {
        // Rejects control characters, spaces and DEL. The unsigned type matters: as signed chars,
        // UTF-8 bytes from 0x80 up would be negative and fail this test.
        if (c <= 0x20 || c == 0x7f) {
            return false;
        }
    }
    // The argument array needs writable character pointers, hence the local copies.
    std::string program = browser_;
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Success means only that the program was started; its later exit status does not reach the
    // caller.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "[ui] could not start %s\n", program.c_str());
        return false;
    }
    // The browser outlives the call; its exit status is collected so no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        // Blocks until the browser process ends, so it runs on its own thread rather than holding
        // up the main one.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace ui
