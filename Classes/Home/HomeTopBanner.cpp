/*
 * Shows the items as pages that roll by themselves and wrap round at the ends. setDataSource
 * stores the items with a copy at each end, and reloadBanner shows them and resets the dots. From
 * then on a timer drives autoRoll, and the list's scroll callbacks correct the position after a
 * roll or a drag; a drag stops the timer and its end starts it again after a delay. In a looping
 * list currentIndex_ counts stored pages, copies included, so the dot is currentIndex_ - 1.
 */
#include "Classes/Home/HomeTopBanner.h"

#include <cmath>

#include "Classes/Home/HomeTopBannerCell.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Make.h"

// The list's data source and delegate for the banner. The banner owns it; the list holds it weakly.
class HomeTopBanner::Lists : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    explicit Lists(HomeTopBanner& banner) : banner_(banner) {}

    int numberOfItemsInSection(ui::CollectionView&, int) override { return banner_.storedCount(); }
    std::shared_ptr<ui::CollectionViewCell> cellForItemAt(ui::CollectionView& list,
                                                          const ui::IndexPath& indexPath) override {
        auto cell = list.dequeueReusableCell(kCellIdentifier, indexPath);
        if (auto page = std::dynamic_pointer_cast<HomeTopBannerCell>(cell)) {
            // Rows count stored pages, so the row indexes dataSource_ without a shift; didSelect
            // is where the shift is taken off.
            page->homeModel = banner_.dataSource_.at(static_cast<std::size_t>(indexPath.row));
            page->configure();
        }
        return cell;
    }
    void didSelectItemAt(ui::CollectionView&, const ui::IndexPath& indexPath) override {
        banner_.didSelect(indexPath.row);
    }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { banner_.willBeginDragging(); }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { banner_.didEndDecelerating(); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { banner_.didEndScrollingAnimation(); }

private:
    HomeTopBanner& banner_;
};

HomeTopBanner::HomeTopBanner(const gfx::Rect& frame) : View(frame) {
    pageControl_ = ui::make<HomeTopPageControl>();
    setupUI();
    // Added after setupUI has added the list, so the dots lie above the pages.
    addSubview(pageControl_);
}

HomeTopBanner::~HomeTopBanner() {
    // The repeating callback uses a plain this, so the timer must stop before the banner is gone.
    stopTimer();
}

void HomeTopBanner::setupUI() {
    auto layout = ui::make<ui::CollectionViewFlowLayout>();
    // Pages are as wide as the banner and have no spacing, so page n starts at n * width;
    // didEndDecelerating depends on this to turn an offset into a page.
    layout->setItemSize({bounds().width(), kPageHeight});
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setScrollDirection(ui::CollectionViewScrollDirection::horizontal);
    if (!collectionView_) {
        collectionView_ =
            ui::make<ui::CollectionView>(gfx::Rect(0, 0, bounds().width(), kPageHeight), layout);
    }
    lists_ = std::make_shared<Lists>(*this);
    collectionView_->setPagingEnabled(true);
    collectionView_->setBackgroundColor(gfx::colors::clear);
    collectionView_->setDataSource(lists_);
    collectionView_->setDelegate(lists_);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->registerCell(kCellIdentifier, [] {
        return std::static_pointer_cast<ui::CollectionViewCell>(HomeTopBannerCell::loadFromNib());
    });
    addSubview(collectionView_);
}

void HomeTopBanner::layoutSubviews() {
    const gfx::Size size = pageControl_->bounds().size;
    pageControl_->setCenter({bounds().width() / 2, bounds().height() - size.height / 2});
}

void HomeTopBanner::setDataSource(const std::vector<HomeItemModel>& items) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    dataSource_.clear();
    // A, B, C is stored as C, A, B, C, A. Moving past either end lands on a copy that looks the
    // same as the real page, so the list can then jump to the real one unseen.
    if (items.size() >= 2) {
        dataSource_.push_back(items.back());
        dataSource_.insert(dataSource_.end(), items.begin(), items.end());
        dataSource_.push_back(items.front());
    } else {
        dataSource_ = items;
    }
    isNeedReload_ = true;
    if (reloadBanner()) {
        later_.postAfter(kStartDelay, [this] { startRollingIfNeeded(); });
    }
}

