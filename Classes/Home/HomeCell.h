#pragma once

#include <memory>
#include <optional>

#include "Classes/Common/UI/Widget/TextLoopBanner.h"
#include "Classes/Home/HomeItemModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

// One row of the home feature list, laid out by the interface file "HomeCell": the item's picture,
// its title, the popularity figure and its comments rolling by. The owner sets homeItemModel and
// calls configure() right after dequeuing; every fill replaces what the previous item left. The
// outlets are weak (the cell's tree owns the views). Main thread only.
class HomeCell : public ui::TableViewCell, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "HomeCell";
    static constexpr const char* kReuseIdentifier = "HomeCell";
    static constexpr const char* kPlaceholderImageName = "bannerHolder";
    static constexpr int kImageRetries = 3;
    static constexpr double kTitleMinimumLineHeight = 21;

    HomeCell() = default;
    explicit HomeCell(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<HomeCell> loadFromNib();

    void configure();

    [[nodiscard]] std::shared_ptr<ui::View> container() const { return container_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> heatRateLabel() const { return heatRateLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<TextLoopBanner> textLoopBanner() const { return textLoopBanner_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> contentImgView() const { return contentImgView_.lock(); }

    std::optional<HomeItemModel> homeItemModel;

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::View> container_;
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::Label> heatRateLabel_;
    std::weak_ptr<TextLoopBanner> textLoopBanner_;
    std::weak_ptr<ui::ImageView> contentImgView_;
};
