/*
 * Draws the album picker's parts: a title that opens and closes, a list of albums and a photo grid
 * cell. They read names, albums and cached thumbnails from the shared PhotoHelper and report taps
 * to weakly held delegates. Cells ask the image manager for thumbnails asynchronously, so a cell
 * can be reused or tapped before its picture arrives; PhotoAlbumCell tracks that through
 * requestId, requestCancelled_ and whether its image view is still empty. Taps are attached at the
 * first placement and the list's table is built on first use, since both need the view to be
 * shared.
 */
#include "Classes/Photo/AlbumPickerWidgets.h"

#include <cstdio>
#include <string>
#include <utility>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Photo/PhotoHelper.h"
#include "Extensions/ViewControllerExtension.h"
#include "core/AppSettings.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Window.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr const char* kOpenImage = "AlumbOpen";
constexpr const char* kCloseImage = "AlumbClose";
constexpr const char* kListBackground = "1E1E51";
// 6 above the cover, 90 for the cover and 6 below make 102.
constexpr double kRowHeight = 102;

// The recogniser keeps the action, and the callers capture a raw this, so it must be added to that
// same view and not to one that lives longer.
std::shared_ptr<ui::TapGestureRecognizer> tapCalling(std::function<void()> action) {
    return std::make_shared<ui::TapGestureRecognizer>(
        [action = std::move(action)](ui::GestureRecognizer&) { action(); });
}

}  // namespace

// ---- AlbumTitleView

AlbumTitleView::AlbumTitleView(const gfx::Rect& frame) : ui::View(frame) {
    setupUI();
}

void AlbumTitleView::didMoveToSuperview() {
    // A view takes recognisers once it is shared, so the tap goes on at the first placement.
    if (!tapInstalled_) {
        // This method runs again on later moves, removal included. Without the flag a second
        // placement would add a second tap, and one touch would switch isOpen twice, back to where
        // it was.
        tapInstalled_ = true;
        addGestureRecognizer(tapCalling([this] { tapClick(); }));
    }
}

void AlbumTitleView::setupUI() {
    contentView_ = ui::make<ui::View>();
    title_ = ui::make<ui::Label>();
    title_->setFont(WidgetStyle::appFont(18));
    title_->setTextColor(gfx::colors::white);
    title_->setUserInteractionEnabled(false);
    // Read once at construction; if the names load later, the owner has to call setTitleString.
    const auto& names = PhotoHelper::shared().AlbumsName;
    if (!names.empty()) {
        title_->setText(names.front());
    }
    openIcon_ = ui::make<ui::ImageView>(ui::imageNamed(kCloseImage));
    openIcon_->setUserInteractionEnabled(false);

    addSubview(contentView_);
    contentView_->addSubview(title_);
    contentView_->addSubview(openIcon_);
    contentView_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    // From left to right the title, a gap of 3 and the icon of 24 fill the view, so the title's
    // width sets the whole: 80 gives 80 + 3 + 24 = 107.
    title_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*contentView_);
        make.centerY().equalTo(*contentView_);
    });
    openIcon_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(title_->right()).offset(3);
        make.right().equalTo(*contentView_);
        make.centerY().equalTo(*contentView_);
        make.width().height().equalTo(24);
    });
}

void AlbumTitleView::setTitleString(std::optional<std::string> title) {
    titleString_ = std::move(title);
    title_->setText(titleString_.value_or(""));
}

// Resets the state and the icon without telling the delegate, so a delegate may call it without
// being called back.
void AlbumTitleView::close() {
    isOpen = false;
    openIcon_->setImage(ui::imageNamed(kCloseImage));
}

void AlbumTitleView::tapClick() {
    // Switched before the delegate is called, so the delegate reads the new state from isOpen.
    isOpen = !isOpen;
    openIcon_->setImage(ui::imageNamed(isOpen ? kOpenImage : kCloseImage));
    if (auto receiver = delegate.lock()) {
        receiver->albumTitleViewDidTap();
    }
}

// ---- AlbumSelectCell

AlbumSelectCell::AlbumSelectCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    setupUI();
}

