/*
 * Shows the captured frame with its lines drawn as looping strokes while a palm reading runs on
 * the same frame. viewDidLoad sets it all going: the line layers, the animation, the reading and
 * the rating request, in that order. The reading answers through the two handCheck methods, which
 * open the result page or raise the failure alert. bf and sourceImage must be set before the view
 * loads, because the image and layers are built from them once. isShowGrade and
 * pengdingShowAlertView together hold a failure back until the rating alert has closed.
 */
#include "Classes/Facial/PalmRecognition/PAPhotoAnalyseVC.h"

#include <algorithm>

#include "Classes/Facial/Common/FacialManage.h"
#include "Classes/Facial/PalmRecognition/PAResultBaseVC.h"
#include "Classes/Facial/PalmRecognition/PAResultForPlanA.h"
#include "Classes/Facial/PalmRecognition/PAResultHelper.h"
#include "Extensions/ColorExtension.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Path.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

const char* kLineColour = "41E7DA";

}  // namespace

// For callbacks and delegates that must not keep this controller alive, such as the helper and the
// alert it owns itself.
std::weak_ptr<PAPhotoAnalyseVC> PAPhotoAnalyseVC::weakSelf() {
    return std::dynamic_pointer_cast<PAPhotoAnalyseVC>(sharedController());
}

std::optional<gfx::Image> PAPhotoAnalyseVC::handImage() const {
    return bf ? bf->toImage() : std::nullopt;
}

// Draws into a new image of the frame's own size at scale 1, so the line points can be used as
// they are, without the conversion viewDidLoad needs.
std::optional<gfx::Image> PAPhotoAnalyseVC::handImageWithLines() const {
    auto frame = handImage();
    if (!frame) {
        return std::nullopt;
    }
    const auto size = frame->size();
    const auto colour = ColorExtension::initWithHex(kLineColour);
    return gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        canvas.drawImage(*frame, {0, 0, size.width, size.height});
        for (const auto& line : sourceImage) {
            gfx::Path path;
            for (const auto& point : line) {
                path.lineTo(point);
            }
            canvas.strokePath(path, colour, gfx::StrokeStyle{.lineWidth = 6});
        }
    });
}

void PAPhotoAnalyseVC::loadView() {
    auto root = ui::make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    imageView_ = ui::make<ui::ImageView>(ui::Screen::bounds());
    imageView_->setContentMode(gfx::ContentMode::scaleAspectFill);
    imageView_->setClipsToBounds(true);
    root->addSubview(imageView_);
    setView(root);
}

void PAPhotoAnalyseVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    FacialStaticsHelper::shared().facialEnterType = facialEnterType;
    FacialStaticsHelper::shared().facialType = FacialType::Hand;
    image_ = handImage();
    imageView_->setImage(image_);
    // The lines over the aspect-filled frame: buffer pixels to the view's points.
    if (image_) {
        const auto bounds = imageView_->bounds();
        const auto size = image_->size();
        // The larger ratio makes the frame cover the view, matching scaleAspectFill, and the
        // offset is zero or negative on the cropped axis. A 1080 by 1920 frame in a 390 by 844
        // view gives max(0.361, 0.440) = 0.440: the frame is drawn about 474.75 wide, so x starts
        // at (390 - 474.75) / 2 = -42.4 and y at 0. The lines drift off the picture if this and
        // the content mode stop agreeing.
        const double scale = std::max(bounds.width() / size.width, bounds.height() / size.height);
        const gfx::Point offset{(bounds.width() - size.width * scale) / 2,
                                (bounds.height() - size.height * scale) / 2};
        for (const auto& line : sourceImage) {
            gfx::Path path;
            for (const auto& point : line) {
                path.lineTo({offset.x + point.x * scale, offset.y + point.y * scale});
            }
            auto layer = std::make_shared<ui::ShapeLayer>();
            layer->setFrame(bounds);
            layer->setPath(path);
            // Only the curve is wanted; a fill would paint the area it encloses.
            layer->setFillColor(std::nullopt);
            layer->setStrokeColor(ColorExtension::initWithHex(kLineColour));
            // In view points, whereas the width of 6 in handImageWithLines is in frame pixels.
            layer->setLineWidth(3);
            imageView_->layer().addSublayer(layer);
            lineLayers_.push_back(std::move(layer));
        }
    }
    // askForGrade comes last because it may pause the drawing just started; the reading carries on
    // regardless. Without an image startReading fails at once, before the rating alert can be up,
    // so that failure shows straight away.
    startDrawing();
    startReading();
    askForGrade();
}

