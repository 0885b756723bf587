/*
 * Runs the photo picker by copying the photos of the album at the list's selectIndex from
 * PhotoHelper into nowAlbum, then reloading the grid from that copy. Face scan results, library
 * changes and a new choice in the list all lead to this same refresh, while isLoading keeps the
 * grid empty until a scan answers. The views are made on first use and laid out in viewDidLoad. A
 * tapped photo is requested at full size and handed to the delegate. The banner sits in a
 * container of zero height, whose growth pushes the grid and the album list down.
 */
#include "Classes/Photo/PhotoAlbumsVC.h"

#include <cstdio>
#include <sstream>
#include <utility>

#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Photo/PhotoHelper.h"
#include "analytics/FacialStaticsHelper.h"
#include "analytics/StatisticEditor.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/photos/ImageManager.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Screen.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr const char* kBackground = "1E1E51";
constexpr double kSpacing = 6;
constexpr double kListAnimationTime = 0.3;
constexpr double kLibraryRefreshDelay = 0.2;
constexpr double kBannerRevealDelay = 1.0;

// Uses the stream's default precision of six significant digits, so 1.2345678 seconds becomes
// "1.23457".
std::string decimal(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// What stands for a picture that did not come: one clear pixel, as the platform has no image
// without pixels.
gfx::Image emptyImage() {
    return *gfx::Image::filled(gfx::colors::clear, {1, 1});
}

}  // namespace

// Made on first use. sharedController() needs the screen to be owned by a shared_ptr already, so
// this and the other view getters can't be used from a constructor.
const std::shared_ptr<ui::CollectionView>& PhotoAlbumsVC::collectionView() {
    if (!collectionView_) {
        const double width = ui::Screen::size().width;
        auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
        layout->setMinimumLineSpacing(kSpacing);
        layout->setMinimumInteritemSpacing(kSpacing);
        layout->setSectionInset({0, kSpacing, 15, kSpacing});
        // Three cells share the width left after two gaps and two side insets of 6 each, 24 in
        // all. On a screen 390 wide a cell is (390 - 24) / 3 = 122, and 3 × 122 + 24 fills the row
        // exactly. A change to kSpacing must change the 24 too, or the row no longer comes to
        // three cells.
        const double side = (width - 24) / 3;
        layout->setItemSize({side, side});
        collectionView_ = ui::make<ui::CollectionView>(gfx::Rect{0, 0, width, 0}, layout);
        collectionView_->setBackgroundColor(WidgetStyle::hexColor(kBackground));
        collectionView_->setAlwaysBounceVertical(true);
        auto self = std::dynamic_pointer_cast<PhotoAlbumsVC>(sharedController());
        collectionView_->setDataSource(self);
        collectionView_->setDelegate(self);
        collectionView_->registerClass<PhotoAlbumCell>(PhotoAlbumCell::kReuseIdentifier);
    }
    return collectionView_;
}

const std::shared_ptr<CustomNav>& PhotoAlbumsVC::nav() {
    if (!nav_) {
        nav_ = CustomNav::initWithTitle("");
        nav_->backButton()->setImage(ui::imageNamed("PhotoAlbumClose"), ui::ControlState::normal);
        // The screen owns the bar and the bar owns this callback, so a strong pointer here would
        // keep both alive for good.
        nav_->backCallBack = [weak = weakSelf()] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            if (auto receiver = self->delegate.lock()) {
                receiver->photoAlbumsDidClose();
            }
        };
    }
    return nav_;
}

const std::shared_ptr<AlbumSelectView>& PhotoAlbumsVC::albumSelectView() {
    if (!albumSelectView_) {
        albumSelectView_ = ui::make<AlbumSelectView>();
        albumSelectView_->delegate = weakSelf<AlbumSelectViewDelegate>();
    }
    return albumSelectView_;
}

const std::shared_ptr<AlbumTitleView>& PhotoAlbumsVC::titleView() {
    if (!titleView_) {
        titleView_ = ui::make<AlbumTitleView>(gfx::Rect{});
        titleView_->delegate = weakSelf<AlbumTitleViewDelegate>();
    }
    return titleView_;
}

void PhotoAlbumsVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The registration is held in a member, so observing lasts as long as the screen does.
    libraryRegistration_ = photos::PhotoLibrary::shared()->registerChangeObserver(
        weakSelf<photos::PhotoLibraryChangeObserver>());
    setupUI();
}

// The getters are called first because they make the views; the constraints below then use the
// members directly and would meet null pointers without those calls.
void PhotoAlbumsVC::setupUI() {
    auto& root = *view();
    root.setBackgroundColor(WidgetStyle::hexColor(kBackground));
    root.addSubview(nav());
    root.addSubview(albumSelectView());
    nav_->addSubview(titleView());
    root.addSubview(adContainer_);
    setupCollectionView();

    nav_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(root.safeAreaTop());
        make.left().right().equalTo(root);
        make.height().equalTo(kNavHeight);
    });
    titleView_->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*nav_);
        make.height().equalTo(24);
        make.width().lessThanOrEqualTo(250);
    });
    // Starts with no height, so no gap shows under the bar before a banner has loaded. The grid
    // and the album list both hang from its bottom edge and follow when it grows.
    adContainer_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav_->bottom());
        make.left().equalTo(root);
        make.width().equalTo(ui::Screen::size().width);
        make.height().equalTo(0);
    });
    // Zero height is the closed state of the list; albumTitleViewDidTap gives it its open height.
    albumSelectView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(adContainer_->bottom());
        make.left().right().equalTo(root);
        make.height().equalTo(0);
    });
    (void)albumSelectView_->tabelView();
}

void PhotoAlbumsVC::setupCollectionView() {
    auto& root = *view();
    // Index 0 puts the grid behind the other views, so the opened album list covers it.
    root.insertSubview(collectionView(), 0);
    collectionView_->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().left().right().equalTo(root);
        make.top().equalTo(adContainer_->bottom()).offset(kSpacing);
    });
}

void PhotoAlbumsVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Tests the member and not the getter, which would make the grid just to answer the question.
    if (collectionView_ && collectionView_->superview()) {
        addBannerIfNeeded();
    }
}

void PhotoAlbumsVC::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    // A controller presented on top also makes this screen disappear, but the user will come back
    // from it, so the banner is kept in that case.
    if (bannerV && !presentedViewController()) {
        destroyBanners();
    }
}

void PhotoAlbumsVC::setTitle() {
    titleView()->setTitleString(PhotoHelper::shared().titleAt(albumSelectView()->selectIndex));
}

// Albums are loaded before anything reads them. loadFaceData may set isLoading, and the posted
// reload then gives an empty grid until faceScanningFinish clears the flag.
void PhotoAlbumsVC::loadData() {
    auto& helper = PhotoHelper::shared();
    helper.loadAlbums();
    loadFaceData();
    nowAlbum = helper.assetsOfAlbum(albumSelectView()->selectIndex);
    tasks_.post([this] {
        nowAlbum = PhotoHelper::shared().assetsOfAlbum(albumSelectView()->selectIndex);
        collectionView()->reloadData();
    });
}

