/*
 * Draws the connector below a level's tile. The constructor builds the line and the three stars
 * once; setIndexPath then stores the row and runs the star, line, lock and label steps in turn.
 * Stars are read from the cell's own brainTwistsModel, while the line and the lock read the shared
 * progress and questions in BrainModelHelp. Set isMax and brainTwistsModel before the index path,
 * because assigning them redraws nothing.
 */
#include "Classes/BrainTwists/BrainTwistsLinkCell.h"

#include <cstddef>

#include "Classes/BrainTwists/BrainModelHelp.h"
#include "Classes/BrainTwists/BrainTwistsHelp.h"
#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Extensions/LabelExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kStarSide = 20;
constexpr double kStarStep = 28;
constexpr double kLeftFirstStar = 14;
constexpr double kRightFirstStar = 17;
constexpr double kComingInset = 17;
constexpr double kLineTop = 10;
constexpr int kStarCount = 3;

}  // namespace

BrainTwistsLinkCell::BrainTwistsLinkCell(const gfx::Rect& frame, bool fromLeft, const char* lineImage)
    : ui::CollectionViewCell(frame), fromLeft_(fromLeft), lineImage_(lineImage) {
    setBackgroundColor(gfx::Color{0, 0, 0, 0});
    contentView()->setBackgroundColor(gfx::Color{0, 0, 0, 0});
    // Added before the stars, so the line lies beneath them.
    addSubview(lineImageView());
    lineImageView()->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*this);
        // The stars are 20 points high from the cell's top, so an offset of 10 starts the line
        // level with their middle.
        make.top().equalTo(*this).offset(kLineTop);
    });
    addStars();
}

const std::shared_ptr<ui::ImageView>& BrainTwistsLinkCell::lineImageView() {
    if (!lineImageView_) {
        lineImageView_ = ui::make<ui::ImageView>(ui::imageNamed(lineImage_));
        lineImageView_->setContentMode(gfx::ContentMode::scaleAspectFill);
        lineImageView_->setClipsToBounds(true);
        lineImageView_->setHidden(true);
    }
    return lineImageView_;
}

const std::shared_ptr<ui::Label>& BrainTwistsLinkCell::comingLab() {
    if (!comingLab_) {
        comingLab_ = ui::make<ui::Label>();
        comingLab_->setFont(WidgetStyle::appFont(18));
        comingLab_->setTextColor(WidgetStyle::hexColor("FFFFFF"));
        LabelExtension::setLocalizableKey(*comingLab_, kComingKey);
    }
    return comingLab_;
}

void BrainTwistsLinkCell::addStars() {
    for (int i = 0; i < kStarCount; ++i) {
        auto star = ui::make<ui::ImageView>(ui::imageNamed(kStarImage));
        addSubview(star);
        starList.push_back(star);
        // The third star is 14 + 2 * 28 = 70 points from the left edge, or 17 + 56 = 73 from the
        // right, where the offset is negated to point inwards.
        const double inset = (fromLeft_ ? kLeftFirstStar : kRightFirstStar) + i * kStarStep;
        star->makeConstraints([&](ConstraintMaker& make) {
            make.top().equalTo(*this);
            make.size().equalTo(gfx::Size{kStarSide, kStarSide});
            if (fromLeft_) {
                make.left().equalTo(*this).offset(inset);
            } else {
                make.right().equalTo(*this).offset(-inset);
            }
        });
    }
}

int BrainTwistsLinkCell::levelIndex() const {
    // Connectors have odd rows: row 1 gives 0, row 3 gives 1, row 19 gives 9. Without a path the
    // cell counts as level 0.
    return indexPath_ ? (indexPath_->row - 1) / 2 : 0;
}

void BrainTwistsLinkCell::setIndexPath(std::optional<ui::IndexPath> path) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    indexPath_ = path;
    updateStars();
    updateLine();
    updateLock();
    // Tests the field, not comingLab(), so a cell that never showed the label does not create one.
    if (comingLab_) {
        comingLab_->removeFromSuperview();
    }
    if (isMax) {
        placeComing();
    }
}

void BrainTwistsLinkCell::hideStars() {
    for (const auto& star : starList) {
        star->setHidden(true);
    }
}

void BrainTwistsLinkCell::updateStars() {
    // Hiding first means that each early return below leaves a reused cell without stars.
    hideStars();
    if (isMax || !brainTwistsModel) {
        return;
    }
    const int level = levelIndex();
    if (level < 0 || static_cast<std::size_t>(level) >= brainTwistsModel->questionList.size()) {
        return;
    }
    const auto& record = brainTwistsModel->questionList[static_cast<std::size_t>(level)];
    if (!record || !record->starNumber) {
        return;
    }
    // Bounded by both counts: a record of 2 shows the two stars nearest the tile, 0 shows none,
    // and more than 3 still shows three.
    for (std::size_t i = 0; i < starList.size() && static_cast<std::int64_t>(i) < *record->starNumber; ++i) {
        starList[i]->setHidden(false);
    }
}

void BrainTwistsLinkCell::updateLine() {
    lineImageView()->setHidden(true);
    const auto& progress = BrainModelHelp::shared().brainTwistsModel;
    // With current level 4, the lines of levels 1 to 3 are shown and that of level 4 stays hidden.
    if (progress && progress->nowLevel && levelIndex() + 1 < *progress->nowLevel) {
        lineImageView()->setHidden(false);
    }
}

void BrainTwistsLinkCell::updateLock() {
    // The old lock leaves the screen before the rule is tested, so a reused cell neither keeps nor
    // stacks one.
    if (lockImageView) {
        lockImageView->removeFromSuperview();
    }
    const std::int64_t shown = BrainTwistsHelp::visibleLevelCount();
    const auto total = static_cast<std::int64_t>(BrainModelHelp::shared().dataSource.size());
    // With 10 of 25 levels on show, only the connector of level 10 gets the lock; with all 25 on
    // show none does.
    if (shown != levelIndex() + 1 || shown == total) {
        return;
    }
    lockImageView = ui::make<ui::ImageView>(ui::imageNamed(kLockImage));
    addSubview(lockImageView);
    lockImageView->makeConstraints([&](ConstraintMaker& make) {
        make.bottom().equalTo(*this);
        make.centerX().equalTo(*this);
    });
}

void BrainTwistsLinkCell::placeComing() {
    addSubview(comingLab());
    comingLab()->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(*this);
        if (fromLeft_) {
            make.left().equalTo(*this).offset(kComingInset);
        } else {
            make.right().equalTo(*this).offset(-kComingInset);
        }
    });
}
