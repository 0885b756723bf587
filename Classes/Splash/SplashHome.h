#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"

// Where the splash gets the home screen from. The features never use each other, so the app
// installs the home screen's maker here at launch; until then (the splash's own tests) a plain
// placeholder screen stands in. The splash's "is the home screen on top" test compares the top
// screen's class name with the installed one. Main thread.
class SplashHome {
public:
    struct Maker {
        // The home screen's root controller (the splash wraps it in a navigation controller).
        std::function<std::shared_ptr<ui::ViewController>()> make;
        // Its runtime class name ("HomeViewController").
        std::string className;
    };
    static void install(Maker maker);
    static void reset();
    [[nodiscard]] static std::shared_ptr<ui::ViewController> makeHomeViewController();
    [[nodiscard]] static std::string homeClassName();

    // The quick-action routing the splash hands a parked action type to once the home screen is
    // in place; none (the action is dropped) until the quick actions are wired.
    using ShortcutHandler = std::function<void(const std::string& type)>;
    static void setShortcutHandler(ShortcutHandler handler);
    static void handleShortcut(const std::string& type);
};

// The stand-in home screen: a plain screen of the app's background colour.
class HomePlaceholderViewController : public ui::ViewController {
public:
    void loadView() override;
};
