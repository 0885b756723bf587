/*
 * Shows the library's pictures in a scrolling grid and answers a tap with the full-size picture.
 * The controller's fetch result is the shared state: reload replaces it, and the grid's driver
 * reads it for counts, cells and library changes. Thumbnails and picked originals both come
 * asynchronously through the default image manager, so their handlers hold weak references and
 * check what is still alive when they run. Loading the view builds the subviews and the driver
 * first, since layout and reload use them unchecked.
 */
#include "platform/photos/ImagePickerController.h"

#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Font.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace photos {
namespace {

constexpr double kBarHeight = 44;
constexpr double kSpacing = 2;
constexpr int kColumns = 4;
constexpr const char* kCellID = "photos.picker.cell";
constexpr gfx::Color kTint{0, 0.478, 1, 1};

// One photo of the grid: its thumbnail, loaded at the cell's pixel size.
class PickerCell : public ui::CollectionViewCell {
public:
    // The image view fills the cell and clips, because an aspect-fill thumbnail of a non-square
    // photo extends past the square. The grey background shows until a picture arrives.
    explicit PickerCell(const gfx::Rect& frame = {}) : ui::CollectionViewCell(frame) {
        imageView_ = ui::make<ui::ImageView>();
        imageView_->setContentMode(gfx::ContentMode::scaleAspectFill);
        imageView_->setClipsToBounds(true);
        imageView_->setBackgroundColor(gfx::Color::gray(0.9));
        contentView()->addSubview(imageView_);
    }
    ~PickerCell() override { cancel(); }

    // Points the cell at an asset, dropping whatever it was loading. The old picture is cleared at
    // once, so a reused cell does not show the previous photo while the new one loads. Network
    // access stays off in the options, so scrolling the grid downloads no cloud originals.
    void show(const Asset& asset, double side) {
        cancel();
        imageView_->setImage(std::nullopt);
        identifier_ = asset.localIdentifier();
        ImageRequestOptions options;
        options.resizeMode = ImageRequestOptionsResizeMode::fast;
        // Rounded up so that the request is not smaller than the cell: a side of 92 at a scale of
        // 2.625 is 241.5, which asks for 242 pixels.
        const double pixels = std::ceil(side * ui::Screen::scale());
        std::weak_ptr<ui::Responder> weak = weak_from_this();
        const std::string identifier = identifier_;
        requestID_ = ImageManager::defaultManager()->requestImageForAsset(
            asset, {pixels, pixels}, ImageContentMode::aspectFill, options,
            [weak, identifier](std::optional<gfx::Image> image, const ImageResultInfo&) {
                auto self = std::static_pointer_cast<PickerCell>(weak.lock());
                // The cell may have been given another asset since the request was made; the
                // identifier captured with the request keeps a late thumbnail out of the wrong
                // cell.
                if (self && self->identifier_ == identifier) {
                    // The request is over, so a later cancel has nothing to withdraw.
                    self->requestID_ = kInvalidImageRequestID;
                    self->imageView_->setImage(std::move(image));
                }
            });
    }

    void prepareForReuse() override {
        ui::CollectionViewCell::prepareForReuse();
        cancel();
    }
    void layoutSubviews() override {
        ui::CollectionViewCell::layoutSubviews();
        imageView_->setFrame(contentView()->bounds());
    }

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }

private:
    void cancel() {
        if (requestID_ != kInvalidImageRequestID) {
            ImageManager::defaultManager()->cancelImageRequest(requestID_);
            requestID_ = kInvalidImageRequestID;
        }
    }

    std::shared_ptr<ui::ImageView> imageView_;
    std::string identifier_;
    // Differs from the invalid ID only while a thumbnail is outstanding, which makes cancel
    // harmless to call repeatedly.
    ImageRequestID requestID_ = kInvalidImageRequestID;
};

}  // namespace

// The map's transparent comparator lets the string view be looked up without building a string. A
// missing key gives nullopt, as after a pick whose picture could not be read.
std::optional<gfx::Image> ImagePickerMediaInfo::image(std::string_view key) const {
    const auto it = images.find(key);
    return it == images.end() ? std::nullopt : std::optional<gfx::Image>(it->second);
}

