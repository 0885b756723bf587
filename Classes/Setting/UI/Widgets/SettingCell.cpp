/*
 * Draws one row as a slice of a shared card, so that adjoining rows look like a single rounded
 * panel. setData builds the views on first use and sets the title, while setIndexPath records the
 * row and asks for a new layout. layoutSubviews then shapes the strip from that row: rounded at
 * the ends of the card, square between them.
 */
#include "Classes/Setting/UI/Widgets/SettingCell.h"

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"

namespace {

using ui::layout::ConstraintMaker;

constexpr double kStripInset = 12;
constexpr double kTextLeft = 21;
constexpr double kLineHeight = 0.5;
constexpr double kTitleFontSize = 15;

}  // namespace

SettingCell::SettingCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

const std::shared_ptr<ui::View>& SettingCell::bgView() {
    if (!bgView_) {
        bgView_ = ui::make<ui::View>();
        bgView_->setBackgroundColor(WidgetStyle::hexColor("B9A8FF", 0.15));
    }
    return bgView_;
}

const std::shared_ptr<ui::Label>& SettingCell::titleLab() {
    if (!titleLab_) {
        titleLab_ = ui::make<ui::Label>();
        titleLab_->setFont(WidgetStyle::appFont(kTitleFontSize));
        titleLab_->setTextColor(gfx::colors::white);
    }
    return titleLab_;
}

const std::shared_ptr<ui::View>& SettingCell::lineView() {
    if (!lineView_) {
        lineView_ = ui::make<ui::View>();
        lineView_->setBackgroundColor(WidgetStyle::hexColor("FFFFFF", 0.1));
    }
    return lineView_;
}

void SettingCell::buildOnce() {
    if (built_) {
        return;
    }
    built_ = true;
    setBackgroundColor(gfx::colors::clear);
    auto& strip = bgView();
    addSubview(strip);
    strip->addSubview(titleLab());
    strip->addSubview(lineView());
    // The strip fills the row's full height, so neighbouring rows touch without a gap. In a
    // 414-point cell it is 390 wide, the text starts 12 + 21 = 33 points from the cell's edge, and
    // the line is 390 - 42 = 348 long.
    strip->makeConstraints([&](ConstraintMaker& make) {
        make.top().bottom().equalTo(*this);
        make.left().equalTo(*this).offset(kStripInset);
        make.right().equalTo(*this).offset(-kStripInset);
    });
    titleLab_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*strip).offset(kTextLeft);
        make.centerY().equalTo(*strip);
    });
    lineView_->makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(*strip).offset(kTextLeft);
        make.right().equalTo(*strip).offset(-kTextLeft);
        make.bottom().equalTo(*strip);
        make.height().equalTo(kLineHeight);
    });
}

void SettingCell::setData(std::optional<Data> data) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Empty data only clears the stored value: the label keeps its earlier text, and a fresh cell
    // builds no views.
    if (data) {
        buildOnce();
        const auto title = data->find(kTitleKey);
        // The pointer form of any_cast gives null for a value of another type instead of throwing.
        // A missing key and a wrong type both end as an empty title, so a reused cell does not
        // keep the old one.
        const std::string* text = title != data->end() ? std::any_cast<std::string>(&title->second) : nullptr;
        titleLab_->setText(text ? *text : std::string());
    }
    // The move comes last because `text` points into `data`.
    data_ = std::move(data);
}

void SettingCell::setIndexPath(std::optional<ui::IndexPath> indexPath) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    indexPath_ = indexPath;
    // The corners and the line depend on the row, so a cell reused at another position has to be
    // laid out again.
    setNeedsLayout();
}

void SettingCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // Without a row or a strip there is nothing to shape yet.
    if (!indexPath_ || !bgView_) {
        return;
    }
    const int row = indexPath_->row;
    if (row == 0) {
        ViewExtension::addRoundedCorners(*bgView_, gfx::RectCorner::topLeft | gfx::RectCorner::topRight,
                                         kCornerRadius);
    } else if (row == kLastRow) {
        ViewExtension::addRoundedCorners(*bgView_, gfx::RectCorner::bottomLeft | gfx::RectCorner::bottomRight,
                                         kCornerRadius);
    } else {
        // A cell that was first or last before still carries its corner mask, which has to be
        // removed for a middle row.
        bgView_->layer().setMask(nullptr);
    }
    // The line separates a row from the next one, so the card's last row goes without it; setting
    // it both ways restores it on reuse.
    lineView_->setHidden(row == kLastRow);
}
