/*
 * Checks the application's life cycle, shortcut items and address opening. Delegate calls and
 * notifications are written into one shared log, so a single comparison proves both that they
 * happened and in which order. The tests drive Application::shared() through launch, transitions
 * and URL calls, then compare the log. URL completions are delivered by the main run loop, so
 * those tests must turn the loop before reading results.
 */
#include "platform/ui/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/support/ui/UiTestSupport.h"

namespace ui {
namespace {

// Turns each callback into a short log entry. It holds a reference to the caller's vector, which
// must outlive it.
class RecordingDelegate : public ApplicationDelegate {
public:
    explicit RecordingDelegate(std::vector<std::string>& log) : log_(log) {}
    bool didFinishLaunchingWithOptions(Application&, const LaunchOptions& options) override {
        // The suffix shows whether the launch options carried a shortcut item, giving "launch
        // shortcut" instead of "launch".
        log_.push_back("launch" + std::string(options.shortcutItem ? " shortcut" : ""));
        return true;
    }
    void applicationWillResignActive(Application&) override { log_.push_back("resign"); }
    void applicationDidEnterBackground(Application&) override { log_.push_back("background"); }
    void applicationWillEnterForeground(Application&) override { log_.push_back("foreground"); }
    void applicationDidBecomeActive(Application&) override { log_.push_back("active"); }
    void applicationWillTerminate(Application&) override { log_.push_back("terminate"); }
    void performActionForShortcutItem(Application&,
                                      const ShortcutItem& item,
                                      std::function<void(bool)> completion) override {
        log_.push_back("shortcut " + item.type);
        // Answers before returning, so a caller can read the result straight after
        // performShortcutItem.
        completion(true);
    }
    bool openURLFromSourceApplication(Application&,
                                      const std::string& url,
                                      const std::optional<std::string>&,
                                      const nlohmann::json&) override {
        log_.push_back("open " + url);
        return true;
    }

private:
    std::vector<std::string>& log_;
};

class ApplicationTest : public uitest::UiTest {
protected:
    // The base setup runs first. The observer keeps only names that start with "UIApplication" and
    // strips that prefix, so UIApplicationDidBecomeActiveNotification is logged as
    // "DidBecomeActiveNotification".
    void SetUp() override {
        UiTest::SetUp();
        token = foundation::NotificationCenter::defaultCenter().addObserver(
            "", [this](const foundation::Notification& n) {
                if (n.name.rfind("UIApplication", 0) == 0) {
                    log.push_back(n.name.substr(std::string("UIApplication").size()));
                }
            });
        delegate = std::make_shared<RecordingDelegate>(log);
    }

