/*
 * Sets up a capture session, hands its preview layer, frames and photos to the delegate, and
 * decides how to ask for camera access. Photos and switching depend on `input`, which is empty
 * until setupCaptureSession() has found a camera, so both do nothing before that. The static
 * methods need no helper object: they read the permission state, show the guide and remember in
 * the user defaults what was already shown. Their result comes back through a completion, which
 * may lead to a setup.
 */
#include "Classes/Facial/Camera/TakePhotoHelper.h"

#include "Classes/Facial/Common/AuthTool.h"
#include "Extensions/ViewControllerExtension.h"
#include "analytics/StatisticShortcuts.h"
#include "core/AppSettings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/system/Permissions.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

std::optional<media::CaptureDevice> firstDevice(media::CaptureDevicePosition position) {
    for (const auto& device : media::CaptureDeviceList::devices()) {
        if (device.position == position) {
            return device;
        }
    }
    return std::nullopt;
}

std::shared_ptr<ui::ViewController> topController() {
    auto window = ui::Application::shared().keyWindow();
    if (!window || !window->rootViewController()) {
        return nullptr;
    }
    return ViewControllerExtension::topViewController(window->rootViewController());
}

}  // namespace

std::shared_ptr<TakePhotoHelper> TakePhotoHelper::make(std::weak_ptr<TakePhotoProtocol> delegate) {
    return std::make_shared<TakePhotoHelper>(std::move(delegate));
}

TakePhotoHelper::TakePhotoHelper(std::weak_ptr<TakePhotoProtocol> delegate)
    : delegate(std::move(delegate)),
      output(media::CaptureVideoDataOutput::make()),
      metaDataOutput(media::CaptureMetadataOutput::make()),
      imageOutPut(media::CaptureStillImageOutput::make()),
      captureSession(media::CaptureSession::make()),
      sample(foundation::DispatchQueue::makeSerial("sample")),
      faceQueue(foundation::DispatchQueue::makeSerial("face")) {
    // The frame is 3:4 in portrait: a width of 390 gives 390 by 520. setupCaptureSession() tests
    // for this ratio when it picks the preset.
    const double width = ui::Screen::size().width;
    defaultPreviewFrame = gfx::Rect(0, 0, width, width * 4 / 3);
}

void TakePhotoHelper::setupCaptureSession() {
    // At most one session runs: the one of an earlier setup stops before it is dropped.
    if (captureSession) {
        captureSession->stopRunning();
    }
    output = media::CaptureVideoDataOutput::make();
    imageOutPut = media::CaptureStillImageOutput::make();
    metaDataOutput = media::CaptureMetadataOutput::make();
    captureSession = media::CaptureSession::make();
    sample = foundation::DispatchQueue::makeSerial("sample");
    faceQueue = foundation::DispatchQueue::makeSerial("face");

    // Without a camera or an input, setup ends with the new session idle, and the delegate gets no
    // preview layer.
    captureDevice = firstDevice(defaultDevicePosition);
    if (!captureDevice) {
        return;
    }
    auto newInput = media::CaptureDeviceInput::make(*captureDevice);
    if (!newInput) {
        return;
    }
    input = newInput;
    // weak_from_this() needs the helper to be owned by a shared_ptr, which make() provides; a
    // helper on the stack would pass an empty pointer here.
    output->setSampleBufferDelegate(weak_from_this(), sample);
    metaDataOutput->setMetadataObjectsDelegate(weak_from_this(), faceQueue);

    // The exact comparison holds for the default frame because the constructor computes its height
    // with the same expression. A frame of 390 by 520 takes photo; 390 by 600 takes high.
    const auto preset = defaultPreviewFrame.height() == defaultPreviewFrame.width() * 4 / 3
                            ? media::CaptureSessionPreset::photo
                            : media::CaptureSessionPreset::high;
    if (captureSession->canSetSessionPreset(preset)) {
        captureSession->setSessionPreset(preset);
    }
    if (captureSession->canAddInput(input)) {
        captureSession->addInput(input);
    }
    if (captureSession->canAddOutput(imageOutPut)) {
        captureSession->addOutput(imageOutPut);
    }
    if (captureSession->canAddOutput(output)) {
        captureSession->addOutput(output);
        if (auto* connection = output->connectionWithMediaType()) {
            connection->setVideoOrientation(media::CaptureVideoOrientation::portrait);
        }
        output->setVideoSettingsPixelFormat(media::kCVPixelFormatType_32BGRA);
    }
    if (captureSession->canAddOutput(metaDataOutput)) {
        captureSession->addOutput(metaDataOutput);
        // The types are read after the output is added, as they depend on the session's input. If
        // faces are not among them, setup returns before the preview layer is made and the session
        // started.
        const auto types = metaDataOutput->availableMetadataObjectTypes();
        if (std::find(types.begin(), types.end(), media::CaptureMetadataOutput::kMetadataObjectTypeFace) ==
            types.end()) {
            return;
        }
    }
    previewLayer = media::CaptureVideoPreviewLayer::make(captureSession);
    previewLayer->setFrame(defaultPreviewFrame);
    previewLayer->setVideoGravity(media::VideoGravity::resizeAspectFill);
    if (auto receiver = delegate.lock()) {
        receiver->didCreatePreviewLayer(previewLayer);
    }
    captureSession->startRunning();
}

