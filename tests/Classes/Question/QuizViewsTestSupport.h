#pragma once

// The quiz views' fixture: the signed-services test (stand-in, pinned device, manual clock, event
// store) with a 375 × 812 screen at scale 3, a headless host whose root screen holds the views under
// test, and the stand-in's quizzes made the running quiz.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/BannerAds/AdmobGDPRManager.h"
#include "Classes/Question/QuestionDataManager.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"
#include "tests/support/Idle.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"
#include "tests/support/statistics/DeviceCountry.h"
#include "tools/services/ServiceForms.h"

namespace quiztest {

class PlainScreen : public ui::ViewController {
public:
    void loadView() override {
        auto root = ui::make<ui::View>();
        root->setBackgroundColor(gfx::Color{0.18, 0.16, 0.5, 1});
        setView(root);
    }
};

inline void setScreen(double width, double height, double scale = 3) {
    foundation::DeviceInfo::current().update([&](foundation::DeviceFacts& facts) {
        facts.screenWidth = width;
        facts.screenHeight = height;
        facts.screenScale = scale;
    });
}

class QuizViewsTest : public analyticstest::AnalyticsTest {
protected:
    void SetUp() override {
        setScreen(375, 812, 3);
        linkAppResources();
        testsupport::setCountry("US");
        AdmobGDPRManager::shared().didShowGDPRAlert = true;
        host = std::make_unique<shell::HeadlessHost>();
        screen = ui::make<PlainScreen>();
        host->window().setRootViewController(screen);
        host->window().makeKeyAndVisible();
        host->pump();
    }
    void TearDown() override {
        // The views go first, and with them the tip animation that plays for as long as it is shown.
        for (auto view : std::vector(screen->view()->subviews())) {
            view->removeFromSuperview();
        }
        settle(10);
        QuestionDataManager::shared()->reset();
        EXPECT_TRUE(testsupport::expectNothingPending());
    }

    // The test bundle holds only the information and settings files; the views need the app's
    // strings, images and animations beside them.
    void linkAppResources(const std::filesystem::path& leftOut = {}) {
        const char* root = std::getenv("ZENTROVA_RESOURCES");
        ASSERT_TRUE(root);
        for (const auto& entry : std::filesystem::directory_iterator(root)) {
            const auto name = entry.path().filename();
            if (name != "Info.json" && name != "Settings.json" &&
                !std::filesystem::exists(bundle->path() / name)) {
                std::filesystem::create_symlink(entry.path(), bundle->path() / name);
            }
        }
        foundation::Bundle::resetMainForTesting(bundle->path());
    }
    void startStandInWithResources() {
        startStandIn();
        linkAppResources();
    }

    void settle(double seconds = 0.5) {
        host->advance(seconds);
        testsupport::runUntilIdle();
        host->pump();
    }

    // The stand-in's quiz of that id as the service sends it, its addresses pointing at the stand-in
    // (or at an address nothing answers when it is not running).
    [[nodiscard]] nlohmann::json quizFile(const std::string& quizId) const {
        std::ifstream in(testsupport::testDataPath("services/quiz/" + quizId + ".json"));
        auto text = std::string(std::istreambuf_iterator<char>(in), {});
        const std::string base = standIn ? standIn->baseURL() : "http://127.0.0.1:9";
        return services::withOwnAddress(nlohmann::json::parse(text), base);
    }
    // Makes the quiz the running one and returns its results as the answer endpoint sends them.
    nlohmann::json take(const std::string& quizId) {
        const auto file = quizFile(quizId);
        auto manager = QuestionDataManager::shared();
        manager->reset();
        manager->quizModel = QuizModel::initWithDict(file["quiz"]);
        manager->detailModel = QuizDetailModel::initWithDict(file["quiz"]);
        return file["results"];
    }

    std::unique_ptr<shell::HeadlessHost> host;
    std::shared_ptr<PlainScreen> screen;
};

}  // namespace quiztest
