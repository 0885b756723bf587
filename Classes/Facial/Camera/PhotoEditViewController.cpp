/*
 * Builds the screen in code, lets the user drag and zoom a photo under a mask, then crops what the
 * crop window shows and has it checked for a face. A tap on confirm runs startCheck, which writes
 * the crop to disk, starts the scan state and hands the path to a FacialCheckHelper. The helper's
 * callbacks either go through handOver to the delegate and back down the navigation stack, or
 * through showAlert. isScanningPhoto blocks gestures and confirm while a check runs, and
 * currentAlertType tells the alert's button handlers which question was answered.
 */
#include "Classes/Facial/Camera/PhotoEditViewController.h"

#include <algorithm>
#include <cstdio>

#include "Classes/Common/UI/Widget/WidgetStyle.h"
#include "Classes/Facial/Camera/CameraScreenFrame.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "Extensions/ViewExtension.h"
#include "core/AppSettings.h"
#include "platform/foundation/FileManager.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RuntimeClass.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;
using Type = FACE_ALERT_TYPE;

namespace {

// The class name is a temporary: the view into it must not outlive the comparison.
bool isFaceAgeingHome(const ui::ViewController& controller) {
    const std::string className = controller.className();
    return ui::lastNameComponent(className) == "OldFacialHomeVC";
}

FacialStaticsHelper& stats() {
    return FacialStaticsHelper::shared();
}

// The screen: the bar, the camera area (the photo, the mask over it, the crop window and the scan
// animation, all in the area's coordinates), and below it the confirm button and the scan's tip.
void buildFile(ui::InterfaceFileBuilder& file) {
    // The outlet names connected at the end must match those in bindOutlets. The order of
    // addSubview calls is the stacking order: photo lowest, then crop window, mask and scan. The
    // upper three take no touches, so drags and pinches reach the photo's recognisers.
    auto frame = buildCameraScreenFrame(file);
    auto& root = frame.root;
    auto& nav = frame.nav;
    auto& camera = frame.area;
    auto& navHeight = frame.navHeight;
    auto& cameraHeight = frame.areaHeight;
    // The photo gets no constraints, because fitImage and the gestures place it by frame and
    // centre; constraints would pull it back at the next layout pass.
    auto photo = file.make<ui::ImageView>();
    photo->setContentMode(gfx::ContentMode::scaleToFill);
    camera->addSubview(photo);
    // Pinned to the whole camera area, so its frame starts at y 0 in the coordinates that the
    // photo and the mask also use. clampPhoto and cropImage rely on that shared superview.
    auto crop = file.make<ui::View>();
    crop->setUserInteractionEnabled(false);
    camera->addSubview(crop);
    crop->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*camera); });
    auto mask = file.make<ui::ImageView>();
    mask->setContentMode(gfx::ContentMode::scaleToFill);
    mask->setUserInteractionEnabled(false);
    camera->addSubview(mask);
    mask->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*camera); });
    auto scan = file.make<ScanAnimationView>();
    scan->setHidden(true);
    scan->setUserInteractionEnabled(false);
    camera->addSubview(scan);
    scan->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*camera); });

    auto confirm = file.make<ui::Button>();
    confirm->setImage(ui::imageNamed("camera_confirm"));
    root->addSubview(confirm);
    confirm->makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(*root);
        make.top().equalTo(camera->bottom()).offset(20);
        make.size().equalTo(gfx::Size{64, 64});
    });
    // Takes the same strip under the camera area as the confirm button, so the two are shown in
    // turn: startScan and stopScan hide one whenever they show the other.
    auto tips = file.make<ui::Label>();
    tips->setFont(WidgetStyle::appFont(15));
    tips->setTextColor(gfx::colors::white);
    tips->setTextAlignment(gfx::TextAlignment::center);
    tips->setNumberOfLines(0);
    tips->setHidden(true);
    LabelExtension::setLocalizableKey(*tips, "Photo_Edit_Identify_Tips");
    root->addSubview(tips);
    tips->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(camera->bottom()).offset(30);
        make.left().equalTo(*root).offset(24);
        make.right().equalTo(*root).offset(-24);
    });

    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("navV", std::shared_ptr<ui::View>(nav));
    file.connect("editIv", std::shared_ptr<ui::View>(photo));
    file.connect("maskV", std::shared_ptr<ui::View>(mask));
    file.connect("centerView", crop);
    file.connect("scanView", std::shared_ptr<ui::View>(scan));
    file.connect("confirmButton", std::shared_ptr<ui::View>(confirm));
    file.connect("identifyTips", std::shared_ptr<ui::View>(tips));
    // These two are constraints, not views. viewDidLoad sets their constants from layoutBars once
    // the screen size is known.
    file.connect("navVH", navHeight);
    file.connect("cameraVH", cameraHeight);
    file.addTopLevelObject(root);
}

}  // namespace

