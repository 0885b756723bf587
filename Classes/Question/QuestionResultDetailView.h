#pragma once

#include <memory>
#include <optional>

#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/InterfaceFile.h"
#include "platform/ui/Make.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"
#include "platform/ui/layout/LayoutConstraint.h"

// What the result viewer asks of the conversation table. Held weakly.
class QuesResultDetailDelegate {
public:
    virtual ~QuesResultDetailDelegate() = default;
    // Saves the picture; `toastHost` shows the success toast.
    virtual void detailSaveImage(ui::View& toastHost) = 0;
    virtual void detailLike() = 0;
    virtual void detailShareImage() = 0;
    virtual void detailRemove() = 0;
};

// The full-screen viewer of a result picture. It grows out of the small picture in the result row,
// scrolls a tall render, and closes with a tap or a downward drag that shrinks the picture and fades
// the backdrop (a slow drag that is let go snaps back, a flick faster than 500 points per second
// closes). The zoom, drag and fade are one transform and one alpha on the scroll view plus the
// backdrop's alpha. Built from the interface file "QuestionResultDetailView"; the table opens it
// with open(), feeds it and removes it. A banner ad laid over it (`bannerV`) keeps its touches.
// Main thread only.
class QuestionResultDetailView : public ui::View,
                                 public ui::OutletHost,
                                 public ui::ScrollViewDelegate,
                                 public ui::GestureRecognizerDelegate {
public:
    static constexpr const char* kInterfaceFileName = "QuestionResultDetailView";
    static constexpr const char* kBackdropHex = "0E1125";
    static constexpr double kAnimationDuration = 0.2;
    static constexpr double kCloseVelocity = 500;
    static constexpr double kTopSlack = 10;

    explicit QuestionResultDetailView(ui::FromInterfaceFile) {}

    static void buildInterfaceFile(ui::InterfaceFileBuilder& file);
    // Loads the viewer as the table opens it, before it is added anywhere: delegate, screen-sized
    // frame, the zoom's start (window coordinates), the picture, and the like already given.
    [[nodiscard]] static std::shared_ptr<QuestionResultDetailView> open(
        std::weak_ptr<QuesResultDetailDelegate> del,
        const gfx::Rect& imageOldFrame,
        std::optional<gfx::Image> image,
        bool liked);

    void awakeFromNib() override;
    void bindOutlets(ui::OutletBinder& binder) override;
    void layoutSubviews() override;

    void layoutImage();
    void imageClickWithSender(ui::TapGestureRecognizer& sender);
    void panActionWithPanGesture(ui::PanGestureRecognizer& panGesture);
    // The drag's step with the finger's place and speed in this view (what the action reads).
    void pan(ui::GestureRecognizerState state, const gfx::Point& location, const gfx::Point& velocity);
    void clickDown(ui::Control& sender);
    void clickLike(ui::Control& sender);
    void clickShare(ui::Control& sender);

    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override {
        return true;
    }
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    [[nodiscard]] std::shared_ptr<ui::View> hitTest(const gfx::Point& point, const ui::Event* event) override;

    [[nodiscard]] std::shared_ptr<ui::View> bottomLayout() const { return bottomLayout_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::Button> likeButton() const { return likeButton_.lock(); }
    [[nodiscard]] std::shared_ptr<ui::ScrollView> scrollView() const { return scrollView_.lock(); }
    [[nodiscard]] const ui::layout::LayoutConstraint& bottomConstant() const { return bottomConstant_; }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& imgV() const { return imgV_; }
    [[nodiscard]] std::shared_ptr<QuesResultDetailDelegate> del() const { return del_.lock(); }
    void setDel(std::weak_ptr<QuesResultDetailDelegate> del) { del_ = std::move(del); }
    // The backdrop's alpha: what the opening, the drag and the closing fade.
    [[nodiscard]] double backdropAlpha() const;

    std::shared_ptr<ui::View> bannerV;
    std::optional<gfx::Point> startPoint;
    std::optional<double> endY;
    double minScale = 0.6;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    std::optional<gfx::Image> image;
    gfx::Rect imageOldFrame;
    gfx::Rect imageNewFrame;
    gfx::AffineTransform oldTrans = gfx::AffineTransform::identity();
    bool isLayout = false;
    bool isAnimation = false;
    bool isLiked = false;

private:
    void setBackdrop(double alpha);
    void openAnimation();
    void close();

    std::weak_ptr<ui::View> bottomLayout_;
    std::weak_ptr<ui::Button> likeButton_;
    std::weak_ptr<ui::ScrollView> scrollView_;
    ui::layout::LayoutConstraint bottomConstant_;
    std::shared_ptr<ui::ImageView> imgV_ = ui::make<ui::ImageView>();
    std::weak_ptr<QuesResultDetailDelegate> del_;
};
