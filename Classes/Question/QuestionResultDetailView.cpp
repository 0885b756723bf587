/*
 * Shows a result picture over the whole screen, zooming it out of the row it came from and back
 * again. open() loads and fills the view, the first layout pass places the picture and starts the
 * opening animation, and a tap or a fast downward drag leads to close(), which tells the delegate
 * to remove the view once the animation ends. The scroll view carries the transform and the fade,
 * while the view's own background is the backdrop. The transform worked out on opening is kept and
 * used again on closing.
 */
#include "Classes/Question/QuestionResultDetailView.h"

#include <algorithm>
#include <cmath>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Question/QuestionGradeHooks.h"
#include "Classes/Question/QuestionInterfaceFiles.h"
#include "analytics/QuestionStaticsHelper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {
constexpr double kBarHeight = 64;
}  // namespace

// The scroll view over the whole view and the button bar along its bottom.
void QuestionResultDetailView::buildInterfaceFile(ui::InterfaceFileBuilder& file) {
    auto view = file.make<QuestionResultDetailView>();
    view->setFrame({0, 0, 375, 812});
    auto scroll = file.make<ui::ScrollView>();
    auto bar = file.make<ui::View>();
    auto save = file.make<ui::Button>();
    save->setImage(ui::imageNamed("question_save"));
    auto like = file.make<ui::Button>();
    like->setImage(ui::imageNamed("question_like"));
    like->setImage(ui::imageNamed("question_like_selected"), ui::ControlState::selected);
    auto share = file.make<ui::Button>();
    share->setImage(ui::imageNamed("question_share"));
    view->addSubview(scroll);
    // Added after the scroll view, so the bar lies on top and its buttons get their touches first.
    view->addSubview(bar);
    for (const auto& button : {save, like, share}) {
        bar->addSubview(button);
    }
    ui::layout::LayoutConstraint bottom;
    bar->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().equalTo(*view);
        make.height().equalTo(kBarHeight);
        // The constraint is kept and connected as an outlet, so the bar's distance from the bottom
        // stays reachable after the build.
        bottom = make.bottom().equalTo(*view).offset(-20).constraint();
    });
    // Multiples of the bar's centre that put each button in the middle of a third: at a width of
    // 375 the centre is 187.5, giving 62.5, 187.5 and 312.5.
    const double positions[] = {1.0 / 3, 1.0, 5.0 / 3};
    std::size_t i = 0;
    for (const auto& button : {save, like, share}) {
        button->makeConstraints([&](ConstraintMaker& make) {
            make.size().equalTo(gfx::Size{50, 50});
            make.centerY().equalTo(*bar);
            make.centerX().equalTo(*bar).multipliedBy(positions[i]);
        });
        ++i;
    }
    save->addTarget(view, &QuestionResultDetailView::clickDown, ui::ControlEvents::touchUpInside);
    like->addTarget(view, &QuestionResultDetailView::clickLike, ui::ControlEvents::touchUpInside);
    share->addTarget(view, &QuestionResultDetailView::clickShare, ui::ControlEvents::touchUpInside);
    file.connect(view, "bottomLayout", bar);
    file.connect(view, "likeButton", std::shared_ptr<ui::View>(like));
    file.connect(view, "scrollView", std::shared_ptr<ui::View>(scroll));
    file.connect(view, "bottomConstant", bottom);
    file.addTopLevelObject(view);
}

void QuestionResultDetailView::bindOutlets(ui::OutletBinder& binder) {
    binder.outlet("bottomLayout", bottomLayout_);
    binder.outlet("likeButton", likeButton_);
    binder.outlet("scrollView", scrollView_);
    binder.outlet("bottomConstant", bottomConstant_);
}

