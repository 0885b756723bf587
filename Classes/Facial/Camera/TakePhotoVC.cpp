/*
 * Puts the camera screen together and passes its events between the photo helper, the album and
 * the editor. viewDidLoad() creates the helpers and either shows the tips or checks camera access;
 * once access is there, viewWillAppear() or onCameraAuthorization() starts the session. A photo
 * from the shutter and a picture from the album meet in openEditor(), which pushes the editor with
 * this screen's settings. The user defaults hold what must survive the screen: that the tips were
 * closed once and that a refusal was answered.
 */
#include "Classes/Facial/Camera/TakePhotoVC.h"

#include "Classes/Common/UI/Widget/LoadingIndicator.h"
#include "Classes/Facial/Camera/CameraScreenFrame.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

constexpr double kShutterSide = 72;
constexpr double kSideButton = 44;

double now() {
    return foundation::currentClock()->now();
}

// The bar, the camera area (the live preview with the mask over it) and the row of buttons below:
// the album on the left, the shutter in the middle, the switch on the right.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto frame = buildCameraScreenFrame(file);
    auto& root = frame.root;
    auto& nav = frame.nav;
    auto& review = frame.area;
    auto& navHeight = frame.navHeight;
    auto& cameraHeight = frame.areaHeight;
    // The mask is a child of the root, not of the camera area, because showPreviewLayer() removes
    // every sublayer of the area before adding the preview.
    auto mask = file.make<ui::ImageView>();
    mask->setContentMode(gfx::ContentMode::scaleToFill);
    root->addSubview(mask);
    mask->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*review); });

    auto shot = file.make<ui::Button>();
    shot->setImage(ui::imageNamed("camera_shot"));
    auto album = file.make<ui::Button>();
    album->setImage(ui::imageNamed("camera_album"));
    auto flip = file.make<ui::Button>();
    flip->setImage(ui::imageNamed("camera_switch"));
    auto bottom = file.make<ui::View>();
    root->addSubview(bottom);
    bottom->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(review->bottom());
        make.left().right().equalTo(*root);
        make.bottom().equalTo(root->safeAreaBottom());
    });
    for (const auto& button : {shot, album, flip}) {
        bottom->addSubview(button);
    }
    shot->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*bottom);
        make.size().equalTo(gfx::Size{kShutterSide, kShutterSide});
    });
    album->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(*bottom);
        make.left().equalTo(*bottom).offset(40);
        make.size().equalTo(gfx::Size{kSideButton, kSideButton});
    });
    flip->makeConstraints([&](ConstraintMaker& make) {
        make.centerY().equalTo(*bottom);
        make.right().equalTo(*bottom).offset(-40);
        make.size().equalTo(gfx::Size{kSideButton, kSideButton});
    });

    // The names must match those in bindOutlets(). The two connected last, navH and cameraVH, are
    // constraints whose constants viewDidLoad() sets from the screen size.
    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("navV", std::shared_ptr<ui::View>(nav));
    file.connect("maskV", std::shared_ptr<ui::View>(mask));
    file.connect("cameraReview", review);
    file.connect("switchBtn", std::shared_ptr<ui::View>(flip));
    file.connect("shotBtn", std::shared_ptr<ui::View>(shot));
    file.connect("albumBtn", std::shared_ptr<ui::View>(album));
    file.connect("navH", navHeight);
    file.connect("cameraVH", cameraHeight);
    file.addTopLevelObject(root);
}

}  // namespace

void TakePhotoVC::registerInterfaceFile() {
    auto& registry = ui::InterfaceFileRegistry::shared();
    registry.add(kInterfaceFileName, buildFile);
    if (!registry.contains(CameraNavView::kInterfaceFileName)) {
        CameraNavView::registerInterfaceFile();
    }
}

void TakePhotoVC::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    // The chain stops at the first call that returns true. A new outlet needs its own link here as
    // well as a connect() in buildFile().
    binder.outlet("navV", navV_) || binder.outlet("maskV", maskV_) ||
        binder.outlet("cameraReview", cameraReview_) || binder.outlet("switchBtn", switchBtn_) ||
        binder.outlet("shotBtn", shotBtn_) || binder.outlet("albumBtn", albumBtn_) ||
        binder.outlet("navH", navH_) || binder.outlet("cameraVH", cameraVH_);
}

