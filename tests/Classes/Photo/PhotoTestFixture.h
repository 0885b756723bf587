/*
 * Runs a photo screen test inside a headless app and reads back the analytics events it stored.
 * SetUp launches the application and shows a plain screen as the window's root; the test then
 * presents things on it, calls settle() to let time and queued work pass, and checks the alert or
 * storedEvents(). settle() works through the host, so TearDown calls it before the host goes.
 */
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/photos/PhotosTestSupport.h"

namespace phototest {

class PlainScreen : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0, 0, 0, 1});
        setView(root);
    }
};

// The operate code, object, enter and tab of the stored protocol-104 events with that code.
inline std::vector<std::vector<std::string>> storedEvents(const std::string& operateCode) {
    testsupport::runUntilIdle();
    auto records = ATFMDBTool::shareManager().selectType("AT104Model");
    // Row ids give the order of the result, whatever order the table returns.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a->fmbdId() < b->fmbdId(); });
    std::vector<std::vector<std::string>> out;
    for (const auto& r : records) {
        const auto f = analyticstest::fieldsOf(nlohmann::json::parse(r->getJsonString()));
        if (f.operateCode == operateCode) {
            // A missing field and an empty one both come out as "", so callers cannot tell them
            // apart.
            const auto orEmpty = [](const std::string& v) { return v == "<absent>" ? std::string() : v; };
            out.push_back({f.operateCode, orEmpty(f.object), orEmpty(f.enter), orEmpty(f.tab)});
        }
    }
    return out;
}

// A running app in the headless host with a plain screen as the window's root (tests that need a
// navigation stack set their own root), and the photo library of the fresh home.
class PhotoScreenTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        photostest::setPhotoStatus(sys::AuthorizationStatus::authorized);
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<PlainScreen>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        // What a test left presented is dismissed without animation, and settle() finishes that
        // while the host still exists.
        if (screen->presentedViewController()) {
            screen->dismissViewController(false);
        }
        settle();
        host.reset();
        ScreenTest::TearDown();
    }
    // Time moves first, since due timers may queue work; the idle run does it and the last pump
    // shows its effect.
    void settle(double seconds = 0.1) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // Null when nothing is presented and also when the presented controller is not an alert.
    std::shared_ptr<ui::AlertController> presentedAlert() const {
        return std::dynamic_pointer_cast<ui::AlertController>(screen->presentedViewController());
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<PlainScreen> screen;
};

}  // namespace phototest