// Returns null when the interface file yields no view. `imageOldFrame` is where the zoom starts,
// in window coordinates. The view is not added to any parent here; the caller does that, and the
// opening animation waits for the first layout pass.
std::shared_ptr<QuestionResultDetailView> QuestionResultDetailView::open(
    std::weak_ptr<QuesResultDetailDelegate> del,
    const gfx::Rect& imageOldFrame,
    std::optional<gfx::Image> image,
    bool liked) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto view = questionfile::loadFirst<QuestionResultDetailView>(kInterfaceFileName);
    if (!view) {
        return nullptr;
    }
    view->setDel(std::move(del));
    view->setFrame(ui::Screen::bounds());
    view->imageOldFrame = imageOldFrame;
    // The member takes its copy before the parameter is moved into the image view on the next
    // line.
    view->image = image;
    view->imgV_->setImage(std::move(image));
    view->layoutImage();
    view->isLiked = liked;
    if (auto button = view->likeButton()) {
        button->setSelected(liked);
        // A result already liked cannot be liked again: the button shows as selected and takes no
        // touches.
        button->setUserInteractionEnabled(!liked);
    }
    return view;
}

void QuestionResultDetailView::awakeFromNib() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    View::awakeFromNib();
    // Backdrop and scroll view both start fully transparent, so nothing flashes up before
    // openAnimation() fades them in.
    setBackdrop(0);
    auto self = std::static_pointer_cast<QuestionResultDetailView>(sharedView());
    auto scroll = scrollView();
    if (!scroll) {
        return;
    }
    scroll->setAlpha(0);
    panGesture = ui::make<ui::PanGestureRecognizer>();
    panGesture->addTarget(self, &QuestionResultDetailView::panActionWithPanGesture);
    scroll->addGestureRecognizer(panGesture);
    panGesture->setDelegate(self);
    scroll->setDelegate(self);
    // Automatic insets would shift the picture away from the position layoutImage() works out.
    scroll->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    scroll->makeConstraints([&](ConstraintMaker& make) {
        make.edges().equalTo(*this);
        make.width().equalTo(*this);
    });
    scroll->setBounces(true);
    // Lets a picture shorter than the screen be dragged as well; the end of such a drag turns the
    // pan recognizer back on.
    scroll->setAlwaysBounceVertical(true);
    // Image views ignore touches by default, and the tap that closes the view would never arrive.
    imgV_->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(self, &QuestionResultDetailView::imageClickWithSender);
    imgV_->addGestureRecognizer(tap);
    scroll->addSubview(imgV_);
}

void QuestionResultDetailView::setBackdrop(double alpha) {
    setBackgroundColor(WidgetStyle::hexColor(kBackdropHex, alpha));
}

double QuestionResultDetailView::backdropAlpha() const {
    const auto colour = backgroundColor();
    return colour ? colour->alpha : 0;
}

void QuestionResultDetailView::layoutImage() {
    auto scroll = scrollView();
    // A width of zero would make the ratio below a division by zero.
    if (!image || !scroll || image->size().width == 0) {
        return;
    }
    const auto frame = scroll->frame();
    if (frame.width() == 0 || frame.height() == 0) {
        return;
    }
    const double w = frame.width();
    // The picture fills the width and is centred only if it is shorter than the scroll view. In
    // 375 x 812, a 1000 x 1000 image becomes 375 high and starts at 218.5, while a 1000 x 3000 one
    // becomes 1125 high, starts at 0 and scrolls.
    const double h = image->size().height / image->size().width * w;
    imgV_->setFrame({0, std::max((frame.height() - h) / 2, 0.0), w, h});
    scroll->setContentSize(imgV_->frame().size);
}

void QuestionResultDetailView::layoutSubviews() {
    View::layoutSubviews();
    // Only the first pass places the picture and opens it. A later pass would restart the
    // animation and would read the scroll view's frame while a drag may have transformed it.
    if (isLayout) {
        return;
    }
    layoutImage();
    imageNewFrame = imgV_->frame();
    openAnimation();
    isLayout = true;
}

