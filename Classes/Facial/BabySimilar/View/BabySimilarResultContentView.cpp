/*
 * Sits between the result screen and the carousel it builds: pages travel down through setItems,
 * and taps come back up through the delegate methods, which forward them to the screen's own
 * delegate.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarResultContentView.h"

#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

std::shared_ptr<BabySimilarResultContentView> BabySimilarResultContentView::make(
    BabySimilarParentImages parents) {
    auto view = ui::make<BabySimilarResultContentView>(Key{}, std::move(parents));
    // Linked here and not in the constructor, because the carousel's weak pointer needs a shared
    // pointer that already owns this view. Being weak, the link makes no ownership cycle.
    view->collectionView_->delegate = view;
    return view;
}

BabySimilarResultContentView::BabySimilarResultContentView(Key, BabySimilarParentImages parents)
    : View(gfx::Rect{}), parentImages(std::move(parents)) {
    setBackgroundColor(gfx::colors::clear);
    // Reads the field, since the parameter was already moved from in the initializer list.
    collectionView_ = BabySimilarResultCollectionView::make(parentImages);
    collectionView_->setBackgroundColor(gfx::colors::clear);
    addSubview(collectionView_);
    collectionView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*this);
        make.height().equalTo(BabySimilarCarouselSizes::shared().similarCellHeight + kExtraHeight);
    });
}

void BabySimilarResultContentView::setItems(std::vector<BabySimilarResultCellModel> items) {
    items_ = std::move(items);
    // Passes a copy, so items() keeps answering from this view's own list.
    collectionView_->setItems(items_);
}

void BabySimilarResultContentView::retryAlertTapped() {
    if (auto target = delegate.lock()) {
        target->retryAlertTapped();
    }
}

void BabySimilarResultContentView::saveNowTapped(std::optional<int> row, std::optional<gfx::Image> snapshot) {
    if (auto target = delegate.lock()) {
        target->saveNowTapped(row, std::move(snapshot));
    }
}

void BabySimilarResultContentView::retryTapped(BabySimilarRatio ratio) {
    if (auto target = delegate.lock()) {
        target->retryTapped(ratio);
    }
}