// Returns a localisation key, not the text. Old facial mode wins over the parent type, and a
// parent type other than mother gives the father key.
std::string TakePhotoVC::getNavVTitle() const {
    if (isOldFacialMode) {
        return "OldFaical_HomeVC_Title";
    }
    return parentType == ParentType::mother ? "Baby_Prediction_Mother" : "Baby_Prediction_Father";
}

std::string TakePhotoVC::getMaskImage() const {
    if (isOldFacialMode) {
        return "camera_mask_people";
    }
    return parentType == ParentType::mother ? "camera_mask_female" : "camera_mask_male";
}

// The helper holds the screen weakly, so the screen can own it without a cycle. sharedController()
// has to be valid by then, hence the call from viewDidLoad() and not from a constructor.
std::shared_ptr<TakePhotoHelper> TakePhotoVC::getPhotoHelper() {
    return TakePhotoHelper::make(std::dynamic_pointer_cast<TakePhotoVC>(sharedController()));
}

// Loaded on first use and kept, so the first visit and the help button share one view.
const std::shared_ptr<CameraTipsViews>& TakePhotoVC::tipsView() {
    if (!tipsView_) {
        tipsView_ = CameraTipsViews::loadFromNib();
        tipsView_->delegate = std::dynamic_pointer_cast<TakePhotoVC>(sharedController());
    }
    return tipsView_;
}

// The camera area's height is set to screen width * 4 / 3, the same as the helper's default
// preview frame: a width of 375 gives 500 for both. If only one of them changes, the preview no
// longer matches the area.
void TakePhotoVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    FacialStaticsHelper::shared().facialEnterType = facialEnterType;
    FacialStaticsHelper::shared().logOperation("f000_face_camera");
    ViewControllerExtension::setAllowGesturePop(*this, false);
    takePhoto = getPhotoHelper();

    auto self = std::dynamic_pointer_cast<TakePhotoVC>(sharedController());
    if (auto nav = navV()) {
        nav->delegate = self;
        if (auto title = nav->titleL()) {
            LabelExtension::setLocalizableKey(*title, getNavVTitle());
        }
    }
    (void)navH_.setConstant(ui::Screen::size().height >= 812 ? 89 : 65);
    (void)cameraVH_.setConstant(ui::Screen::size().width * 4 / 3);
    if (auto mask = maskV()) {
        mask->setImage(ui::imageNamed(getMaskImage()));
    }
    setHelpAndChangeCameraIcon();
    for (const auto& [button, action] : {std::pair{shotBtn(), &TakePhotoVC::clickShot},
                                         std::pair{switchBtn(), &TakePhotoVC::clickChangCamera},
                                         std::pair{albumBtn(), &TakePhotoVC::clickAlbum}}) {
        if (button) {
            button->addTarget(self, action, ui::ControlEvents::touchUpInside);
        }
    }
    albumHelper = AlbumHelper::make(self, self);
    // On a first visit the permission question waits until the tips are closed;
    // cameraTipsDidClose() then asks it.
    if (!foundation::UserDefaults::standard().boolForKey(kShowCameraTipsKey)) {
        showTips();
        return;
    }
    checkPermission();
}

// Nothing to do when access is granted, as viewWillAppear() starts the session then. The answer
// may come after the screen has gone, so the callback holds it weakly.
void TakePhotoVC::checkPermission() {
    if (takePhoto && !TakePhotoHelper::isCameraAuthorised()) {
        TakePhotoHelper::openCamera(kPermissionDelay,
                                    [weak = std::weak_ptr<TakePhotoVC>(std::dynamic_pointer_cast<TakePhotoVC>(
                                         sharedController()))](bool granted) {
                                        if (auto self = weak.lock()) {
                                            self->onCameraAuthorization(granted);
                                        }
                                    });
    }
}

void TakePhotoVC::showTips() {
    const auto& tips = tipsView();
    tips->setFrame(view()->bounds());
    tips->setAutoresizingMask(ui::AutoresizingMask::flexibleWidth | ui::AutoresizingMask::flexibleHeight);
    view()->addSubview(tips);
}

// Each appearance with access builds a new session, since viewWillDisappear() stopped the last
// one; this also covers coming back from the editor. Without access the start is left to the
// authorization callbacks.
void TakePhotoVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (takePhoto && TakePhotoHelper::isCameraAuthorised()) {
        takePhoto->setupCaptureSession();
    }
    const auto& loading = LoadingIndicator::shared();
    if (loading && loading->superview()) {
        loading->hide();
    }
}