void QuestionResultDetailView::openAnimation() {
    auto scroll = scrollView();
    if (!scroll) {
        return;
    }
    const auto frame = scroll->frame();
    isAnimation = true;
    // A scroll view without width has no zoom to start from: it simply fades in.
    if (frame.width() > 0) {
        // The scale that shrinks the full width to the row's picture: 150 points on a width of 375
        // give 0.4.
        const double s = imageOldFrame.width() / frame.width();
        auto start = imageOldFrame;
        // A tall picture is cut to what the shrunken scroll view can show, measured from its top.
        // At 0.4 and a height of 812 that is 324.8, so a 600 point picture is centred on its upper
        // 324.8 points.
        start.size.height = std::min(start.height(), s * frame.height());
        // The shift runs from centre to centre because the scroll view scales about its own
        // centre. It comes before the scaling, so it stays in full-size points.
        oldTrans = gfx::AffineTransform::identity()
                       .translated(start.midX() - frame.midX(), start.midY() - frame.midY())
                       .scaled(s, s);
        scroll->setTransform(oldTrans);
        // Clipping is off during the zoom, so content outside the scroll view's bounds stays
        // visible, and comes back when the animation ends.
        scroll->setClipsToBounds(false);
    }
    std::weak_ptr<QuestionResultDetailView> weak =
        std::static_pointer_cast<QuestionResultDetailView>(sharedView());
    View::animate(
        kAnimationDuration, 0, ui::AnimationOptions::curveLinear,
        [weak] {
            if (auto self = weak.lock()) {
                self->setBackdrop(1);
                if (auto s = self->scrollView()) {
                    s->setAlpha(1);
                    s->setTransform(gfx::AffineTransform::identity());
                }
            }
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                self->isAnimation = false;
                if (auto s = self->scrollView()) {
                    s->setClipsToBounds(true);
                }
            }
        });
}

void QuestionResultDetailView::imageClickWithSender(ui::TapGestureRecognizer&) {
    // Taps are ignored while the view opens or closes, so a second tap cannot start close() again.
    if (isAnimation) {
        return;
    }
    close();
}

void QuestionResultDetailView::close() {
    isAnimation = true;
    std::weak_ptr<QuestionResultDetailView> weak =
        std::static_pointer_cast<QuestionResultDetailView>(sharedView());
    View::animate(
        kAnimationDuration, 0, ui::AnimationOptions::curveLinear,
        [weak] {
            if (auto self = weak.lock()) {
                self->setBackdrop(0);
                if (auto s = self->scrollView()) {
                    s->setAlpha(0);
                    s->setTransform(self->oldTrans);
                    // The stored transform was worked out for an unscrolled picture, so the
                    // picture returns to its top on the way back.
                    s->setContentOffset({0, 0});
                }
            }
        },
        [weak](bool) {
            if (auto self = weak.lock()) {
                // The delegate hears of it only after the animation. The locked `self` keeps the
                // view alive through the call, so the assignment after it is valid even if the
                // delegate drops its last reference.
                if (auto d = self->del()) {
                    d->detailRemove();
                }
                self->isAnimation = false;
            }
        });
}

void QuestionResultDetailView::panActionWithPanGesture(ui::PanGestureRecognizer& gesture) {
    // Measured in this view and not in the scroll view, which moves with the drag and would
    // distort the distances.
    pan(gesture.state(), gesture.locationInView(this), gesture.velocityInView(this));
}