// Moves the end of each stroke from 0 to 1 over kDrawDuration, so a line grows from its first
// point, and repeats until pauseDrawing.
void PAPhotoAnalyseVC::startDrawing() {
    drawing_ = true;
    for (const auto& layer : lineLayers_) {
        auto animation = ui::BasicAnimation::make("strokeEnd");
        animation->setFromValue(0.0);
        animation->setToValue(1.0);
        animation->setDuration(kDrawDuration);
        animation->setRepeatCount(std::numeric_limits<double>::infinity());
        layer->addAnimation(animation, "draw");
    }
}

void PAPhotoAnalyseVC::pauseDrawing() {
    drawing_ = false;
    for (const auto& layer : lineLayers_) {
        // The layers and their paths stay, so startDrawing can animate them again later.
        layer->removeAllAnimations();
    }
}

void PAPhotoAnalyseVC::askForGrade() {
    auto& hooks = PalmRatingHooks::shared();
    if (!hooks.showHandTypeGrade) {
        return;
    }
    // The hook returns whether the alert came up, and the flag is set only after that. The close
    // callback therefore has to arrive after the hook has returned: run inside the call, it would
    // clear the flag before it is set, and later failures would stay held.
    const bool shown = hooks.showHandTypeGrade([weak = weakSelf()] {
        if (auto self = weak.lock()) {
            self->ratingAlertDidClose();
        }
    });
    if (shown) {
        isShowGrade = true;
        pauseDrawing();
    }
}

void PAPhotoAnalyseVC::ratingAlertDidClose() {
    isShowGrade = false;
    startDrawing();
    if (pengdingShowAlertView) {
        // Cleared before the alert shows, so one held failure is shown once.
        pengdingShowAlertView = false;
        showFailureAlert();
    }
}

// Serves the first reading and each retry. Every run gets a new helper, kept in the member so that
// it lives on after this method returns, and a new requestTime, so the elapsed time reported on
// success covers this attempt only.
void PAPhotoAnalyseVC::startReading() {
    if (!image_) {
        handCheckDidFail();
        return;
    }
    helper_ = std::make_shared<PalmAnalyseHelper>();
    helper_->delegate = weakSelf();
    FacialStaticsHelper::shared().requestTime = foundation::nowSeconds();
    helper_->start(*image_);
}

void PAPhotoAnalyseVC::handCheckDidSucceed(const PalmInfoList& infos) {
    const double elapsed = foundation::nowSeconds() - FacialStaticsHelper::shared().requestTime;
    uploadOperateEvent("a000_hand_result", "1", shortestDecimalText(elapsed));
    // Stored before the navigation check, so PAResultHelper has the reading even when no page can
    // be opened.
    if (image_) {
        PAResultHelper::shared().setResult(*image_, infos);
    }
    // The result page's countdown label decides its format afresh for this report.
    foundation::UserDefaults::standard().set("timeTypeHand", std::int64_t{0});
    auto* nav = navigationController();
    if (!nav) {
        return;
    }
    // Style A is the only report page; any other content style opens it too.
    auto result = ui::make<PAResultForPlanA>();
    result->handImage = image_;
    result->handInfos = infos;
    result->tempEnterType = facialEnterType;
    nav->pushViewController(result, true);
}

void PAPhotoAnalyseVC::handCheckDidFail() {
    // Only a note is made while the rating alert is up; ratingAlertDidClose turns it into the
    // failure alert, so the two don't overlap.
    if (isShowGrade) {
        pengdingShowAlertView = true;
        return;
    }
    showFailureAlert();
}

void PAPhotoAnalyseVC::showFailureAlert() {
    if (!alertView_) {
        alertView_ = PhotoEditAlertView::loadFromNib();
        alertView_->del = weakSelf();
    }
    if (!alertView_) {
        return;
    }
    alertView_->configure(1, "Palm_Analyse_Failed", "", "Palm_Analyse_GiveUp", "Palm_Report_Retry");
    alertView_->setFrame(view()->bounds());
    view()->addSubview(alertView_);
}

void PAPhotoAnalyseVC::onAlertConfirm() {
    // The alert's confirm counts as giving up: it closes the alert and pops this screen.
    onAlertNegative();
}

void PAPhotoAnalyseVC::onAlertNegative() {
    if (alertView_) {
        alertView_->removeFromSuperview();
    }
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void PAPhotoAnalyseVC::onAlertPositive() {
    if (alertView_) {
        alertView_->removeFromSuperview();
    }
    // Only the reading starts again. The drawing needs no restart, because a failure doesn't pause
    // it.
    startReading();
}
