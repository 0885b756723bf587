#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/Common/UI/Widget/PhotoDownloadProgressView.h"
#include "platform/photos/Asset.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

// The album picker's own views: the title button that opens the album list, the list and its
// rows, and the grid cell with its cached thumbnail. Made in code with ui::make; main thread only.

class AlbumTitleViewDelegate {
public:
    virtual ~AlbumTitleViewDelegate() = default;
    virtual void albumTitleViewDidTap() = 0;
};

// The album name with an arrow; a tap flips isOpen and the arrow ("AlumbOpen" open, "AlumbClose"
// closed), then tells the delegate. The button is as wide as its text plus the arrow.
class AlbumTitleView : public ui::View {
public:
    explicit AlbumTitleView(const gfx::Rect& frame = {});

    std::weak_ptr<AlbumTitleViewDelegate> delegate;
    bool isOpen = false;

    [[nodiscard]] const std::optional<std::string>& titleString() const { return titleString_; }
    // Shown in the label at once (no text for none).
    void setTitleString(std::optional<std::string> title);
    // Closes the button without telling the delegate.
    void close();

    void tapClick();
    void didMoveToSuperview() override;

    [[nodiscard]] const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& title() const { return title_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& openIcon() const { return openIcon_; }

private:
    void setupUI();
    std::optional<std::string> titleString_;
    bool tapInstalled_ = false;
    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> openIcon_;
};

// One album of the list: its cover (the first photo, 360 × 360 pixels, asked for anew each time),
// its title and its number of photos.
class AlbumSelectCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kAlbumSelectViewCellID";
    explicit AlbumSelectCell(std::string reuseIdentifier = kReuseIdentifier);

    std::optional<std::string> albumName;
    [[nodiscard]] const std::optional<std::vector<photos::Asset>>& assetList() const { return assetList_; }
    void setAssetList(std::optional<std::vector<photos::Asset>> assets);

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& picImageView() const { return picImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLab() const { return titleLab_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& picNum() const { return picNum_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& iconImageView() const { return iconImageView_; }

private:
    void setupUI();
    void loadCoverImage();
    std::optional<std::vector<photos::Asset>> assetList_;
    std::shared_ptr<ui::ImageView> picImageView_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::Label> picNum_;
    std::shared_ptr<ui::ImageView> iconImageView_;
};

class AlbumSelectViewDelegate {
public:
    virtual ~AlbumSelectViewDelegate() = default;
    virtual void albumSelectViewDidSelect(int index) = 0;
};

// The drop-down list of PhotoHelper's albums, one row per album fetch result, titled by index
// (a missing title shows as empty). A chosen row becomes selectIndex before the delegate hears.
class AlbumSelectView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    AlbumSelectView();

    std::weak_ptr<AlbumSelectViewDelegate> delegate;
    int selectIndex = 0;

    [[nodiscard]] const std::shared_ptr<ui::TableView>& tabelView();
    void reloadData() { tabelView()->reloadData(); }

    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAt(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) override;
    void didSelectRowAt(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    std::shared_ptr<ui::TableView> tabelView_;
};

class PhotoCellDelegate {
public:
    virtual ~PhotoCellDelegate() = default;
    virtual void photoCellDidTap(const ui::IndexPath& indexPath, const photos::Asset& asset) = 0;
};

// One photo of the grid: a 360 × 360 pixel thumbnail from PhotoHelper's shared cache or the image
// manager, a progress ring for a full-size download, and a tap that reaches the delegate only once
// the thumbnail shows (before, the "PhotoView_Choose_Photo_Loading" toast for one second).
class PhotoAlbumCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kPhotoAlbumCellID";
    static constexpr std::size_t kCacheLimit = 200;
    static constexpr double kThumbnailSide = 360;

    explicit PhotoAlbumCell(const gfx::Rect& frame = {});

    photos::ImageRequestID requestId = photos::kInvalidImageRequestID;
    std::weak_ptr<PhotoCellDelegate> delegate;
    std::optional<ui::IndexPath> indexPath;

    [[nodiscard]] const std::optional<photos::Asset>& asset() const { return asset_; }
    // Loads the photo unless it is the one the cell has (and still shows or is loading), or the
    // cell has no index path yet.
    void setAsset(std::optional<photos::Asset> asset);

    void prepareForReuse() override;
    void didMoveToSuperview() override;
    void tapClick();

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    [[nodiscard]] const std::shared_ptr<PhotoDownloadProgressView>& progressView() const {
        return progressView_;
    }

private:
    void loadImage(const photos::Asset& asset);
    std::optional<photos::Asset> asset_;
    // The pending request was cancelled by reuse: the same photo given again loads again.
    bool requestCancelled_ = false;
    bool tapInstalled_ = false;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<PhotoDownloadProgressView> progressView_;
};
