#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/Image.h"
#include "platform/ui/DisplayLink.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"

// The scanning effect over a photo while its face check runs: a grid and a horizontal scan line
// moving down and up, both shown only where the silhouette image (`backgroudImage`) is opaque, since
// the silhouette's bitmap is the mask of their container.
//
// The view does not move by itself: its owner drives it with a display link that calls linkHandle()
// once per frame (startLink()/stopLink() are the owner's start and stop). The line moves 3 points a
// step, down from y 10 until it reaches the view's height − 10, then up until 0 or less. A stop puts
// the line back at its start frame and keeps the direction of the last step. Main thread only.
class ScanAnimationView : public ui::View {
public:
    static constexpr const char* kReseauImageName = "scan_reseau";
    static constexpr const char* kUpImageName = "upAnimationImage";
    static constexpr const char* kDownImageName = "downAnimationImage";
    static constexpr double kStep = 3;
    static constexpr double kLineTop = 10;
    static constexpr double kLineHeight = 60;

    ScanAnimationView();
    explicit ScanAnimationView(const gfx::Rect& frame);
    explicit ScanAnimationView(ui::FromInterfaceFile);
    ~ScanAnimationView() override;

    [[nodiscard]] const std::optional<gfx::Image>& backgroudImage() const { return backgroudImage_; }
    void setBackgroudImage(std::optional<gfx::Image> image);

    // One frame step.
    void linkHandle();
    // The owner's start: a display link calling linkHandle(), when none runs.
    void startLink();
    // The owner's stop: the link goes, the line returns to its start frame and the view hides.
    void stopLink();

    [[nodiscard]] const std::shared_ptr<ui::View>& imageShapeView() const { return imageShapeView_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& reseauImageView() const { return reseauImageView_; }
    [[nodiscard]] const std::shared_ptr<ui::Layer>& imageShapeLayer() const { return imageShapeLayer_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& animationImageView() const {
        return animationImageView_;
    }
    [[nodiscard]] bool hasLink() const { return link_ != nullptr; }
    [[nodiscard]] const gfx::Rect& oriFrame() const { return oriFrame_; }
    [[nodiscard]] bool isVertiacl() const { return isVertiacl_; }

    void layoutSubviews() override;

private:
    void setUp();

    std::optional<gfx::Image> backgroudImage_;
    std::shared_ptr<ui::View> imageShapeView_;
    std::shared_ptr<ui::ImageView> reseauImageView_;
    std::shared_ptr<ui::Layer> imageShapeLayer_;
    std::shared_ptr<ui::ImageView> animationImageView_;
    std::unique_ptr<ui::DisplayLink> link_;
    gfx::Rect oriFrame_;
    bool isVertiacl_ = true;
};