// An enum with a fixed underlying type accepts any int in a static_cast, so the range is checked
// first: 0 and 6 give nullopt, 4 gives the network kind. The bounds must follow the enumerators if
// kinds are added.
std::optional<FACE_ALERT_TYPE> faceAlertTypeFromRawValue(int raw) {
    if (raw < 1 || raw > 5) {
        return std::nullopt;
    }
    return static_cast<FACE_ALERT_TYPE>(raw);
}

// A network failure gives "4", while the exit confirmation gives "-1" instead of its raw 5.
std::string faceAlertEventCode(FACE_ALERT_TYPE type) {
    return type == Type::FACE_ALERT_TYPE_EXIT ? "-1" : std::to_string(static_cast<int>(type));
}

// The navigation bar's file is added only if nobody has registered it yet. This screen's own file
// is added without a check here; loadView makes that check before calling.
void PhotoEditViewController::registerInterfaceFile() {
    ui::InterfaceFileRegistry::shared().add(kInterfaceFileName, buildFile);
    if (!ui::InterfaceFileRegistry::shared().contains(CameraNavView::kInterfaceFileName)) {
        CameraNavView::registerInterfaceFile();
    }
}

// On a 375 by 667 screen the bar is 65 and a 3:4 area is 500 high, leaving 102 below. If that is
// less than cameraBottomMinHeight, the camera area shrinks to leave exactly that minimum for the
// button and the tip, and is then no longer 3:4.
PhotoEditViewController::Bars PhotoEditViewController::layoutBars(gfx::Size screen) {
    const double nav = screen.height >= 812 ? 89 : 65;
    const double threeByFour = screen.width * 4 / 3;
    const double camera = screen.height - nav - threeByFour < cameraBottomMinHeight
                              ? screen.height - nav - cameraBottomMinHeight
                              : threeByFour;
    return {nav, camera};
}

// The inner min stops a gap at the left or top edge, the outer max one at the right or bottom.
// With a 375 by 500 mask, cropTop 0 and a 500 by 600 photo at (20, -150), x becomes 0 and y
// becomes -100. A photo smaller than the mask cannot cover it by moving alone, which is why
// onPinch enlarges it before clamping.
gfx::Rect PhotoEditViewController::clampImage(const gfx::Rect& photo, gfx::Size mask, double cropTop) {
    gfx::Rect out = photo;
    out.origin.x = std::max(std::min(photo.x(), 0.0), mask.width - photo.width());
    out.origin.y = std::max(std::min(photo.y(), cropTop), mask.height - photo.height() - cropTop);
    return out;
}

std::shared_ptr<ui::ViewController> PhotoEditViewController::findFeatureScreen() const {
    auto* nav = navigationController();
    if (!nav) {
        return nullptr;
    }
    // The loop has no early exit, so a later match replaces an earlier one and the screen nearest
    // the top of the stack wins. Null means no navigation controller or no match.
    std::shared_ptr<ui::ViewController> found;
    for (const auto& controller : nav->viewControllers()) {
        const std::string name(ui::lastNameComponent(controller->className()));
        if (name == "BabyPredictionVC" || name == "OldFacialHomeVC" || name == "BabySimilarVC") {
            found = controller;
        }
    }
    return found;
}

void PhotoEditViewController::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    // Each call tries one name, and the chain stops at the first that matches, so one pass binds
    // at most one outlet.
    binder.outlet("identifyTips", identifyTips_) || binder.outlet("confirmButton", confirmButton_) ||
        binder.outlet("editIv", editIv_) || binder.outlet("maskV", maskV_) ||
        binder.outlet("centerView", centerView_) || binder.outlet("navV", navV_) ||
        binder.outlet("scanView", scanView_) || binder.outlet("navVH", navVH_) ||
        binder.outlet("cameraVH", cameraVH_);
}

