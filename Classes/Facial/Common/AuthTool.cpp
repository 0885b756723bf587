/*
 * Asks the system for camera, photo library and notification access, and ties the camera and photo
 * prompts to flags on AdManager. Such a flag goes up before the system request. A grant lowers it
 * through clearAfterGrant, while a refusal leaves it up for the go-to-settings alert to take over
 * and lower through setPromptShowing. Both ways lead to ActiveAdHelper's delayed offer, made just
 * when a flag really goes from set to clear. The alert texts come from one table keyed by
 * permission kind.
 */
#include "Classes/Facial/Common/AuthTool.h"

#include <memory>
#include <utility>

#include "Classes/BannerAds/ActiveAdHelper.h"
#include "Classes/BannerAds/AdManager.h"
#include "Extensions/ViewControllerExtension.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/media/CaptureDevice.h"
#include "platform/system/Permissions.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace {

struct KindRow {
    PermissionKind kind;
    std::string_view raw;
    std::string_view titleKey;
    std::string_view messageKey;
};

// The references and string views that rowOf, rawValue and the key functions hand out point into
// this table and its literals, so they stay valid for the whole run. An empty key means the kind
// has no such text: speech alone has a title, and location and network have no message either.
constexpr KindRow kKinds[] = {
    {PermissionKind::camera, "相机", "", "Request_camera_permission"},
    {PermissionKind::album, "相册", "", "Request_photo_permission"},
    {PermissionKind::notification, "通知", "", "Request_notification_permission"},
    {PermissionKind::location, "定位", "", ""},
    {PermissionKind::network, "网络", "", ""},
    {PermissionKind::record, "录音", "", "Request_record_permission"},
    {PermissionKind::speech, "语音识别", "Request_speech_permission", "Request_Message_speech_permission"},
};

const KindRow& rowOf(PermissionKind kind) {
    for (const auto& row : kKinds) {
        if (row.kind == kind) {
            return row;
        }
    }
    // Each of the seven enumerators has a row, so this line matters just for a kind added to the
    // enum without one, which would then borrow the camera's texts.
    return kKinds[0];
}

// The kind's flag on the shared ad state; none for the kinds the ad does not wait for.
bool* flagOf(PermissionKind kind) {
    auto& ads = AdManager::shared();
    switch (kind) {
        case PermissionKind::camera:
            return &ads.isShowVideoAuth;
        case PermissionKind::album:
            return &ads.isShowPhotoAuth;
        case PermissionKind::record:
            return &ads.isShowRecode;
        case PermissionKind::speech:
            return &ads.isShowSpeech;
        default:
            return nullptr;
    }
}

// An empty key skips the lookup and gives an empty text, which is how a kind without a title gets
// an alert without one.
std::string localizedFormat(std::string_view key) {
    if (key.empty()) {
        return {};
    }
    return AuthTool::formatWithoutArguments(localizedString(key));
}

// A system request that set `flag` was granted: the flag clears, and when it had been set and the app
// stays in the foreground the warm-start ad is offered again.
void clearAfterGrant(bool& flag) {
    // Callers run their completion before coming here. If that code has already cleared the flag
    // through setPromptShowing, the value read here is false and the ad is not offered a second
    // time.
    const bool wasSet = flag;
    flag = false;
    if (wasSet && !AdManager::shared().isAppBg) {
        ActiveAdHelper::shared().showOpenAdAfterDelay();
    }
}

// Null without a key window, so callers test the result before presenting on it.
std::shared_ptr<ui::ViewController> keyWindowRoot() {
    auto window = ui::Application::shared().keyWindow();
    return window ? window->rootViewController() : nullptr;
}

}  // namespace

std::string_view rawValue(PermissionKind kind) {
    return rowOf(kind).raw;
}

// The inverse of rawValue, by exact comparison: "相机" gives camera, while "camera" or a text with
// an extra space gives no kind.
std::optional<PermissionKind> permissionKindFromRawValue(std::string_view rawValue) {
    for (const auto& row : kKinds) {
        if (row.raw == rawValue) {
            return row.kind;
        }
    }
    return std::nullopt;
}

std::string_view permissionAlertTitleKey(PermissionKind kind) {
    return rowOf(kind).titleKey;
}

std::string_view permissionAlertMessageKey(PermissionKind kind) {
    return rowOf(kind).messageKey;
}