// Takes one of three paths. With faces already known, the titles show at once and the overlay
// appears just for a scan still running. With no faces and no albums, the title is set and nothing
// is awaited. Otherwise the screen waits for a scan with the title button disabled, so the list
// can't be opened meanwhile.
void PhotoAlbumsVC::loadFaceData() {
    std::weak_ptr<PhotoAlbumsVC> weak = weakSelf();
    scanObservation_ = addNotificationObserver(PhotoHelper::kNewPicScanningFinishKey, [weak](const auto&) {
        if (auto self = weak.lock()) {
            self->newPicScanningFinish();
        }
    });
    const double startTime = foundation::nowSeconds();
    auto& helper = PhotoHelper::shared();
    if (!helper.faceList.empty()) {
        if (helper.faceScanning) {
            isLoading = true;
            LoadingIndicator::shared()->showInView(view());
            helper.startFaceScan([weak, startTime](bool) {
                if (auto self = weak.lock()) {
                    self->faceScanningFinish(startTime);
                }
            });
        }
        setTitle();
        albumSelectView()->reloadData();
        return;
    }
    // Nothing known yet. An empty library has nothing to wait for.
    if (helper.asssetFetchResultsobserveChange.empty()) {
        setTitle();
        return;
    }
    isLoading = true;
    LoadingIndicator::shared()->showInView(view());
    titleView()->setUserInteractionEnabled(false);
    // The scan callback may run more than once, but the statistics are to be sent for its first
    // run. The flag lives behind a shared_ptr so that copies of the callback share it.
    auto firstCall = std::make_shared<bool>(true);
    helper.startFaceScan([weak, startTime, firstCall](bool) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        if (*firstCall) {
            // With at least one face found the event carries "1" and "suc", otherwise "2" and
            // "fail". The tab value is the seconds waited since loadFaceData began.
            const bool found = !PhotoHelper::shared().faceList.empty();
            StatisticEditor()
                .userAction.operateCode("f000_ablum_show")
                .enter(found ? "1" : "2")
                .tab(decimal(foundation::nowSeconds() - startTime))
                .object("2")
                .position(found ? "suc" : "fail")
                .upload104();
            *firstCall = false;
        }
        self->faceScanningFinish(startTime);
    });
}

// Ends the wait begun in loadFaceData, whether or not the scan found a face. The work is posted
// through tasks_, and capturing this relies on that scope not running it after the screen has
// gone.
void PhotoAlbumsVC::faceScanningFinish(double startTime) {
    tasks_.post([this, startTime] {
        // Must come before reloadData, since numberOfItemsInSection answers 0 while the flag is
        // set.
        isLoading = false;
        LoadingIndicator::shared()->hide();
        titleView()->setUserInteractionEnabled(true);
        nowAlbum = PhotoHelper::shared().assetsOfAlbum(albumSelectView()->selectIndex);
        collectionView()->reloadData();
        setTitle();
        albumSelectView()->reloadData();
        std::fputs(("faceScanningFinish(startTime:) 任务耗时: " +
                    decimal(foundation::nowSeconds() - startTime) + " 秒\n")
                       .c_str(),
                   stdout);
    });
}

// Runs on PhotoHelper's notification and refreshes title, list and grid together. This is also how
// the recommended album catches up after handleLibraryChange has left it alone.
void PhotoAlbumsVC::newPicScanningFinish() {
    setTitle();
    albumSelectView()->reloadData();
    nowAlbum = PhotoHelper::shared().assetsOfAlbum(albumSelectView()->selectIndex);
    collectionView()->reloadData();
}

int PhotoAlbumsVC::numberOfItemsInSection(ui::CollectionView&, int) {
    return isLoading ? 0 : static_cast<int>(nowAlbum.size());
}

std::shared_ptr<ui::CollectionViewCell> PhotoAlbumsVC::cellForItemAt(ui::CollectionView& collectionView,
                                                                     const ui::IndexPath& indexPath) {
    auto cell =
        collectionView.dequeueReusableCell<PhotoAlbumCell>(PhotoAlbumCell::kReuseIdentifier, indexPath);
    // Set before the photo, because setAsset loads nothing while the cell has no index path.
    cell->indexPath = indexPath;
    // nowAlbum can be replaced before the grid is reloaded, as loadData does, so the grid may
    // still ask for a row that a shorter album no longer has. Such a cell gets no new photo.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < nowAlbum.size()) {
        cell->setAsset(nowAlbum[static_cast<std::size_t>(indexPath.row)]);
    }
    cell->delegate = weakSelf<PhotoCellDelegate>();
    return cell;
}

void PhotoAlbumsVC::didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) {
    collectionView.deselectItem(indexPath, ui::Animated::No);
    // The grid may have no cell for this path, for example when it is off screen. The cell's
    // tapClick leads back to photoCellDidTap through its delegate once its thumbnail shows.
    if (auto cell = std::dynamic_pointer_cast<PhotoAlbumCell>(collectionView.cellForItem(indexPath))) {
        cell->tapClick();
    }
}

