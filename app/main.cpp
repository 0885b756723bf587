// The app: the application main loop with the app delegate, shown in an SDL2 window.
//
//   zentrova                    run in a window (needs an X or Wayland display)
//   zentrova --scale 2          pixels per point of the window (else $ZENTROVA_WINDOW_SCALE, 1)
//   zentrova --png out.png      launch headless, render the first screen once into a PNG
//   zentrova --shortcut TYPE    launch through the icon's quick action of that type ("rewardedAds")
//   zentrova --open-url ADDRESS hand an address to the app once it runs, as another app opening it
//   zentrova --help             print the usage

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "platform/media/AudioOutput.h"
#include "platform/shell/CommandLine.h"
#include "platform/shell/DesktopHost.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/SystemPrompt.h"
#include "platform/ui/Application.h"
#include "platform/ui/Responder.h"

namespace {

constexpr const char* kUsage =
    "usage: zentrova [--scale N] [--png out.png] [--shortcut TYPE] [--open-url ADDRESS]\n"
    "\n"
    "  (no option)     open the app in a window of the phone's size (needs an X or Wayland display)\n"
    "  --scale N       pixels per point of the window, 0 < N <= 4 (default $ZENTROVA_WINDOW_SCALE, else 1)\n"
    "  --png out.png   launch without a window and render the first screen at scale 3 (or --scale) into a "
    "PNG\n"
    "  --shortcut TYPE launch through the app icon's quick action TYPE (the app offers \"rewardedAds\")\n"
    "  --open-url ADDRESS  hand ADDRESS to the running app, as another app opening it would\n"
    "  --help          print this and exit\n"
    "\n"
    "In the window the mouse is a finger (press, drag, release), the wheel or a touchpad scrolls\n"
    "the list under the pointer, and keys go to the focused text field. Ctrl+S shows the icon's\n"
    "current quick actions in a system sheet, as a long press on the phone's icon does; choosing\n"
    "one performs it.\n";

// What the phone's icon and other apps hand to the app.
struct Entries {
    std::string shortcut;
    std::string openURL;
};

ui::LaunchOptions launchOptions(const Entries& entries) {
    ui::LaunchOptions options;
    if (!entries.shortcut.empty()) {
        options.shortcutItem = ui::ShortcutItem{.type = entries.shortcut, .localizedTitle = entries.shortcut};
    }
    return options;
}

void handOver(const Entries& entries, AppDelegate& delegate) {
    if (!entries.openURL.empty()) {
        (void)delegate.openURLFromSourceApplication(ui::Application::shared(), entries.openURL, std::nullopt,
                                                    {});
    }
}

// The icon's long press: the current quick actions as a system sheet.
void listShortcuts() {
    auto& application = ui::Application::shared();
    const auto items = application.shortcutItems();
    std::vector<sys::SystemPrompt::Choice> choices;
    for (const auto& item : items) {
        choices.push_back(
            {item.localizedTitle + (item.localizedSubtitle ? " — " + *item.localizedSubtitle : "")});
    }
    choices.push_back({"Cancel", true});
    const std::string message = items.empty() ? "The app offers no quick action now." : "";
    (void)sys::SystemPrompt::show("Quick actions", message, std::move(choices), [items](std::size_t index) {
        if (index < items.size()) {
            ui::Application::shared().performShortcutItem(items[index]);
        }
    });
}

int renderPNG(const std::string& png, double scale, const Entries& entries) {
    auto delegate = std::make_shared<AppDelegate>();
    ui::Application::shared().launch(delegate, launchOptions(entries));
    handOver(entries, *delegate);
    shell::HeadlessHost host(delegate->window());
    host.pump();
    auto image = host.renderFromScratch(scale);
    auto bytes = image ? image->encodePNG() : std::nullopt;
    if (!bytes) {
        std::fprintf(stderr, "zentrova: could not render the screen\n");
        return 1;
    }
    std::ofstream out(png, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!out) {
        std::fprintf(stderr, "zentrova: could not write %s\n", png.c_str());
        return 1;
    }
    // The launch left timers and transfers running; the process ends here without waiting.
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    shell::CommandLine line;
    Entries entries;
    if (auto exit =
            shell::parseCommandLine(argc, argv, kUsage, line,
                                    {{"--shortcut", &entries.shortcut}, {"--open-url", &entries.openURL}})) {
        return *exit;
    }
    if (!line.png.empty()) {
        return renderPNG(line.png, line.scale, entries);
    }

    if (!shell::hasDisplay()) {
        std::fprintf(
            stderr,
            "zentrova: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
            "Run it from a desktop session, over ssh -X, or under a virtual display "
            "(xvfb-run make run); zentrova --png out.png renders the first screen without one.\n");
        return 1;
    }
    auto& application = ui::Application::shared();
    // A person runs this program: web addresses open in the desktop's browser, and the video sounds.
    application.setOpensExternalURLs(true);
    std::string audioError;
    if (!media::AudioOutput::shared().setEnabled(true, &audioError)) {
        std::fprintf(stderr, "zentrova: no sound (%s)\n", audioError.c_str());
    }
    auto delegate = std::make_shared<AppDelegate>();
    application.launch(delegate, launchOptions(entries));
    handOver(entries, *delegate);
    delegate->window()->setUnhandledKeyHandler([](const ui::KeyEvent& event) {
        if (event.phase == ui::KeyEvent::Phase::down && event.control && event.key == 's') {
            listShortcuts();
        }
    });

    shell::DesktopHost::Options options;
    options.scale = line.scale;
    std::string error;
    auto host = shell::DesktopHost::open(delegate->window(), options, &error);
    if (!host) {
        std::fprintf(stderr, "zentrova: could not open a window: %s\n", error.c_str());
        return 1;
    }
    host->run();
    application.terminate();
    std::fflush(nullptr);
    // Transfers and timers of the running app are not waited for once the window is closed.
    std::_Exit(0);
}
