#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Photo/PhotoAlbumsVC.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/graphics/Image.h"
#include "platform/photos/ImagePickerController.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ViewController.h"

// Receives the photo a person chose for a face task.
class AlbumHelperProtocol {
public:
    virtual ~AlbumHelperProtocol() = default;
    virtual void albumHelperDidPickImage(const gfx::Image& image) = 0;
};

// What a screen keeps to let the person choose a photo from the album for a face task, and to save
// result images into the photo library. It asks for the photo permission (the system prompt on the
// first attempt, the go-to-settings alert after a refusal), opens the app's own album screen when
// the root navigation stack starts with the home screen and the platform's picker otherwise, and
// hands the chosen image to its delegate.
//
// The view controller and the delegate are held weakly; the owner holds the helper. Made through
// make() because the pickers hold it weakly as their delegate. Main thread only.
class AlbumHelper : public photos::ImagePickerControllerDelegate,
                    public PhotoAlbumsVCDelegate,
                    public std::enable_shared_from_this<AlbumHelper> {
public:
    using SaveCompletion = std::function<void(bool saved)>;

    static std::shared_ptr<AlbumHelper> make(std::weak_ptr<ui::ViewController> viewController,
                                             std::weak_ptr<AlbumHelperProtocol> delegate = {});

    std::weak_ptr<AlbumHelperProtocol> delegate;
    std::weak_ptr<ui::ViewController> viewController;
    // Where the face task was entered from; the owner sets it before openAlbum.
    FacialEnterType facialEnterType = FacialEnterType::Tab;

    // The album button: photo access first (the system prompt once, the go-to-settings alert after
    // a refusal), then the picker. Restricted or limited access opens nothing.
    void openAlbum();
    // Access granted: the app's own album screen when the first window's root is a navigation
    // stack that starts with the home screen, the platform's picker otherwise.
    void presentAlbumPicker();
    // Whether the first window's navigation stack starts with the home screen.
    [[nodiscard]] static bool homeRootedStack();

    // Adds the image to the photo library and keeps a JPEG copy as Documents/<name>.jpeg (an empty
    // name gives ".jpeg"; a later save under the same name replaces it). The completion runs once,
    // on the main queue, with true when both the copy and the library change succeeded. Without
    // permission after the first request it shows the go-to-settings alert and never completes;
    // restricted or limited access gets no answer from the first request, so nothing happens.
    void saveImageToAlbum(const gfx::Image& image, const std::string& name, SaveCompletion completion);
    // The same, permission already granted. The JPEG is encoded and written here, on the caller's
    // queue; an image that gives no JPEG ends the save without a completion.
    void writeImageAndSave(const gfx::Image& image, const std::string& name, SaveCompletion completion);

    // The refused-permission path: the "f000_sys_guide" event and the go-to-settings alert on the
    // top controller ("c000_sys_guide" with the answer); nothing without a top controller.
    void showAlbumDeniedAlert();

    // The platform picker's answers.
    void imagePickerController(photos::ImagePickerController& picker,
                               const photos::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(photos::ImagePickerController& picker) override;
    // The album screen's answers.
    void photoAlbumsDidSelectImage(const gfx::Image& image) override;
    void photoAlbumsDidClose() override;

    // The documents copy of a save under `name`.
    [[nodiscard]] static std::filesystem::path documentsCopyPath(const std::string& name);

    // The user-defaults key set once the photo permission has been asked for through a helper.
    static constexpr const char* kFirstTimeOpenAlbumKey = "Is_First_Time_Open_Album";

protected:
    AlbumHelper() = default;
};

// A saver on its own: adds the image to the library without asking for permission and reports the
// new photo's local identifier, or the error, on the queue the library answers on. No screen uses
// it; it stays for callers that need the identifier.
class PhotoSaveHelper {
public:
    using Completion = std::function<void(std::optional<std::string> localIdentifier,
                                          std::optional<photos::PhotosError> error)>;

    PhotoSaveHelper() = delete;

    // No image: nothing happens and the completion is not called. A failure reported without an
    // error reaches the completion as an internal error.
    static void savePhotoToSysPhotos(const std::optional<gfx::Image>& image, Completion completion);
};
