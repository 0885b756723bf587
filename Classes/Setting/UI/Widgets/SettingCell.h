#pragma once

#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

// One row of the settings list: a tinted strip inset 12 points from the list's sides with the row's
// title and a hairline at its bottom. The five rows read as one card: the first rounds the strip's
// top corners, the last its bottom corners and hides its hairline.
//
// Reuse: the strip, title and hairline and their constraints are made once, by the first data
// set; a later set only changes the title. Every layout pass shapes the strip for the row it shows
// now (square corners and a visible line for the middle rows), so a cell reused for another row
// carries nothing over from the old one. The list is fixed at five rows, so the last row is row 4.
//
// Main thread only.
class SettingCell : public ui::TableViewCell {
public:
    using Data = std::map<std::string, std::any>;

    static constexpr const char* kTitleKey = "kTitleKey";
    static constexpr int kLastRow = 4;
    static constexpr double kCornerRadius = 9;

    explicit SettingCell(std::string reuseIdentifier = {});

    [[nodiscard]] const std::optional<Data>& data() const { return data_; }
    // Builds the row from the map (its "kTitleKey" text is the title; anything else gives none);
    // none only stores it.
    void setData(std::optional<Data> data);
    [[nodiscard]] const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }
    void setIndexPath(std::optional<ui::IndexPath> indexPath);

    [[nodiscard]] const std::shared_ptr<ui::View>& bgView();
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLab();
    [[nodiscard]] const std::shared_ptr<ui::View>& lineView();

    void layoutSubviews() override;

private:
    void buildOnce();

    std::optional<Data> data_;
    std::optional<ui::IndexPath> indexPath_;
    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> titleLab_;
    std::shared_ptr<ui::View> lineView_;
    bool built_ = false;
};
