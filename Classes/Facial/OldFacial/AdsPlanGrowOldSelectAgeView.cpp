/*
 * Builds a horizontally snapping age carousel from a cell, a flow layout and the view that owns
 * them. The view is data source and delegate of its own collection view: a new selection is
 * written to selectIndex and followed by a reload, and the cells take their highlight from that
 * index as they are configured. Taps and programmatic picks go through selectItem, while a drag is
 * settled by the layout's target offset and read back once deceleration ends. The marker images
 * are siblings laid over the collection view, so they stay put while the ages slide beneath them.
 */
#include "Classes/Facial/OldFacial/AdsPlanGrowOldSelectAgeView.h"

#include <cmath>
#include <string>

#include "core/AppSettings.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kCornerRadius = 6;
// A pill above the centre line, so that the centre's marker shows under the selected age.
constexpr double kPlateWidth = 52;
constexpr double kPlateHeight = 28;
// Equal to the ring's outset, so the ring's top edge lands at y 0 of the cell. The plate ends at y
// 30, above the item's centre at 38.5.
constexpr double kPlateTop = 2;
constexpr double kRingOutset = 2;
constexpr double kEffectSide = 18;
constexpr gfx::Color kLineColor = gfx::Color::fromRGBValue(0x373AAC, 0.3);

}  // namespace

// ---- AgeCollectionViewCell

AgeCollectionViewCell::AgeCollectionViewCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {}

// The order matters: awakeFromNib styles views that build creates, and would meet null pointers if
// it ran first.
std::shared_ptr<AgeCollectionViewCell> AgeCollectionViewCell::make() {
    auto cell = ui::make<AgeCollectionViewCell>();
    cell->build();
    cell->awakeFromNib();
    return cell;
}

void AgeCollectionViewCell::build() {
    bigView = ui::make<ui::View>();
    age_NormalView = ui::make<ui::View>();
    age_NormalView->setBackgroundColor(agepicker::kInsideBorder.withAlpha(0.15));
    age_InsideView = ui::make<ui::View>();
    age_InsideView->setBackgroundColor(gfx::colors::white);
    age_SelectedView = ui::make<ui::View>();
    age_AgeLabel = ui::make<AgeLabel>();
    leadingLine = ui::make<ui::View>();
    tralingLine = ui::make<ui::View>();
    for (const auto& line : {leadingLine, tralingLine}) {
        line->setBackgroundColor(kLineColor);
    }
    downImage = ui::make<ui::ImageView>();
    const auto& content = contentView();
    // Later subviews lie on top. The white inside shares the plate's frame and covers it, so the
    // ring and the text have to come after it.
    for (const auto& view :
         {bigView, leadingLine, tralingLine, age_NormalView, age_InsideView, age_SelectedView,
          std::shared_ptr<ui::View>(age_AgeLabel), std::shared_ptr<ui::View>(downImage)}) {
        content->addSubview(view);
    }
}

void AgeCollectionViewCell::awakeFromNib() {
    age_NormalView->layer().setCornerRadius(kCornerRadius);
    age_InsideView->layer().setCornerRadius(kCornerRadius);
    age_InsideView->layer().setBorderWidth(2);
    age_InsideView->layer().setBorderColor(agepicker::kInsideBorder);
    age_SelectedView->layer().setBorderWidth(3);
    age_SelectedView->layer().setBorderColor(agepicker::kSelectedBorder);
    // The ring is 2 points larger than the plate on each side; a radius of 6 + 2 = 8 keeps its
    // corners parallel to the plate's.
    age_SelectedView->layer().setCornerRadius(kCornerRadius + kRingOutset);
    age_SelectedView->setHidden(true);
}

// Cells are reused, so the text, the highlight and both lines are set on each call, to off as well
// as to on; otherwise a recycled cell would show its former item's state.
void AgeCollectionViewCell::configure(const std::string& text,
                                      bool highlighted,
                                      std::size_t index,
                                      std::size_t count) {
    age_AgeLabel->setText(text);
    age_AgeLabel->setHighlighted(highlighted);
    leadingLine->setHidden(index == 0);
    // Adding to index avoids count - 1, which would wrap around for an unsigned count of 0. With
    // six ages, index 5 hides this line.
    tralingLine->setHidden(index + 1 == count);
}

void AgeCollectionViewCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    const auto size = bounds().size;
    const gfx::Rect plate{(size.width - kPlateWidth) / 2, kPlateTop, kPlateWidth, kPlateHeight};
    bigView->setFrame(bounds());
    age_NormalView->setFrame(plate);
    age_InsideView->setFrame(plate);
    // Negative insets enlarge: in a 66-point cell the plate {7, 2, 52, 28} gives the ring {5, 0,
    // 56, 32}.
    age_SelectedView->setFrame(plate.inset({-kRingOutset, -kRingOutset, -kRingOutset, -kRingOutset}));
    age_AgeLabel->setFrame(plate);
    const double lineY = kPlateTop + kPlateHeight / 2 - 0.5;
    // Each line runs from the plate to the cell's edge, 7 points in a 66-point cell. As the layout
    // leaves no spacing, two neighbours' halves meet as one 14-point line.
    leadingLine->setFrame({0, lineY, plate.x(), 1});
    tralingLine->setFrame({plate.maxX(), lineY, size.width - plate.maxX(), 1});
    downImage->setFrame({(size.width - 9.5) / 2, plate.maxY() + 4, 9.5, 7});
}

// ---- AdsPlanSelectAgeViewLayout

void AdsPlanSelectAgeViewLayout::prepareLayout() {
    ui::CollectionViewFlowLayout::prepareLayout();
    if (auto* view = collectionView()) {
        view->setDecelerationRate(ui::ScrollView::kDecelerationRateFast);
    }
}

bool AdsPlanSelectAgeViewLayout::shouldInvalidateLayoutForBoundsChange(const gfx::Rect&) {
    return true;
}

gfx::Point AdsPlanSelectAgeViewLayout::targetContentOffsetForProposedContentOffset(gfx::Point proposed,
                                                                                   gfx::Point) {
    auto* view = collectionView();
    if (!view) {
        return proposed;
    }
    const auto size = view->bounds().size;
    // Only items inside the viewport at the proposed offset are candidates; offset and item
    // centres are both in content coordinates.
    const auto attributes =
        layoutAttributesForElementsInRect({proposed.x, proposed.y, size.width, size.height});
    const double centreLine = proposed.x + size.width / 2;
    const ui::CollectionViewLayoutAttributes* nearest = nullptr;
    for (const auto& candidate : attributes) {
        if (!nearest ||
            std::abs(candidate.center().x - centreLine) < std::abs(nearest->center().x - centreLine)) {
            // This points into attributes, so the loop variable must remain a reference; a copy
            // would leave the pointer dangling after its iteration.
            nearest = &candidate;
        }
    }
    if (!nearest) {
        return proposed;
    }
    // Shifts the offset by the item's distance from the centre line. In a 390-point view a
    // proposed x of 110 puts the line at 305; item 4 has its centre at 4 × 66 + 33 = 297, so the
    // result is 102.
    return {proposed.x + nearest->center().x - centreLine, proposed.y};
}

// ---- AdsPlanGrowOldSelectAgeView

AdsPlanGrowOldSelectAgeView::AdsPlanGrowOldSelectAgeView(const gfx::Rect& frame, std::optional<int> select)
    : ui::View(frame), selectIndex(select) {}

std::shared_ptr<AdsPlanGrowOldSelectAgeView> AdsPlanGrowOldSelectAgeView::make(
    const gfx::Rect& frame,
    std::optional<int> selectIndex) {
    auto view = ui::make<AdsPlanGrowOldSelectAgeView>(frame, selectIndex);
    // Kept out of the constructor because build asks for a shared pointer to this view, which
    // exists only once construction is over.
    view->build();
    return view;
}

void AdsPlanGrowOldSelectAgeView::build() {
    auto layout = std::make_shared<AdsPlanSelectAgeViewLayout>();
    layout->setScrollDirection(ui::CollectionViewScrollDirection::horizontal);
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    layout->setItemSize({itemW, kHeight});
    const double width = ui::Screen::size().width;
    collectionView = ui::make<ui::CollectionView>(gfx::Rect{0, 0, width, kHeight}, layout);
    // Half a width of inset on either side lets the first and last ages reach the centre. At 390
    // points, item 0 is centred at offset 33 - 195 = -162, which the inset of 195 allows.
    collectionView->setContentInset({0, width / 2, 0, width / 2});
    collectionView->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    auto self = std::static_pointer_cast<AdsPlanGrowOldSelectAgeView>(sharedView());
    collectionView->setDelegate(std::static_pointer_cast<ui::CollectionViewDelegate>(self));
    collectionView->setDataSource(std::static_pointer_cast<ui::CollectionViewDataSource>(self));
    collectionView->setScrollEnabled(true);
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setBackgroundColor(gfx::colors::clear);
    collectionView->registerCell(AgeCollectionViewCell::kReuseIdentifier, [] {
        return std::static_pointer_cast<ui::CollectionViewCell>(AgeCollectionViewCell::make());
    });
    addSubview(collectionView);

    downView_ = ui::make<ui::ImageView>(ui::imageNamed(kDownImageName));
    effectView_ = ui::make<ui::ImageView>(ui::imageNamed(kEffectImageName));
    effectView_->setBackgroundColor(agepicker::kInsideBorder.withAlpha(0.9));
    effectView_->layer().setCornerRadius(9);
    // Both markers lie over the centred item and would otherwise take the touches meant for the
    // carousel.
    effectView_->setUserInteractionEnabled(false);
    downView_->setUserInteractionEnabled(false);
    addSubview(effectView_);
    addSubview(downView_);
    const auto centre = collectionView->frame().center();
    effectView_->setFrame({centre.x - kEffectSide / 2, centre.y - kEffectSide / 2, kEffectSide, kEffectSide});
    // With the centre at y 38.5 the effect spans 29.5 to 47.5, so the arrow starts at y 38, inside
    // its lower half.
    downView_->setFrame({centre.x - 9.5 / 2, effectView_->frame().maxY() - 9.5, 9.5, 7});

    selectItem(selectIndex.value_or(kDefaultItem), ui::Animated::Yes);
}

