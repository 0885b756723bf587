#pragma once

#include <memory>
#include <optional>

#include "Classes/Home/HomeItemModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"

// One page of the home banner, laid out by the interface file "HomeTopBannerCell": a tinted rounded
// panel with the item's picture and its title. The outlets are weak (the cell's tree owns the
// views). Main thread only.
class HomeTopBannerCell : public ui::CollectionViewCell, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "HomeTopBannerCell";
    static constexpr const char* kPlaceholderImageName = "bannerHolder";
    static constexpr int kImageRetries = 3;
    static constexpr double kTitleMinimumLineHeight = 16;

    HomeTopBannerCell() = default;
    explicit HomeTopBannerCell(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<HomeTopBannerCell> loadFromNib();

    void configure();

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> bgImageView() const { return bgImageView_.lock(); }

    std::optional<HomeItemModel> homeModel;

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::ImageView> bgImageView_;
};
