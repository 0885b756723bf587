// Cold start to the first frame of the home screen: the launch handler, the returning-launch splash
// (its one-second wait stepped on the manual clock), the hand-over and the first frame drawn, on a
// fresh home with the maker's services stand-in on loopback. Real time for everything else.
//
// Target: 400 ms headless.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "Classes/Splash/SplashHome.h"
#include "app/AppDelegate.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Environment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RuntimeClass.h"
#include "tools/services/StandIn.h"

namespace {

namespace fs = std::filesystem;

std::optional<fs::path> findUp(const fs::path& relative) {
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / relative)) {
            return at / relative;
        }
        // The parent of a root path is the root itself, so without this stop the loop would never
        // reach an empty path.
        if (at == at.root_path()) {
            break;
        }
    }
    return std::nullopt;
}

// The built bundle with its settings pointed at a stand-in on a free port.
struct LoopbackApp {
    fs::path root = fs::temp_directory_path() / ("zentrova-launch-bench-" + std::to_string(::getpid()));
    fs::path bundle = root / "bundle";
    std::unique_ptr<services::StandIn> standIn;
    bool ready = false;

    LoopbackApp() {
        const auto fixtures = findUp("tests/data/services");
        const auto built = foundation::Bundle::main()->bundlePath();
        if (!fixtures || built.empty()) {
            return;
        }
        fs::create_directories(bundle);
        for (const auto& entry : fs::directory_iterator(built)) {
            // A link here would make the write of the new settings below go through to the built
            // bundle's own file.
            if (entry.path().filename() != "Settings.json") {
                fs::create_symlink(entry.path(), bundle / entry.path().filename());
            }
        }
        auto config = services::StandInConfig::fromMainBundle(*fixtures);
        config.statisticsLog = root / "statistics.jsonl";
        standIn = std::make_unique<services::StandIn>(config, 0);
        const std::string base = standIn->baseURL();
        nlohmann::json settings = foundation::Bundle::main()->settings();
        for (const char* set : {"domestic", "overseas"}) {
            for (auto& [role, value] : settings["services"]["hosts"][set].items()) {
                value = role == "statistics" ? base + "/e" : base;
            }
        }
        settings["services"]["hosts"]["palm"] = base;
        settings["services"]["hosts"]["publicIP"] = base + "/ip";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anything opens the new bundle.
        std::ofstream(bundle / "Settings.json") << settings.dump(2);
        ready = standIn->isListening();
    }
    ~LoopbackApp() {
        // The server goes first because its statistics log lies under root. Removing root deletes
        // the links in bundle but not the built files they point to.
        standIn.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// A missing window, another kind of root controller or an empty stack all count as not there yet,
// so this can be polled during the launch.
bool homeOnTop(const AppDelegate& delegate) {
    auto window = delegate.window();
    auto navigation =
        window ? std::dynamic_pointer_cast<ui::NavigationController>(window->rootViewController()) : nullptr;
    return navigation && !navigation->viewControllers().empty() &&
           ui::runtimeClassName(*navigation->viewControllers().front()) == SplashHome::homeClassName();
}

void BM_ColdStartToHomeFrame(benchmark::State& state) {
    // Built on the first call, before the loop below replaces the main bundle, since the
    // constructor copies from whatever Bundle::main() is at that moment. It is destroyed at
    // program exit.
    static LoopbackApp app;
    if (!app.ready) {
        state.SkipWithError("no bundle or fixtures (run from the source tree)");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path home = app.root / ("home-" + std::to_string(run++));
        fs::create_directories(home);
        auto clock = std::make_shared<foundation::ManualClock>();
        auto environment =
            std::make_unique<foundation::Environment>(foundation::Environment::Options{clock, home});
        environment->install();
        foundation::Bundle::resetMainForTesting(app.bundle);
        // A returning launch.
        foundation::UserDefaults::standard().set("FirstLaunchKey", false);
        ui::Application::resetForTesting();
        state.ResumeTiming();

        auto delegate = std::make_shared<AppDelegate>();
        ui::Application::shared().launch(delegate);
        shell::HeadlessHost host(delegate->window());
        host.pump();
        host.advance(1.0);
        foundation::RunLoop::main().runUntil([&] { return homeOnTop(*delegate); }, 5.0);
        benchmark::DoNotOptimize(host.render());

        state.PauseTiming();
        if (!homeOnTop(*delegate)) {
            state.SkipWithError("the home screen did not take over");
        }
        // The application and the delegate are let go before the environment they ran in.
        ui::Application::shared().terminate();
        delegate->setWindow(nullptr);
        ui::Application::resetForTesting();
        delegate.reset();
        environment.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ColdStartToHomeFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
