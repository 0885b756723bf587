#pragma once

// The AI centre's fixture: the signed-services test (stand-in, pinned device, manual clock, event
// store) with a 375 × 812 screen at scale 3, the app's strings and images beside the test bundle,
// and a headless host whose window holds a navigation stack with a plain screen at its root.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/AICenter/AICenterViewController.h"
#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"

namespace aicentertest {

class PlainScreen : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0.1, 0.07, 0.25, 1});
        setView(root);
    }
};

class AICenterTest : public analyticstest::AnalyticsTest {
protected:
    static constexpr const char* kModulePath = "/quillomart/rest/store/module/115669";

    void SetUp() override {
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
            facts.screenWidth = 375;
            facts.screenHeight = 812;
            facts.screenScale = 3;
        });
        testsupport::setCountry("US");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        startStandIn();
        linkAppResources();
        host = std::make_unique<shell::HeadlessHost>();
        root = ui::make<PlainScreen>();
        navigation = ui::make<ui::NavigationController>(root);
        navigation->setNavigationBarHidden(true);
        host->window().setRootViewController(navigation);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        for (auto view : std::vector(host->window().subviews())) {
            if (view.get() != navigation->view().get()) {
                view->removeFromSuperview();
            }
        }
        if (auto shown = navigation->presentedViewController()) {
            shown->dismissViewController(false);
        }
        navigation->popToRootViewController(false);
        settle(10);
        host->window().setRootViewController(nullptr);
        settle(1);
        EXPECT_TRUE(testsupport::expectNothingPending());
    }

    // The test bundle holds only the information and settings files; the screens need the app's
    // strings, images and animations beside them.
    void linkAppResources() {
        const char* resources = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_TRUE(resources);
        for (const auto& entry : std::filesystem::directory_iterator(resources)) {
            const auto name = entry.path().filename();
            if (name != "Info.json" && name != "Settings.json" &&
                !std::filesystem::exists(bundle->path() / name)) {
                std::filesystem::create_symlink(entry.path(), bundle->path() / name);
            }
        }
        foundation::Bundle::resetMainForTesting(bundle->path());
    }

    void settle(double seconds = 0.5) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }

    // Pushes a new AI centre and waits for the stand-in's list.
    std::shared_ptr<AICenterViewController> open() {
        auto screen = ui::make<AICenterViewController>();
        navigation->pushViewController(screen, false);
        settle(0.1);
        waitFor([&] {
            host->advance(0.05);
            return standIn->exchangeCount(kModulePath) > 0 && !screen->dataSource.empty();
        });
        settle(1);
        return screen;
    }

    // The row of the first entry of a kind; -1 when none is listed.
    static int rowOf(const AICenterViewController& screen, AIType type) {
        for (std::size_t row = 0; row < screen.dataSource.size(); ++row) {
            if (screen.dataSource[row].type == type) {
                return static_cast<int>(row);
            }
        }
        return -1;
    }

    [[nodiscard]] std::vector<analyticstest::EventFields> events(const std::string& operateCode) const {
        testsupport::runUntilIdle();
        std::vector<analyticstest::EventFields> fields;
        for (const auto& record : storedEvents(operateCode)) {
            fields.push_back(analyticstest::fieldsOf(record));
        }
        return fields;
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<PlainScreen> root;
    std::shared_ptr<ui::NavigationController> navigation;
};

}  // namespace aicentertest
