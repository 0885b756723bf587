#pragma once

#include <functional>

// What the ad code needs of the home-screen quick actions, which the app shell owns: whether the app
// was launched from a quick action, and rebuilding the quick actions after a rewarded decision may
// have changed. The shell installs its functions at launch; until then the flag is false and a
// rebuild does nothing. Main thread.
class Touch3DHook {
public:
    struct Functions {
        std::function<bool()> isShortcutLaunch;
        std::function<void()> setupShortcutItems;
    };

    static void install(Functions functions);
    [[nodiscard]] static bool isShortcutLaunch();
    static void setupShortcutItems();
};
