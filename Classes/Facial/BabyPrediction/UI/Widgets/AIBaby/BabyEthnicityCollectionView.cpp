/*
 * Shows the skin tones as a row of chips and keeps the chosen index and its ethnicity value in
 * step. The list asks a forwarder for its data and reports taps to it, and the forwarder is bound
 * to this view. A tap updates the selection first and then reloads the list, so the ring is
 * redrawn from the stored index. Chips hold no selection state of their own; it is written to them
 * each time they are handed out.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyEthnicityCollectionView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/internal/PickerCells.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/internal/PickerListForwarder.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "analytics/FacialStaticsHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

// ---- BabyEthnicityCell

BabyEthnicityCell::BabyEthnicityCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    // The list order is the stacking order: capsule, icon, then ring on top. The casts give the
    // entries one common type.
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(bgView()), std::static_pointer_cast<ui::View>(iconImage()),
          selectedLayer()}) {
        contentView()->addSubview(part);
    }
    bgView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*contentView()); });
    iconImage()->makeConstraints([&](ConstraintMaker& make) {
        // In a 70 by 34 chip this leaves 26 points on either side of the icon and 5.5 above and
        // below.
        make.width().equalTo(18.0);
        make.height().equalTo(23.0);
        make.center().equalTo(*contentView());
    });
    selectedLayer()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*contentView()); });
}

BabyEthnicityCell::BabyEthnicityCell(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

const std::shared_ptr<ui::ImageView>& BabyEthnicityCell::bgView() {
    if (!bgView_) {
        bgView_ = babypicker::chipBackground();
    }
    return bgView_;
}

const std::shared_ptr<ui::ImageView>& BabyEthnicityCell::iconImage() {
    if (!iconImage_) {
        iconImage_ = ui::make<ui::ImageView>();
        iconImage_->setContentMode(ui::ContentMode::scaleAspectFit);
    }
    return iconImage_;
}

const std::shared_ptr<ui::View>& BabyEthnicityCell::selectedLayer() {
    if (!selectedLayer_) {
        selectedLayer_ = babypicker::chipRing();
    }
    return selectedLayer_;
}

// ---- BabyEthnicityCollectionView

BabyEthnicityCollectionView::BabyEthnicityCollectionView(BabyCustomizationType type) : type_(type) {
    // The forwarder must exist before the first collectionView() call, because that getter hands
    // it to the list only once, when the list is made. In the other order the list would be given
    // a null data source and delegate.
    forwarder_ = std::make_shared<PickerListForwarder<BabyEthnicityCollectionView>>(*this);
    addSubview(collectionView());
    collectionView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().bottom().equalTo(*this);
        make.right().equalTo(*this).offset(-kTrailingInset);
    });
}

BabyEthnicityCollectionView::BabyEthnicityCollectionView(ui::FromInterfaceFile)
    : type_(BabyCustomizationType::AIBaby) {
    babystyle::initFromInterfaceFileNotImplemented();
}

BabyEthnicityCollectionView::~BabyEthnicityCollectionView() = default;

const std::shared_ptr<ui::CollectionView>& BabyEthnicityCollectionView::collectionView() {
    if (!collectionView_) {
        auto layout = ui::make<ui::CollectionViewFlowLayout>();
        layout->setItemSize(kItemSize);
        // Four chips and three gaps need 4 * 70 + 3 * 2 = 286 points to stay in one row.
        layout->setMinimumInteritemSpacing(kItemSpacing);
        collectionView_ = ui::make<ui::CollectionView>(gfx::Rect{}, layout);
        collectionView_->setDataSource(forwarder_);
        collectionView_->setDelegate(forwarder_);
        // Registered under the same identifier that cellForItemAt dequeues with, and before the
        // list can ask for a cell.
        collectionView_->registerClass<BabyEthnicityCell>(kReuseIdentifier);
        collectionView_->setBackgroundColor(gfx::colors::clear);
        collectionView_->setShowsHorizontalScrollIndicator(false);
        collectionView_->setShowsVerticalScrollIndicator(false);
    }
    return collectionView_;
}

// The cases must follow the order of dataSource, since the same index picks the icon there. An
// index such as 9 is stored as it is and gives white, but then no chip shows the ring. The list is
// not reloaded here, so a caller that sets the index from code must reload it to move the ring.
void BabyEthnicityCollectionView::setSelectIndex(int index) {
    selectIndex_ = index;
    switch (index) {
        case 1:
            ethnicityType_ = babyEthnicityType::yellow;
            break;
        case 2:
            ethnicityType_ = babyEthnicityType::Latin;
            break;
        case 3:
            ethnicityType_ = babyEthnicityType::black;
            break;
        default:
            ethnicityType_ = babyEthnicityType::white;
            break;
    }
}

int BabyEthnicityCollectionView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(dataSource.size());
}

std::shared_ptr<ui::CollectionViewCell> BabyEthnicityCollectionView::cellForItemAt(
    ui::CollectionView& collectionView,
    const ui::IndexPath& indexPath) {
    auto reused = collectionView.dequeueReusableCell(kReuseIdentifier, indexPath);
    auto chip = std::dynamic_pointer_cast<BabyEthnicityCell>(reused);
    // The range check covers negative items too, which the cast to an unsigned index below would
    // turn into huge ones. On a mismatch the dequeued cell is returned unconfigured.
    if (!chip || indexPath.item() < 0 || indexPath.item() >= static_cast<int>(dataSource.size())) {
        return reused;
    }
    chip->iconImage()->setImage(ui::imageNamed(dataSource[static_cast<std::size_t>(indexPath.item())]));
    // Set in both directions, because a reused chip may still show the ring from its earlier item.
    chip->selectedLayer()->setHidden(indexPath.item() != selectIndex_);
    return chip;
}

void BabyEthnicityCollectionView::didSelectItemAt(ui::CollectionView& collectionView,
                                                  const ui::IndexPath& indexPath) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The selection changes before the reload, since the reloaded chips compare themselves with
    // the stored index.
    setSelectIndex(indexPath.item());
    collectionView.reloadData();
    if (type_ == BabyCustomizationType::BabySimilar) {
        // The event carries the fixed word "skin" and not the tone that was tapped.
        FacialStaticsHelper::shared().logFullEvent("c000_babysimilar_piccli", "", "skin", "", "");
    }
}
