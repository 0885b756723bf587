// The desktop program: shows the window in an SDL2 window and runs the main loop until the window
// is closed. Until the app's own screens fill the window it shows the demo screen.
//
//   zentrova_desktop                    run in a window (needs an X or Wayland display)
//   zentrova_desktop --scale 2          pixels per point of the window (else $ZENTROVA_WINDOW_SCALE, 1)
//   zentrova_desktop --png out.png      render the screen once, headless, into a PNG
//   zentrova_desktop --help             print the usage

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/shell/CommandLine.h"
#include "platform/shell/DemoScreen.h"
#include "platform/shell/DesktopHost.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kUsage =
    "usage: zentrova_desktop [--scale N] [--png out.png]\n"
    "\n"
    "  (no option)     open the app in a window of the phone's size (needs an X or Wayland display)\n"
    "  --scale N       pixels per point of the window, 0 < N <= 4 (default $ZENTROVA_WINDOW_SCALE, else 1)\n"
    "  --png out.png   render the screen once, without a window, at scale 3 (or --scale) into a PNG\n"
    "  --help          print this and exit\n"
    "\n"
    "In the window the mouse is a finger (press, drag, release), the wheel or a touchpad scrolls\n"
    "the list under the pointer, and keys go to the focused text field.\n";

}  // namespace

int main(int argc, char** argv) {
    shell::CommandLine line;
    if (auto exit = shell::parseCommandLine(argc, argv, kUsage, line)) {
        return *exit;
    }

    auto window = ui::make<ui::Window>();
    window->setRootView(ui::make<shell::DemoScreen>());

    if (!line.png.empty()) {
        shell::HeadlessHost host(window);
        auto image = host.renderFromScratch(line.scale);
        auto bytes = image ? image->encodePNG() : std::nullopt;
        if (!bytes) {
            std::fprintf(stderr, "zentrova_desktop: could not render the screen\n");
            return 1;
        }
        std::ofstream out(line.png, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!out) {
            std::fprintf(stderr, "zentrova_desktop: could not write %s\n", line.png.c_str());
            return 1;
        }
        return 0;
    }

    // SDL's own message for a missing display ("No available video device") says little; say what
    // is needed instead. An explicit SDL_VIDEODRIVER (offscreen, ...) is the caller's choice.
    if (!shell::hasDisplay()) {
        std::fprintf(
            stderr,
            "zentrova_desktop: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set).\n"
            "Run it from a desktop session, over ssh -X, or under a virtual display "
            "(xvfb-run make run); zentrova_desktop --png out.png renders the screen without one.\n");
        return 1;
    }
    shell::DesktopHost::Options options;
    options.scale = line.scale;
    // A person runs this program: web addresses open in the desktop's browser.
    ui::Application::shared().setOpensExternalURLs(true);
    std::string error;
    auto host = shell::DesktopHost::open(window, options, &error);
    if (!host) {
        std::fprintf(stderr, "zentrova_desktop: could not open a window: %s\n", error.c_str());
        return 1;
    }
    host->run();
    return 0;
}
