#pragma once

#include <memory>

#include "platform/foundation/DeviceInfo.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/Window.h"
#include "tests/support/TestEnvironment.h"

namespace systemtest {

// A fresh home, the manual clock, the test screen and a headless window that is the key window.
class SystemTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        foundation::DeviceInfo::current().update([](foundation::DeviceFacts& f) {
            f.screenWidth = 375;
            f.screenHeight = 812;
            f.screenScale = 2;
            f.model = "iPhone";
            f.trackingAuthorizationStatus = foundation::TrackingAuthorizationStatus::NotDetermined;
        });
        host = std::make_unique<shell::HeadlessHost>();
        root = ui::make<ui::View>(host->window().bounds());
        host->setRootView(root);
    }
    void TearDown() override { host.reset(); }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<ui::View> root;
};

}  // namespace systemtest
