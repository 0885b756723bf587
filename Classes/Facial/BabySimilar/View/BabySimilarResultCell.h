#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Classes/Facial/BabySimilar/View/BabySimilarRatio.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarRatioView.h"
#include "Classes/Facial/BabySimilar/View/BabyVipButton.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/VisualEffectView.h"

// One page of the similarity result carousel: the baby picture of one bucket on a square panel,
// with the parents' thumbnails and the share tip over its lower edge, the ratio bar under it, the
// save button and the retry link. In `retry` (also when no state is given) the picture is blurred
// and an error image, title and retry-now button take the thumbnails' place, and the save button is
// dimmed and ignores touches.
//
// The collection wires it in this order: dequeue, `row`, configure, then the three handlers (the
// collection's closures hold the collection weakly). Reuse clears the picture, the error look and
// `actionHandler`; the other two handlers stay until the collection assigns new ones.
//
// The bottom order follows the screen's height: on screens 812 points or taller the save button
// sits above the retry link, below that the link comes first. The ratio view is 325 points wide
// whatever the card's width, and the card does not clip it. Made with make(); main thread.
class BabySimilarResultCell : public ui::CollectionViewCell {
    struct Key {};

public:
    static constexpr double kTallScreenHeight = 812;
    static constexpr double kRatioViewWidth = 325;
    static constexpr double kThumbnailSide = 69;

    using SaveNowHandler = std::function<void(std::optional<gfx::Image> snapshot, std::optional<int> row)>;

    [[nodiscard]] static std::shared_ptr<BabySimilarResultCell> make();
    explicit BabySimilarResultCell(Key);

    void configure(std::optional<gfx::Image> babyImage,
                   std::optional<CellState> state,
                   std::optional<BabySimilarRatio> ratio,
                   std::optional<gfx::Image> fatherImage,
                   std::optional<gfx::Image> motherImage);

    void handleButtonTap();
    void retryAlertTap();
    // The save button's tap: with `success`, the picture block (picture, mask, thumbnails, tip)
    // drawn at the screen's scale; otherwise no picture. Either way with `row`.
    void saveTapped();

    void prepareForReuse() override;

    // The label of the share tip: the localised format filled with "-" and "-" until configured.
    [[nodiscard]] static std::shared_ptr<ui::Label> makePercentLabel();
    // The localised tip format filled with the father's and then the mother's share.
    [[nodiscard]] static std::string percentTip(std::string_view left, std::string_view right);
    // The picture of the picture block: filled, with rounded corners.
    [[nodiscard]] static std::shared_ptr<ui::ImageView> makePictureView();
    // A parent's round thumbnail, `kThumbnailSide` across.
    [[nodiscard]] static std::shared_ptr<ui::ImageView> makeThumbnailView();
    // Lays the shade, the parents' thumbnails and the tip over the picture's lower edge, above
    // whatever the picture already holds.
    static void layoutPictureOverlay(const std::shared_ptr<ui::ImageView>& picture,
                                     const std::shared_ptr<ui::ImageView>& mask,
                                     const std::shared_ptr<ui::ImageView>& dad,
                                     const std::shared_ptr<ui::ImageView>& mom,
                                     const std::shared_ptr<ui::Label>& tip);

    std::optional<CellState> state;
    std::optional<int> row;
    std::function<void()> actionHandler;
    std::function<void()> retryAlertHandler;
    SaveNowHandler saveNowHandler;

    [[nodiscard]] const std::shared_ptr<ui::View>& bgV() const { return bgV_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& actionImageView() const { return actionImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& dadImageView() const { return dadImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& momImageView() const { return momImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::VisualEffectView>& blurView() const { return blurView_; }
    [[nodiscard]] const std::shared_ptr<BabySimilarRatioView>& similarRatioV() const {
        return similarRatioV_;
    }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& maskImageView() const { return maskImageView_; }
    [[nodiscard]] const std::shared_ptr<BabyVipButton>& saveBtn() const { return saveBtn_; }
    [[nodiscard]] const std::shared_ptr<ui::View>& retryView() const { return retryView_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& retryBtn() const { return retryBtn_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& precentTipLab() const { return precent_tipLab_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& unlockPrecentTipLab() const {
        return unlock_precent_tipLab_;
    }
    [[nodiscard]] const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    [[nodiscard]] const std::shared_ptr<ui::Button>& actionButton() const { return actionButton_; }

private:
    void setupSubviews();

    std::shared_ptr<ui::View> bgV_;
    std::shared_ptr<ui::ImageView> actionImageView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> dadImageView_;
    std::shared_ptr<ui::ImageView> momImageView_;
    std::shared_ptr<ui::VisualEffectView> blurView_;
    std::shared_ptr<BabySimilarRatioView> similarRatioV_;
    std::shared_ptr<ui::ImageView> maskImageView_;
    std::shared_ptr<BabyVipButton> saveBtn_;
    std::shared_ptr<ui::View> retryView_;
    std::shared_ptr<ui::Button> retryBtn_;
    std::shared_ptr<ui::Label> precent_tipLab_;
    std::shared_ptr<ui::Label> unlock_precent_tipLab_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> actionButton_;
};
