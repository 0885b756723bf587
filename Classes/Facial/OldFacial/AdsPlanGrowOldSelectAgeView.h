#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Facial/OldFacial/GrowOldSelectAgeView.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageView.h"

// One age of the ads plan's carousel: the age text on its plate, the selection ring, the lines that
// join it to its neighbours (none before the first, none after the last), and the pointer under the
// selected age. Built in code under the reuse identifier "AgeCollectionViewCell". Main thread.
class AgeCollectionViewCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "AgeCollectionViewCell";

    explicit AgeCollectionViewCell(const gfx::Rect& frame = {});

    [[nodiscard]] static std::shared_ptr<AgeCollectionViewCell> make();

    // Item `index` of `count`: its text, whether it is the selected one, its lines.
    void configure(const std::string& text, bool highlighted, std::size_t index, std::size_t count);

    std::shared_ptr<ui::View> age_SelectedView;
    std::shared_ptr<ui::View> age_InsideView;
    std::shared_ptr<AgeLabel> age_AgeLabel;
    std::shared_ptr<ui::View> age_NormalView;
    std::shared_ptr<ui::View> leadingLine;
    std::shared_ptr<ui::View> tralingLine;
    std::shared_ptr<ui::ImageView> downImage;
    std::shared_ptr<ui::View> bigView;

    void layoutSubviews() override;

private:
    void build();
    void awakeFromNib();
};

// The carousel's flow layout: a fast deceleration, a fresh layout on every bounds change, and a
// resting offset that puts the item nearest the centre line exactly on it (the first of two equally
// near). No state of its own.
class AdsPlanSelectAgeViewLayout : public ui::CollectionViewFlowLayout {
public:
    void prepareLayout() override;
    [[nodiscard]] bool shouldInvalidateLayoutForBoundsChange(const gfx::Rect& newBounds) override;
    [[nodiscard]] gfx::Point targetContentOffsetForProposedContentOffset(gfx::Point proposedContentOffset,
                                                                         gfx::Point velocity) override;
};

// The ads plan's age picker: a horizontal carousel of the six ages that snaps the nearest age to the
// centre. A tap reports the item first and then centres it; a drag that comes to rest reports the
// item under the centre (even when it is the one selected before), so that the editor can move its
// comparison carousel with it. Starts at item 4 (age 60). Made with make(frame); main thread.
class AdsPlanGrowOldSelectAgeView : public ui::View,
                                    public ui::CollectionViewDataSource,
                                    public ui::CollectionViewDelegateFlowLayout {
public:
    static constexpr double kItemWidth = 66;
    static constexpr double kHeight = 77;
    static constexpr int kItemCount = 6;
    static constexpr int kDefaultItem = 4;
    static constexpr const char* kDownImageName = "age_down";
    static constexpr const char* kEffectImageName = "age_selection_effect";

    AdsPlanGrowOldSelectAgeView(const gfx::Rect& frame, std::optional<int> selectIndex);

    // Picks `selectIndex` (none: item 4) and centres it, animated.
    [[nodiscard]] static std::shared_ptr<AdsPlanGrowOldSelectAgeView> make(
        const gfx::Rect& frame,
        std::optional<int> selectIndex = {});

    std::function<void(int)> ageButtonTapped;
    std::function<void(int)> scrollConstrastItem;
    std::shared_ptr<ui::CollectionView> collectionView;
    std::optional<int> selectIndex;
    const double itemW = kItemWidth;
    const int itemCount = kItemCount;
    const std::array<std::string, 6> ageArr = {"10", "15", "25", "40", "60", "80"};

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& effectView() const { return effectView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& downView() const { return downView_; }

    // Centres the item and makes it the selection, as a tap does without reporting it.
    void selectItem(int index, ui::Animated animated);

    // CollectionViewDataSource
    int numberOfItemsInSection(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& collectionView,
                                                          const ui::IndexPath& indexPath) override;
    // CollectionViewDelegateFlowLayout
    std::optional<gfx::Size> sizeForItemAt(ui::CollectionView& collectionView,
                                           ui::CollectionViewLayout& layout,
                                           const ui::IndexPath& indexPath) override;
    void didSelectItemAt(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

private:
    void build();

    std::shared_ptr<ui::ImageView> effectView_;
    std::shared_ptr<ui::ImageView> downView_;
};
