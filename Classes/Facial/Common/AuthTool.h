#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system/Permissions.h"
#include "platform/ui/ViewController.h"

// Which permission an alert or a prompt flag is about; the raw values are the texts the app's code
// compares.
enum class PermissionKind { camera, album, notification, location, network, record, speech };

// "相机", "相册", "通知", "定位", "网络", "录音", "语音识别".
[[nodiscard]] std::string_view rawValue(PermissionKind kind);
[[nodiscard]] std::optional<PermissionKind> permissionKindFromRawValue(std::string_view rawValue);
// The localisation keys of the kind's go-to-settings alert; empty where the kind has none.
[[nodiscard]] std::string_view permissionAlertTitleKey(PermissionKind kind);
[[nodiscard]] std::string_view permissionAlertMessageKey(PermissionKind kind);

// Every request for the camera, the photo library and notifications, the alert that sends the user
// to the settings after a refusal, and the prompt flags on AdManager that hold the warm-start
// app-open ad back while a system prompt or such an alert is up. Clearing a flag while the app is
// in the foreground offers the ad again half a second later (ActiveAdHelper::showOpenAdAfterDelay).
//
// No state of its own: the flags are AdManager's. Main thread; every completion runs on the main
// queue (the camera's at once when its status is already decided, the photo library's always on a
// later turn).
class AuthTool {
public:
    using BoolCompletion = std::function<void(bool)>;

    AuthTool() = delete;

    // The alert for a refused permission: cancel ("Second_Alert_Left_Title") answers false and clears
    // the flag; settings ("Second_Alert_Right_Title") answers true, opens the app's settings page
    // and, once it has opened, marks the app as in the background before clearing the flag, so no
    // ad is scheduled while the user leaves.
    static void showPermissionAlert(PermissionKind kind,
                                    ui::ViewController& presenter,
                                    BoolCompletion completion);
    // Sets or clears the kind's flag (kinds without one do nothing); a flag that goes from set to
    // clear offers the warm-start ad: for `record` while the application is active, for the others
    // while AdManager::isAppBg is false.
    static void setPromptShowing(PermissionKind kind, bool showing);
    // Authorised: true; denied: false; not determined: the system prompt, then the answer and the
    // "a000_sys_pho" event with `enter`; restricted or limited: no answer at all.
    static void requestPhotoAuthorization(std::string enter, BoolCompletion completion);
    // Runs `action` once the photo library is authorised; a refusal sends the user to the settings
    // through the album alert on the top controller.
    static void ensurePhotoAuthorization(std::function<void()> action);
    // The system's answer to a photo-library request made with isShowPhotoAuth set, on the main
    // queue: granted sends "a000_sys_pho" with tab "1", runs `block`, then clears the flag (offering
    // the warm-start ad when it had been set and the app is in the foreground); anything else sends
    // tab "2" and shows the album's go-to-settings alert over the top controller, the flag staying
    // set until that alert goes. ensurePhotoAuthorization hands its answers here.
    static void photoAuthRootCallback(sys::AuthorizationStatus status, const std::function<void()>& block);
    // Without a video capture device: the "no camera" alert and no answer.
    static void requestCameraAuthorization(BoolCompletion completion);
    static void requestNotificationAuthorization(BoolCompletion completion);
    static void uploadPhotoAuthEvent(std::string_view tab, std::string_view enter);

    // A localised text used as a format with no arguments: only "%%" becomes "%". It never goes
    // through a printf-style call, where a "%" in a translation would be read as a conversion.
    [[nodiscard]] static std::string formatWithoutArguments(std::string_view text);
};
