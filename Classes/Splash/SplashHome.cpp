/*
 * Keeps the home screen's maker and the quick-action handler in one state object shared through
 * the current foundation::Environment, and falls back to the placeholder screen, or drops the
 * action, while nothing is installed.
 */
#include "Classes/Splash/SplashHome.h"

#include "platform/foundation/Environment.h"
#include "platform/ui/Make.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/View.h"

namespace {

struct SplashHomeState {
    SplashHome::Maker maker;
    SplashHome::ShortcutHandler shortcuts;
};

SplashHomeState& state() {
    return foundation::Environment::current().shared<SplashHomeState>(
        +[] { return std::make_unique<SplashHomeState>(); });
}

}  // namespace

void SplashHome::install(Maker maker) {
    state().maker = std::move(maker);
}

// Clears the maker alone; a shortcut handler that was set stays in place.
void SplashHome::reset() {
    state().maker = {};
}

std::shared_ptr<ui::ViewController> SplashHome::makeHomeViewController() {
    if (const auto& make = state().maker.make) {
        return make();
    }
    return ui::make<HomePlaceholderViewController>();
}

// Branches on the same test as makeHomeViewController, so the placeholder's name is given exactly
// when the placeholder would be made.
std::string SplashHome::homeClassName() {
    if (state().maker.make) {
        return state().maker.className;
    }
    return ui::runtimeClassNameOf<HomePlaceholderViewController>();
}

void SplashHome::setShortcutHandler(ShortcutHandler handler) {
    state().shortcuts = std::move(handler);
}

void SplashHome::handleShortcut(const std::string& type) {
    if (const auto& handler = state().shortcuts) {
        handler(type);
    }
}

void HomePlaceholderViewController::loadView() {
    auto view = ui::make<ui::View>();
    view->setBackgroundColor(gfx::Color::rgb(1, 1, 1));
    setView(view);
}