void PhotoAlbumsVC::albumTitleViewDidTap() {
    // isOpen has already been flipped by the title view, so true means the list should open now.
    // On a screen 844 high with the bar ending at 92, the list becomes 752 high.
    const double target = titleView()->isOpen ? ui::Screen::size().height - nav()->frame().maxY() : 0;
    ui::View::animate(kListAnimationTime, [&] {
        albumSelectView()->updateConstraints([&](ConstraintMaker& make) { make.height().equalTo(target); });
        // Laying out inside the animation block is what makes the new height move smoothly; left
        // to the next layout pass, it would jump.
        view()->layoutIfNeeded();
    });
}

// close() doesn't tell the title's delegate, so albumTitleViewDidTap won't run and the list has to
// be folded here as well.
void PhotoAlbumsVC::albumSelectViewDidSelect(int index) {
    titleView()->setTitleString(PhotoHelper::shared().titleAt(index));
    titleView()->close();
    ui::View::animate(kListAnimationTime, [&] {
        albumSelectView()->updateConstraints([&](ConstraintMaker& make) { make.height().equalTo(0); });
        view()->layoutIfNeeded();
    });
    nowAlbum = PhotoHelper::shared().assetsOfAlbum(albumSelectView()->selectIndex);
    collectionView()->reloadData();
    // Without this the new album would open at the scroll position of the previous one.
    collectionView()->setContentOffset({0, 0});
}

void PhotoAlbumsVC::photoCellDidTap(const ui::IndexPath& indexPath, const photos::Asset& asset) {
    // Marks the latest tap as the one that counts. After taps on rows 3 and 7, the picture for row
    // 3 finds 7 here and is dropped, whichever arrives first.
    nowSelectIndex = indexPath.row;
    std::weak_ptr<PhotoAlbumsVC> weak = weakSelf();
    photos::ImageRequestOptions options;
    options.synchronous = false;
    // Lets a photo that is not stored on the device be downloaded, which is when the progress ring
    // matters.
    options.networkAccessAllowed = true;
    options.deliveryMode = photos::ImageRequestOptionsDeliveryMode::highQualityFormat;
    options.progressHandler = [weak, indexPath](double progress) {
        // Moves to the main queue because the views may be touched there only.
        foundation::DispatchQueue::main().async([weak, indexPath, progress] {
            auto self = weak.lock();
            if (!self) {
                return;
            }
            // Looks the cell up anew at each step, since cells are reused while scrolling and one
            // kept from the tap could by now show another photo.
            auto cell =
                std::dynamic_pointer_cast<PhotoAlbumCell>(self->collectionView()->cellForItem(indexPath));
            if (!cell) {
                return;
            }
            cell->progressView()->setHidden(false);
            cell->progressView()->topLayer()->setStrokeEnd(progress);
            // The ring is shown at each step and hidden again at 1, so a finished download leaves
            // no ring on the thumbnail.
            if (progress >= 1) {
                cell->progressView()->setHidden(true);
            }
            cell->progressView()->setProgress(progress);
        });
    };
    photos::ImageManager::defaultManager()->requestImageForAsset(
        asset, photos::kImageManagerMaximumSize, photos::ImageContentMode::aspectFit, options,
        [weak, row = indexPath.row](std::optional<gfx::Image> image, const photos::ImageResultInfo&) {
            auto self = weak.lock();
            if (!self || self->nowSelectIndex != row) {
                return;
            }
            if (auto receiver = self->delegate.lock()) {
                // A failed request still reaches the delegate, with the clear one-pixel picture in
                // place of the photo.
                receiver->photoAlbumsDidSelectImage(image ? *image : emptyImage());
            }
        });
}

void PhotoAlbumsVC::photoLibraryDidChange(const photos::PhotoLibraryChange& change) {
    const auto& helper = PhotoHelper::shared();
    if (helper.asssetFetchResultsobserveChange.empty()) {
        return;
    }
    // Just the first fetch result is compared, so a change that doesn't touch it leaves the screen
    // as it is.
    if (!change.changeDetails(helper.asssetFetchResultsobserveChange.front())) {
        return;
    }
    tasks_.post([this] { handleLibraryChange(); });
}

