#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/MailComposer.h"
#include "platform/system/SystemServices.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/support/TestEnvironment.h"

namespace settingtest {

// The screen under the settings pages: the home screen's place at the root of the stack.
class HomeStandIn : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0.2, 0.2, 0.3, 1});
        setView(root);
    }
};

// A copy of the app's bundle for one test: its information and settings files changed, every other
// entry (images, string tables) linked to the built bundle's. It is the main bundle while it lives.
class ChangedBundle {
public:
    using Change = std::function<void(nlohmann::json& info, nlohmann::json& settings)>;

    explicit ChangedBundle(const Change& change) {
        const char* built = std::getenv("ZENTROVA_RESOURCES");
        if (!built) {
            ADD_FAILURE() << "ZENTROVA_RESOURCES names no bundle (run the tests through ctest)";
            return;
        }
        const std::filesystem::path source = built;
        std::string pattern = (std::filesystem::temp_directory_path() / "zentrova-setting-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a bundle folder";
        }
        path_ = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(source)) {
            const auto name = entry.path().filename();
            if (name != "Info.json" && name != "Settings.json") {
                std::filesystem::create_symlink(std::filesystem::canonical(entry.path()), path_ / name);
            }
        }
        auto info = nlohmann::json::parse(std::ifstream(source / "Info.json"));
        auto settings = nlohmann::json::parse(std::ifstream(source / "Settings.json"));
        change(info, settings);
        std::ofstream(path_ / "Info.json") << info.dump(4);
        std::ofstream(path_ / "Settings.json") << settings.dump(4);
        foundation::Bundle::resetMainForTesting(path_);
    }
    ~ChangedBundle() {
        foundation::Bundle::resetMainForTesting();
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ChangedBundle(const ChangedBundle&) = delete;
    ChangedBundle& operator=(const ChangedBundle&) = delete;

private:
    std::filesystem::path path_;
};

// The headless host with a navigation stack (its own bar hidden) whose root stands for the home screen, on
// the manual clock; the device pinned to a British iPhone XS on system 16.4, and the "mailto" handler in
// place.
class SettingScreensTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.machineIdentifier = "iPhone11,2";
            facts.systemVersion = "16.4";
            facts.preferredLanguages = {"en-GB"};
            facts.regionCode = "GB";
        });
        ui::Application::resetForTesting();
        sys::installSystemServices();
        host = std::make_unique<shell::HeadlessHost>();
        home = ui::make<HomeStandIn>();
        navigation = ui::make<ui::NavigationController>(home);
        // The app's screens draw their own bars.
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        host->advance(2);
        host->window().setRootContent(nullptr);
        host->pump();
        ScreenTest::TearDown();
    }

    template <typename T>
    std::shared_ptr<T> push(std::shared_ptr<T> screen) {
        navigation->pushViewController(screen, true);
        host->advance(1);
        return screen;
    }
    [[nodiscard]] std::shared_ptr<ui::ViewController> top() const { return navigation->topViewController(); }
    // What the stack's screens present (the composer, the alert), if anything.
    [[nodiscard]] std::shared_ptr<ui::ViewController> presented() const {
        return navigation->presentedViewController();
    }
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> presentedAs() const {
        return std::dynamic_pointer_cast<T>(presented());
    }
    // Runs the main loop until the predicate holds; fails after 10 s of real time.
    void waitFor(const std::function<bool()>& predicate) {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(predicate, 10.0)) << "timed out";
        host->pump();
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<HomeStandIn> home;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace settingtest
