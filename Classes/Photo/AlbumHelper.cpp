/*
 * Puts album access and saving behind the photo permission, shows a picker and passes the result
 * on. openAlbum and saveImageToAlbum make the same three-way choice: go ahead when authorized,
 * show the settings alert when asked before, otherwise ask and remember it. Both pickers answer to
 * this one object, which logs the outcome, posts a chosen image to the delegate on the main queue
 * and has the presenter dismiss the picker. Saving writes a file copy first and then changes the
 * library. PhotoSaveHelper uses none of this state and skips the permission step.
 */
#include "Classes/Photo/AlbumHelper.h"

#include <cstdio>
#include <utility>

#include "Classes/Facial/Common/AuthTool.h"
#include "Extensions/ImageDrawingExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Application.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

bool photoAccessAuthorized() {
    // Limited access is a different status, so it counts as not granted here.
    return photos::PhotoLibrary::authorizationStatus() == sys::AuthorizationStatus::authorized;
}

// The flag records that the prompt was requested, not how it was answered, and opening and saving
// share it: a refusal while saving also sends the next openAlbum to the alert.
bool permissionAskedBefore() {
    return foundation::UserDefaults::standard().boolForKey(AlbumHelper::kFirstTimeOpenAlbumKey);
}

void markPermissionAsked() {
    foundation::UserDefaults::standard().set(AlbumHelper::kFirstTimeOpenAlbumKey, true);
}

void printLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
}

}  // namespace

std::shared_ptr<AlbumHelper> AlbumHelper::make(std::weak_ptr<ui::ViewController> viewController,
                                               std::weak_ptr<AlbumHelperProtocol> delegate) {
    // The constructor is protected, so std::make_shared cannot reach it. The helper must be owned
    // by a shared_ptr because weak_from_this and shared_from_this are used later.
    auto helper = std::shared_ptr<AlbumHelper>(new AlbumHelper());
    helper->viewController = std::move(viewController);
    helper->delegate = std::move(delegate);
    return helper;
}

std::filesystem::path AlbumHelper::documentsCopyPath(const std::string& name) {
    return foundation::FileManager::homeDirectory() / "Documents" / (name + ".jpeg");
}

void AlbumHelper::openAlbum() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Checked before the stored flag, so access granted later in the settings works although the
    // flag is set.
    if (photoAccessAuthorized()) {
        presentAlbumPicker();
        return;
    }
    if (permissionAskedBefore()) {
        showAlbumDeniedAlert();
        return;
    }
    // The prompt can stay open longer than the helper lives; the weak pointer lets a late answer
    // end quietly.
    std::weak_ptr<AlbumHelper> weak = weak_from_this();
    AuthTool::requestPhotoAuthorization("1", [weak](bool granted) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (granted) {
            printLog("获取相册的权限成功");
            self->presentAlbumPicker();
        } else {
            self->showAlbumDeniedAlert();
        }
    });
    // Set whatever the answer turns out to be, so the next call without access takes the alert
    // branch.
    markPermissionAsked();
}

bool AlbumHelper::homeRootedStack() {
    const auto windows = ui::Application::shared().windows();
    if (windows.empty()) {
        return false;
    }
    auto navigation =
        std::dynamic_pointer_cast<ui::NavigationController>(windows.front()->rootViewController());
    if (!navigation || navigation->viewControllers().empty()) {
        return false;
    }
    // Found by its class name: the home screen belongs to a later layer.
    return typeNameOfInstance(*navigation->viewControllers().front()) == "HomeViewController";
}

void AlbumHelper::presentAlbumPicker() {
    auto& statistics = FacialStaticsHelper::shared();
    statistics.facialEnterType = facialEnterType;
    // Logged before the presenter is checked, so the event is sent even if the screen has gone.
    statistics.logOperation("f000_face_album");
    auto presenter = viewController.lock();
    if (!presenter) {
        return;
    }
    if (!homeRootedStack()) {
        auto picker = ui::make<photos::ImagePickerController>();
        picker->setNavigationBarTranslucent(false);
        picker->setSourceType(photos::ImagePickerControllerSourceType::photoLibrary);
        // The picker does not keep the helper alive; if the owner drops it, the choice reaches no
        // one.
        picker->setDelegate(weak_from_this());
        picker->setAllowsEditing(false);
        picker->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
        presenter->presentViewController(picker, true);
        return;
    }
    auto albums = ui::make<PhotoAlbumsVC>();
    albums->delegate = std::static_pointer_cast<PhotoAlbumsVCDelegate>(shared_from_this());
    albums->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    // The completion waits for the presentation to end and then loads the albums; holding the
    // screen weakly keeps the callback from prolonging its life.
    std::weak_ptr<PhotoAlbumsVC> weakAlbums = albums;
    presenter->presentViewController(albums, true, [weakAlbums] {
        printLine("跳转成功");
        if (auto screen = weakAlbums.lock()) {
            screen->loadData();
        }
    });
}

void AlbumHelper::photoAlbumsDidSelectImage(const gfx::Image& image) {
    FacialStaticsHelper::shared().logEvent("c000_face_album", "1");
    // The delegate is captured instead of the helper, so the image still arrives if the helper is
    // released first. The post is asynchronous: when this method runs on the main queue, the
    // dismissal has already been requested by the time the delegate is called.
    std::weak_ptr<AlbumHelperProtocol> weakDelegate = delegate;
    foundation::DispatchQueue::main().async([weakDelegate, image] {
        if (auto receiver = weakDelegate.lock()) {
            receiver->albumHelperDidPickImage(image);
        }
    });
    if (auto presenter = viewController.lock()) {
        presenter->dismissViewController(true);
    }
}