std::optional<std::string> ImagePickerMediaInfo::text(std::string_view key) const {
    const auto it = texts.find(key);
    return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
}

// The grid's data source and delegate and the library's observer, apart from the controller so
// that each can be handed out weakly. Its back pointer is cleared by the controller's destructor.
class ImagePickerController::Grid : public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout,
                                    public PhotoLibraryChangeObserver {
public:
    explicit Grid(ImagePickerController* owner) : owner_(owner) {}

    int numberOfItemsInSection(ui::CollectionView&, int) override {
        return owner_ ? static_cast<int>(owner_->assets_.count()) : 0;
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& view,
                                                          const ui::IndexPath& indexPath) override {
        auto cell = view.dequeueReusableCell<PickerCell>(kCellID, indexPath);
        // An index beyond the current fetch result still returns the dequeued cell, only without
        // starting a load. The side falls back to 90 when the layout is not a flow layout.
        if (owner_ && cell && static_cast<std::size_t>(indexPath.item()) < owner_->assets_.count()) {
            const auto* layout =
                dynamic_cast<ui::CollectionViewFlowLayout*>(view.collectionViewLayout().get());
            cell->show(owner_->assets_.objectAtIndex(indexPath.item()),
                       layout ? layout->itemSize().width : 90);
        }
        return cell;
    }
    void didSelectItemAt(ui::CollectionView& view, const ui::IndexPath& indexPath) override {
        view.deselectItem(indexPath, ui::Animated::No);
        if (owner_) {
            owner_->pick(static_cast<std::size_t>(indexPath.item()));
        }
    }
    void photoLibraryDidChange(const PhotoLibraryChange& change) override {
        // Only changes that touch the fetched assets cause a new fetch; others leave the grid as
        // it is.
        if (owner_ && change.changeDetails(owner_->assets_)) {
            owner_->reload();
        }
    }

    // Not owning, and null once the controller is gone, so each callback tests it before use.
    ImagePickerController* owner_;
};

ImagePickerController::ImagePickerController() {
    setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
}

// Someone may still hold a strong reference to the driver at this point, so its pointer is cleared
// rather than relying on the driver dying too. There is no driver if the view was never loaded.
ImagePickerController::~ImagePickerController() {
    if (gridDriver_) {
        gridDriver_->owner_ = nullptr;
    }
}

void ImagePickerController::loadView() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto root = ui::make<ui::View>();
    root->setBackgroundColor(gfx::colors::white);

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(kSpacing);
    layout->setMinimumInteritemSpacing(kSpacing);
    grid_ = ui::make<ui::CollectionView>(gfx::Rect{}, layout);
    grid_->setBackgroundColor(gfx::colors::white);
    grid_->registerClass<PickerCell>(kCellID);
    grid_->setAccessibilityIdentifier("imagePicker.grid");
    // The controller's member is what keeps the driver alive, as the grid and the library are
    // handed it only weakly.
    gridDriver_ = std::make_shared<Grid>(this);
    grid_->setDataSource(gridDriver_);
    grid_->setDelegate(gridDriver_);
    root->addSubview(grid_);

    bar_ = ui::make<ui::View>();
    bar_->setBackgroundColor(gfx::Color::gray(0.97));
    title_ = ui::make<ui::Label>();
    title_->setText("Photos");
    title_->setFont(gfx::Font::system(17, gfx::Font::Weight::semibold));
    title_->setTextAlignment(gfx::TextAlignment::center);
    bar_->addSubview(title_);
    cancel_ = ui::make<ui::Button>();
    cancel_->setTitle("Cancel");
    cancel_->setTitleColor(kTint);
    cancel_->titleLabel()->setFont(gfx::Font::system(17));
    cancel_->setAccessibilityIdentifier("imagePicker.cancel");
    // The controller owns the button and the button owns its action, so a strong capture would
    // form a cycle and neither would be freed. The weak pointer has the base responder type, hence
    // the cast back inside.
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    cancel_->addAction(
        [weak](ui::Control&) {
            auto self = std::static_pointer_cast<ImagePickerController>(weak.lock());
            if (!self) {
                return;
            }
            if (auto delegate = self->delegate()) {
                delegate->imagePickerControllerDidCancel(*self);
            }
        },
        ui::ControlEvents::touchUpInside);
    bar_->addSubview(cancel_);
    root->addSubview(bar_);

    empty_ = ui::make<ui::Label>();
    empty_->setText("No Photos");
    empty_->setFont(gfx::Font::system(20, gfx::Font::Weight::semibold));
    empty_->setTextColor(gfx::Color::gray(0.55));
    empty_->setTextAlignment(gfx::TextAlignment::center);
    root->addSubview(empty_);
    setView(root);

    // Registering before the first fetch leaves no gap between the two in which a change could be
    // missed.
    registration_ = PhotoLibrary::shared()->registerChangeObserver(gridDriver_);
    reload();
}