void AlbumSelectCell::setupUI() {
    setBackgroundColor(gfx::colors::clear);
    contentView()->setBackgroundColor(WidgetStyle::hexColor(kListBackground));
    picImageView_ = ui::make<ui::ImageView>();
    picImageView_->setContentMode(gfx::ContentMode::scaleAspectFill);
    picImageView_->setClipsToBounds(true);
    titleLab_ = ui::make<ui::Label>();
    titleLab_->setFont(WidgetStyle::appFont(15));
    titleLab_->setTextColor(gfx::colors::white);
    picNum_ = ui::make<ui::Label>();
    picNum_->setFont(WidgetStyle::appFont(12));
    picNum_->setTextColor(WidgetStyle::hexColor("41E7DA"));
    iconImageView_ = ui::make<ui::ImageView>(ui::imageNamed("AlumbSelect_Icon"));

    auto& content = *contentView();
    // The four views join the content view before the constraints are made, because those refer to
    // one another's edges and need a common ancestor.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{picImageView_, titleLab_,
                                                                             picNum_, iconImageView_}) {
        content.addSubview(view);
    }
    picImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(content).offset(6);
        make.left().equalTo(content).offset(12);
        make.width().height().equalTo(90);
    });
    titleLab_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(picImageView_->top()).offset(27);
        make.left().equalTo(picImageView_->right()).offset(12);
        make.right().equalTo(content).offset(-50);
    });
    picNum_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLab_->bottom()).offset(9);
        make.left().equalTo(titleLab_->left());
    });
    iconImageView_->makeConstraints([&](ConstraintMaker& make) {
        make.right().equalTo(content).offset(-12);
        make.centerY().equalTo(content);
    });
}

// The count is shown at once, 0 for none, while the cover follows when its request is answered.
void AlbumSelectCell::setAssetList(std::optional<std::vector<photos::Asset>> assets) {
    assetList_ = std::move(assets);
    picNum_->setText(std::to_string(assetList_ ? assetList_->size() : 0));
    loadCoverImage();
}

void AlbumSelectCell::loadCoverImage() {
    if (!assetList_ || assetList_->empty()) {
        return;
    }
    photos::ImageRequestOptions options;
    // The high-quality mode delivers a single final image instead of a rough one first; with
    // network access allowed, a photo kept in iCloud can be fetched.
    options.deliveryMode = photos::ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.resizeMode = photos::ImageRequestOptionsResizeMode::exact;
    options.networkAccessAllowed = true;
    std::weak_ptr<AlbumSelectCell> weak = std::static_pointer_cast<AlbumSelectCell>(shared_from_this());
    photos::ImageManager::defaultManager()->requestImageForAsset(
        assetList_->front(), {PhotoAlbumCell::kThumbnailSide, PhotoAlbumCell::kThumbnailSide},
        photos::ImageContentMode::aspectFill, options,
        [weak](std::optional<gfx::Image> image, const photos::ImageResultInfo&) {
            auto cell = weak.lock();
            if (cell && image) {
                cell->picImageView_->setImage(std::move(image));
            }
        });
}

// ---- AlbumSelectView

AlbumSelectView::AlbumSelectView() {
    setBackgroundColor(WidgetStyle::hexColor(kListBackground));
}

const std::shared_ptr<ui::TableView>& AlbumSelectView::tabelView() {
    if (!tabelView_) {
        tabelView_ = ui::make<ui::TableView>();
        // shared_from_this needs an owning shared_ptr, so this cannot run in the constructor. The
        // table is missing from the view until the first call here.
        auto self = std::dynamic_pointer_cast<AlbumSelectView>(shared_from_this());
        tabelView_->setDataSource(self);
        tabelView_->setDelegate(self);
        tabelView_->registerClass<AlbumSelectCell>(AlbumSelectCell::kReuseIdentifier);
        tabelView_->setBackgroundColor(gfx::colors::clear);
        tabelView_->setRowHeight(kRowHeight);
        tabelView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
        addSubview(tabelView_);
        tabelView_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    }
    return tabelView_;
}

int AlbumSelectView::numberOfRowsInSection(ui::TableView&, int) {
    return static_cast<int>(PhotoHelper::shared().assetsFetchResults.size());
}

std::shared_ptr<ui::TableViewCell> AlbumSelectView::cellForRowAt(ui::TableView& tableView,
                                                                 const ui::IndexPath& indexPath) {
    auto cell = tableView.dequeueReusableCell<AlbumSelectCell>(AlbumSelectCell::kReuseIdentifier, indexPath);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    auto& helper = PhotoHelper::shared();
    // Title and assets are looked up by the same row, and the row count comes from
    // assetsFetchResults, so the helper's lists must keep the same order and length.
    const auto title = helper.titleAt(indexPath.row);
    cell->albumName = title;
    cell->titleLab()->setText(title);
    cell->setAssetList(helper.assetsOfAlbum(indexPath.row));
    std::fputs(
        ("selectView ---index:" + std::to_string(indexPath.row) + "------name:" + title + "\n").c_str(),
        stdout);
    return cell;
}

void AlbumSelectView::didSelectRowAt(ui::TableView&, const ui::IndexPath& indexPath) {
    selectIndex = indexPath.row;
    if (auto receiver = delegate.lock()) {
        receiver->albumSelectViewDidSelect(indexPath.row);
    }
}

