/*
 * Shows a row of chips for choosing a gender and keeps the chosen index and gender together. On
 * construction the picker turns its caption keys into models and measured frames, gives the frames
 * to the flow layout and reloads the list. The list then asks for cells through the forwarder, and
 * each cell takes its ring from the current index. A tap updates that index first and reloads
 * afterwards, so the ring follows.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyGenderCollectionView.h"

#include <cmath>
#include <sstream>

#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/internal/PickerCells.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/internal/PickerListForwarder.h"
#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "analytics/FacialStaticsHelper.h"
#include "core/AppSettings.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/AttributedText.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

// ---- BabyGenderCell

BabyGenderCell::BabyGenderCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    // The caption goes last, so it lies above the selection ring.
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(bgView()), std::static_pointer_cast<ui::View>(icon()),
          selectedLayer(), std::static_pointer_cast<ui::View>(titleLab())}) {
        // Subviews stack in the order they are added: background, icon, ring, caption. The casts
        // give the list a single element type.
        contentView()->addSubview(part);
    }
    bgView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*contentView()); });
    icon()->makeConstraints([&](ConstraintMaker& make) {
        make.width().height().equalTo(16.0);
        make.left().equalTo(*contentView()).offset(20);
        make.centerY().equalTo(*contentView());
    });
    selectedLayer()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*contentView()); });
    // The caption starts at 20 + 16 + 8 = 44 and ends 20 before the right edge, so it gets the
    // chip's width less 64. A chip 104 wide leaves it 40. These offsets must agree with
    // kChipPadding, or captions would be cut short or leave a gap.
    titleLab()->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(icon()->right()).offset(8);
        make.centerY().equalTo(*contentView());
        make.right().equalTo(*contentView()).offset(-20);
    });
}

BabyGenderCell::BabyGenderCell(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

const std::shared_ptr<ui::ImageView>& BabyGenderCell::bgView() {
    if (!bgView_) {
        bgView_ = babypicker::chipBackground();
    }
    return bgView_;
}

const std::shared_ptr<ui::ImageView>& BabyGenderCell::icon() {
    if (!icon_) {
        icon_ = ui::make<ui::ImageView>();
    }
    return icon_;
}

const std::shared_ptr<ui::View>& BabyGenderCell::selectedLayer() {
    if (!selectedLayer_) {
        selectedLayer_ = babypicker::chipRing();
    }
    return selectedLayer_;
}

const std::shared_ptr<ui::Label>& BabyGenderCell::titleLab() {
    if (!titleLab_) {
        // Uses the same font constants as chipWidth(), so the width measured there fits the text
        // drawn here.
        titleLab_ = babystyle::label(BabyGenderCollectionView::kCaptionFont,
                                     BabyGenderCollectionView::kCaptionFontSize, gfx::colors::white,
                                     gfx::TextAlignment::natural, true);
    }
    return titleLab_;
}

// ---- BabyGenderCollectionView

BabyGenderCollectionView::BabyGenderCollectionView(BabyCustomizationType type)
    : flowLayout_(ui::make<MarqueeFlowLayout>()), type_(type) {
    // Must come before loadItems(), which creates the list through collectionView(). The list
    // takes the forwarder as data source and delegate at that moment and is then cached, so a
    // forwarder made later would never reach it.
    forwarder_ = std::make_shared<PickerListForwarder<BabyGenderCollectionView>>(*this);
    loadItems();
    addSubview(collectionView());
    collectionView()->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().left().equalTo(*this);
        make.right().equalTo(*this).offset(-kTrailingInset);
    });
}

BabyGenderCollectionView::BabyGenderCollectionView(ui::FromInterfaceFile)
    : type_(BabyCustomizationType::AIBaby) {
    babystyle::initFromInterfaceFileNotImplemented();
}

BabyGenderCollectionView::~BabyGenderCollectionView() = default;

// Needs flowLayout_ and forwarder_ to be set by the first call, since both are read just once,
// when the list is made.
const std::shared_ptr<ui::CollectionView>& BabyGenderCollectionView::collectionView() {
    if (!collectionView_) {
        collectionView_ = ui::make<ui::CollectionView>(gfx::Rect{}, flowLayout_);
        collectionView_->setDataSource(forwarder_);
        collectionView_->setDelegate(forwarder_);
        collectionView_->registerClass<BabyGenderCell>(kReuseIdentifier);
        collectionView_->setBackgroundColor(gfx::colors::clear);
        collectionView_->setShowsHorizontalScrollIndicator(false);
        collectionView_->setShowsVerticalScrollIndicator(false);
    }
    return collectionView_;
}

// The mapping follows the order of titles: 0 girl, 1 boy, 2 surprise. The index is stored as
// given, so 7 yields girl while no chip matches it and none shows a ring. This does not reload the
// list; cells pick up the new index when they are next configured.
void BabyGenderCollectionView::setSelectIndex(int index) {
    selectIndex_ = index;
    genderType_ = index == 1   ? babyGenderType::boy
                  : index == 2 ? babyGenderType::surprise
                               : babyGenderType::girl;
}

int BabyGenderCollectionView::chipWidth(const std::string& caption) {
    gfx::TextStyle style;
    style.font = babystyle::font(kCaptionFont, kCaptionFontSize);
    const double measured = gfx::TextLayout(gfx::AttributedText(caption, style)).size().width;
    // The cast drops the fraction before the padding is added: a caption measured at 40.7 gives 40
    // + 64 = 104.
    return static_cast<int>(measured) + kChipPadding;
}

// Has a side effect, so call it once per chip and in display order. With widths 104 and 90, the
// first frame starts at 0, the second at 104 + 10 = 114 and the third at 114 + 90 + 10 = 214.
gfx::Rect BabyGenderCollectionView::nextChipFrame(const std::string& caption) {
    const int width = chipWidth(caption);
    const gfx::Rect frame(lastX_, 0, width, kChipHeight);
    std::ostringstream line;
    line << "resultFrame: " << frame.origin.x << ", " << frame.origin.y << ", " << frame.width() << ", "
         << frame.height();
    printLog(line.str());
    lastX_ += width + kChipGap;
    return frame;
}

// Expects lastX_ to be 0, as it is on the one call from the constructor; clearing the two
// containers does not move it back.
void BabyGenderCollectionView::loadItems() {
    datas_.clear();
    rectDic_.clear();
    // Captions and icons are paired by position, so titles and images must have the same length
    // and order.
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::string caption = localizedString(titles[i]);
        datas_.push_back({caption, images[i]});
        rectDic_[ui::IndexPath::forItem(static_cast<int>(i), 0)] = nextChipFrame(caption);
    }
    // The layout gets the frames before the reload, so that it can place the chips the list is
    // about to request.
    flowLayout_->setRectDic(rectDic_);
    collectionView()->reloadData();
}

int BabyGenderCollectionView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(datas_.size());
}

std::shared_ptr<ui::CollectionViewCell> BabyGenderCollectionView::cellForItemAt(
    ui::CollectionView& collectionView,
    const ui::IndexPath& indexPath) {
    auto reused = collectionView.dequeueReusableCell(kReuseIdentifier, indexPath);
    auto chip = std::dynamic_pointer_cast<BabyGenderCell>(reused);
    // With an unexpected cell type or an index outside the models, the dequeued cell goes back
    // unconfigured, so datas_ is never read out of range.
    if (!chip || indexPath.item() < 0 || indexPath.item() >= static_cast<int>(datas_.size())) {
        return reused;
    }
    const auto& model = datas_[static_cast<std::size_t>(indexPath.item())];
    chip->titleLab()->setText(model.title);
    chip->icon()->setImage(ui::imageNamed(model.icon));
    // Set both ways on each pass, because a reused cell may still show the ring from its previous
    // item.
    chip->selectedLayer()->setHidden(indexPath.item() != selectIndex_);
    return chip;
}

void BabyGenderCollectionView::didSelectItemAt(ui::CollectionView& collectionView,
                                               const ui::IndexPath& indexPath) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Comes before the reload, since cellForItemAt() compares against the stored index.
    setSelectIndex(indexPath.item());
    collectionView.reloadData();
    // Nothing compares the new index with the old one, so tapping the chip already chosen logs
    // again.
    if (type_ == BabyCustomizationType::BabySimilar) {
        FacialStaticsHelper::shared().logFullEvent("c000_babysimilar_piccli", "", "gender", "", "");
    }
}