const std::shared_ptr<CameraTipsViews>& PhotoEditViewController::tipsView() {
    if (!tipsView_) {
        tipsView_ = CameraTipsViews::loadFromNib();
        tipsView_->delegate = std::dynamic_pointer_cast<PhotoEditViewController>(sharedController());
    }
    return tipsView_;
}

// Made on first use and then reused for every alert, so showAlert must configure it each time. Its
// frame is taken from the view's bounds only at creation.
const std::shared_ptr<PhotoEditAlertView>& PhotoEditViewController::exitConfirmView() {
    if (!exitConfirmView_) {
        exitConfirmView_ = PhotoEditAlertView::loadFromNib();
        exitConfirmView_->setFrame(view()->bounds());
        exitConfirmView_->del = std::dynamic_pointer_cast<PhotoEditViewController>(sharedController());
    }
    return exitConfirmView_;
}

void PhotoEditViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The entry type is set before the first event is logged, so that the shared helper already
    // holds it.
    stats().facialEnterType = facialEnterType;
    stats().logOperation("f000_face_photo");
    ViewControllerExtension::setAllowGesturePop(*this, false);
    const auto bars = layoutBars(ui::Screen::size());
    (void)navVH_.setConstant(bars.navVH);
    (void)cameraVH_.setConstant(bars.cameraVH);

    auto self = std::dynamic_pointer_cast<PhotoEditViewController>(sharedController());
    if (auto nav = navV()) {
        std::string title = localizedString(parentType == ParentType::mother ? "Baby_Prediction_Mother"
                                                                             : "Baby_Prediction_Father");
        // An OldFacialHomeVC on the stack overrides the mother or father title. The scan and mask
        // pictures below depend on isOldFacialMode instead, which likewise takes precedence over
        // parentType.
        if (auto feature = findFeatureScreen(); feature && isFaceAgeingHome(*feature)) {
            title = localizedString("OldFaical_HomeVC_Title");
        }
        if (auto label = nav->titleL()) {
            label->setText(title);
        }
        nav->delegate = self;
    }
    if (auto scan = scanView()) {
        scan->setBackgroudImage(ui::imageNamed(isOldFacialMode                    ? "scan_people"
                                               : parentType == ParentType::mother ? "scan_female"
                                                                                  : "scan_man"));
    }
    if (auto mask = maskV()) {
        mask->setImage(ui::imageNamed(isOldFacialMode                    ? "camera_mask_people"
                                      : parentType == ParentType::mother ? "camera_mask_female"
                                                                         : "camera_mask_male"));
    }
    if (auto photo = editIv()) {
        photo->setImage(sourceImage);
        photo->setUserInteractionEnabled(true);
        // The recognisers belong to the photo view, which this screen's view tree owns. A strong
        // capture would form a cycle and keep the screen alive after it is popped.
        std::weak_ptr<PhotoEditViewController> weak = self;
        auto pan = std::make_shared<ui::PanGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto screen = weak.lock();
            auto& recognizer = static_cast<ui::PanGestureRecognizer&>(g);
            if (!screen || !screen->editIv()) {
                return;
            }
            const auto* container = screen->editIv()->superview();
            // A cancelled gesture counts as ended, so the photo is still clamped when the system
            // interrupts a drag.
            screen->onPan(recognizer.translationInView(container),
                          g.state() == ui::GestureRecognizerState::ended ||
                              g.state() == ui::GestureRecognizerState::cancelled);
            // Resetting makes each report an increment: a drag of 10 points and then 5 more
            // arrives as 10 and 5, not 10 and 15. onPan adds what it gets to the current centre,
            // so without this the photo would run ahead of the finger.
            recognizer.setTranslation({0, 0}, container);
        });
        auto pinch = std::make_shared<ui::PinchGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto screen = weak.lock();
            auto& recognizer = static_cast<ui::PinchGestureRecognizer&>(g);
            if (!screen) {
                return;
            }
            screen->onPinch(recognizer.scale(), g.state() == ui::GestureRecognizerState::ended ||
                                                    g.state() == ui::GestureRecognizerState::cancelled);
            // As with the drag, the scale restarts at 1 because onPinch multiplies the current
            // size by each report.
            recognizer.setScale(1);
        });
        photo->addGestureRecognizer(pan);
        photo->addGestureRecognizer(pinch);
    }
    // Fitting needs the mask's laid-out size, which is not settled while the view is loading, so
    // it is posted to the main run loop. The weak capture lets the screen go away before the task
    // runs.
    fit_ = foundation::RunLoop::main().post([weak = std::weak_ptr<PhotoEditViewController>(self)] {
        if (auto screen = weak.lock()) {
            screen->fitImage();
        }
    });
    isScanningPhoto = false;
}