    // Declared before the delegate and the token: members are destroyed in reverse order, so the
    // log outlasts the fixture's hold on both of its writers.
    std::vector<std::string> log;
    std::shared_ptr<RecordingDelegate> delegate;
    foundation::ObserverToken token;
};

TEST_F(ApplicationTest, TransitionsReachTheDelegateThenTheNotifications) {
    using Log = std::vector<std::string>;
    // act runs on an application that has just been launched and is active; expected lists the
    // delegate and notification entries in order.
    struct Case {
        const char* name;
        std::function<void(Application&)> act;
        Log expected;
    };
    const Case cases[] = {
        {"launch",
         [](Application&) {},
         {"launch", "DidFinishLaunchingNotification", "active", "DidBecomeActiveNotification"}},
        {"home button",
         [](Application& a) { a.enterBackground(); },
         {"resign", "WillResignActiveNotification", "background", "DidEnterBackgroundNotification"}},
        {"back again",
         [](Application& a) {
             a.enterBackground();
             a.enterForeground();
         },
         {"resign", "WillResignActiveNotification", "background", "DidEnterBackgroundNotification",
          "foreground", "WillEnterForegroundNotification", "active", "DidBecomeActiveNotification"}},
        {"a prompt over the app",
         [](Application& a) {
             a.resignActive();
             a.becomeActive();
         },
         {"resign", "WillResignActiveNotification", "active", "DidBecomeActiveNotification"}},
        {"closed while active",
         [](Application& a) { a.terminate(); },
         {"resign", "WillResignActiveNotification", "background", "DidEnterBackgroundNotification",
          "terminate", "WillTerminateNotification"}},
        {"out-of-order calls are ignored",
         [](Application& a) {
             // The application is already active, so the first two calls do nothing. The first
             // enterBackground logs four entries; the second, and resignActive in the background,
             // add none.
             a.enterForeground();
             a.becomeActive();
             a.enterBackground();
             a.enterBackground();
             a.resignActive();
         },
         {"resign", "WillResignActiveNotification", "background", "DidEnterBackgroundNotification"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset application, so the state left by one case, such as
        // terminated, cannot affect the next. The shared instance is fetched again after the
        // reset.
        Application::resetForTesting();
        auto& app = Application::shared();
        app.launch(delegate);
        // Launching logs four entries of its own. They are dropped except in the case that checks
        // them.
        if (std::string(c.name) != "launch") {
            log.clear();
        }
        c.act(app);
        EXPECT_EQ(log, c.expected);
        log.clear();
    }
    auto& app = Application::shared();
    // The last case left the application in the background, so terminating logs no resign or
    // background entries. The later enterForeground adds nothing because the application no longer
    // runs.
    app.terminate();
    EXPECT_FALSE(app.isRunning());
    app.enterForeground();
    EXPECT_EQ(log, (Log{"terminate", "WillTerminateNotification"}));
}

TEST_F(ApplicationTest, QuickActionsAndOpenedURLsReachTheDelegate) {
    auto& app = Application::shared();
    ShortcutItem item{"rewardedAds", "Watch", std::nullopt, "shortcutItem_rewardAds", {}};
    LaunchOptions options;
    options.shortcutItem = item;
    app.launch(delegate, options);
    EXPECT_EQ(log.front(), "launch shortcut");
    // The action is performed after the launch sequence, so its entry follows even the activation
    // entries.
    EXPECT_EQ(log.back(), "shortcut rewardedAds");

    app.setShortcutItems({item});
    ASSERT_EQ(app.shortcutItems().size(), 1u);
    EXPECT_EQ(app.shortcutItems()[0].localizedTitle, "Watch");
    app.setShortcutItems({});
    EXPECT_TRUE(app.shortcutItems().empty());

    bool handled = false;
    app.performShortcutItem(item, [&](bool ok) { handled = ok; });
    EXPECT_TRUE(handled);
    // The newer entry hands the address to the older one unless the delegate overrides it.
    EXPECT_TRUE(app.handleOpenURL("zentrova://home", {}));
    EXPECT_EQ(log.back(), "open zentrova://home");
    EXPECT_TRUE(LaunchOptions{}.empty());
}

TEST_F(ApplicationTest, OpensAndRecordsAddresses) {
    auto& app = Application::shared();
    std::vector<std::string> mail;
    // The handler records what it receives, which later proves that mailto addresses reached it
    // and the other schemes did not.
    app.registerSchemeHandler("mailto", [&](const std::string& url) {
        mail.push_back(url);
        return true;
    });
    struct Case {
        const char* url;
        bool canOpen;
    };
    const Case cases[] = {
        {"https://example.com/terms", true},
        {"http://example.com", true},
        {"mailto://", true},
        {"app-settings:", true},
        {"itms-apps://apps/id1", true},
        {"ftp://example.com", false},
        {"no scheme", false},
        {"javascript:alert(1)", false},
    };
    std::vector<std::pair<std::string, bool>> answers;
    for (const auto& c : cases) {
        EXPECT_EQ(app.canOpenURL(c.url), c.canOpen) << c.url;
        app.openURL(c.url, [&answers, url = std::string(c.url)](bool ok) { answers.emplace_back(url, ok); });
    }
    // Completions come on the next turn of the main loop.
    EXPECT_TRUE(answers.empty());
    // Advancing by zero turns the main loop without moving the clock.
    time.advance(0);
    ASSERT_EQ(answers.size(), std::size(cases));
    for (std::size_t i = 0; i < answers.size(); ++i) {
        // Answers are matched to cases by index, so completions must arrive in the order of the
        // openURL calls. The size assertion above keeps the index in range.
        EXPECT_EQ(answers[i].second, cases[i].canOpen) << answers[i].first;
    }
    EXPECT_EQ(mail, std::vector<std::string>{"mailto://"});
    // Refused addresses are recorded too: the count equals all the cases, not just those that can
    // be opened.
    ASSERT_EQ(app.openedURLs().size(), std::size(cases));
    EXPECT_EQ(app.openedURLs()[0].url, "https://example.com/terms");
    EXPECT_EQ(std::string(UIApplicationOpenSettingsURLString), "app-settings:");
}

TEST_F(ApplicationTest, TheBrowserGetsTheAddressAsOneArgumentWithoutAShell) {
    const std::filesystem::path dir = home.path();
    const std::filesystem::path out = dir / "argv.txt";
    const std::filesystem::path script = dir / "browser.sh";
    {
        std::ofstream s(script);
        // The script writes its argument count and first argument to a ".part" file and then
        // renames it. The test waits for the final name to exist, so it cannot read a half-written
        // file.
        s << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part' && mv '" << out.string()
          << ".part' '" << out.string() << "'\n";
    }
    // The script is started as a program, so it needs the execute permission.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    auto& app = Application::shared();
    app.setBrowserCommand(script.string());
    app.setOpensExternalURLs(true);

    // Addresses that are not plain web addresses never reach the program.
    bool refused = true;
    app.openURL("https://example.com/a b", [&](bool ok) { refused = !ok; });
    app.openURL("file:///etc/passwd");
    time.advance(0);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(std::filesystem::exists(out));

    // Semicolon, quotes, $IFS and backticks mean something to a shell. They must arrive unchanged
    // as plain characters of the address.
    const std::string tricky = "https://example.com/x;touch$IFS'pwned'&q=`id`";
    bool opened = false;
    app.openURL(tricky, [&](bool ok) { opened = ok; });
    // The script runs in a separate process that the test clock does not control, so the loop is
    // run until the file appears, with a limit of 10.
    ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return std::filesystem::exists(out); }, 10));
    time.advance(0);
    EXPECT_TRUE(opened);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The leading 1 is the argument count: splitting the address would raise it, and expansion
    // would change the second line.
    EXPECT_EQ(text.str(), "1\n" + tricky + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

}  // namespace
}  // namespace ui
