#pragma once

#include <memory>
#include <vector>

#include "Classes/BannerAds/BannerView.h"
#include "Classes/Photo/AlbumPickerWidgets.h"
#include "Classes/Setting/UI/Widgets/CustomNav.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Make.h"
#include "platform/ui/ViewController.h"

// What the album screen tells the one that opened it.
class PhotoAlbumsVCDelegate {
public:
    virtual ~PhotoAlbumsVCDelegate() = default;
    // The tapped photo's full-size picture (an empty image when none came).
    virtual void photoAlbumsDidSelectImage(const gfx::Image& image) = 0;
    virtual void photoAlbumsDidClose() = 0;
};

// The app's own photo picker for the face tasks: a three-column grid of one album's photos, the
// album's title in the bar opening the album list, and a banner under the bar when one loads. The
// first album is the recommended one (the photos with a face) once the face scan found one; while
// the screen waits for the scan, the loading overlay covers it and the grid stays empty.
//
// The opener presents it and calls loadData once the presentation has completed. The library
// observer and the notification observation end with the screen. Made with
// ui::make<PhotoAlbumsVC>(); main thread only.
class PhotoAlbumsVC : public ui::ViewController,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegateFlowLayout,
                      public PhotoCellDelegate,
                      public AlbumTitleViewDelegate,
                      public AlbumSelectViewDelegate,
                      public BannerViewDelegate,
                      public photos::PhotoLibraryChangeObserver {
public:
    static constexpr double kAdAnimationTime = 0.2;
    static constexpr double kBannerHeight = 54;
    static constexpr double kNavHeight = 45;

    std::weak_ptr<PhotoAlbumsVCDelegate> delegate;
    int nowSelectIndex = -1;
    std::shared_ptr<BannerView> bannerV;
    std::vector<photos::Asset> nowAlbum;
    bool isLoading = false;

    void loadData();
    void loadFaceData();
    void faceScanningFinish(double startTime);
    void handleLibraryChange();
    void newPicScanningFinish();
    void addBannerIfNeeded();

    [[nodiscard]] const std::shared_ptr<ui::CollectionView>& collectionView();
    [[nodiscard]] const std::shared_ptr<CustomNav>& nav();
    [[nodiscard]] const std::shared_ptr<AlbumSelectView>& albumSelectView();
    [[nodiscard]] const std::shared_ptr<AlbumTitleView>& titleView();
    [[nodiscard]] const std::shared_ptr<ui::View>& adContainer() const { return adContainer_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    [[nodiscard]] ui::StatusBarStyle preferredStatusBarStyle() const override {
        return ui::StatusBarStyle::lightContent;
    }

    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;

    // A touch on the grid reaches the cell under it, which decides whether to answer.
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;

    void albumTitleViewDidTap() override;
    void albumSelectViewDidSelect(int index) override;
    void photoCellDidTap(const ui::IndexPath& indexPath, const photos::Asset& asset) override;
    void bannerAdDidLoad() override;
    void photoLibraryDidChange(const photos::PhotoLibraryChange& change) override;

private:
    void setupUI();
    void setupCollectionView();
    void setTitle();
    void collapseAdContainer();
    void destroyBanners();
    template <typename Self = PhotoAlbumsVC>
    [[nodiscard]] std::weak_ptr<Self> weakSelf() {
        return std::dynamic_pointer_cast<Self>(sharedController());
    }

    std::shared_ptr<ui::View> adContainer_ = ui::make<ui::View>();
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<CustomNav> nav_;
    std::shared_ptr<AlbumSelectView> albumSelectView_;
    std::shared_ptr<AlbumTitleView> titleView_;
    photos::ChangeObserverRegistration libraryRegistration_;
    foundation::ObserverToken scanObservation_;
    foundation::TaskScope tasks_;
};
