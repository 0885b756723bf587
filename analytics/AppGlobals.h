#pragma once

#include <memory>
#include <string>

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Window.h"

// Process-wide values that many screens read, each computed once, on first use, and then kept for the
// life of the process (readIsAllowedNoti alone reads the store on every call).
//
// isFirstLaunch is the one first-launch flag of the app: the user-defaults value "FirstLaunchKey"
// read as a Bool, true when absent or not a Bool. The splash and the app delegate store false there;
// that shows only at the next launch.
//
// The first computation of each value is guarded, so any thread may read them.

// "FirstLaunchKey", read once per process.
[[nodiscard]] bool isFirstLaunch();
// "isAllowedNoti" as a Bool, false when absent; read on every call.
[[nodiscard]] bool readIsAllowedNoti();
// The system's notification permission is granted: false until the app delegate reads the
// notification settings at launch; the AI centre's reminder updates it from the main queue.
[[nodiscard]] bool notificationAuthorized();
void setNotificationAuthorized(bool authorized);
// "kAuthorizationStatusStringKey" as text, empty when absent.
[[nodiscard]] const std::string& authorizationStatusText();
// The application's key window, kept once one exists: a later key window does not replace it. None
// before the first window became key, or once the kept window is gone (the next read asks again).
// The view layer's key window is a main-thread value, so the first read belongs on the main thread.
[[nodiscard]] std::shared_ptr<ui::Window> keyWindow();
// The main screen's size in points.
[[nodiscard]] double screenWidth();
[[nodiscard]] double screenHeight();
// The main screen is at least 812 points high.
[[nodiscard]] bool isTallScreen();
[[nodiscard]] bool isTallScreenHeight(double height);
// The standard user-defaults store.
[[nodiscard]] foundation::UserDefaults& userDefaults();
