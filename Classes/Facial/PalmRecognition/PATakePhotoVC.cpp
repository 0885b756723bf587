/*
 * Takes the palm capture from live camera frames to the analysis page. start() sets up the session
 * and, after a delay, lets frames through to the analyzer, whose point counts updateTips() turns
 * into tips on the main queue. A count above PalmprintsDefaultPointCount arms a one-shot timer,
 * and a lower one drops it. When the timer fires, the screen flashes white and pushAnalysis()
 * hands the best frame to the next page, or scans again if there is none.
 */
#include "Classes/Facial/PalmRecognition/PATakePhotoVC.h"

#include <algorithm>

#include "Classes/Facial/PalmRecognition/PAPhotoAnalyseVC.h"
#include "Classes/Facial/PalmRecognition/PalmRecognizeManager.h"
#include "Extensions/ColorExtension.h"
#include "Extensions/LabelExtension.h"
#include "Extensions/ViewControllerExtension.h"
#include "analytics/StatisticShortcuts.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Haptics.h"
#include "platform/ui/ImageAssets.h"
#include "platform/ui/Make.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

namespace {

// The least room under the camera area, for the tip, on short screens.
constexpr double kMinBottomHeight = 100;
constexpr double kPermissionDelay = 0.1;
const gfx::Size kCameraBufferSize{1080, 1920};

double now() {
    return foundation::currentClock()->now();
}

// The bar, the camera area with the sweep and the hand icon over it, and the tip below.
void buildFile(ui::InterfaceFileBuilder& file) {
    auto root = file.make<ui::View>(ui::Screen::bounds());
    root->setBackgroundColor(ColorExtension::initWithHex("2F2881"));
    auto nav = file.make<CameraNavView>();
    root->addSubview(nav);
    // Both heights are only starting values: the constraints are handed out as navH and bottomH,
    // and viewDidLoad() sets them for the actual screen. The camera area is pinned between the
    // two, so it gets the height they leave over.
    ui::layout::LayoutConstraint navHeight, bottomHeight;
    nav->makeConstraints([&](ConstraintMaker& make) {
        make.top().left().right().equalTo(*root);
        navHeight = make.height().equalTo(89);
    });
    auto bottom = file.make<ui::View>();
    root->addSubview(bottom);
    bottom->makeConstraints([&](ConstraintMaker& make) {
        make.left().right().bottom().equalTo(*root);
        bottomHeight = make.height().equalTo(kMinBottomHeight);
    });
    auto review = file.make<ui::View>();
    review->setClipsToBounds(true);
    review->setBackgroundColor(gfx::colors::black);
    root->addSubview(review);
    review->makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(nav->bottom());
        make.left().right().equalTo(*root);
        make.bottom().equalTo(bottom->top());
    });
    auto scan = file.make<PAScanView>();
    root->addSubview(scan);
    scan->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*review); });
    auto icon = file.make<PATakePhotoTipsIconView>();
    icon->setContentMode(gfx::ContentMode::scaleAspectFit);
    root->addSubview(icon);
    icon->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*review);
        make.size().equalTo(gfx::Size{180, 240});
    });
    auto tips = file.make<PATakePhotoTipsView>();
    bottom->addSubview(tips);
    tips->makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(*bottom);
        make.left().equalTo(*bottom).offset(20);
        make.right().equalTo(*bottom).offset(-20);
    });

    // bindOutlets() looks these objects up by name, so a name changed here has to change there
    // too.
    file.connect("view", std::shared_ptr<ui::View>(root));
    file.connect("navV", std::shared_ptr<ui::View>(nav));
    file.connect("cameraReview", review);
    file.connect("scanView", std::shared_ptr<ui::View>(scan));
    file.connect("tipsIconView", std::shared_ptr<ui::View>(icon));
    file.connect("tipsLabelView", std::shared_ptr<ui::View>(tips));
    file.connect("navH", navHeight);
    file.connect("bottomH", bottomHeight);
    file.addTopLevelObject(root);
}

}  // namespace

