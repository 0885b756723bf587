#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Home/HomeTopBanner.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

// Hears the home header: a tapped shortcut item by its index, and a tapped banner page by its index
// in the banner list.
class HomeTopHeaderDelegate {
public:
    virtual ~HomeTopHeaderDelegate() = default;
    virtual void shortCutItemDidClick(int index) = 0;
    virtual void bannerDidClick(int index) = 0;
};

// The header of the home feature table: the looping banner, a horizontal strip of the four
// animated shortcut items, and the "features of the week" title with its icon. The header is the
// banner's click delegate and hands taps on to its own delegate (weak). Main thread only.
class HomeTopHeader : public ui::View, public HomeBannerClickDelegate {
public:
    static constexpr double kHeight = 351;
    static constexpr double kBannerHeight = 90;
    static constexpr gfx::Size kItemSize{96, 142.2};
    static constexpr double kItemsTopGap = 17;
    static constexpr double kTitleIconTop = 286;
    static constexpr double kTitleTop = 326;
    static constexpr double kTitleFontSize = 13;

    explicit HomeTopHeader(const gfx::Rect& frame);

    [[nodiscard]] const std::shared_ptr<HomeTopBanner>& banner() const { return banner_; }
    [[nodiscard]] const std::shared_ptr<ui::CollectionView>& itemsCollectionView() const {
        return itemsCollectionView_;
    }

    std::vector<std::string> imgDataSource;
    std::vector<std::string> titlesDataSource;
    std::vector<std::string> jsonNameDataSource;
    std::weak_ptr<HomeTopHeaderDelegate> delegate;

    // HomeBannerClickDelegate
    void bannerDidClick(int index) override;

private:
    class Items;

    void setupBanner();
    void setupItems();
    void setupTitle();

    std::shared_ptr<HomeTopBanner> banner_;
    std::shared_ptr<ui::CollectionView> itemsCollectionView_;
    std::shared_ptr<Items> items_;
};