// Copies the text byte by byte and drops the second "%" of each pair, reading from the left: "50%%
// off" becomes "50% off", "%%%" becomes "%%", and a lone "%" as in "100%" stays. UTF-8
// translations pass unharmed, since no byte of a multi-byte character equals "%".
std::string AuthTool::formatWithoutArguments(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out.push_back(text[i]);
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') {
            ++i;
        }
    }
    return out;
}

void AuthTool::showPermissionAlert(PermissionKind kind,
                                   ui::ViewController& presenter,
                                   BoolCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Both button handlers need the completion, so they share one object instead of each holding a
    // copy with its own captured state. It may be empty, as each handler tests it before the call.
    auto shared = std::make_shared<BoolCompletion>(std::move(completion));
    auto alert = ui::AlertController::make(localizedFormat(permissionAlertTitleKey(kind)),
                                           localizedFormat(permissionAlertMessageKey(kind)));
    alert->addAction(ui::AlertAction::make(localizedString("Second_Alert_Left_Title"),
                                           ui::AlertActionStyle::cancel, [shared, kind](auto&) {
                                               if (*shared) {
                                                   (*shared)(false);
                                               }
                                               // Cleared after the answer, because clearing can
                                               // schedule the ad: whatever the completion does
                                               // comes first.
                                               setPromptShowing(kind, false);
                                           }));
    alert->addAction(ui::AlertAction::make(localizedString("Second_Alert_Right_Title"),
                                           ui::AlertActionStyle::defaultStyle, [shared, kind](auto&) {
                                               if (*shared) {
                                                   (*shared)(true);
                                               }
                                               auto& application = ui::Application::shared();
                                               const std::string url(ui::UIApplicationOpenSettingsURLString);
                                               if (!application.canOpenURL(url)) {
                                                   return;
                                               }
                                               application.openURL(url, [kind](bool) {
                                                   // Marked first, so clearing the flag schedules no ad while
                                                   // the user is leaving.
                                                   AdManager::shared().isAppBg = true;
                                                   setPromptShowing(kind, false);
                                               });
                                           }));
    // Raised before the alert is presented, so the ad is already held back when it appears. After
    // a refused system request the flag is still set, and setting it again changes nothing.
    setPromptShowing(kind, true);
    presenter.presentViewController(alert, true);
}

void AuthTool::setPromptShowing(PermissionKind kind, bool showing) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    bool* flag = flagOf(kind);
    if (!flag) {
        return;
    }
    // The earlier value decides about the offer: true to false goes on to it, while false to
    // false, or a change to true, ends below. Clearing the same flag twice therefore offers the ad
    // once.
    const bool old = *flag;
    *flag = showing;
    if (!old || showing) {
        return;
    }
    // Recording asks for the live application state, so the isAppBg mark made by the settings
    // button has no say for it, and an app that is merely inactive gets no offer.
    const bool offer = kind == PermissionKind::record
                           ? ui::Application::shared().applicationState() == ui::ApplicationState::active
                           : !AdManager::shared().isAppBg;
    if (offer) {
        ActiveAdHelper::shared().showOpenAdAfterDelay();
    }
}

// The completion must hold a function: it is called without a test, and calling an empty
// std::function throws.
void AuthTool::requestPhotoAuthorization(std::string enter, BoolCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& permissions = sys::Permissions::shared();
    switch (permissions.status(sys::PermissionKind::photoLibrary)) {
        case sys::AuthorizationStatus::authorized:
            // Posted although the answer is known, so the completion never runs inside the
            // caller's own call. The decided cases raise no flag and send no event.
            foundation::DispatchQueue::main().async(
                [completion = std::move(completion)] { completion(true); });
            return;
        case sys::AuthorizationStatus::denied:
            foundation::DispatchQueue::main().async(
                [completion = std::move(completion)] { completion(false); });
            return;
        case sys::AuthorizationStatus::notDetermined:
            break;
        default:
            // Restricted, and limited access, get no answer.
            return;
    }
    // Raised before the request, so the ad is held back from the moment the prompt can appear.
    // Here just a grant lowers it; after a refusal it stays up until setPromptShowing clears the
    // album flag, as the cancel button of the album alert does.
    AdManager::shared().isShowPhotoAuth = true;
    permissions.request(
        sys::PermissionKind::photoLibrary,
        [enter = std::move(enter), completion = std::move(completion)](sys::AuthorizationStatus status) {
            std::string tab;
            if (status == sys::AuthorizationStatus::authorized) {
                completion(true);
                clearAfterGrant(AdManager::shared().isShowPhotoAuth);
                tab = "1";
            } else {
                // Whatever is not full authorisation counts as a refusal here, so an answer of
                // limited access also gives false and tab "2".
                completion(false);
                tab = "2";
            }
            logOperationEvent("a000_sys_pho", enter, tab);
        });
}

