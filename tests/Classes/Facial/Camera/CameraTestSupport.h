#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Image.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/core/SignedServicesTestSupport.h"
#include "tests/support/shell/ShellTestSupport.h"

namespace cameratest {

// A photo whose left half is red and right half blue, so a mirror shows.
inline void writeMarkedPhoto(const std::filesystem::path& path, gfx::Size size = {300, 400}) {
    auto image = gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        canvas.fillRect({0, 0, size.width / 2, size.height}, gfx::colors::red);
        canvas.fillRect({size.width / 2, 0, size.width / 2, size.height}, gfx::colors::blue);
    });
    auto png = image->encodePNG();
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), png->size());
}

// The headless host with a window, the app's texts, and camera sources the test makes: the front
// camera a folder of one marked photo, the back camera another when asked.
class CameraTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        useCameras(true);
        ui::Application::shared().launch(nullptr);
        host = std::make_unique<shell::HeadlessHost>();
    }
    void TearDown() override {
        settle(1);
        host.reset();
        bundle.reset();
        ScreenTest::TearDown();
    }
    void useCameras(bool back) {
        const auto app = foundation::Bundle::main()->bundlePath();
        const auto front = home.path() / "front";
        const auto backFolder = home.path() / "back";
        writeMarkedPhoto(front / "face.png");
        writeMarkedPhoto(backFolder / "palm.png");
        bundle.reset();
        bundle = std::make_unique<testsupport::TestBundle>([&](nlohmann::json&, nlohmann::json& settings) {
            settings.erase("camera");
            settings["camera"]["front"] = front.string();
            if (back) {
                settings["camera"]["back"] = backFolder.string();
            }
        });
        for (const char* entry : {"en.lproj", "images"}) {
            std::filesystem::create_directory_symlink(app / entry, bundle->path() / entry);
        }
    }
    static void authorise(sys::AuthorizationStatus status = sys::AuthorizationStatus::authorized) {
        sys::Permissions::shared().setStatus(sys::PermissionKind::camera, status);
    }
    void settle(double seconds = 0.1) {
        if (!host) {
            return;
        }
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }
    // A camera screen's end: its session stopped and what it presented dismissed before the host
    // goes, so no frame or alert outlives the test.
    template <class Screen>
    void closeCameraScreen(std::shared_ptr<Screen>& camera, std::shared_ptr<ui::NavigationController>& nav) {
        if (camera && camera->takePhoto && camera->takePhoto->captureSession) {
            camera->takePhoto->captureSession->stopRunning();
        }
        if (nav && nav->presentedViewController()) {
            nav->dismissViewController(false);
        }
        settle(1);
        nav.reset();
        camera.reset();
    }

    std::unique_ptr<testsupport::TestBundle> bundle;
    std::unique_ptr<shell::HeadlessHost> host;
};

}  // namespace cameratest
