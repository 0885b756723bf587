// The help centre fed by the start-up configuration queue over the services stand-in: a
// "manage_configure" group that switches the help centre off shows four questions at the next
// reload of the open screen.

#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Classes/Setting/UI/ViewController/HelpCenterVC.h"
#include "analytics/ConfigHolder.h"
#include "analytics/ConfigRequestHelper.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/LinkMonitor.h"
#include "platform/shell/HeadlessHost.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "tests/support/analytics/AnalyticsTestSupport.h"

namespace {

using nlohmann::json;

class HelpCenterConfigurationTest : public analyticstest::AnalyticsTest {};

TEST_F(HelpCenterConfigurationTest, TheStandInsGroupSwitchingItOffLeavesFourQuestions) {
    startStandIn();
    foundation::DeviceInfo::current().update([](foundation::DeviceFacts& facts) {
        facts.screenWidth = 375;
        facts.screenHeight = 812;
        facts.screenScale = 3;
    });
    foundation::UserDefaults::standard().set("FirstLaunchKey", false);
    attribution->userType = 2;
    attribution->channelUserType = 3;
    // The braces build an array with one object: pairs led by a text become members, while {"ALL"}
    // and {3} become one-element arrays. The channel type 3 is the number just given to
    // channelUserType, not the 2 of userType.
    standIn->setConfigurationGroup("manage_configure", json::array({{{"min_version", 1},
                                                                     {"max_version", 999999},
                                                                     {"country", {"ALL"}},
                                                                     {"channel", {{"type", {3}}}},
                                                                     {"switcher", false}}}));
    net::LinkState link;
    link.reachable = true;
    link.interfaceName = "wlan0";
    net::LinkMonitor::shared().setOverrideForTesting(link);

    shell::HeadlessHost host;
    auto screen = ui::make<HelpCenterVC>();
    host.window().setRootViewController(ui::make<ui::NavigationController>(screen));
    host.window().makeKeyAndVisible();
    host.pump();
    ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 6);

    auto queue = ConfigRequestHelper::make();
    ConfigHolder::shared().registerRequests(queue);
    queue->startRequests();
    // The queue answers later, from the run loop. Reading isOpen before the success flag is set
    // would see the value from before the answer.
    waitFor([] { return ConfigHolder::shared().helpCenterHelper->isRequestServiceSuccess; });
    EXPECT_FALSE(ConfigHolder::shared().helpCenterHelper->isOpen);
    screen->tableView()->reloadData();
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 4);

    host.window().setRootContent(nullptr);
    host.pump();
}

}  // namespace