void AuthTool::ensurePhotoAuthorization(std::function<void()> action) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto& permissions = sys::Permissions::shared();
    // Full access alone takes the short way. An earlier refusal goes through the request as well,
    // so that its answer reaches photoAuthRootCallback and the settings alert is shown there.
    if (permissions.status(sys::PermissionKind::photoLibrary) == sys::AuthorizationStatus::authorized) {
        action();
        return;
    }
    AdManager::shared().isShowPhotoAuth = true;
    permissions.request(sys::PermissionKind::photoLibrary,
                        [action = std::move(action)](sys::AuthorizationStatus status) {
                            photoAuthRootCallback(status, action);
                        });
}

void AuthTool::photoAuthRootCallback(sys::AuthorizationStatus status, const std::function<void()>& block) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (status == sys::AuthorizationStatus::authorized) {
        uploadPhotoAuthEvent("1", "2");
        // An empty block is allowed here; the grant is still logged and the flag still cleared.
        if (block) {
            block();
        }
        clearAfterGrant(AdManager::shared().isShowPhotoAuth);
        return;
    }
    uploadPhotoAuthEvent("2", "2");
    auto root = keyWindowRoot();
    if (!root) {
        return;
    }
    // The root may be covered by another screen, so the alert is presented on the controller found
    // on top of it.
    if (auto top = ViewControllerExtension::topViewController(root)) {
        showPermissionAlert(PermissionKind::album, *top, [](bool) {});
    }
}

void AuthTool::requestCameraAuthorization(BoolCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Tested ahead of the permission status, so a device without a camera sees no system prompt
    // and raises no flag.
    if (!media::CaptureDeviceList::hasVideoDevice()) {
        auto alert = ui::AlertController::make(std::string("温馨提示"), std::string("您的设备不支持摄像头"));
        alert->addAction(ui::AlertAction::make("确认", ui::AlertActionStyle::defaultStyle));
        if (auto root = keyWindowRoot()) {
            root->presentViewController(alert, true);
        }
        return;
    }
    auto& permissions = sys::Permissions::shared();
    switch (permissions.status(sys::PermissionKind::camera)) {
        case sys::AuthorizationStatus::authorized:
            completion(true);
            return;
        case sys::AuthorizationStatus::notDetermined:
            break;
        // Denied and restricted both answer false within the caller's own call, with no flag and
        // no event.
        default:
            completion(false);
            return;
    }
    AdManager::shared().isShowVideoAuth = true;
    permissions.request(sys::PermissionKind::camera,
                        [completion = std::move(completion)](sys::AuthorizationStatus status) {
                            const bool granted = status == sys::AuthorizationStatus::authorized;
                            // The system answers off the main queue; the event goes before the hop to it.
                            logOperationEvent("a000_sys_cam", {}, granted ? "1" : "2");
                            // The completion and the AdManager flag belong to the main thread, so
                            // both wait for this hop. After a refusal isShowVideoAuth stays set,
                            // to be cleared through setPromptShowing with the camera kind.
                            foundation::DispatchQueue::main().async([completion, granted] {
                                completion(granted);
                                if (granted) {
                                    clearAfterGrant(AdManager::shared().isShowVideoAuth);
                                }
                            });
                        });
}

void AuthTool::requestNotificationAuthorization(BoolCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    sys::Permissions::shared().requestNotificationAuthorization(
        [completion = std::move(completion)](bool granted) { completion(granted); });
}

// The callers here pass tab "1" for a grant and "2" for anything else. The editor is local, so no
// field carries over from one event to the next.
void AuthTool::uploadPhotoAuthEvent(std::string_view tab, std::string_view enter) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    StatisticEditor editor;
    editor.userAction.operateCode("a000_sys_pho")
        .object("2")
        .tab(std::string(tab))
        .enter(std::string(enter))
        .upload104();
}