// Sets the photo's starting frame. A camera photo is stretched to the mask's frame exactly; a
// picked one keeps its proportions and is scaled until it covers the mask, centred, with the
// excess hanging over. Without a source image nothing is moved.
void PhotoEditViewController::fitImage() {
    auto photo = editIv();
    auto mask = maskV();
    if (!sourceImage || !photo || !mask) {
        return;
    }
    view()->layoutIfNeeded();
    if (isFromeCamera) {
        photo->setContentMode(gfx::ContentMode::scaleToFill);
        photo->setFrame(mask->frame());
        return;
    }
    const gfx::Size image = sourceImage->size();
    const gfx::Size maskSize = mask->bounds().size;
    // The larger ratio covers both sides. A 4000 by 3000 image on a 375 by 500 mask has ratios
    // 0.094 and 0.167; the second gives about 667 by 500, where the first would leave the height
    // at 281.
    const double s = std::max(maskSize.width / image.width, maskSize.height / image.height);
    photo->setFrame({photo->frame().origin, {image.width * s, image.height * s}});
    photo->setCenter({maskSize.width / 2, maskSize.height / 2});
}

void PhotoEditViewController::clampPhoto() {
    auto photo = editIv();
    auto mask = maskV();
    auto crop = centerView();
    if (!photo || !mask || !crop) {
        return;
    }
    photo->setFrame(clampImage(photo->frame(), mask->frame().size, crop->frame().y()));
}

// Ignored during a scan, so the photo on screen stays the one that was cropped. The photo may be
// pulled past its limits while the finger is down; only the end of the gesture clamps it back.
void PhotoEditViewController::onPan(gfx::Point translation, bool ended) {
    auto photo = editIv();
    if (isScanningPhoto || !photo) {
        return;
    }
    const auto centre = photo->center();
    photo->setCenter({centre.x + translation.x, centre.y + translation.y});
    imgMove = true;
    if (ended) {
        clampPhoto();
    }
}

// Zooms around the photo's centre while the fingers move. When they lift, it enlarges a photo that
// has become too small, records the zoom for the usage event and clamps the position, in that
// order, since clamping assumes a photo that covers the mask.
void PhotoEditViewController::onPinch(double scale, bool ended) {
    auto photo = editIv();
    auto mask = maskV();
    if (isScanningPhoto || !photo || !mask) {
        return;
    }
    const auto bounds = photo->bounds();
    if (bounds.width() > 0) {
        // Caps the width at kMaxPhotoWidth: at 800 wide, a scale of 1.5 is cut to 1.25 and the
        // photo stops at 1000. One factor is used for both sides, so the proportions hold.
        const double f = std::min(scale, kMaxPhotoWidth / bounds.width());
        const auto centre = photo->center();
        photo->setBounds({bounds.origin, {bounds.width() * f, bounds.height() * f}});
        photo->setCenter(centre);
    }
    if (!ended) {
        return;
    }
    const auto frame = photo->frame();
    const auto maskFrame = mask->frame();
    const double rw = maskFrame.width() / frame.width();
    const double rh = maskFrame.height() / frame.height();
    // The side that falls shortest decides. A 300 by 450 photo on a 375 by 500 mask has ratios
    // 1.25 and 1.11, so it grows by 1.25 to 375 by 562.5 and is centred again. If both sides
    // already cover the mask, nothing changes.
    const double r = std::max(rw, rh);
    if ((rh == r && frame.height() < maskFrame.height()) || (rw == r && frame.width() < maskFrame.width())) {
        photo->setFrame({frame.origin, {frame.width() * r, frame.height() * r}});
        photo->setCenter({maskFrame.width() / 2, maskFrame.height() / 2});
    }
    char text[32];
    // The zoom is the photo's width relative to the screen's: 750 on a 375-point screen is logged
    // as "2.00". Without a pinch imgScale keeps its initial "1".
    std::snprintf(text, sizeof text, "%.2f", photo->bounds().width() / ui::Screen::size().width);
    imgScale = text;
    clampPhoto();
}

