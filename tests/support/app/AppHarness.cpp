#include "tests/support/app/AppHarness.h"

#include <cstdlib>
#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RuntimeClass.h"
#include "tests/support/Idle.h"

namespace apptest {

AppHarness::AppHarness() {
    ui::Application::resetForTesting();
    startStandIn();
    startStatisticsServer();
    linkResources();
}

void AppHarness::changeSettings(const testsupport::TestBundle::Change& change) {
    // In place, so the bundle keeps everything the fixtures put in it.
    const auto infoPath = bundle->path() / "Info.json";
    const auto settingsPath = bundle->path() / "Settings.json";
    auto info = nlohmann::json::parse(foundation::FileManager::readTextFile(infoPath).value_or("{}"));
    auto settings = nlohmann::json::parse(foundation::FileManager::readTextFile(settingsPath).value_or("{}"));
    change(info, settings);
    ASSERT_TRUE(foundation::FileManager::writeAtomically(infoPath, info.dump()));
    ASSERT_TRUE(foundation::FileManager::writeAtomically(settingsPath, settings.dump()));
    foundation::Bundle::resetMainForTesting(bundle->path());
}

void AppHarness::linkResources() {
    // The test bundle holds its own information and settings files; the app also needs the rest of
    // the built bundle (images, texts, the launch video).
    if (const char* resources = std::getenv("ZENTROVA_RESOURCES")) {
        for (const auto& entry : std::filesystem::directory_iterator(resources)) {
            const auto name = entry.path().filename();
            if (name != "Info.json" && name != "Settings.json") {
                std::error_code ignored;
                std::filesystem::create_symlink(entry.path(), bundle->path() / name, ignored);
            }
        }
        foundation::Bundle::resetMainForTesting(bundle->path());
    }
}

AppHarness::~AppHarness() {
    finish();
}

void AppHarness::storeReturning() {
    foundation::UserDefaults::standard().set("FirstLaunchKey", false);
}

void AppHarness::launch(ui::LaunchOptions options) {
    delegate_ = std::make_shared<AppDelegate>();
    ui::Application::shared().launch(delegate_, std::move(options));
    host_ = std::make_unique<shell::HeadlessHost>(delegate_->window());
    host_->pump();
}

void AppHarness::settle(double seconds) {
    if (host_) {
        host_->advance(seconds);
    } else {
        foundation::RunLoop::main().advance(seconds);
    }
    testsupport::runUntilIdle();
    if (host_) {
        host_->pump();
    }
}

bool AppHarness::settleUntil(const std::function<bool()>& predicate, double limitSeconds) {
    for (double waited = 0; waited <= limitSeconds; waited += 1) {
        if (predicate()) {
            return true;
        }
        settle(1);
    }
    return predicate();
}

void AppHarness::finish() {
    if (!delegate_) {
        return;
    }
    // The splash's steps end within its longest wait (the 15-second report, the countdown's 15
    // ticks after a restart); the configuration queue's and the statistics library's timers are
    // theirs to end at termination.
    settle(31);
    ui::Application::shared().terminate();
    settle();
    host_.reset();
    if (auto window = delegate_->window()) {
        window->setRootViewController(nullptr);
    }
    delegate_->setWindow(nullptr);
    ui::Application::resetForTesting();
    delegate_.reset();
    testsupport::runUntilIdle();
}

std::shared_ptr<ui::ViewController> AppHarness::rootController() const {
    auto window = delegate_ ? delegate_->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(root)) {
        auto stack = navigation->viewControllers();
        return stack.empty() ? nullptr : stack.front();
    }
    return root;
}

bool AppHarness::homeOnTop() const {
    auto root = rootController();
    return root && ui::runtimeClassName(*root) == SplashHome::homeClassName();
}

std::vector<analyticstest::EventFields> AppHarness::events(const std::string& operateCode) const {
    std::vector<analyticstest::EventFields> found;
    // The store first, then the server: a record uploaded in between is in both (the server took it
    // before the store dropped it), so an accepted record equal to a stored one counts once; read the
    // other way round, a record uploaded in between would be in neither.
    std::vector<nlohmann::json> records = storedRecords();
    const std::size_t stored = records.size();
    std::vector<bool> matched(stored, false);
    for (auto& accepted : statisticsServer->acceptedRecords()) {
        bool duplicate = false;
        for (std::size_t i = 0; i < stored && !duplicate; ++i) {
            if (!matched[i] && records[i] == accepted) {
                matched[i] = duplicate = true;
            }
        }
        if (!duplicate) {
            records.push_back(std::move(accepted));
        }
    }
    for (const auto& record : records) {
        if (record.value("op", "") == operateCode) {
            found.push_back(analyticstest::fieldsOf(record));
        }
    }
    return found;
}

void AppHarness::decideTracking(sys::AuthorizationStatus status) {
    sys::Permissions::shared().setStatus(sys::PermissionKind::tracking, status);
}

bool AppHarness::answerTracking(sys::AuthorizationStatus status) {
    if (sys::Permissions::shared().promptKind() != sys::PermissionKind::tracking) {
        return false;
    }
    return sys::Permissions::shared().answerPrompt(status);
}

std::shared_ptr<SplashVC> AppHarness::splash() const {
    return std::dynamic_pointer_cast<SplashVC>(rootController());
}

std::vector<std::vector<std::string>> AppHarness::configurationRequests() const {
    std::vector<std::vector<std::string>> requests;
    for (const auto& exchange : standIn->exchanges()) {
        if (exchange.verdict.form == services::Form::Configuration) {
            requests.push_back(exchange.verdict.configNames);
        }
    }
    return requests;
}

std::vector<std::string> AppHarness::requestPaths() const {
    std::vector<std::string> paths;
    for (const auto& exchange : standIn->exchanges()) {
        paths.push_back(exchange.request.path());
    }
    return paths;
}

}  // namespace apptest