void AlbumHelper::photoAlbumsDidClose() {
    // The delegate hears nothing of a close; "2" in the event marks it, as "1" marks a choice.
    FacialStaticsHelper::shared().logEvent("c000_face_album", "2");
    if (auto presenter = viewController.lock()) {
        presenter->dismissViewController(true);
    }
}

void AlbumHelper::saveImageToAlbum(const gfx::Image& image,
                                   const std::string& name,
                                   SaveCompletion completion) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (photoAccessAuthorized()) {
        writeImageAndSave(image, name, std::move(completion));
        return;
    }
    if (permissionAskedBefore()) {
        showAlbumDeniedAlert();
        return;
    }
    std::weak_ptr<AlbumHelper> weak = weak_from_this();
    // Image and name are copied because the caller's references may have ended when the answer
    // comes. The lambda is mutable so that the completion can be moved out of it.
    AuthTool::requestPhotoAuthorization(
        "1", [weak, image, name, completion = std::move(completion)](bool granted) mutable {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            if (granted) {
                self->writeImageAndSave(image, name, std::move(completion));
            } else {
                self->showAlbumDeniedAlert();
            }
        });
    markPermissionAsked();
}

void AlbumHelper::writeImageAndSave(const gfx::Image& image,
                                    const std::string& name,
                                    SaveCompletion completion) {
    const auto jpeg = image.encodeJPEG(1.0);
    if (!jpeg) {
        return;
    }
    // A failed copy does not stop the library change: the photo may be added and the completion
    // still receive false.
    const bool written = foundation::FileManager::writeAtomically(documentsCopyPath(name), *jpeg);
    photos::PhotoLibrary::shared()->performChanges(
        [image] { photos::AssetChangeRequest::creationRequestForAssetFromImage(image); },
        [written, completion = std::move(completion)](bool success,
                                                      const std::optional<photos::PhotosError>& error) {
            const bool saved = written && success && !error;
            // The library may answer on another queue, so the result is sent to the main queue; an
            // empty completion is allowed.
            foundation::DispatchQueue::main().async([completion, saved] {
                if (completion) {
                    completion(saved);
                }
            });
        });
}

void AlbumHelper::showAlbumDeniedAlert() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? ViewControllerExtension::topViewController(window->rootViewController()) : nullptr;
    if (!top) {
        return;
    }
    StatisticEditor().userAction.operateCode("f000_sys_guide").object("2").enter("2").upload104();
    AuthTool::showPermissionAlert(PermissionKind::album, *top, [](bool openedSettings) {
        logOperationEvent("c000_sys_guide", "2", openedSettings ? "1" : "2");
    });
}

void AlbumHelper::imagePickerController(photos::ImagePickerController& picker,
                                        const photos::ImagePickerMediaInfo& info) {
    FacialStaticsHelper::shared().logEvent("c000_face_album", "1");
    // An answer without a picture still closes the picker; there is nothing to hand on.
    if (auto image = info.image(photos::UIImagePickerControllerOriginalImage)) {
        std::weak_ptr<AlbumHelperProtocol> weakDelegate = delegate;
        foundation::DispatchQueue::main().async([weakDelegate, image = std::move(*image)] {
            if (auto receiver = weakDelegate.lock()) {
                // Photos from the platform's picker have their orientation corrected here; the
                // album screen's images are passed on as they come.
                receiver->albumHelperDidPickImage(ImageDrawingExtension::fixOrientation(image));
            }
        });
    }
    if (auto presenter = viewController.lock()) {
        presenter->dismissViewController(true);
    }
}

void AlbumHelper::imagePickerControllerDidCancel(photos::ImagePickerController& picker) {
    FacialStaticsHelper::shared().logEvent("c000_face_album", "2");
    if (auto presenter = viewController.lock()) {
        presenter->dismissViewController(true);
    }
}

void PhotoSaveHelper::savePhotoToSysPhotos(const std::optional<gfx::Image>& image, Completion completion) {
    if (!image) {
        return;
    }
    // The change block writes the identifier and the completion reads it later, so both share one
    // heap slot. The placeholder's identifier is known while the change is being prepared, before
    // the photo is stored.
    auto identifier = std::make_shared<std::optional<std::string>>();
    photos::PhotoLibrary::shared()->performChanges(
        [image = *image, identifier] {
            if (auto request = photos::AssetChangeRequest::creationRequestForAssetFromImage(image)) {
                if (const auto& placeholder = request->placeholderForCreatedAsset()) {
                    *identifier = placeholder->localIdentifier;
                }
            }
        },
        [identifier, completion = std::move(completion)](bool success,
                                                         const std::optional<photos::PhotosError>& error) {
            // Success together with an error counts as a failure. On success the identifier can
            // still be none, if the request gave no placeholder.
            if (success && !error) {
                printLine("保存成功" + identifier->value_or(""));
                if (completion) {
                    completion(*identifier, std::nullopt);
                }
                return;
            }
            const auto reported = error.value_or(
                photos::PhotosError{photos::PhotosError::Code::internalError, "The photo was not saved."});
            printLine("保存失败-->" + reported.localizedDescription);
            if (completion) {
                completion(std::nullopt, reported);
            }
        });
}
