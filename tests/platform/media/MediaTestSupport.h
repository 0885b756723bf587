#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/RunLoop.h"
#include "platform/system/Permissions.h"
#include "tests/support/TestEnvironment.h"

namespace mediatest {

// A clip spoken at build time (tests/platform/media/CMakeLists.txt).
inline std::filesystem::path clipPath(const std::string& name) {
    return std::filesystem::path(ZENTROVA_MEDIA_TEST_CLIPS) / name;
}

// A fresh home and the manual clock, a bundle of the test's own settings (the built bundle's
// grammar and sounds) and microphone permission granted.
class MediaTest : public testsupport::AppTest {
protected:
    void SetUp() override {
        builtBundle = foundation::Bundle::main()->bundlePath();
        sys::Permissions::shared().setStatus(sys::PermissionKind::microphone,
                                             sys::AuthorizationStatus::authorized);
    }

    // `microphone` becomes the settings' "microphone" section; the recogniser gets the English model.
    void useSettings(const nlohmann::json& microphone) { useSettings(microphone, defaultSpeech()); }
    void useSettings(const nlohmann::json& microphone, const nlohmann::json& speech) {
        const auto bundle = home.path() / "bundle";
        std::filesystem::create_directories(bundle);
        nlohmann::json settings{{"microphone", microphone}, {"speechRecognition", speech}};
        std::ofstream(bundle / "Settings.json") << settings.dump(2);
        std::ofstream(bundle / "Info.json") << R"({"CFBundleIdentifier": "com.zentrova.app"})";
        foundation::Bundle::resetMainForTesting(bundle);
    }
    void playAsMicrophone(const std::filesystem::path& file) { useSettings({{"file", file.string()}}); }

    nlohmann::json defaultSpeech() const {
        return {{"grammar", (builtBundle / "speech" / "answers.gram").string()},
                {"models",
                 {{"en",
                   {{"acousticModel", "/usr/share/pocketsphinx/model/en-us/en-us"},
                    {"dictionary", "/usr/share/pocketsphinx/model/en-us/cmudict-en-us.dict"}}}}}};
    }

    // Lets every queued buffer, decode and result run: background queues empty, main idle. The
    // decoder's first load is slow under the sanitizers, hence the long watchdog.
    static void settle() {
        ASSERT_TRUE(foundation::RunLoop::main().runUntil(
            [] {
                return foundation::DispatchQueue::outstandingWork() == 0 &&
                       !foundation::RunLoop::main().hasDueWork();
            },
            120.0));
    }
    // Advances the clock period by period (64 ms), settling after each, as real time would pass.
    void play(double seconds) {
        const double period = 1024.0 / 16000.0;
        for (double t = 0; t + 1e-9 < seconds; t += period) {
            time.advance(std::min(period, seconds - t));
            settle();
        }
    }

    std::filesystem::path builtBundle;
};

}  // namespace mediatest
