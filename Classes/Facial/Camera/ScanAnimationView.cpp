/*
 * Builds a masked container holding a half-transparent grid and a scan line, and moves the line
 * one step per display frame while a link exists. Each constructor runs setUp(), which creates the
 * views and the mask layer that the other methods use without a null check. layoutSubviews() then
 * sizes them and records the line's start frame, to which stopLink() returns it.
 */
#include "Classes/Facial/Camera/ScanAnimationView.h"

#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"

ScanAnimationView::ScanAnimationView() {
    setUp();
}

ScanAnimationView::ScanAnimationView(const gfx::Rect& frame) : View(frame) {
    setUp();
}

ScanAnimationView::ScanAnimationView(ui::FromInterfaceFile) {
    setUp();
}

ScanAnimationView::~ScanAnimationView() {
    if (link_) {
        link_->invalidate();
    }
}

void ScanAnimationView::setUp() {
    imageShapeView_ = ui::make<ui::View>();
    addSubview(imageShapeView_);
    reseauImageView_ = ui::make<ui::ImageView>(ui::imageNamed(kReseauImageName));
    reseauImageView_->setAlpha(0.5);
    imageShapeView_->addSubview(reseauImageView_);
    animationImageView_ = ui::make<ui::ImageView>(ui::imageNamed(kUpImageName));
    imageShapeView_->addSubview(animationImageView_);
    imageShapeLayer_ = std::make_shared<ui::Layer>();
    imageShapeView_->layer().setMask(imageShapeLayer_);
}

void ScanAnimationView::setBackgroudImage(std::optional<gfx::Image> image) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    backgroudImage_ = std::move(image);
    imageShapeLayer_->setContents(backgroudImage_);
}

void ScanAnimationView::layoutSubviews() {
    View::layoutSubviews();
    imageShapeView_->setFrame(bounds());
    reseauImageView_->setFrame(bounds());
    imageShapeLayer_->setFrame(bounds());
    oriFrame_ = gfx::Rect(0, kLineTop, bounds().width(), kLineHeight);
    animationImageView_->setFrame(oriFrame_);
}

// The turn is tested after the step, so the line can overshoot. With a height of 100 it goes 10,
// 13 and on to 91, passes 90 and turns; from there it climbs to -2 before going down again.
void ScanAnimationView::linkHandle() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    gfx::Rect frame = animationImageView_->frame();
    double y = frame.y();
    if (isVertiacl_) {
        animationImageView_->setImage(ui::imageNamed(kUpImageName));
        y += kStep;
        if (y >= bounds().height() - kLineTop) {
            isVertiacl_ = false;
        }
    } else {
        animationImageView_->setImage(ui::imageNamed(kDownImageName));
        y -= kStep;
        if (y <= 0) {
            isVertiacl_ = true;
        }
    }
    animationImageView_->setFrame(gfx::Rect(frame.x(), y, frame.width(), frame.height()));
}

void ScanAnimationView::startLink() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (link_) {
        return;
    }
    // The link belongs to the view, so the callback cannot outlive it.
    link_ = ui::DisplayLink::create([this](ui::DisplayLink&) { linkHandle(); });
}

// Works with no link too. startLink() does not undo the hiding, so the owner has to show the view
// again itself.
void ScanAnimationView::stopLink() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (link_) {
        link_->invalidate();
        link_.reset();
    }
    animationImageView_->setFrame(oriFrame_);
    setHidden(true);
}