// The guard stops a second tap from starting another check while one runs. The move event is sent
// only if the photo was dragged; the size and confirm events go out on every accepted tap.
void PhotoEditViewController::onConfirmButtonClick() {
    if (isScanningPhoto) {
        return;
    }
    if (imgMove) {
        stats().logOperation("c000_face_photo_move");
    }
    stats().logEvent("c000_face_photo_size", imgScale);
    stats().logEvent("c000_face_photo", "1");
    startCheck();
}

// Renders the photo view at its current size and draws it, shifted, into an image the size of the
// crop window less a small margin. Gives nothing if a view is gone, the window has no area or
// rendering fails; startCheck then stops.
std::optional<gfx::Image> PhotoEditViewController::cropImage() {
    auto photo = editIv();
    auto crop = centerView();
    if (!photo || !crop) {
        return std::nullopt;
    }
    view()->layoutIfNeeded();
    const auto window = crop->frame();
    // Four points come off the height, and the drawing below moves up by 2 to split them between
    // top and bottom. A 375 by 500 window gives a 373 by 496 image, and a photo at y -30 in a
    // window at y 0 is drawn at -32.
    const gfx::Size size{window.width() - 2, window.height() - 4};
    if (size.width <= 0 || size.height <= 0) {
        return std::nullopt;
    }
    auto picture = photo->renderToImage(1);
    if (!picture) {
        return std::nullopt;
    }
    const auto frame = photo->frame();
    return gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        canvas.drawImage(*picture, {frame.x(), frame.y() - window.y() - 2, frame.width(), frame.height()});
    });
}

// Used for the first attempt, for a retry after a network failure and for resuming after the exit
// question, so it crops afresh each time. The earlier image and path are dropped first, and a
// failed step returns before the scan state or a helper is set up.
void PhotoEditViewController::startCheck() {
    editImage = cropImage();
    filePath.reset();
    std::optional<foundation::Bytes> jpeg;
    if (editImage) {
        jpeg = editImage->encodeJPEG(1.0);
    }
    if (!jpeg) {
        return;
    }
    const auto path = foundation::FileManager::homeDirectory() / "Documents" / kFaceTempFileName;
    // An unwritten crop is treated as no crop: the file may still hold an earlier attempt's photo.
    if (!foundation::FileManager::writeAtomically(path, *jpeg)) {
        return;
    }
    filePath = path;
    // The scan state comes first and the helper gets its modes and delegate before check, so that
    // an outcome finds everything in place; stopScan has to come after startScan. Assigning the
    // new helper also releases this screen's hold on the previous one.
    startScan();
    facialCheckHelper = std::make_shared<FacialCheckHelper>(filePath->string());
    facialCheckHelper->isOldFacialMode = isOldFacialMode;
    facialCheckHelper->isAIBabyMode = isAIBabyMode;
    facialCheckHelper->delegate = std::dynamic_pointer_cast<PhotoEditViewController>(sharedController());
    facialCheckHelper->check();
}

void PhotoEditViewController::startScan() {
    isScanningPhoto = true;
    if (auto button = confirmButton()) {
        button->setHidden(true);
    }
    if (auto tips = identifyTips()) {
        tips->setHidden(false);
    }
    if (auto nav = navV(); nav && nav->helpIcon()) {
        nav->helpIcon()->setHidden(true);
    }
    if (auto scan = scanView()) {
        scan->setHidden(false);
        scan->startLink();
    }
}

// With true, the confirm button stays hidden and the tip stays visible, as wanted under an alert
// whose answer decides what comes next. With false, the screen returns to editing. In both cases
// the gestures work again, because isScanningPhoto is cleared.
void PhotoEditViewController::stopScan(bool keepConfirmHidden) {
    isScanningPhoto = false;
    if (auto nav = navV(); nav && nav->helpIcon()) {
        nav->helpIcon()->setHidden(false);
    }
    if (auto button = confirmButton()) {
        button->setHidden(keepConfirmHidden);
    }
    if (auto tips = identifyTips()) {
        tips->setHidden(!keepConfirmHidden);
    }
    if (auto scan = scanView()) {
        scan->stopLink();
        scan->setHidden(true);
    }
}

