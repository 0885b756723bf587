/*
 * Shows one level's badge and number, both derived from the index path's row. The grid gives each
 * level two consecutive rows, so row / 2 is the 0-based level: rows 4 and 5 both belong to level
 * 2.
 */
#include "Classes/BrainTwists/BrainTwistsContentCell.h"

#include <string>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

BrainTwistsContentCell::BrainTwistsContentCell(const gfx::Rect& frame) : ui::CollectionViewCell(frame) {
    setBackgroundColor(gfx::Color{0, 0, 0, 0});
    contentView()->setBackgroundColor(gfx::Color{0, 0, 0, 0});
    // The badge goes in first so that the number is drawn on top of it.
    addSubview(iconImageView());
    addSubview(titleLab());
    iconImageView()->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
    titleLab()->makeConstraints([&](ConstraintMaker& make) { make.bottom().right().equalTo(*this); });
}

const std::shared_ptr<ui::ImageView>& BrainTwistsContentCell::iconImageView() {
    if (!iconImageView_) {
        iconImageView_ = ui::make<ui::ImageView>();
    }
    return iconImageView_;
}

const std::shared_ptr<ui::Label>& BrainTwistsContentCell::titleLab() {
    if (!titleLab_) {
        titleLab_ = ui::make<ui::Label>();
        titleLab_->setFont(WidgetStyle::appFont(33));
        titleLab_->setTextColor(gfx::Color{1, 1, 1, 1});
    }
    return titleLab_;
}

void BrainTwistsContentCell::updateContent() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // The closing tile can do without an index path: row 0 then selects the first closed badge.
    const int row = indexPath ? indexPath->row : 0;
    // The five badges repeat along the path: row 22 is level 11, and 11 % 5 picks index 1.
    const auto imageIndex = static_cast<std::size_t>(row / 2 % 5);
    if (isMax) {
        iconImageView()->setImage(ui::imageNamed(kClosedImages[imageIndex]));
        // Clears the number that a reused cell may still show from an earlier level.
        titleLab()->setText("");
        return;
    }
    if (!indexPath) {
        return;
    }
    const int level = row / 2;
    // Pads one-digit numbers: row 16 is level 8 and reads "09", row 18 is level 9 and reads "10".
    titleLab()->setText((row <= 17 ? "0" : "") + std::to_string(level + 1));
    // A 0-based level is compared with a 1-based one, so the current level itself counts as open:
    // with nowLevel 3, levels 0 to 2 are open.
    const bool open =
        brainTwistsModel && brainTwistsModel->nowLevel ? level < *brainTwistsModel->nowLevel : row == 0;
    iconImageView()->setImage(ui::imageNamed(open ? kOpenImages[imageIndex] : kClosedImages[imageIndex]));
}