// Places the bar, grid and empty label below the top safe area and sizes the cells to the width.
// The bar's background runs up under the safe area, while its title and button start beneath it.
void ImagePickerController::viewDidLayoutSubviews() {
    const auto& root = viewIfLoaded();
    if (!root) {
        return;
    }
    const gfx::Rect bounds = root->bounds();
    const double top = root->safeAreaInsets().top;
    bar_->setFrame(gfx::Rect(0, 0, bounds.width(), top + kBarHeight));
    title_->setFrame(gfx::Rect(80, top, bounds.width() - 160, kBarHeight));
    cancel_->setFrame(gfx::Rect(bounds.width() - 86, top, 80, kBarHeight));
    const double gridTop = top + kBarHeight;
    grid_->setFrame(gfx::Rect(0, gridTop, bounds.width(), std::max(0.0, bounds.height() - gridTop)));
    empty_->setFrame(gfx::Rect(0, gridTop, bounds.width(), std::max(0.0, bounds.height() - gridTop) / 2));
    if (auto* layout = dynamic_cast<ui::CollectionViewFlowLayout*>(grid_->collectionViewLayout().get())) {
        // Three gaps separate four columns: a width of 390 gives (390 - 6) / 4 = 96, and 375 gives
        // 92.25, floored to 92 so that four cells still fit in a row. Widths under 10 give no
        // positive side and keep the previous size, and an unchanged side leaves the layout alone.
        const double side = std::floor((bounds.width() - kSpacing * (kColumns - 1)) / kColumns);
        if (side > 0 && layout->itemSize().width != side) {
            layout->setItemSize({side, side});
        }
    }
}

// The result must be replaced before the grid reloads, because the driver answers the grid's
// questions from it.
void ImagePickerController::reload() {
    FetchOptions options;
    options.predicate = Predicate::mediaType(MediaType::image);
    options.sortDescriptors = {{"creationDate", false}};
    assets_ = Asset::fetchAssetsWithOptions(options);
    empty_->setHidden(!assets_.empty());
    grid_->reloadData();
}

// Requests the original of the photo at this index; an index past the end is ignored. Unlike the
// thumbnails, this request may use the network, so the answer can come much later or after the
// picker is gone, in which case it is dropped.
void ImagePickerController::pick(std::size_t index) {
    if (index >= assets_.count()) {
        return;
    }
    const Asset asset = assets_.objectAtIndex(index);
    ImageRequestOptions options;
    options.networkAccessAllowed = true;
    options.deliveryMode = ImageRequestOptionsDeliveryMode::highQualityFormat;
    std::weak_ptr<ui::Responder> weak = weak_from_this();
    ImageManager::defaultManager()->requestImageForAsset(
        asset, kImageManagerMaximumSize, ImageContentMode::aspectFit, options,
        [weak, id = asset.localIdentifier()](std::optional<gfx::Image> image, const ImageResultInfo&) {
            auto self = std::static_pointer_cast<ImagePickerController>(weak.lock());
            if (!self) {
                return;
            }
            ImagePickerMediaInfo info;
            // Without a picture the delegate is still called, with the media type and identifier
            // but no image entry.
            if (image) {
                info.images.emplace(UIImagePickerControllerOriginalImage, std::move(*image));
            }
            info.texts.emplace(UIImagePickerControllerMediaType, "public.image");
            info.texts.emplace(UIImagePickerControllerPHAsset, id);
            if (auto delegate = self->delegate()) {
                delegate->imagePickerController(*self, info);
            }
        });
}

}  // namespace photos
