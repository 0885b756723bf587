#pragma once

#include <memory>
#include <optional>

#include "Classes/Home/HomeItemModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/layout/LayoutConstraint.h"

// A list row prepared for an item, an article or a quiz, laid out by the interface file
// "HomeListCell". It carries only its awake-time styling: the title's spacing constraints and the
// image height are the design's, scaled by the screen width over 414. The article and quiz
// records join it with their features. Main thread only.
class HomeListCell : public ui::TableViewCell, public ui::OutletHost {
public:
    static constexpr const char* kInterfaceFileName = "HomeListCell";
    static constexpr double kDesignTitleTop = 18;
    static constexpr double kDesignTitleBottom = 36;
    static constexpr double kDesignTitleLeft = 138;
    static constexpr double kDesignImageHeight = 120;
    static constexpr double kTitleFontSize = 15;
    static constexpr double kTypeFontSize = 12;

    HomeListCell() = default;
    explicit HomeListCell(ui::FromInterfaceFile) {}

    static void registerInterfaceFile();
    [[nodiscard]] static std::shared_ptr<HomeListCell> loadFromNib();

    [[nodiscard]] std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> celltagView() const { return celltagView_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Label> typeLabel() const { return typeLabel_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ImageView> contentImageView() const { return contentImageView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& titlelabelTop() const { return titlelabelTop_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& titleLabelLeft() const { return titleLabelLeft_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& titleLabelBottom() const { return titleLabelBottom_; }
    [[nodiscard]] const ui::layout::LayoutConstraint& imageViewHeight() const { return imageViewHeight_; }

    std::optional<HomeItemModel> homeItemModel;

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;

private:
    std::weak_ptr<ui::Label> titleLabel_;
    ui::layout::LayoutConstraint titlelabelTop_;
    ui::layout::LayoutConstraint titleLabelLeft_;
    std::weak_ptr<ui::ImageView> celltagView_;
    ui::layout::LayoutConstraint titleLabelBottom_;
    std::weak_ptr<ui::Label> typeLabel_;
    std::weak_ptr<ui::ImageView> contentImageView_;
    ui::layout::LayoutConstraint imageViewHeight_;
};