// ---- PhotoAlbumCell

void PhotoAlbumCell::didMoveToSuperview() {
    if (!tapInstalled_) {
        tapInstalled_ = true;
        addGestureRecognizer(tapCalling([this] { tapClick(); }));
    }
}

PhotoAlbumCell::PhotoAlbumCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    imageView_ = ui::make<ui::ImageView>();
    imageView_->setContentMode(gfx::ContentMode::scaleAspectFill);
    imageView_->setBackgroundColor(WidgetStyle::hexColor("10103D", 1));
    imageView_->setClipsToBounds(true);
    progressView_ = ui::make<PhotoDownloadProgressView>(gfx::Rect{});
    progressView_->setHidden(true);
    addSubview(imageView_);
    addSubview(progressView_);
    imageView_->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    progressView_->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*this);
        make.width().height().equalTo(38);
    });
}

void PhotoAlbumCell::prepareForReuse() {
    ui::CollectionViewCell::prepareForReuse();
    // Above 0 a request has been made at some time, though it may be long finished. An empty image
    // view shows that the picture never came, and then the flag lets setAsset load the same photo
    // again.
    if (requestId > 0) {
        photos::ImageManager::defaultManager()->cancelImageRequest(requestId);
        if (!imageView_->image()) {
            requestCancelled_ = true;
        }
    }
}

// Photos are compared by local identifier, and two empty values count as the same, so setting the
// shown photo again costs no reload and no flicker.
void PhotoAlbumCell::setAsset(std::optional<photos::Asset> asset) {
    const bool same =
        (!asset_ && !asset) || (asset_ && asset && asset_->localIdentifier() == asset->localIdentifier());
    const bool reload = same && requestCancelled_;
    // indexPath must be set before the asset. In the other order nothing loads, and setting the
    // same asset again does not help, since asset_ already holds it.
    const bool load = (!same || reload) && indexPath && asset;
    asset_ = std::move(asset);
    if (load) {
        loadImage(*asset_);
    }
}

void PhotoAlbumCell::loadImage(const photos::Asset& asset) {
    requestCancelled_ = false;
    photos::ImageRequestOptions options;
    options.deliveryMode = photos::ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.resizeMode = photos::ImageRequestOptionsResizeMode::fast;
    options.networkAccessAllowed = true;

    progressView_->setHidden(true);
    progressView_->topLayer()->setStrokeEnd(0);
    progressView_->setProgress(0);
    // Cleared so that a reused cell does not show the previous photo; tapClick also takes an empty
    // view to mean still loading.
    imageView_->setImage(std::nullopt);

    auto& cache = PhotoHelper::shared().collectViewCellCacehImageDic;
    if (const auto cached = cache.find(asset.localIdentifier()); cached != cache.end()) {
        imageView_->setImage(cached->second);
        return;
    }
    // The handler holds the cell itself, which therefore lives until the handler is released. The
    // asset is copied too, so the picture is cached under the photo that was asked for, whatever
    // asset_ holds by then.
    auto self = std::static_pointer_cast<PhotoAlbumCell>(shared_from_this());
    requestId = photos::ImageManager::defaultManager()->requestImageForAsset(
        asset, {kThumbnailSide, kThumbnailSide}, photos::ImageContentMode::aspectFill, options,
        [self, asset](std::optional<gfx::Image> image, const photos::ImageResultInfo& info) {
            if (info.isInCloud) {
                std::fputs("iCloud 图片\n", stdout);
            }
            if (!image) {
                return;
            }
            self->imageView_->setImage(*image);
            auto& shared = PhotoHelper::shared().collectViewCellCacehImageDic;
            shared.insert_or_assign(asset.localIdentifier(), *image);
            // The cache is shared by the cells and emptied whole, the picture just added included.
            // Image views keep what they were given, so nothing on screen disappears.
            if (shared.size() > kCacheLimit) {
                shared.clear();
            }
        });
}

void PhotoAlbumCell::tapClick() {
    if (!asset_) {
        return;
    }
    // A photo can be chosen once its picture is there. Before that a tap shows a one-second
    // loading message on the top screen.
    if (imageView_->image()) {
        if (auto receiver = delegate.lock(); receiver && indexPath) {
            receiver->photoCellDidTap(*indexPath, *asset_);
        }
        return;
    }
    auto window = ui::Application::shared().keyWindow();
    auto top = window ? ViewControllerExtension::topViewController(window->rootViewController()) : nullptr;
    if (top && top->view()) {
        ui::Toast::Options options;
        options.duration = 1.0;
        options.position = ui::ToastPlace{ui::ToastPosition::center};
        ui::Toast::show(*top->view(), localizedString("PhotoView_Choose_Photo_Loading"), std::move(options));
    }
}
