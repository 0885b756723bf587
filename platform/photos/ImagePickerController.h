#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"

namespace photos {

// The keys of a picker's answer.
inline constexpr std::string_view UIImagePickerControllerOriginalImage =
    "UIImagePickerControllerOriginalImage";
inline constexpr std::string_view UIImagePickerControllerMediaType = "UIImagePickerControllerMediaType";
// The picked asset's local identifier.
inline constexpr std::string_view UIImagePickerControllerPHAsset = "UIImagePickerControllerPHAsset";

// What the picker answers with: pictures and texts under the keys above.
struct ImagePickerMediaInfo {
    std::map<std::string, gfx::Image, std::less<>> images;
    std::map<std::string, std::string, std::less<>> texts;

    [[nodiscard]] std::optional<gfx::Image> image(std::string_view key) const;
    [[nodiscard]] std::optional<std::string> text(std::string_view key) const;
};

class ImagePickerController;

// The picker's answers. Neither dismisses the picker: its presenter does. Held weakly.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // A photo was tapped and its full-size picture arrived (the info holds no picture when it
    // could not be read).
    virtual void imagePickerController(ImagePickerController& picker, const ImagePickerMediaInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker) = 0;
};

enum class ImagePickerControllerSourceType { photoLibrary = 0, camera = 1, savedPhotosAlbum = 2 };

// The platform's image picker, drawn by this layer: a bar with the title "Photos" and Cancel over
// a four-column grid of the library's pictures, newest first, as far as the photo permission lets
// the app see them ("No Photos" when there is none). A tap on a photo fetches its full-size
// picture (downloading a cloud original) and hands it to the delegate under
// UIImagePickerControllerOriginalImage. The grid follows library changes while it is shown. Only
// the photo-library sources are drawn; the camera source shows the same grid. Main thread only.
class ImagePickerController : public ui::ViewController {
public:
    ImagePickerController();
    ~ImagePickerController() override;

    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        delegate_ = std::move(delegate);
    }
    [[nodiscard]] std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return delegate_.lock(); }

    void setSourceType(ImagePickerControllerSourceType type) { sourceType_ = type; }
    [[nodiscard]] ImagePickerControllerSourceType sourceType() const { return sourceType_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    [[nodiscard]] bool allowsEditing() const { return allowsEditing_; }
    // The bar is drawn opaque either way; the setting is kept for whoever reads it back.
    void setNavigationBarTranslucent(bool translucent) { translucent_ = translucent; }
    [[nodiscard]] bool isNavigationBarTranslucent() const { return translucent_; }

    void loadView() override;
    void viewDidLayoutSubviews() override;

    // The grid and the Cancel button, for hosts that drive the picker as a person would.
    [[nodiscard]] const std::shared_ptr<ui::CollectionView>& collectionView() const { return grid_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& cancelButton() const { return cancel_; }
    // The photos of the grid, in grid order.
    [[nodiscard]] const FetchResult<Asset>& assets() const { return assets_; }

private:
    class Grid;
    friend class Grid;
    void reload();
    void pick(std::size_t index);

    std::weak_ptr<ImagePickerControllerDelegate> delegate_;
    ImagePickerControllerSourceType sourceType_ = ImagePickerControllerSourceType::photoLibrary;
    bool allowsEditing_ = false;
    bool translucent_ = true;
    std::shared_ptr<Grid> gridDriver_;
    std::shared_ptr<ui::View> bar_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Button> cancel_;
    std::shared_ptr<ui::CollectionView> grid_;
    std::shared_ptr<ui::Label> empty_;
    FetchResult<Asset> assets_;
    ChangeObserverRegistration registration_;
};

}  // namespace photos