void TakePhotoVC::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (takePhoto && takePhoto->captureSession) {
        takePhoto->captureSession->stopRunning();
    }
}

void TakePhotoVC::didCreatePreviewLayer(const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer) {
    if (auto review = cameraReview()) {
        TakePhotoHelper::showPreviewLayer(*review, layer);
    }
}

void TakePhotoVC::onCameraAuthorization(bool granted) {
    if (granted) {
        if (takePhoto) {
            takePhoto->setupCaptureSession();
        }
        return;
    }
    // The raw `this` is enough because guideOnceAfterRefusal() runs the guide before it returns
    // and does not store it.
    TakePhotoHelper::guideOnceAfterRefusal(isShowAlertWhenRefuse, [this] {
        if (takePhoto) {
            (void)TakePhotoHelper::showCameraGuide([](bool) {});
        }
    });
}

void TakePhotoVC::clickShot() {
    if (!takePhoto) {
        return;
    }
    if (TakePhotoHelper::isCameraAuthorised()) {
        // A tap counts only when more than kShotInterval has passed since the last accepted one.
        // Ignored taps leave the time alone, so fast tapping does not push the next photo back.
        if (now() - cameraClickTime > kShotInterval) {
            FacialStaticsHelper::shared().logEvent("c000_face_camera", "1");
            takePhoto->capturePhoto();
            cameraClickTime = now();
        }
        return;
    }
    // The shutter uses the helper's static handler, which ignores a refusal, so the once-only
    // guide is not run from here.
    TakePhotoHelper::openCamera(kPermissionDelay,
                                [weak = std::weak_ptr<TakePhotoHelper>(takePhoto)](bool granted) {
                                    TakePhotoHelper::onCameraAuthorization(weak, granted);
                                });
}

void TakePhotoVC::clickChangCamera() {
    if (now() - changeClickTime > kSwitchInterval) {
        FacialStaticsHelper::shared().logEvent("c000_face_camera", "2");
        if (takePhoto) {
            takePhoto->switchCamera();
        }
        changeClickTime = now();
    }
}

void TakePhotoVC::clickAlbum() {
    FacialStaticsHelper::shared().logEvent("c000_face_camera", "3");
    if (albumHelper) {
        albumHelper->facialEnterType = facialEnterType;
        albumHelper->openAlbum();
    }
}

void TakePhotoVC::cameraNavDidTapBack() {
    // The last argument tells the controls apart: 1 shutter, 2 camera switch, 3 album, 4 back.
    FacialStaticsHelper::shared().logEvent("c000_face_camera", "4");
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}

void TakePhotoVC::cameraNavDidTapHelp() {
    showTips();
}

// The stored key separates two cases. On the first close it is unset, so it is written and the
// postponed permission check follows; on later closes, after the help button, the tips simply go.
void TakePhotoVC::cameraTipsDidClose() {
    if (tipsView_) {
        tipsView_->removeFromSuperview();
    }
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey(kShowCameraTipsKey)) {
        return;
    }
    defaults.set(kShowCameraTipsKey, true);
    checkPermission();
}

void TakePhotoVC::didTakePhoto(const gfx::Image& photo) {
    openEditor(photo, true);
}

void TakePhotoVC::albumHelperDidPickImage(const gfx::Image& image) {
    openEditor(image, false);
}

// Without a navigation controller the picture is dropped. The settings are copied before the push,
// so they are in place when the editor comes on screen; `delegate.lock()` gives null if the owner
// is gone.
void TakePhotoVC::openEditor(const gfx::Image& image, bool fromCamera) {
    auto* nav = navigationController();
    if (!nav) {
        return;
    }
    if (!ui::InterfaceFileRegistry::shared().contains(PhotoEditViewController::kInterfaceFileName)) {
        PhotoEditViewController::registerInterfaceFile();
    }
    auto editor = ui::make<PhotoEditViewController>();
    editor->sourceImage = image;
    editor->parentType = parentType;
    editor->isOldFacialMode = isOldFacialMode;
    editor->isAIBabyMode = isAIBabyMode;
    editor->delegate = delegate.lock();
    editor->isFromeCamera = fromCamera;
    editor->facialEnterType = facialEnterType;
    nav->pushViewController(editor, true);
}

void TakePhotoVC::loadView() {
    // Registration comes before the base call, which loads the view; later instances find the file
    // already there.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    ui::ViewController::loadView();
}
