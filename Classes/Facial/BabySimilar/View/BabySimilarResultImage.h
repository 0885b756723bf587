#pragma once

#include <memory>
#include <optional>

#include "Classes/Facial/BabySimilar/View/BabySimilarRatio.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// A stand-alone copy of a result card's picture block (picture, shade, parents' thumbnails, share
// tip; no blur, the tip always shown) that the result screen keeps beneath its other views and
// draws into an image for each picture it saves. Main thread.
class BabySimilarResultImage : public ui::View {
public:
    explicit BabySimilarResultImage(const gfx::Rect& frame = {});

    void configure(std::optional<gfx::Image> babyImage,
                   std::optional<BabySimilarRatio> ratio,
                   std::optional<gfx::Image> fatherImage,
                   std::optional<gfx::Image> motherImage);

    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& dadImageView() const { return dadImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& momImageView() const { return momImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& maskImageView() const { return maskImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::Label>& precentTipLab() const { return precent_tipLab_; }

private:
    void setupSubviews();

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ImageView> dadImageView_;
    std::shared_ptr<ui::ImageView> momImageView_;
    std::shared_ptr<ui::ImageView> maskImageView_;
    std::shared_ptr<ui::Label> precent_tipLab_;
};
