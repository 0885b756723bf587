#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Classes/Facial/BabySimilar/VC/BabySimilarResultModels.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarRatio.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

using BabySimilarParentImages = std::pair<std::optional<gfx::Image>, std::optional<gfx::Image>>;

// What a result card's taps become; the carousel raises them, the content view passes them on.
class BabySimilarResultDelegate {
public:
    virtual ~BabySimilarResultDelegate() = default;
    virtual void retryAlertTapped() = 0;
    virtual void saveNowTapped(std::optional<int> row, std::optional<gfx::Image> snapshot) = 0;
    virtual void retryTapped(BabySimilarRatio ratio) = 0;
};

// The result carousel: the question title over a horizontal list of result cards, one per bucket,
// that snaps card by card. At the end of a drag a fling faster than 0.3 points per millisecond
// moves one card on from where the finger let go, a slower release goes to the card nearest the
// proposed stop; page 0 aims left of the start (−28 on a 375-point screen) and bounces back, and
// page 1 is centred by its own formula. The section insets follow the centred card (the last one
// sits flush right), and are set only when they change.
//
// The cards' handlers hold the carousel weakly; taps after it (or its delegate) has gone are
// dropped. The retry-now and scroll-end traces go to the standard output. Made with make(); main
// thread.
class BabySimilarResultCollectionView : public ui::View,
                                        public ui::CollectionViewDataSource,
                                        public ui::CollectionViewDelegate {
    struct Key {};

public:
    static constexpr const char* kCellIdentifier = "BabySimilarCell";
    static constexpr double kFlingVelocity = 0.3;
    static constexpr double kSectionTop = 9;
    static constexpr double kDecelerationRate = 0.85;

    [[nodiscard]] static std::shared_ptr<BabySimilarResultCollectionView> make(
        BabySimilarParentImages parents);
    BabySimilarResultCollectionView(Key, BabySimilarParentImages parents);

    // Replaces the pages and reloads them all.
    void setItems(std::vector<BabySimilarResultCellModel> items);
    [[nodiscard]] const std::vector<BabySimilarResultCellModel>& items() const { return items_; }

    // Where a drag released at `offsetX` with `velocityX` (points per millisecond) and a proposed
    // stop at `proposedX` comes to rest, for `count` pages in a list `boundsWidth` wide whose left
    // content inset is `insetLeft`.
    [[nodiscard]] static double snapTarget(double offsetX,
                                           double proposedX,
                                           double velocityX,
                                           double insetLeft,
                                           double boundsWidth,
                                           std::size_t count);
    // The section insets for the centred page k.
    [[nodiscard]] static gfx::EdgeInsets sectionInset(int k);
    void updateSectionInset(int k);
    void refreshCentredItem();

    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView,
                                   gfx::Point velocity,
                                   gfx::Point& targetContentOffset) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    std::weak_ptr<BabySimilarResultDelegate> delegate;
    BabySimilarParentImages parentImages;

    [[nodiscard]] const std::shared_ptr<ui::CollectionView>& collectionView() const {
        return collectionView_;
    }
    [[nodiscard]] const std::shared_ptr<ui::CollectionViewFlowLayout>& layout() const { return layout_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    // How many times a changed centred card reset the layout (for tests and diagnostics).
    [[nodiscard]] int insetUpdates() const { return insetUpdates_; }

private:
    void setupSubviews();

    std::vector<BabySimilarResultCellModel> items_;
    std::shared_ptr<ui::CollectionViewFlowLayout> layout_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::Label> titleLabel_;
    int insetUpdates_ = 0;
};
