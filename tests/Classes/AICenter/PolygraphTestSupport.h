#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "statistics/ATFMDBTool.h"
#include "statistics/ATModelProtocol.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace polygraphtest {

inline std::filesystem::path clipPath(const std::string& name) {
    return std::filesystem::path(ZENTROVA_AICENTER_TEST_CLIPS) / name;
}

// A fresh home, the manual clock, the 375 × 812 screen, a headless host and a bundle like the app's
// whose microphone plays a clip of the test's choice.
class PolygraphTest : public testsupport::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        builtBundle_ = foundation::Bundle::main()->bundlePath();
        playAsMicrophone(clipPath("truth.wav"));
        host = std::make_unique<shell::HeadlessHost>();
    }
    void TearDown() override {
        host->window().setRootViewController(nullptr);
        host->advance(5);
        settle();
        host.reset();
        ScreenTest::TearDown();
    }

    void playAsMicrophone(const std::filesystem::path& clip) {
        const auto bundle = home.path() / "bundle";
        std::filesystem::create_directories(bundle);
        auto settings = nlohmann::json::parse(std::ifstream(builtBundle_ / "Settings.json"));
        settings["microphone"] = {{"file", clip.string()}};
        std::ofstream(bundle / "Settings.json") << settings.dump(2);
        std::filesystem::copy_file(builtBundle_ / "Info.json", bundle / "Info.json",
                                   std::filesystem::copy_options::overwrite_existing);
        for (const char* entry : {"images", "en.lproj", "speech", "sounds"}) {
            if (!std::filesystem::exists(bundle / entry)) {
                std::filesystem::create_directory_symlink(builtBundle_ / entry, bundle / entry);
            }
        }
        foundation::Bundle::resetMainForTesting(bundle);
    }
    static void grantPermissions() {
        for (auto kind : {sys::PermissionKind::microphone, sys::PermissionKind::speechRecognition}) {
            sys::Permissions::shared().setStatus(kind, sys::AuthorizationStatus::authorized);
        }
    }

    // Every queued buffer, decode and result has run. The decoder's first load is slow under the
    // sanitizers, hence the long watchdog.
    static void settle() {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [] {
                return foundation::DispatchQueue::outstandingWork() == 0 &&
                       !foundation::RunLoop::main().hasDueWork();
            },
            120.0));
    }
    // The clock moves from one scheduled entry to the next (a microphone period, a display-link
    // frame, a countdown tick), settling after each, as real time would pass with an instant
    // decoder. Each period's level and recognition reach the screen before the next frame draws
    // the wave, whatever the load: with bigger steps, a period falling due inside a step raced
    // the frames after it in the same step against the microphone and decoder threads.
    void play(double seconds) {
        auto& loop = foundation::RunLoop::main();
        const double end = foundation::nowSeconds() + seconds;
        settle();
        for (;;) {
            const double now = foundation::nowSeconds();
            double next = 0;
            if (!loop.nextDeadline(next) || next > end) {
                host->advance(end - now);
                settle();
                return;
            }
            host->advance(std::max(0.0, next - now));
            settle();
        }
    }

    // The operation records stored so far, as their fields.
    static std::vector<analyticstest::EventFields> events() {
        testsupport::runUntilIdle();
        std::vector<analyticstest::EventFields> out;
        for (const auto& record : ATFMDBTool::shareManager().selectType("AT104Model")) {
            out.push_back(analyticstest::fieldsOf(nlohmann::json::parse(record->getJsonString())));
        }
        return out;
    }
    static std::vector<analyticstest::EventFields> events(const std::string& code) {
        std::vector<analyticstest::EventFields> out;
        for (auto& e : events()) {
            if (e.operateCode == code) {
                out.push_back(e);
            }
        }
        return out;
    }

    std::unique_ptr<shell::HeadlessHost> host;

private:
    std::filesystem::path builtBundle_;
};

}  // namespace polygraphtest
