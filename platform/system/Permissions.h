#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/RunLoop.h"
#include "platform/system/SystemPrompt.h"

namespace sys {

// The permissions the app asks the system for.
enum class PermissionKind { camera, microphone, speechRecognition, photoLibrary, notifications, tracking };

// A permission's state, with the platform's values; limited is the photo library's "selected
// photos only".
enum class AuthorizationStatus { notDetermined = 0, restricted = 1, denied = 2, authorized = 3, limited = 4 };

// "camera", "microphone", "speechRecognition", "photoLibrary", "notifications", "tracking".
[[nodiscard]] std::string_view permissionKindName(PermissionKind kind);
[[nodiscard]] std::optional<PermissionKind> permissionKindFromName(std::string_view name);
// "notDetermined", "restricted", "denied", "authorized", "limited".
[[nodiscard]] std::string_view authorizationStatusName(AuthorizationStatus status);
[[nodiscard]] std::optional<AuthorizationStatus> authorizationStatusFromName(std::string_view name);

// The system's permission prompts and the statuses they leave.
//
// A request for a permission that is not determined yet shows the system's prompt over the app (a
// SystemPrompt on the key window, with the platform's buttons: allow or don't allow; for photos
// also limited access; for tracking "Ask App Not to Track"); the person's choice becomes the status
// and is reported. A request for a decided permission reports its status at once. One prompt at a
// time: requests for other kinds wait their turn, requests for the kind being asked join it.
// Completions run on the main queue on a later turn, never inside the request.
//
// Scripting, for tests and unattended runs: setStatus() sets a status outright; scriptAnswer()
// makes the prompt answer itself after a delay on the clock (it is still shown meanwhile); the
// settings file's "system" section sets both at start-up:
//   "permissions": {"camera": "authorized", ...}, "promptAnswers": {"camera": "denied", ...},
//   "promptDelay": seconds.
// The tracking status lives in the device facts (foundation::DeviceInfo), where the advertising
// identifier follows it. Every prompt shown is counted. One shared instance, reset between tests.
// Main thread only.
class Permissions {
public:
    using Completion = std::function<void(AuthorizationStatus)>;

    static Permissions& shared();
    static void resetForTesting();

    [[nodiscard]] AuthorizationStatus status(PermissionKind kind) const;
    void setStatus(PermissionKind kind, AuthorizationStatus status);
    void request(PermissionKind kind, Completion completion);
    // Notifications with the badge, sound and alert options: granted or not.
    void requestNotificationAuthorization(std::function<void(bool granted)> completion);
    // The notification settings' authorisation status, reported later like a request.
    void getNotificationSettings(Completion completion);

    void scriptAnswer(PermissionKind kind, AuthorizationStatus answer, double delaySeconds = 0);
    void clearScriptedAnswer(PermissionKind kind);

    [[nodiscard]] bool isPromptShowing() const { return current_ != nullptr; }
    [[nodiscard]] std::optional<PermissionKind> promptKind() const;
    [[nodiscard]] std::shared_ptr<SystemPrompt> currentPrompt() const;
    // Answers the prompt on screen as the person would; false when none is up (or the status
    // is not one of its buttons).
    bool answerPrompt(AuthorizationStatus answer);
    [[nodiscard]] int promptCount(PermissionKind kind) const;

private:
    struct Ask {
        PermissionKind kind;
        std::vector<Completion> completions;
        std::shared_ptr<SystemPrompt> prompt;
        std::vector<AuthorizationStatus> answers;
        foundation::TaskHandle scriptEntry;
    };
    struct Script {
        AuthorizationStatus answer;
        double delay;
    };

    Permissions();
    void startNext();
    void finish(AuthorizationStatus answer);
    static void deliver(std::vector<Completion> completions, AuthorizationStatus status);

    std::map<PermissionKind, AuthorizationStatus> statuses_;
    std::map<PermissionKind, Script> scripts_;
    std::map<PermissionKind, int> prompts_;
    std::shared_ptr<Ask> current_;
    std::deque<std::shared_ptr<Ask>> waiting_;
};

}  // namespace sys
