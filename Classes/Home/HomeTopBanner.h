#pragma once

#include <memory>
#include <vector>

#include "Classes/Home/HomeItemModel.h"
#include "Classes/Home/HomeTopPageControl.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

// Hears a tap on a banner page, by its index in the unwrapped list (the copies at the ends report
// -1 and the count; the receiver ignores indexes outside its list).
class HomeBannerClickDelegate {
public:
    virtual ~HomeBannerClickDelegate() = default;
    virtual void bannerDidClick(int index) = 0;
};

// The looping banner of the home header: one page at a time in a horizontal paging list that rolls
// on every 7 seconds and never shows a seam, with a row of dots below.
//
// A list of n ≥ 2 items is stored as n + 2 entries (the last, the n items, the first); reaching a
// copy jumps without animation to the real item it copies. The roll timer and the delayed restarts
// belong to the banner, so a banner that goes stops rolling; the timer keeps running while the
// banner is off screen and ends only with a new list or a drag. Main thread only.
class HomeTopBanner : public ui::View {
public:
    static constexpr double kRollInterval = 7;
    static constexpr double kStartDelay = 0.1;
    static constexpr double kRestartAfterDragDelay = 0.5;
    static constexpr double kPageHeight = 86;
    static constexpr const char* kCellIdentifier = "cell";

    explicit HomeTopBanner(const gfx::Rect& frame);
    ~HomeTopBanner() override;

    // The stored (wrapped) list.
    [[nodiscard]] const std::vector<HomeItemModel>& dataSource() const { return dataSource_; }
    void setDataSource(const std::vector<HomeItemModel>& items);

    [[nodiscard]] int currentIndex() const { return currentIndex_; }
    [[nodiscard]] bool isRolling() const { return timer_ != nullptr; }
    [[nodiscard]] const std::shared_ptr<ui::CollectionView>& collectionView() const {
        return collectionView_;
    }
    [[nodiscard]] const std::shared_ptr<HomeTopPageControl>& pageControl() const { return pageControl_; }

    // The timer's action.
    void autoRoll();
    // Whether a new list was waiting (then reloaded) and it loops.
    bool reloadBanner();

    std::weak_ptr<HomeBannerClickDelegate> delegate;

    void layoutSubviews() override;

private:
    class Lists;
    friend class Lists;

    void setupUI();
    void startRollingIfNeeded();
    void startTimer();
    void stopTimer();
    void didEndScrollingAnimation();
    void willBeginDragging();
    void didEndDecelerating();
    void didSelect(int position);
    [[nodiscard]] bool loops() const { return dataSource_.size() >= 2; }
    [[nodiscard]] int storedCount() const { return static_cast<int>(dataSource_.size()); }

    std::shared_ptr<Lists> lists_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<HomeTopPageControl> pageControl_;
    std::vector<HomeItemModel> dataSource_;
    int currentIndex_ = 0;
    bool isNeedReload_ = false;
    std::unique_ptr<foundation::Timer> timer_;
    foundation::TaskScope later_;
};
