#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/ui/UiTestSupport.h"

namespace uitest {

using CallLog = std::shared_ptr<std::vector<std::string>>;

// A screen that writes every life-cycle call into a shared log: "A.load", "A+will", "A+did",
// "A-will", "A-did", "A.layout", "A>parent" and "A>none" (moved to a parent or away).
class RecordingController : public ui::ViewController {
public:
    RecordingController(std::string name, CallLog log) : name_(std::move(name)), log_(std::move(log)) {}

    void viewDidLoad() override { add(".load"); }
    void viewWillAppear(bool) override { add("+will"); }
    void viewDidAppear(bool) override { add("+did"); }
    void viewWillDisappear(bool) override { add("-will"); }
    void viewDidDisappear(bool) override { add("-did"); }
    void viewDidLayoutSubviews() override { add(".layout"); }
    void didMoveToParentViewController(ui::ViewController* parent) override {
        add(parent ? ">parent" : ">none");
    }
    [[nodiscard]] const std::string& name() const { return name_; }

private:
    void add(const char* what) { log_->push_back(name_ + what); }
    std::string name_;
    CallLog log_;
};

// The appearance calls only (layout passes and parent moves left out).
inline std::vector<std::string> appearanceCalls(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const auto& line : log) {
        if (line.find(".layout") == std::string::npos && line.find('>') == std::string::npos) {
            out.push_back(line);
        }
    }
    return out;
}

// A window on the test screen with a navigation stack as its root.
class ControllerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        log = std::make_shared<std::vector<std::string>>();
        window = ui::make<ui::Window>();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        window->cancelAllTouches();
        window->setRootContent(nullptr);
    }

    std::shared_ptr<RecordingController> screen(const std::string& name) {
        return ui::make<RecordingController>(name, log);
    }
    std::shared_ptr<ui::NavigationController> showNavigation(std::shared_ptr<ui::ViewController> root) {
        auto nav = ui::make<ui::NavigationController>(std::move(root));
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        return nav;
    }
    void clearLog() { log->clear(); }
    [[nodiscard]] std::vector<std::string> calls() const { return appearanceCalls(*log); }

    // A finger down at `from`, moved in steps of one frame to `to`, and lifted.
    void swipe(gfx::Point from, gfx::Point to, int steps = 10, bool lift = true) {
        window->sendTouch(ui::TouchPhase::began, 7, from);
        for (int i = 1; i <= steps; ++i) {
            time.advance(1.0 / 60);
            window->sendTouch(ui::TouchPhase::moved, 7, gfx::Point::lerp(from, to, double(i) / steps));
        }
        if (lift) {
            time.advance(1.0 / 60);
            window->sendTouch(ui::TouchPhase::ended, 7, to);
        }
    }

    CallLog log;
    std::shared_ptr<ui::Window> window;
};

}  // namespace uitest
