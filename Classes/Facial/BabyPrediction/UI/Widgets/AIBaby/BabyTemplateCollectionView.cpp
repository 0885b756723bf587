/*
 * Shows a list of picture tiles, one of which is chosen, and reports each tap with the tile's
 * index. Unlike its cells, the view does not build its content on construction: setupSubviews()
 * must be called once the view is owned by a shared pointer, because the list receives the view
 * itself as data source and delegate. Cells are filled from datas and marked according to
 * selectIndex. A tap changes that index, reloads the tiles and then calls requestBlock.
 */
#include "Classes/Facial/BabyPrediction/UI/Widgets/AIBaby/BabyTemplateCollectionView.h"

#include "Classes/Facial/BabyPrediction/UI/Widgets/BabyStyle.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/ImageViewExtension.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kTileCornerRadius = 4;
constexpr int kBannerRetries = 3;

// The view must already be in the tree with the one it is pinned to, so callers add it first.
void pinToEdges(ui::View& view, ui::View& to) {
    view.makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(to); });
}

}  // namespace

BabyTemplateCell::BabyTemplateCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    setupSubviews();
}

BabyTemplateCell::BabyTemplateCell(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

const std::shared_ptr<ui::ImageView>& BabyTemplateCell::grayView() {
    if (!grayView_) {
        grayView_ = ui::make<ui::ImageView>();
        grayView_->setUserInteractionEnabled(false);
        ViewExtension::setCornerRadius(*grayView_, kTileCornerRadius);
        // A veil of 20 percent black that dims the tiles not chosen. It starts visible while the
        // ring starts hidden, so a new cell looks unchosen until it is configured.
        grayView_->setBackgroundColor(ColorExtension::initWithHexAlpha("000000", 0.2));
    }
    return grayView_;
}

const std::shared_ptr<ui::ImageView>& BabyTemplateCell::image() {
    if (!image_) {
        image_ = ui::make<ui::ImageView>();
        ViewExtension::setCornerRadius(*image_, kTileCornerRadius);
        image_->setUserInteractionEnabled(true);
        // Fills the tile without distorting the picture, which can then reach past the edges; the
        // clipping below cuts off the excess.
        image_->setContentMode(ui::ContentMode::scaleAspectFill);
        image_->setClipsToBounds(true);
    }
    return image_;
}

const std::shared_ptr<ui::View>& BabyTemplateCell::selectedLayer() {
    if (!selectedLayer_) {
        selectedLayer_ = ui::make<ui::View>();
        selectedLayer_->layer().setBorderWidth(2);
        selectedLayer_->layer().setBorderColor(ColorExtension::initWithHex("ffffff"));
        ViewExtension::setCornerRadius(*selectedLayer_, kTileCornerRadius);
        selectedLayer_->setHidden(true);
        // The ring and the veil cover the whole tile and take no touches, so they do not get in
        // the way of a tap.
        selectedLayer_->setUserInteractionEnabled(false);
    }
    return selectedLayer_;
}

void BabyTemplateCell::setupSubviews() {
    // The order sets the stacking: the picture at the bottom, the veil over it and the ring on
    // top, where the veil cannot dim it.
    for (const std::shared_ptr<ui::View>& part :
         {std::static_pointer_cast<ui::View>(image()), std::static_pointer_cast<ui::View>(grayView()),
          selectedLayer()}) {
        addSubview(part);
        pinToEdges(*part, *this);
    }
}

// Leaves the list unbuilt; the owner calls setupSubviews() afterwards.
BabyTemplateCollectionView::BabyTemplateCollectionView(const gfx::Rect& frame) : ui::View(frame) {}

BabyTemplateCollectionView::BabyTemplateCollectionView(ui::FromInterfaceFile) {
    babystyle::initFromInterfaceFileNotImplemented();
}

const std::shared_ptr<ui::CollectionView>& BabyTemplateCollectionView::collectionView() {
    if (!collectionView_) {
        auto layout = ui::make<ui::CollectionViewFlowLayout>();
        layout->setItemSize(kItemSize);
        layout->setMinimumInteritemSpacing(kItemSpacing);
        layout->setMinimumLineSpacing(kLineSpacing);
        collectionView_ = ui::make<ui::CollectionView>(gfx::Rect{}, layout);
        // Asks for a shared pointer to this view, which a constructor cannot rely on having. The
        // list is cached after this, so a null result here would leave it without a data source or
        // delegate for good.
        auto self = std::dynamic_pointer_cast<BabyTemplateCollectionView>(sharedView());
        collectionView_->setDataSource(self);
        collectionView_->setDelegate(self);
        collectionView_->registerClass<BabyTemplateCell>(kReuseIdentifier);
        collectionView_->setBackgroundColor(gfx::colors::clear);
        collectionView_->setShowsHorizontalScrollIndicator(false);
        collectionView_->setShowsVerticalScrollIndicator(false);
    }
    return collectionView_;
}

// Meant to be called once per view, before the tiles are needed.
void BabyTemplateCollectionView::setupSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    addSubview(collectionView());
    pinToEdges(*collectionView(), *this);
}

int BabyTemplateCollectionView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(datas.size());
}

std::shared_ptr<ui::CollectionViewCell> BabyTemplateCollectionView::cellForItemAt(
    ui::CollectionView& collectionView,
    const ui::IndexPath& indexPath) {
    auto reused = collectionView.dequeueReusableCell(kReuseIdentifier, indexPath);
    auto tile = std::dynamic_pointer_cast<BabyTemplateCell>(reused);
    // A cell of another type or a row outside datas is returned as dequeued, without touching the
    // data.
    if (!tile || indexPath.row < 0 || indexPath.row >= static_cast<int>(datas.size())) {
        return reused;
    }
    // The entry is dereferenced below without a check, so datas must not hold null pointers.
    const auto& module = datas[static_cast<std::size_t>(indexPath.row)];
    auto& picture = *tile->image();
    ImageViewExtension::setCurrentImageURL(picture, module->banner);
    ImageViewExtension::setImageWithURLString(
        picture, module->banner, ui::imageNamed(BabyTemplateCell::kPlaceholderImageName), kBannerRetries);
    // Ring and veil are opposites: with selectIndex 2, tile 2 shows the ring without the veil and
    // the others the veil without the ring. Both are set on each pass, since a reused cell keeps
    // its earlier state.
    const bool chosen = indexPath.row == selectIndex;
    tile->selectedLayer()->setHidden(!chosen);
    tile->grayView()->setHidden(chosen);
    return tile;
}

void BabyTemplateCollectionView::didSelectItemAt(ui::CollectionView& collectionView,
                                                 const ui::IndexPath& indexPath) {
    // The index is stored before the reload, which reads it, and before the callback, which passes
    // it on. Tapping the chosen tile again goes through the same steps, so the owner gets a call
    // for that tap as well.
    selectIndex = indexPath.row;
    collectionView.reloadData();
    // The callback is optional; calling an empty std::function would throw.
    if (requestBlock) {
        requestBlock(selectIndex);
    }
}