void PATakePhotoVC::registerInterfaceFile() {
    auto& registry = ui::InterfaceFileRegistry::shared();
    registry.add(kInterfaceFileName, buildFile);
    // The page contains a CameraNavView, which has an interface file of its own; it is added here
    // unless it is already registered.
    if (!registry.contains(CameraNavView::kInterfaceFileName)) {
        CameraNavView::registerInterfaceFile();
    }
}

void PATakePhotoVC::loadView() {
    // The file has to be in the registry before the base class loads the view. The check avoids
    // adding it again on a later visit.
    if (!ui::InterfaceFileRegistry::shared().contains(kInterfaceFileName)) {
        registerInterfaceFile();
    }
    ui::ViewController::loadView();
}

void PATakePhotoVC::bindOutlets(ui::OutletBinder& binder) {
    ui::ViewController::bindOutlets(binder);
    // The chain tries one outlet after another and stops at the first call that returns true.
    binder.outlet("navV", navV_) || binder.outlet("cameraReview", cameraReview_) ||
        binder.outlet("scanView", scanView_) || binder.outlet("tipsIconView", tipsIconView_) ||
        binder.outlet("tipsLabelView", tipsLabelView_) || binder.outlet("navH", navH_) ||
        binder.outlet("bottomH", bottomH_);
}

// Delayed blocks, timers and animation completions capture this weak pointer, so they neither keep
// a closed screen alive nor touch a destroyed one.
std::weak_ptr<PATakePhotoVC> PATakePhotoVC::weakSelf() {
    return std::dynamic_pointer_cast<PATakePhotoVC>(sharedController());
}

void PATakePhotoVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    FacialStaticsHelper::shared().facialEnterType = facialEnterType;
    FacialStaticsHelper::shared().logOperation("f000_face_camera");
    ViewControllerExtension::setAllowGesturePop(*this, false);

    auto self = weakSelf().lock();
    takePhoto = TakePhotoHelper::make(self);
    takePhoto->defaultDevicePosition = media::CaptureDevicePosition::back;
    takePhoto->defaultPreviewFrame = ui::Screen::bounds();

    if (auto nav = navV()) {
        nav->delegate = self;
        if (auto title = nav->titleL()) {
            LabelExtension::setLocalizableKey(
                *title, PalmRecognizeManager::shared().palmType == PalmRecognizeManager::Left
                            ? "Palm_Analyse_Left_Palm"
                            : "Palm_Analyse_Right_Palm");
        }
        if (auto help = nav->helpIcon()) {
            help->setHidden(true);
        }
        if (auto back = nav->backIcon()) {
            back->setImage(ui::imageNamed("pa_close"));
        }
    }
    const auto screen = ui::Screen::size();
    // The camera area should be 4:3, and the tip gets the rest. At 375 x 812 the bar is 89, the
    // camera 500 and the bottom 812 - 89 - 500 = 223. At 320 x 568 only about 76 would be left, so
    // the bottom takes the minimum of 100 and the camera area shrinks to 568 - 65 - 100 = 403.
    const double navHeight = screen.height >= 812 ? 89 : 65;
    (void)navH_.setConstant(navHeight);
    (void)bottomH_.setConstant(std::max(screen.height - navHeight - screen.width * 4 / 3, kMinBottomHeight));

    // Without permission viewWillAppear() starts nothing, so onCameraAuthorization() has to start
    // the scan once access is granted.
    if (!TakePhotoHelper::isCameraAuthorised()) {
        TakePhotoHelper::openCamera(kPermissionDelay, [weak = weakSelf()](bool granted) {
            if (auto me = weak.lock()) {
                me->onCameraAuthorization(granted);
            }
        });
    }
    // This is the white flash for timerAction(). It is added over the loaded views, fully
    // transparent and without user interaction, so it neither shows nor takes touches until then.
    captureView_ = ui::make<ui::View>(ui::Screen::bounds());
    captureView_->setBackgroundColor(gfx::colors::white);
    captureView_->setAlpha(0);
    captureView_->setUserInteractionEnabled(false);
    view()->addSubview(captureView_);

    analyzer->setDelegate(self);
    // The crop uses the same bar height and 4:3 ratio as the layout above; change them together.
    analyzer->setCropTop(navHeight, 4.0 / 3.0, kCameraBufferSize);
}

void PATakePhotoVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // This also runs on the way back from the analysis page, so each return begins a new scan.
    if (TakePhotoHelper::isCameraAuthorised()) {
        start();
    }
}

void PATakePhotoVC::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    if (takePhoto && takePhoto->captureSession) {
        takePhoto->captureSession->stopRunning();
    }
    // The flash may still be running at this point; pushAnalysis() checks the flag and then pushes
    // nothing. start() clears it on the next visit.
    closePage = true;
}

void PATakePhotoVC::start() {
    if (takePhoto) {
        takePhoto->setupCaptureSession();
    }
    pointCount = 0;
    closePage = false;
    type = PATakePhotoTipsType::NoPalm;
    // A capture timer left from the last visit would fire into a screen that is scanning anew.
    timer.reset();
    // Closes the gate for frames until the delayed block below opens it after kFeedDelay.
    hasShowTips = false;
    if (auto icon = tipsIconView()) {
        icon->setHidden(false);
        icon->type = type;
        icon->refresh();
    }
    foundation::DispatchQueue::main().asyncAfter(kFeedDelay, [weak = weakSelf()] {
        if (auto me = weak.lock()) {
            me->hasShowTips = true;
        }
    });
}

void PATakePhotoVC::onCameraAuthorization(bool granted) {
    if (granted) {
        start();
        return;
    }
    TakePhotoHelper::guideOnceAfterRefusal(isShowAlertWhenRefuse, [] {
        // The refusal is counted even with no screen to put the alert on.
        if (!TakePhotoHelper::showCameraGuide([](bool) {})) {
            logOperationEvent("f000_sys_guide", "1");
        }
    });
}

void PATakePhotoVC::didCreatePreviewLayer(const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer) {
    if (auto review = cameraReview()) {
        TakePhotoHelper::showPreviewLayer(*review, layer);
    }
}

void PATakePhotoVC::didOutputSampleBuffer(media::CaptureVideoDataOutput&,
                                          const media::SampleBuffer& sampleBuffer,
                                          media::CaptureConnection&) {
    // timerAction() clears the flag as well, so frames that arrive during the flash no longer
    // reach the analyzer.
    if (hasShowTips && sampleBuffer.imageBuffer) {
        analyzer->feed(sampleBuffer.imageBuffer);
    }
}

void PATakePhotoVC::onFeedResult(int count) {
    pointCount = count;
    // The count is stored at once, but views and timers are touched on the main queue only. If
    // several results queue up, updateTips() reads the latest count.
    foundation::DispatchQueue::main().async([weak = weakSelf()] {
        if (auto me = weak.lock()) {
            me->updateTips();
        }
    });
}

// The caller passes a separate flag for each kind of tip, so each can vibrate once. start() does
// not clear these flags.
void PATakePhotoVC::vibrateOnce(bool& given) {
    if (!given) {
        sys::playSystemSound(kVibrationSound);
        given = true;
    }
}

