#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Classes/BrainTwists/BrainTwistsModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"

// A connecting piece of the brain-teaser path, below the tile of the level it belongs to: the path
// line once the next level is open, the stars won on the level, the lock after the last level on
// show while more exist, and the "coming" label after the last level (`isMax`). Assigning the index
// path redraws all of it from the fields set before, so a reused cell keeps nothing of its last
// row. The left and right kinds are mirror images. Built in code only. Main thread only.
class BrainTwistsLinkCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kStarImage = "BrainTwists_Star";
    static constexpr const char* kLockImage = "Brain_bottom_lock";
    static constexpr const char* kComingKey = "Brain_Coming";

    void setIndexPath(std::optional<ui::IndexPath> path);
    [[nodiscard]] const std::optional<ui::IndexPath>& indexPath() const { return indexPath_; }

    void hideStars();
    void updateStars();
    void updateLine();
    void updateLock();

    // The lock made last; on screen only while the lock rule holds.
    std::shared_ptr<ui::ImageView> lockImageView;
    std::shared_ptr<BrainTwistsModel> brainTwistsModel;
    bool isMax = false;
    // Nearest the tile first.
    std::vector<std::shared_ptr<ui::ImageView>> starList;

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& lineImageView();
    [[nodiscard]] const std::shared_ptr<ui::Label>& comingLab();

protected:
    // fromLeft: the stars and label are placed from the left edge (after a left tile).
    BrainTwistsLinkCell(const gfx::Rect& frame, bool fromLeft, const char* lineImage);

private:
    void addStars();
    void placeComing();
    // Level index of the row.
    [[nodiscard]] int levelIndex() const;

    const bool fromLeft_;
    const char* const lineImage_;
    std::optional<ui::IndexPath> indexPath_;
    std::shared_ptr<ui::ImageView> lineImageView_;
    std::shared_ptr<ui::Label> comingLab_;
};

// After a left tile (rows 1, 5, 9, ...). Its line image is "line_right": the line runs to the right.
class BrainTwistsLeftCell : public BrainTwistsLinkCell {
public:
    static constexpr const char* kReuseIdentifier = "kLeftCellKey";
    explicit BrainTwistsLeftCell(const gfx::Rect& frame = {})
        : BrainTwistsLinkCell(frame, true, "line_right") {}
};

// After a right tile (rows 3, 7, 11, ...). Its line image is "line_left".
class BrainTwistsRightCell : public BrainTwistsLinkCell {
public:
    static constexpr const char* kReuseIdentifier = "kRightCellKey";
    explicit BrainTwistsRightCell(const gfx::Rect& frame = {})
        : BrainTwistsLinkCell(frame, false, "line_left") {}
};