void PhotoEditViewController::showAlert(FACE_ALERT_TYPE type,
                                        std::string_view titleKey,
                                        std::string_view confirmKey,
                                        std::string_view negativeKey,
                                        std::string_view positiveKey) {
    // Must be stored before the alert appears: the button handlers get no argument and choose
    // their action from this value.
    currentAlertType = type;
    // The network and exit alerts ask a question and need two buttons. The three photo problems
    // need one, and in isAIBabyMode they use the layout with the close button.
    PhotoEditAlertStyle style = 1;
    if (type == Type::FACE_ALERT_TYPE_CANNOT_DETECT || type == Type::FACE_ALERT_TYPE_WEAR_GLASS ||
        type == Type::FACE_ALERT_TYPE_MORE_FACE) {
        style = isAIBabyMode ? 2 : 0;
    }
    stats().logEvent("f000_face_rec_fail", faceAlertEventCode(type));
    const auto& alert = exitConfirmView();
    alert->configure(style, titleKey, confirmKey, negativeKey, positiveKey);
    view()->addSubview(alert);
}

// Several faces are tested before glasses, so a group photo gets the multi-face alert even if the
// first person wears them. Glasses are looked for on the first face only. An empty list passes
// both tests and goes to handOver.
void PhotoEditViewController::facialCheckDidSucceed(
    const std::vector<std::shared_ptr<FaceInfoModel>>& faces) {
    if (faces.size() > 1) {
        showAlert(Type::FACE_ALERT_TYPE_MORE_FACE, "Facial_Error_Multi_Face", "Facial_Error_Confirm", "", "");
        stopScan(true);
        stats().logPositionEvent("u000_face_test_rec", "3", "");
        return;
    }
    if (!faces.empty() && faces.front()->hasGlass) {
        stats().logPositionEvent("u000_face_test_rec", "2", "");
        if (!isAIBabyMode) {
            showAlert(Type::FACE_ALERT_TYPE_WEAR_GLASS, "Facial_Error_Glasses", "Facial_Error_Confirm", "",
                      "");
            stopScan(true);
        } else {
            showAlert(Type::FACE_ALERT_TYPE_WEAR_GLASS, "BP_Glasses_Alert", "FEEDBACK_PAGE_EMAIL_POSITIVE",
                      "", "");
            stopScan(true);
            // Kept so that confirming the alert can still hand over this result: in isAIBabyMode
            // glasses are a warning, not a refusal. Otherwise the array stays empty and confirming
            // leaves the screen.
            aiBabyFaceArray = faces;
        }
        return;
    }
    handOver(faces);
}

void PhotoEditViewController::facialCheckFaceNotFound() {
    showAlert(Type::FACE_ALERT_TYPE_CANNOT_DETECT, "Facial_Error_Face_Not_Found", "Facial_Error_Confirm", "",
              "");
    stopScan(true);
    stats().logPositionEvent("u000_face_test_rec", "1", "");
}

void PhotoEditViewController::facialCheckBadFace() {
    showAlert(Type::FACE_ALERT_TYPE_CANNOT_DETECT, "Facial_Error_Face_Not_Found", "Facial_Error_Confirm", "",
              "");
    stopScan(true);
}

// The only check outcome with two answers: positive runs startCheck again, negative returns to
// editing. The message goes to the usage event and is not shown.
void PhotoEditViewController::facialCheckDidFail(const std::string& message) {
    stopScan(true);
    showAlert(Type::FACE_ALERT_TYPE_NETWORK, "Facial_Upload_Photo_Failed_Alert_Tips", "",
              "Facial_Upload_Photo_Failed_Alert_Reject", "Facial_Upload_Photo_Failed_Alert_Confirm");
    stats().logPositionEvent("u000_face_test_rec", "4", message);
}

// Ends the scan, gives the crop and the first face to the delegate, then leaves. The delegate is
// called while this screen is still on the stack. With no faces the delegate and the event are
// skipped, but the screen still returns. A gender other than "M" is logged as "2".
void PhotoEditViewController::handOver(const std::vector<std::shared_ptr<FaceInfoModel>>& faces) {
    stopScan(false);
    if (!faces.empty() && editImage && delegate) {
        delegate->didFinishEditing(*editImage, faces.front());
    }
    if (!faces.empty()) {
        stats().logPositionEvent("a000_face_rec", faces.front()->gender == "M" ? "1" : "2",
                                 std::to_string(faces.front()->age));
    }
    returnToFeature();
}

