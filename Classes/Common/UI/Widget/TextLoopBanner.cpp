/*
 * Rolls texts through a scroll view by moving its offset one cell at a time. setDataSource()
 * stores the texts and calls restart(), which rebuilds the cells, returns to the top and, after a
 * short delay, starts a repeating timer. Each tick calls loopRoolHandle(), which scrolls on by
 * one; when that animation ends, the ScrollObserver passes control to scrollAnimationDidEnd(),
 * which works out the index again and wraps at the end. currentIndex_ and cells_ link these steps,
 * so the cells must match dataSource_ before any scroll.
 */
#include "Classes/Common/UI/Widget/TextLoopBanner.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

// Hears the list's scrolling for the banner. The banner owns it; the list holds it weakly.
class TextLoopBanner::ScrollObserver : public ui::ScrollViewDelegate {
public:
    explicit ScrollObserver(TextLoopBanner& banner) : banner_(banner) {}
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { banner_.scrollAnimationDidEnd(); }

private:
    TextLoopBanner& banner_;
};

TextLoopBanner::TextLoopBanner() {
    setUp();
}

TextLoopBanner::TextLoopBanner(const gfx::Rect& frame) : View(frame) {
    setUp();
}

TextLoopBanner::~TextLoopBanner() {
    stopTimer();
}

void TextLoopBanner::setUp() {
    setUserInteractionEnabled(false);
    buildCollectionView();
}

void TextLoopBanner::buildCollectionView() {
    if (collectionView_) {
        return;
    }
    itemSize_ = bounds().size;
    collectionView_ = ui::make<ui::ScrollView>(bounds());
    collectionView_->setBackgroundColor(gfx::colors::clear);
    collectionView_->setUserInteractionEnabled(false);
    // A one-line strip shows no scroll bars while it rolls.
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    observer_ = std::make_shared<ScrollObserver>(*this);
    collectionView_->setDelegate(observer_);
    addSubview(collectionView_);
}

void TextLoopBanner::setDataSource(const std::vector<std::string>& texts) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (texts.empty()) {
        return;
    }
    stopTimer();
    currentIndex_ = 0;
    dataSource_ = texts;
    // {A, B} becomes {A, B, A}; a single text becomes {A, A}, so it rolls too.
    dataSource_.push_back(texts.front());
    restart();
}

std::weak_ptr<TextLoopBanner> TextLoopBanner::weakSelf() {
    // Empty while the constructor runs, because no shared_ptr owns the banner yet; timers can
    // therefore only be started after construction.
    return std::static_pointer_cast<TextLoopBanner>(weak_from_this().lock());
}

void TextLoopBanner::stopTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void TextLoopBanner::restart() {
    stopTimer();
    // Comes before the scroll because scrollToItem() reads the new cells' frames and the new
    // content size.
    reloadData();
    currentIndex_ = 0;
    scrollToItem(0, ui::Animated::No);
    const std::weak_ptr<TextLoopBanner> weak = weakSelf();
    foundation::DispatchQueue::main().asyncAfter(kStartDelay, [weak] {
        if (auto banner = weak.lock()) {
            banner->timerStart();
        }
    });
}

void TextLoopBanner::timerStart() {
    // Two setDataSource() calls within the start delay queue two starts; the second finds the
    // timer running and must not add another.
    if (timer_) {
        return;
    }
    const std::weak_ptr<TextLoopBanner> weak = weakSelf();
    timer_ = foundation::Timer::scheduled(kRollInterval, foundation::Repeats::Yes, [weak] {
        if (auto banner = weak.lock()) {
            banner->loopRoolHandle();
        }
    });
}

void TextLoopBanner::reloadData() {
    for (const auto& cell : cells_) {
        cell->removeFromSuperview();
    }
    cells_.clear();
    for (std::size_t row = 0; row < dataSource_.size(); ++row) {
        auto cell = ui::make<TextCell>(
            gfx::Rect(0, itemSize_.height * static_cast<double>(row), itemSize_.width, itemSize_.height));
        cell->setTitle(dataSource_[row]);
        collectionView_->addSubview(cell);
        cells_.push_back(std::move(cell));
    }
    collectionView_->setContentSize(
        {collectionView_->bounds().width(), itemSize_.height * static_cast<double>(dataSource_.size())});
}

void TextLoopBanner::scrollToItem(std::size_t index, ui::Animated animated) {
    if (index >= cells_.size()) {
        return;
    }
    const gfx::Rect item = cells_[index]->frame();
    const double visible = collectionView_->bounds().height();
    const double lowest = collectionView_->minimumContentOffset().y;
    // std::clamp needs its lower bound not to exceed the upper one, which content shorter than the
    // list could otherwise cause.
    const double highest = std::max(lowest, collectionView_->maximumContentOffset().y);
    // With cells 20 high and three of them, item 2 has its middle at 50, so the offset is 50 - 10
    // = 40, also the highest one allowed.
    const double y = std::clamp(item.midY() - visible / 2, lowest, highest);
    collectionView_->setContentOffset({collectionView_->contentOffset().x, y}, animated);
}

void TextLoopBanner::loopRoolHandle() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    currentIndex_ += 1;
    scrollToItem(currentIndex_, ui::Animated::Yes);
}

void TextLoopBanner::scrollAnimationDidEnd() {
    const double height = bounds().height();
    if (dataSource_.empty() || !(height > 0)) {
        return;
    }
    const auto visible = static_cast<std::size_t>(std::max(0.0, collectionView_->contentOffset().y / height));
    // The offset reached, not the count of ticks, decides the index: 40 / 20 = 2 is the last of
    // three cells, the copy, so the list goes back to 0.
    currentIndex_ = visible % dataSource_.size();
    if (currentIndex_ == dataSource_.size() - 1) {
        currentIndex_ = 0;
        scrollToItem(0, ui::Animated::No);
    }
}