void PATakePhotoVC::updateTips() {
    const double time = now();
    // Limits the capture timer as well as the tip text: a result that comes too soon after the
    // last handled one is dropped whole.
    if (time - updataTime <= updataInterval) {
        return;
    }
    updataTime = time;
    auto icon = tipsIconView();
    const int count = pointCount;
    // Both comparisons are strict, so a count equal to a threshold falls into the lower group.
    if (count > PalmprintsDefaultPointCount) {
        type = PATakePhotoTipsType::Normal;
        // A running timer is left alone. Scheduling it anew with each good result would keep
        // pushing the capture back.
        if (!timer || !timer->isValid()) {
            timer = foundation::Timer::scheduled(kCaptureDelay, foundation::Repeats::No, [weak = weakSelf()] {
                if (auto me = weak.lock()) {
                    me->timerAction();
                }
            });
        }
        if (icon) {
            icon->stopTimer();
            icon->type = PATakePhotoTipsType::Normal;
            icon->refresh();
        }
    } else {
        if (count > palmDefaultPointCount) {
            type = PATakePhotoTipsType::NoPalmprints;
            vibrateOnce(isNoPalmPrintVibrate);
        } else {
            type = PATakePhotoTipsType::NoPalm;
            vibrateOnce(isNoPalmVibrate);
        }
        // Losing the lines cancels the pending capture, so the next good result waits the full
        // kCaptureDelay again.
        timer.reset();
        // Restarting a running blink on each update would begin its interval afresh and could keep
        // it from ever ticking.
        if (icon && !icon->hasTimer()) {
            icon->startTimer();
        }
    }
    if (auto tips = tipsLabelView()) {
        tips->type = type;
        tips->refresh();
    }
}

void PATakePhotoVC::timerAction() {
    // Spent, so a later visit can schedule the next capture (start() drops it).
    if (timer) {
        timer->invalidate();
    }
    if (auto icon = tipsIconView()) {
        icon->stopTimer();
        icon->setHidden(true);
    }
    if (auto scan = scanView()) {
        scan->lightImage()->layer().removeAllAnimations();
    }
    hasShowTips = false;
    // The blocks hold the flash view itself, so the animation can finish even if the screen has
    // gone.
    auto flash = captureView_;
    ui::View::animate(
        aniTime,
        [flash] {
            flash->setAlpha(1);
            flash->layoutIfNeeded();
        },
        [weak = weakSelf(), flash, duration = aniTime](bool) {
            // The fade-out starts when the fade-in completes and takes equally long. The push
            // waits for both, so the flash has cleared before the next page comes in.
            ui::View::animate(
                duration,
                [flash] {
                    flash->setAlpha(0);
                    flash->layoutIfNeeded();
                },
                [weak](bool) {
                    if (auto me = weak.lock()) {
                        me->pushAnalysis();
                    }
                });
        });
}

void PATakePhotoVC::pushAnalysis() {
    auto* nav = navigationController();
    // The user may have left during the flash, or the screen may no longer be in a navigation
    // stack; either way nothing is pushed.
    if (!nav || closePage) {
        return;
    }
    std::shared_ptr<PAPhotoAnalyseVC> analysis;
    // The callback captures locals by reference and `analysis` is read right after the call, so it
    // relies on running before fetchBestResult() returns. With no best frame, `analysis` stays
    // null.
    analyzer->fetchBestResult(
        [&](std::shared_ptr<const gfx::PixelBuffer> best, const PalmLinePoints& points, int direction) {
            if (!best) {
                return;
            }
            analysis = ui::make<PAPhotoAnalyseVC>();
            analysis->bf = std::move(best);
            analysis->sourceImage = points;
            analysis->dir = direction;
            analysis->isFromeCamera = true;
            analysis->facialEnterType = facialEnterType;
        });
    if (!analysis) {
        // Nothing was seen since the scan began: scan on.
        start();
        return;
    }
    nav->pushViewController(analysis, true);
}

void PATakePhotoVC::cameraNavDidTapBack() {
    // Set before the pop, so a capture already under way cannot push a page while this one is
    // closing.
    closePage = true;
    FacialStaticsHelper::shared().facialEnterType = facialEnterType;
    FacialStaticsHelper::shared().logEvent("c000_face_camera", "4");
    if (auto* nav = navigationController()) {
        nav->popViewController(true);
    }
}
