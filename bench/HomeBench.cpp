// The home screen's frame budget: the whole screen (header with banner and shortcut items, the
// feature rows, the background) rendered at scale 3 from scratch, and a frame in which only the
// banner moved, as it does while it rolls.
//
// Targets on one core: the whole screen under 33 ms, a banner-only frame under 8 ms (measured
// here: about 8 ms and 1 ms in a release build).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Classes/Home/HomeDataHelper.h"
#include "Classes/Home/HomeViewController.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

// The stand-in's fixtures: the first "tests/data/services" above the executable.
std::filesystem::path fixturesFolder() {
    std::error_code error;
    for (auto folder = std::filesystem::canonical("/proc/self/exe", error).parent_path(); !folder.empty();
         folder = folder.parent_path()) {
        const auto candidate = folder / "tests" / "data" / "services";
        if (std::filesystem::is_directory(candidate, error)) {
            return candidate;
        }
        if (folder == folder.parent_path()) {
            break;
        }
    }
    return "tests/data/services";
}

// The home filled from the stand-in's fixture, its pictures left as placeholders so that no
// request leaves the process.
struct HomeScreen {
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<HomeViewController> home;
    std::shared_ptr<ui::NavigationController> nav;

    HomeScreen() {
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        window = ui::make<ui::Window>();
        home = ui::make<HomeViewController>();
        nav = ui::make<ui::NavigationController>(home);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();

        const auto fixture = fixturesFolder() / "quillomart-rest-store-module-112525.json";
        auto data =
            nlohmann::json::parse(foundation::FileManager::readTextFile(fixture).value_or("{}"))["data"];
        auto banners = HomeDataHelper::itemsOfModule(data, HomeDataHelper::kBannerModelId);
        auto items = HomeDataHelper::itemsOfModule(data, HomeDataHelper::kListModelId);
        for (auto* list : {&banners, &items}) {
            for (auto& item : *list) {
                item.banner.clear();
            }
        }
        home->onListLoaded(banners, items, false);
        window->layoutIfNeeded();
    }
};

// A home folder of its own, so the screen's stored values and events stay out of the user's.
void useTemporaryHome() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-bench-XXXXXX").string();
        return std::string(mkdtemp(pattern.data()));
    }();
    setenv("ZENTROVA_HOME", folder.c_str(), 1);
}

void BM_HomeFromScratch(benchmark::State& state) {
    useTemporaryHome();
    HomeScreen screen;
    for (auto _ : state) {
        auto image = screen.window->renderImage(3);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_HomeFromScratch)->Unit(benchmark::kMillisecond);

void BM_HomeFrameWithTheBannerMoved(benchmark::State& state) {
    useTemporaryHome();
    HomeScreen screen;
    screen.window->renderFrame();
    const auto& pages = screen.home->topHeader->banner()->collectionView();
    const double start = pages->contentOffset().x;
    int i = 0;
    for (auto _ : state) {
        pages->setContentOffset({start + ((++i % 2) ? 12.5 : 0), 0});
        auto rects = screen.window->renderFrame();
        benchmark::DoNotOptimize(rects);
    }
}
BENCHMARK(BM_HomeFrameWithTheBannerMoved)->Unit(benchmark::kMillisecond);

}  // namespace
