#pragma once

#include <array>
#include <memory>
#include <optional>

#include "Classes/BrainTwists/BrainTwistsModel.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"

// One level tile of the brain-teaser path: the level's badge, coloured while the level is open and
// grey while it is closed, with its number in the corner ("01" to "09", then "10", ...). The extra
// tile after the last level (`isMax`) is a closed badge without a number. Built in code only; the
// grid screen sets the fields on every dequeue and then calls updateContent(). Main thread only.
class BrainTwistsContentCell : public ui::CollectionViewCell {
public:
    static constexpr const char* kReuseIdentifier = "kContentCellKey";
    // Indexed by the level index modulo 5.
    static constexpr std::array<const char*, 5> kOpenImages{"star-1", "star-2", "star-3", "star-4", "star-5"};
    static constexpr std::array<const char*, 5> kClosedImages{
        "star-01-black", "star-02-black", "star-03-black", "star-04-black", "star-05-black"};

    explicit BrainTwistsContentCell(const gfx::Rect& frame = {});

    // A level is open below the progress's current level; without a current level only the first.
    void updateContent();

    std::optional<ui::IndexPath> indexPath;
    std::shared_ptr<BrainTwistsModel> brainTwistsModel;
    bool isMax = false;

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& iconImageView();
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLab();

private:
    std::shared_ptr<ui::ImageView> iconImageView_;
    std::shared_ptr<ui::Label> titleLab_;
};
