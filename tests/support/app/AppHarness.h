#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Classes/Splash/SplashHome.h"
#include "Classes/Splash/SplashVC.h"
#include "app/AppDelegate.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/system/Permissions.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace apptest {

// The app harness: the real AppDelegate launched through ui::Application in the headless host, on
// a fresh home and the manual clock, with the maker's services stand-in and the statistics service
// on free ports and the bundle's settings pointed at them (AnalyticsTest: the attribution's answers
// are scripted through `attribution`, the device is pinned, an American English Wi-Fi phone).
//
//   class MyTest : public apptest::AppHarness {};
//   TEST_F(MyTest, ...) {
//       launch();                 // first launch: the splash with the launch video
//       settle(10);               // the clock moves, the queues catch up, the window lays out
//       EXPECT_TRUE(homeOnTop());
//   }
//
// One launch per case: the process-wide flags (the first-launch flag above all) are read once per
// environment, as once per process. storeReturning() before launch() makes it a returning launch.
//
// A test finishes what it started: finish() (also run at the end of the case) ends the splash's
// scheduled steps by advancing the clock past them, terminates the app and lets the window go.
class AppHarness : public analyticstest::AnalyticsTest {
protected:
    AppHarness();
    ~AppHarness() override;

    // Starts the app: a first launch unless "FirstLaunchKey" is stored false (storeReturning()).
    void launch(ui::LaunchOptions options = {});
    // Before launch(): changes the bundle's settings (for example to point the object store and
    // the camera somewhere), keeping everything else in the bundle.
    void changeSettings(const testsupport::TestBundle::Change& change);
    // Stores what a finished first launch leaves, so the next launch is a returning one.
    static void storeReturning();

    // Moves the clock by `seconds` (firing what falls due in order), lets the queues and servers
    // answer, then lays out.
    void settle(double seconds = 0);
    // Advances one second at a time until the predicate holds; false after `limit` seconds.
    bool settleUntil(const std::function<bool()>& predicate, double limitSeconds = 30);

    // Runs until nothing is scheduled from this launch, terminates and lets the window go.
    void finish();

    [[nodiscard]] shell::HeadlessHost& host() const { return *host_; }
    [[nodiscard]] const std::shared_ptr<AppDelegate>& delegate() const { return delegate_; }
    // The window's root navigation controller's first controller.
    [[nodiscard]] std::shared_ptr<ui::ViewController> rootController() const;
    [[nodiscard]] bool homeOnTop() const;

    // The usage events of an operation code, in the order they were made: those the statistics
    // service took, then those still waiting in the local store.
    [[nodiscard]] std::vector<analyticstest::EventFields> events(const std::string& operateCode) const;
    // Decides tracking before the launch, so the splash asks nothing (the prompt's own tests
    // answer it with answerTracking()).
    static void decideTracking(sys::AuthorizationStatus status = sys::AuthorizationStatus::denied);
    // Answers the tracking prompt on screen; false when none is up.
    bool answerTracking(sys::AuthorizationStatus status);
    // The splash at the window's root, if it is there.
    [[nodiscard]] std::shared_ptr<SplashVC> splash() const;

    // The configuration requests the stand-in took, each with the group names it asked for.
    [[nodiscard]] std::vector<std::vector<std::string>> configurationRequests() const;
    // The stand-in's exchanges by path, in order.
    [[nodiscard]] std::vector<std::string> requestPaths() const;

private:
    void linkResources();

    std::shared_ptr<AppDelegate> delegate_;
    std::unique_ptr<shell::HeadlessHost> host_;
};

}  // namespace apptest
