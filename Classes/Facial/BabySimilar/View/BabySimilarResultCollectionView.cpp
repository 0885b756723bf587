/*
 * Runs a horizontal carousel of result cards that comes to rest on one card at a time. setItems
 * replaces the models and reloads; cellForItemAt then fills a card from its model and the shared
 * parent images and routes its taps to the weakly held delegate. When a drag ends, snapTarget
 * replaces the proposed resting offset. While the content moves, refreshCentredItem finds the card
 * in the middle and updateSectionInset applies the margins that belong to its row, so the offsets
 * in snapTarget and the margins in sectionInset depend on each other.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarResultCollectionView.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "Classes/Facial/BabySimilar/View/BabySimilarResultCell.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarStyle.h"
#include "Extensions/LabelExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// Turns a position into the bucket reported on a retry: 0 gives ratio_03, 1 gives ratio_05, 2
// gives ratio_07 and other positions fall back to ratio_03. The model's own similarRatio is not
// consulted, so this relies on the items being set in that order.
BabySimilarRatio ratioOfItem(int index) {
    switch (index) {
        case 1:
            return BabySimilarRatio::ratio_05;
        case 2:
            return BabySimilarRatio::ratio_07;
        default:
            return BabySimilarRatio::ratio_03;
    }
}

}  // namespace

// The data source and delegate are set here because they need the shared_ptr to the finished view.
std::shared_ptr<BabySimilarResultCollectionView> BabySimilarResultCollectionView::make(
    BabySimilarParentImages parents) {
    auto view = ui::make<BabySimilarResultCollectionView>(Key{}, std::move(parents));
    view->collectionView_->setDataSource(view);
    view->collectionView_->setDelegate(view);
    return view;
}

BabySimilarResultCollectionView::BabySimilarResultCollectionView(Key, BabySimilarParentImages parents)
    : View(gfx::Rect{}), parentImages(std::move(parents)) {
    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setTextAlignment(gfx::TextAlignment::center);
    titleLabel_->setTextColor(gfx::colors::white);
    LabelExtension::setLocalizableKey(*titleLabel_, "babySimilar_question");
    titleLabel_->setFont(babysimilar::font("GothamRounded-Book", 14));
    titleLabel_->setAlpha(0.5);

    const auto& sizes = BabySimilarCarouselSizes::shared();
    layout_ = ui::make<ui::CollectionViewFlowLayout>();
    layout_->setScrollDirection(ui::CollectionViewScrollDirection::horizontal);
    layout_->setItemSize({sizes.similarCellWidth, sizes.similarCellHeight});
    layout_->setMinimumLineSpacing(sizes.similarCellSpacing);
    layout_->setSectionInset(sectionInset(0));

    collectionView_ = ui::make<ui::CollectionView>(gfx::Rect{}, layout_);
    collectionView_->setBackgroundColor(gfx::colors::clear);
    // Cells must come from their own make(), which connects the buttons; one built by the
    // constructor alone would not respond to taps.
    collectionView_->registerCell(kCellIdentifier, [] {
        return std::static_pointer_cast<ui::CollectionViewCell>(BabySimilarResultCell::make());
    });
    // Built-in paging moves by the view's full width, while a step here is one card plus its
    // spacing, so snapTarget does the paging instead.
    collectionView_->setPagingEnabled(false);
    collectionView_->setDecelerationRate(kDecelerationRate);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setAlwaysBounceHorizontal(true);
    collectionView_->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    setupSubviews();
}

void BabySimilarResultCollectionView::setupSubviews() {
    addSubview(titleLabel_);
    titleLabel_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this).offset(12);
        make.centerX().equalTo(*this);
        make.height().equalTo(14.0);
        make.left().equalTo(*this).offset(1);
        make.right().equalTo(*this).offset(-1);
    });
    addSubview(collectionView_);
    collectionView_->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(titleLabel_->bottom());
        make.centerX().equalTo(*this);
        make.left().right().bottom().equalTo(*this);
    });
}

void BabySimilarResultCollectionView::setItems(std::vector<BabySimilarResultCellModel> items) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    items_ = std::move(items);
    collectionView_->reloadData();
}

int BabySimilarResultCollectionView::numberOfItemsInSection(ui::CollectionView&, int) {
    return static_cast<int>(items_.size());
}

std::shared_ptr<ui::CollectionViewCell> BabySimilarResultCollectionView::cellForItemAt(
    ui::CollectionView& collectionView,
    const ui::IndexPath& indexPath) {
    auto cell = collectionView.dequeueReusableCell<BabySimilarResultCell>(kCellIdentifier, indexPath);
    const int row = indexPath.row;
    cell->row = row;
    // at() throws for a row outside the list, so the items and the collection's row count have to
    // change together, as setItems does.
    const auto& model = items_.at(static_cast<std::size_t>(row));
    cell->configure(model.babyImage, model.status, model.similarRatio, parentImages.first,
                    parentImages.second);

    // This view owns the collection, which holds the cells and their handlers; a strong capture
    // would close that circle and keep them all alive.
    auto weak = std::weak_ptr<BabySimilarResultCollectionView>(
        std::static_pointer_cast<BabySimilarResultCollectionView>(sharedView()));
    cell->retryAlertHandler = [weak] {
        if (auto self = weak.lock()) {
            if (auto target = self->delegate.lock()) {
                target->retryAlertTapped();
            }
        }
    };
    cell->saveNowHandler = [weak](std::optional<gfx::Image> snapshot, std::optional<int> savedRow) {
        if (auto self = weak.lock()) {
            if (auto target = self->delegate.lock()) {
                target->saveNowTapped(savedRow, std::move(snapshot));
            }
        }
    };
    // Status and row are copied in, so a tap is judged by the model the card was filled from, even
    // if the items have changed since.
    cell->actionHandler = [weak, status = model.status, row] {
        if (status != CellState::retry) {
            return;
        }
        auto self = weak.lock();
        if (!self) {
            return;
        }
        std::cout << "Retry tapped for item " << row << std::endl;
        if (auto target = self->delegate.lock()) {
            target->retryTapped(ratioOfItem(row));
        }
    };
    return cell;
}

// A fling goes by the current offset and its direction: at 0.3 of a step, forward gives card 1 and
// backward gives card 0. A slower release rounds the proposed offset instead, so 0.6 of a step
// gives card 1.
double BabySimilarResultCollectionView::snapTarget(double offsetX,
                                                   double proposedX,
                                                   double velocityX,
                                                   double insetLeft,
                                                   double boundsWidth,
                                                   std::size_t count) {
    const auto& sizes = BabySimilarCarouselSizes::shared();
    const double page = sizes.similarCellWidth + sizes.similarCellSpacing;
    double index = 0;
    if (std::abs(velocityX) > kFlingVelocity) {
        const double p = (offsetX + insetLeft) / page;
        index = velocityX > 0 ? std::ceil(p) : std::floor(p);
    } else {
        index = std::round((proposedX + insetLeft) / page);
    }
    // The count becomes a double before 1 is taken off; as an unsigned value, zero would wrap to a
    // huge number. With no items the index becomes -1 and is then raised to 0.
    index = std::min(index, static_cast<double>(count) - 1);
    if (index < 0) {
        index = 0;
    }
    // The middle card has its own margins in sectionInset, built from the same width plus two side
    // insets, so the two formulas have to change together.
    if (index == 1) {
        return page - (boundsWidth - (sizes.similarCellWidth + 2 * sizes.similarCellSideInset)) / 2;
    }
    // Example with a card width of 300, a spacing of 10 and bounds of 375: card 2 gives ceil(310 *
    // 2 - 37.5) = 583. That centres it to within a point, as sectionInset(2) has no left margin
    // and the card starts at 620.
    return std::ceil(page * index - (boundsWidth - sizes.similarCellWidth) / 2);
}

void BabySimilarResultCollectionView::scrollViewWillEndDragging(ui::ScrollView& scrollView,
                                                                gfx::Point velocity,
                                                                gfx::Point& targetContentOffset) {
    targetContentOffset = {
        snapTarget(scrollView.contentOffset().x, targetContentOffset.x, velocity.x,
                   scrollView.contentInset().left, scrollView.bounds().width(), items_.size()),
        0};
    auto weak = std::weak_ptr<BabySimilarResultCollectionView>(
        std::static_pointer_cast<BabySimilarResultCollectionView>(sharedView()));
    // The refresh waits for a later turn of the main queue, after this callback has handed back
    // its target. The view may be gone by then, hence the weak pointer.
    foundation::DispatchQueue::main().async([weak] {
        if (auto self = weak.lock()) {
            self->refreshCentredItem();
        }
    });
}

// The argument is the row of the centred card. With a screen width of 375, a card width of 300 and
// a side inset of 10, rows 0 and 3 upward get 37.5 on both sides, row 1 gets (375 - 320) / 2 + 8 =
// 35.5 on both sides, and row 2 gets 0 on the left and 37.5 on the right.
gfx::EdgeInsets BabySimilarResultCollectionView::sectionInset(int k) {
    const auto& sizes = BabySimilarCarouselSizes::shared();
    const double width = ui::Screen::size().width;
    const double centred = (width - sizes.similarCellWidth) / 2;
    switch (k) {
        case 2:
            return {kSectionTop, 0, 0, centred};
        case 1: {
            const double side = (width - (sizes.similarCellWidth + 2 * sizes.similarCellSideInset)) / 2 +
                                width * 0.021333333333333333;
            return {kSectionTop, side, 0, side};
        }
        default:
            return {kSectionTop, centred, 0, centred};
    }
}

void BabySimilarResultCollectionView::updateSectionInset(int k) {
    const gfx::EdgeInsets inset = sectionInset(k);
    // Scrolling calls this again and again, so an unchanged inset must not invalidate the layout.
    // Exact comparison works because the same row and sizes give the same numbers. insetUpdates_
    // therefore counts applied changes, not calls.
    if (layout_->sectionInset() == inset) {
        return;
    }
    layout_->setSectionInset(inset);
    layout_->setMinimumLineSpacing(BabySimilarCarouselSizes::shared().similarCellSpacing);
    layout_->invalidateLayout();
    ++insetUpdates_;
}

void BabySimilarResultCollectionView::refreshCentredItem() {
    const auto bounds = collectionView_->bounds();
    // The offset is added to turn the middle of the visible area into a content position: a width
    // of 375 at offset 310 gives 497.5. If that point falls between two cards, no item is found
    // and the current inset stays.
    const gfx::Point centre{bounds.width() / 2 + collectionView_->contentOffset().x, bounds.height() / 2};
    if (const auto indexPath = collectionView_->indexPathForItemAtPoint(centre)) {
        updateSectionInset(indexPath->row);
    }
}

void BabySimilarResultCollectionView::scrollViewDidScroll(ui::ScrollView&) {
    refreshCentredItem();
}

void BabySimilarResultCollectionView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    std::cout << "---> scrollViewDidEndDecelerating" << std::endl;
    refreshCentredItem();
}

void BabySimilarResultCollectionView::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // When the content keeps gliding, scrollViewDidEndDecelerating does the final refresh.
    if (willDecelerate) {
        return;
    }
    std::cout << "---> scrollViewDidEndDragging willDecelerate" << std::endl;
    refreshCentredItem();
}