void AdsPlanGrowOldSelectAgeView::selectItem(int index, ui::Animated animated) {
    // An index outside 0 to 5 is ignored and leaves the selection as it was.
    if (index < 0 || index >= itemCount) {
        return;
    }
    // Scrolling to an item needs its position, and right after build no layout pass may have run
    // yet.
    collectionView->layoutIfNeeded();
    collectionView->scrollToItem(ui::IndexPath::forItem(index, 0), ui::ScrollPosition::centeredHorizontally,
                                 animated);
    // Set before the reload, because cellForItemAt compares each item with it to choose the
    // highlight.
    selectIndex = index;
    collectionView->reloadData();
}

int AdsPlanGrowOldSelectAgeView::numberOfItemsInSection(ui::CollectionView&, int) {
    return itemCount;
}

std::shared_ptr<ui::CollectionViewCell> AdsPlanGrowOldSelectAgeView::cellForItemAt(
    ui::CollectionView& view,
    const ui::IndexPath& indexPath) {
    auto cell =
        view.dequeueReusableCell<AgeCollectionViewCell>(AgeCollectionViewCell::kReuseIdentifier, indexPath);
    if (!cell) {
        return nullptr;
    }
    const auto index = static_cast<std::size_t>(indexPath.item());
    cell->configure(index < ageArr.size() ? ageArr[index] : std::string(),
                    selectIndex && *selectIndex == indexPath.item(), index, ageArr.size());
    return cell;
}

std::optional<gfx::Size> AdsPlanGrowOldSelectAgeView::sizeForItemAt(ui::CollectionView&,
                                                                    ui::CollectionViewLayout&,
                                                                    const ui::IndexPath&) {
    // Must agree with the item size given to the layout in build.
    return gfx::Size{itemW, kHeight};
}

void AdsPlanGrowOldSelectAgeView::didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) {
    const int index = indexPath.item();
    // The callback runs while selectIndex still holds the previous item, so a listener can tell
    // the two apart. The selectItem call below then has the last word on the selection.
    if (ageButtonTapped) {
        ageButtonTapped(index);
    }
    selectItem(index, ui::Animated::Yes);
}

void AdsPlanGrowOldSelectAgeView::scrollViewWillBeginDragging(ui::ScrollView&) {
    const int index = selectIndex.value_or(kDefaultItem);
    // The lookup yields nothing when the selected item has no cell on screen, and the step is
    // skipped. Only the label changes here; selectIndex stays until the carousel comes to rest,
    // when the reload restores a highlight.
    if (auto cell = std::dynamic_pointer_cast<AgeCollectionViewCell>(
            collectionView->cellForItem(ui::IndexPath::forItem(index, 0)))) {
        cell->age_AgeLabel->setHighlighted(false);
    }
}

void AdsPlanGrowOldSelectAgeView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    const auto frame = collectionView->frame();
    const auto offset = collectionView->contentOffset();
    // The frame's centre in the superview's space, then in the content's.
    const gfx::Point centre{frame.center().x - frame.x() + offset.x, frame.center().y - frame.y() + offset.y};
    // With a 390-point frame at x 0 and offset 102, the centre is 195 + 102 = 297, inside item 4
    // (264 to 330). Where no item lies under the centre, the old selection stays and nothing is
    // reported.
    const auto path = collectionView->indexPathForItemAtPoint(centre);
    if (!path) {
        return;
    }
    selectIndex = path->item();
    printLog("index: ", path->item());
    collectionView->reloadData();
    if (scrollConstrastItem) {
        scrollConstrastItem(path->item());
    }
}