void QuestionResultDetailView::pan(ui::GestureRecognizerState state,
                                   const gfx::Point& location,
                                   const gfx::Point& velocity) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    auto scroll = scrollView();
    if (!scroll) {
        return;
    }
    const double height = bounds().height();
    switch (state) {
        case ui::GestureRecognizerState::began: {
            startPoint = location;
            // The finger position at which the scale below reaches minScale, found by solving that
            // formula for the distance.
            endY = location.y + (1 - minScale) * height * 1.2;
            // Only a downward drag that begins at the top of the picture moves the whole view.
            // Scrolling is turned off for it, so that the two do not compete.
            if (velocity.y > 0 && std::abs(scroll->contentOffset().y) <= kTopSlack) {
                if (panGesture) {
                    panGesture->setEnabled(true);
                }
                scroll->setScrollEnabled(false);
                if (auto bar = bottomLayout()) {
                    bar->setHidden(true);
                }
            } else {
                // Any other drag belongs to the scroll view. The recognizer is switched off until
                // scrollViewDidEndDragging() turns it on again.
                if (panGesture) {
                    panGesture->setEnabled(false);
                }
                scroll->setScrollEnabled(true);
            }
            break;
        }
        case ui::GestureRecognizerState::changed: {
            if (!startPoint) {
                return;
            }
            const double dx = location.x - startPoint->x;
            const double dy = location.y - startPoint->y;
            // The picture shrinks with the distance: at a height of 800, a drag of 240 gives 1 -
            // 240 / 960 = 0.75.
            const double s = dy / (height * -1.2) + 1;
            double ty = dy * 0.5;
            if (s <= minScale && endY) {
                // Up to endY the picture follows at half the finger's distance, and beyond it at
                // the full distance. The half already covered is added so that nothing jumps: with
                // endY 400 below the start, the shift is 200 there and 250 after 50 more points.
                ty = (location.y - *endY) + (*endY - startPoint->y) * 0.5;
            }
            // Dragging upward gives a value above 1, which is held at 1, so the picture never
            // grows past its full size.
            const double scale = std::max(minScale, std::min(s, 1.0));
            scroll->setTransform(gfx::AffineTransform::identity().translated(dx, ty).scaled(scale, scale));
            // The scale also serves as the backdrop's opacity, which therefore never falls below
            // minScale during a drag.
            setBackdrop(scale);
            break;
        }
        case ui::GestureRecognizerState::ended: {
            // The speed on release decides, not the distance: a long but slow drag springs back.
            if (velocity.y > kCloseVelocity) {
                close();
                return;
            }
            std::weak_ptr<QuestionResultDetailView> weak =
                std::static_pointer_cast<QuestionResultDetailView>(sharedView());
            View::animate(
                kAnimationDuration,
                [weak] {
                    if (auto self = weak.lock()) {
                        if (auto s = self->scrollView()) {
                            s->setTransform(gfx::AffineTransform::identity());
                        }
                        self->setBackdrop(1);
                    }
                },
                [weak](bool) {
                    // Scrolling and the button bar return only once the picture is back in place.
                    if (auto self = weak.lock()) {
                        if (auto s = self->scrollView()) {
                            s->setScrollEnabled(true);
                        }
                        if (auto bar = self->bottomLayout()) {
                            bar->setHidden(false);
                        }
                    }
                });
            break;
        }
        default:
            break;
    }
}

void QuestionResultDetailView::scrollViewDidEndDragging(ui::ScrollView&, bool) {
    if (panGesture) {
        panGesture->setEnabled(true);
    }
}

void QuestionResultDetailView::clickDown(ui::Control&) {
    if (auto d = del()) {
        QuestionStaticsHelper::shared().logEvent("c000_test_save");
        d->detailSaveImage(*this);
    }
}

void QuestionResultDetailView::clickLike(ui::Control&) {
    // The button is locked before the delegate is told, so one opening of the view reports at most
    // one like from it.
    if (auto button = likeButton()) {
        button->setSelected(true);
        button->setUserInteractionEnabled(false);
    }
    if (auto d = del()) {
        d->detailLike();
    }
    auto& grade = QuestionGradeHooks::shared();
    // The rating event is sent only when the hook answers true; the hook is asked even if the
    // delegate is gone.
    if (grade.systemGradeScheduled(false)) {
        grade.systemRateEvent("1", "3");
    }
}

void QuestionResultDetailView::clickShare(ui::Control&) {
    if (auto d = del()) {
        d->detailShareImage();
    }
}

std::shared_ptr<ui::View> QuestionResultDetailView::hitTest(const gfx::Point& point, const ui::Event* event) {
    // The banner is asked first, in its own coordinates. Inside its bounds its answer is final,
    // even null, so such a touch never falls through to the buttons or the picture.
    if (bannerV) {
        const auto inBanner = convertPoint(point, bannerV.get());
        if (bannerV->bounds().contains(inBanner)) {
            return bannerV->hitTest(inBanner, event);
        }
    }
    return View::hitTest(point, event);
}