void PhotoAlbumsVC::handleLibraryChange() {
    auto& helper = PhotoHelper::shared();
    helper.reloadAlbums();
    if (albumSelectView()->selectIndex == 0 && !helper.faceList.empty()) {
        // The recommended album keeps its photos until the scan says they changed.
        return;
    }
    // The albums are already reloaded at this point; the grid and the list follow 0.2 seconds
    // later, and selectIndex is read then, so a choice made in between is respected.
    tasks_.postAfter(kLibraryRefreshDelay, [this] {
        nowAlbum = PhotoHelper::shared().assetsOfAlbum(albumSelectView()->selectIndex);
        collectionView()->reloadData();
        albumSelectView()->reloadData();
    });
}

void PhotoAlbumsVC::addBannerIfNeeded() {
    auto& ads = BannerAdsManager::shared();
    // Holds the screen to one banner at a time, and asks for none while another controller covers
    // it.
    if (!ads.canLoadBanner(BannerADType::Ablum) || bannerV || presentedViewController()) {
        return;
    }
    auto banner = ads.showBannerAd(std::dynamic_pointer_cast<BannerViewDelegate>(sharedController()),
                                   BannerADType::Ablum);
    if (!banner) {
        return;
    }
    banner->enterType = ADEnterType::Ablum_Banner;
    std::weak_ptr<PhotoAlbumsVC> weak = weakSelf();
    banner->toggleHiddenCallBack = [weak](bool hidden) {
        auto self = weak.lock();
        // Hiding the banner folds its container so that no empty strip stays. The test on bannerV
        // makes this do nothing while the banner is still being set up below or after it has been
        // dropped.
        if (self && hidden && self->bannerV) {
            self->collapseAdContainer();
        }
    };
    banner->closeBtnActionCallBack = [weak](const std::string&) {
        if (auto self = weak.lock()) {
            self->destroyBanners();
        }
    };
    adContainer_->addSubview(banner);
    banner->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*adContainer_);
        make.height().equalTo(kBannerHeight);
    });
    // Stays hidden until bannerAdDidLoad reveals it. bannerV is assigned after this, so hiding the
    // banner here can't set off the collapse.
    banner->setHidden(true);
    bannerV = banner;
}

void PhotoAlbumsVC::destroyBanners() {
    auto& ads = BannerAdsManager::shared();
    if (ads.currentShowBannerView) {
        ads.currentShowBannerView->destroyBanner();
        ads.currentShowBannerView = nullptr;
    }
    if (bannerV) {
        bannerV->destroyBanner();
    }
    // Clearing the pointer lets addBannerIfNeeded ask for a new banner the next time the screen
    // appears.
    bannerV = nullptr;
}

void PhotoAlbumsVC::bannerAdDidLoad() {
    if (!bannerV) {
        return;
    }
    // Held weakly across the delay, so a banner destroyed and released within that second is not
    // revealed.
    std::weak_ptr<BannerView> banner = bannerV;
    tasks_.postAfter(kBannerRevealDelay, [this, banner] {
        auto shown = banner.lock();
        if (!shown) {
            return;
        }
        // A later load for a banner already on show skips the animation, as the container has its
        // height by then.
        if (shown->isHidden()) {
            ui::View::animate(kAdAnimationTime, [&] {
                adContainer_->updateConstraints(
                    [&](ConstraintMaker& make) { make.height().equalTo(kBannerHeight); });
                view()->layoutIfNeeded();
            });
            // The open list is sized without the banner, so a banner of 54 pushes its lower 54
            // points past the screen's bottom. The inset lets the last rows scroll up into view.
            albumSelectView()->tabelView()->setContentInset({0, 0, kBannerHeight, 0});
        }
        shown->setHidden(false);
    });
}

// Undoes what bannerAdDidLoad did: the list's extra inset goes and the container shrinks to
// nothing, which lets the grid and the list move back up under the bar.
void PhotoAlbumsVC::collapseAdContainer() {
    albumSelectView()->tabelView()->setContentInset({0, 0, 0, 0});
    ui::View::animate(kAdAnimationTime, [&] {
        adContainer_->updateConstraints([&](ConstraintMaker& make) { make.height().equalTo(0); });
        view()->layoutIfNeeded();
    });
}