void TakePhotoHelper::capturePhoto() {
    auto* connection = imageOutPut->connectionWithMediaType();
    if (!connection || !connection->isEnabled() || !connection->isActive() || !input) {
        return;
    }
    // The position is read at each shot because switchCamera() may have replaced the input. Front
    // and unspecified cameras give a mirrored picture, the back camera a plain one.
    const auto position = input->device().position;
    connection->setVideoMirrored(position == media::CaptureDevicePosition::front ||
                                 position == media::CaptureDevicePosition::unspecified);
    // Decoding happens in the callback, and only the finished image goes to the main queue. A
    // missing buffer, missing JPEG data or a failed decoding ends the shot without a word to the
    // delegate. The weak pointer lets the helper go away while a shot is pending.
    imageOutPut->captureStillImageAsynchronously(
        *connection,
        [weak = weak_from_this()](std::optional<media::SampleBuffer> buffer, const std::string&) {
            if (!buffer) {
                return;
            }
            auto data = media::CaptureStillImageOutput::jpegStillImageNSDataRepresentation(*buffer);
            if (!data) {
                return;
            }
            auto image = gfx::Image::decode(*data);
            if (!image) {
                return;
            }
            foundation::DispatchQueue::main().async([weak, image = *image] {
                auto self = weak.lock();
                if (!self) {
                    return;
                }
                if (auto receiver = self->delegate.lock()) {
                    receiver->didTakePhoto(image);
                }
            });
        });
}

void TakePhotoHelper::switchCamera() {
    if (media::CaptureDeviceList::devices().size() <= 1 || !input) {
        return;
    }
    const auto position = input->device().position;
    const bool fromFront = position == media::CaptureDevicePosition::front;
    auto flip =
        ui::Transition::make(ui::Transition::Type::oglFlip, fromFront ? ui::Transition::Subtype::fromLeft
                                                                      : ui::Transition::Subtype::fromRight);
    flip->setTimingFunction(ui::TimingFunction::easeInEaseOut());
    flip->setDuration(kFlipDuration);
    if (previewLayer) {
        previewLayer->addAnimation(flip, "");
    }
    // Only front leads to back; a camera in back or unspecified position leads to front.
    const auto device =
        firstDevice(fromFront ? media::CaptureDevicePosition::back : media::CaptureDevicePosition::front);
    if (!device) {
        return;
    }
    // The new input is made before the session is touched, so a failure leaves the present camera
    // in place.
    auto newInput = media::CaptureDeviceInput::make(*device);
    if (!newInput) {
        printLog("camera setup error");
        return;
    }
    // The swap is one transaction. The old input leaves first to make room for the new one, and is
    // put back if the session refuses it. `input` changes only on success, so capturePhoto()
    // mirrors by the camera really in use.
    captureSession->beginConfiguration();
    captureSession->removeInput(input);
    if (captureSession->canAddInput(newInput)) {
        captureSession->addInput(newInput);
        input = newInput;
    } else {
        captureSession->addInput(input);
    }
    captureSession->commitConfiguration();
}

void TakePhotoHelper::captureOutput(media::CaptureVideoDataOutput& videoOutput,
                                    const media::SampleBuffer& sampleBuffer,
                                    media::CaptureConnection& connection) {
    if (auto receiver = delegate.lock()) {
        receiver->didOutputSampleBuffer(videoOutput, sampleBuffer, connection);
    }
}

// Does not check the permission itself; callers ask isCameraAuthorised() first. The delay applies
// to the guide alone, and the alert goes on whichever controller is on top when it ends.
void TakePhotoHelper::openCamera(double delay, Completion completion) {
    auto& defaults = foundation::UserDefaults::standard();
    if (!defaults.boolForKey(kFirstTimeOpenCameraKey)) {
        AuthTool::requestCameraAuthorization(completion);
        defaults.set(kFirstTimeOpenCameraKey, true);
        return;
    }
    foundation::DispatchQueue::main().asyncAfter(
        delay, [completion = std::move(completion)] { showCameraGuide(completion); });
}

void TakePhotoHelper::onCameraAuthorization(const std::weak_ptr<TakePhotoHelper>& helper, bool granted) {
    if (!granted) {
        return;
    }
    printLog("Camera 请求权限成功");
    if (auto self = helper.lock()) {
        self->setupCaptureSession();
    }
}

bool TakePhotoHelper::showCameraGuide(Completion completion) {
    auto top = topController();
    if (!top) {
        return false;
    }
    logOperationEvent("f000_sys_guide", "1");
    AuthTool::showPermissionAlert(PermissionKind::camera, *top,
                                  [completion = std::move(completion)](bool openSettings) {
                                      checkCameraAuthorization(openSettings, completion);
                                  });
    return true;
}

// The key is written after `guide` returns, whatever it did, so a second refusal with the same key
// does nothing.
void TakePhotoHelper::guideOnceAfterRefusal(const std::string& shownKey, const std::function<void()>& guide) {
    auto& defaults = foundation::UserDefaults::standard();
    if (defaults.boolForKey(shownKey)) {
        return;
    }
    guide();
    defaults.set(shownKey, true);
}

bool TakePhotoHelper::isCameraAuthorised() {
    return sys::Permissions::shared().status(sys::PermissionKind::camera) ==
           sys::AuthorizationStatus::authorized;
}

void TakePhotoHelper::showPreviewLayer(ui::View& area,
                                       const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer) {
    // The loop walks a local copy, because removing a layer changes the area's own list.
    const auto sublayers = area.layer().sublayers();
    for (const auto& sublayer : sublayers) {
        sublayer->removeFromSuperlayer();
    }
    area.layer().addSublayer(layer);
}

// The completion runs only if the user chose the settings, with the permission as it stands at
// that moment. Declining is only logged, as "2".
void TakePhotoHelper::checkCameraAuthorization(bool openSettings, const Completion& completion) {
    if (openSettings && completion) {
        completion(isCameraAuthorised());
    }
    logOperationEvent("c000_sys_guide", "1", openSettings ? "1" : "2");
}