// Returns true only when it reloaded and the list loops, which tells setDataSource to plan the
// rolling.
bool HomeTopBanner::reloadBanner() {
    if (!isNeedReload_) {
        return false;
    }
    stopTimer();
    collectionView_->reloadData();
    isNeedReload_ = false;
    int pages = 0;
    bool result = false;
    if (!loops()) {
        currentIndex_ = 0;
        pages = storedCount();
    } else {
        // Index 1 is the first real item, behind the leading copy. The reloaded pages are laid out
        // first so that there is a position to scroll to.
        currentIndex_ = 1;
        collectionView_->layoutIfNeeded();
        collectionView_->scrollToItem(ui::IndexPath::forItem(1, 0), ui::ScrollPosition::centeredHorizontally,
                                      ui::Animated::No);
        pages = storedCount() - 2;
        result = true;
    }
    pageControl_->dotPoint = pages;
    pageControl_->reloadDots(pages);
    const gfx::Point origin = pageControl_->frame().origin;
    pageControl_->setFrame({origin, {HomeTopPageControl::widthForDots(pages), HomeTopPageControl::dotWH}});
    pageControl_->selectDot(0);
    // Only the size of the dots' frame was changed above; this pass lets layoutSubviews centre
    // them again.
    setNeedsLayout();
    return result;
}

void HomeTopBanner::startRollingIfNeeded() {
    // Counted again because the items may have been replaced during the delay.
    if (storedCount() > 1) {
        startTimer();
    }
}

void HomeTopBanner::startTimer() {
    // The start delay and the end of a drag can both lead here; a second timer would add extra
    // rolls, and the first could no longer be stopped.
    if (timer_) {
        return;
    }
    // Common modes in the original sense: the main run loop fires it while the home list scrolls.
    timer_ = foundation::Timer::scheduled(kRollInterval, foundation::Repeats::Yes, [this] { autoRoll(); });
}

void HomeTopBanner::stopTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

void HomeTopBanner::autoRoll() {
    // For three items the index goes from 1 through 2 and 3 to 4, the copy of the first, and
    // didEndScrollingAnimation turns it back to 1.
    currentIndex_ += 1;
    if (currentIndex_ >= storedCount()) {
        return;
    }
    collectionView_->scrollToItem(ui::IndexPath::forItem(currentIndex_, 0),
                                  ui::ScrollPosition::centeredHorizontally, ui::Animated::Yes);
}

void HomeTopBanner::didEndScrollingAnimation() {
    if (reloadBanner()) {
        return;
    }
    // Rolling only moves forward, so only the trailing copy is handled here.
    if (loops() && currentIndex_ == storedCount() - 1) {
        currentIndex_ = 1;
        collectionView_->scrollToItem(ui::IndexPath::forItem(1, 0), ui::ScrollPosition::centeredHorizontally,
                                      ui::Animated::No);
    }
    pageControl_->selectDot(currentIndex_ - 1);
}

void HomeTopBanner::willBeginDragging() {
    setUserInteractionEnabled(false);
    stopTimer();
}

void HomeTopBanner::didEndDecelerating() {
    setUserInteractionEnabled(true);
    if (!reloadBanner()) {
        if (loops()) {
            const double width = bounds().width();
            // With a width of 414, an offset of 1656 is page 4. An offset left of the start gives
            // a negative page, which the double remainder brings into range: -1 of 5 becomes 4. A
            // zero width gives page 0 instead of a division by zero.
            int page =
                width > 0 ? static_cast<int>(std::floor(collectionView_->contentOffset().x / width)) : 0;
            page = ((page % storedCount()) + storedCount()) % storedCount();
            currentIndex_ = page;
            // With five stored pages, 4 becomes 1 and 0 becomes 3, the real pages with the same
            // items; the dot is then 0 or 2.
            if (page == storedCount() - 1) {
                currentIndex_ = 1;
                collectionView_->scrollToItem(ui::IndexPath::forItem(1, 0),
                                              ui::ScrollPosition::centeredHorizontally, ui::Animated::No);
            } else if (page == 0) {
                currentIndex_ = storedCount() - 2;
                collectionView_->scrollToItem(ui::IndexPath::forItem(currentIndex_, 0),
                                              ui::ScrollPosition::centeredHorizontally, ui::Animated::No);
            }
        }
        pageControl_->selectDot(currentIndex_ - 1);
    }
    if (loops()) {
        later_.postAfter(kRestartAfterDragDelay, [this] { startTimer(); });
    }
}

void HomeTopBanner::didSelect(int position) {
    auto listener = delegate.lock();
    if (!listener) {
        return;
    }
    // The leading copy shifts the items by one, so stored page 2 is reported as item 1; a single
    // item has no copy and keeps its position.
    listener->bannerDidClick(storedCount() > 1 ? position - 1 : position);
}