// Pops to the feature screen, or to the root if none is on the stack. For an OldFacialHomeVC this
// method pops nothing. The transition is not animated in isAIBabyMode.
void PhotoEditViewController::returnToFeature() {
    const bool animated = !isAIBabyMode;
    auto* nav = navigationController();
    if (!nav) {
        return;
    }
    auto feature = findFeatureScreen();
    if (!feature) {
        nav->popToRootViewController(animated);
    } else if (!isFaceAgeingHome(*feature)) {
        (void)nav->popToViewController(*feature, animated);
    }
}

void PhotoEditViewController::popSelf() {
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

// Outside a scan, back simply leaves. During one it asks first, and the running check is given up
// at once, whatever the answer.
void PhotoEditViewController::cameraNavDidTapBack() {
    stats().logEvent("c000_face_photo", "2");
    if (isScanningPhoto) {
        stats().logOperation("f000_face_scan_return");
        showAlert(Type::FACE_ALERT_TYPE_EXIT, "Facial_Scan_Exit_Tips", "", "Facial_Scan_Exit_Negative",
                  "Facial_Scan_Exit_Positive");
        if (facialCheckHelper) {
            // Detaches this screen from the running check, so a late result cannot replace the
            // exit question with another alert or navigate away beneath it.
            facialCheckHelper->delegate.reset();
        }
        stopScan(false);
        return;
    }
    popSelf();
}

void PhotoEditViewController::cameraNavDidTapHelp() {
    const auto& tips = tipsView();
    tips->setFrame(view()->bounds());
    tips->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    view()->addSubview(tips);
}

void PhotoEditViewController::cameraTipsDidClose() {
    if (tipsView_) {
        tipsView_->removeFromSuperview();
    }
}

// Shared first step of the three handlers: logs the tap as "1" confirm, "2" positive or "3"
// negative, and takes the alert down. Exit answers are left out here because their handlers log an
// event of their own. currentAlertType is left as it was, since the handlers read it afterwards.
void PhotoEditViewController::alertButton(std::string_view position) {
    const auto type = currentAlertType;
    if (type != Type::FACE_ALERT_TYPE_EXIT) {
        stats().logPositionEvent("c000_face_rec_fail", faceAlertEventCode(type), position);
    }
    exitConfirmView()->removeFromSuperview();
}

void PhotoEditViewController::onAlertConfirm() {
    alertButton("1");
    const auto type = currentAlertType;
    // These two kinds use the two-button layout, so their answers are handled in onAlertPositive
    // and onAlertNegative.
    if (type == Type::FACE_ALERT_TYPE_NETWORK || type == Type::FACE_ALERT_TYPE_EXIT) {
        return;
    }
    // Faces are kept only after a glasses warning in isAIBabyMode; confirming then accepts the
    // photo. In the other cases the user goes back one screen to choose another.
    if (isAIBabyMode && !aiBabyFaceArray.empty()) {
        handOver(aiBabyFaceArray);
    } else {
        popSelf();
    }
}

void PhotoEditViewController::onAlertPositive() {
    alertButton("2");
    if (currentAlertType == Type::FACE_ALERT_TYPE_NETWORK) {
        startCheck();
    } else if (currentAlertType == Type::FACE_ALERT_TYPE_EXIT) {
        stats().logEvent("c000_face_scan_return", "1");
        popSelf();
    }
}

void PhotoEditViewController::onAlertNegative() {
    alertButton("3");
    if (currentAlertType == Type::FACE_ALERT_TYPE_NETWORK) {
        stopScan(false);
    } else if (currentAlertType == Type::FACE_ALERT_TYPE_EXIT) {
        stats().logEvent("c000_face_scan_return", "2");
        // Staying means scanning again from the start, because cameraNavDidTapBack has already
        // abandoned the earlier check.
        startCheck();
    }
}

void PhotoEditViewController::loadView() {
    // The base loadView builds the view from the registered file, so registration has to come
    // first. The check keeps later instances from adding it again.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    ui::ViewController::loadView();
}
