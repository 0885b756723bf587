#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Image.h"
#include "platform/media/CaptureSession.h"
#include "platform/ui/View.h"

// What a camera screen hears from its TakePhotoHelper: the new preview layer (main queue, once per
// setup, before the session starts), a photo (main queue) and every frame (the "sample" queue; the
// receiver must not touch views there).
class TakePhotoProtocol {
public:
    virtual ~TakePhotoProtocol() = default;
    virtual void didCreatePreviewLayer(const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer) = 0;
    virtual void didTakePhoto(const gfx::Image& photo) = 0;
    virtual void didOutputSampleBuffer(media::CaptureVideoDataOutput& output,
                                       const media::SampleBuffer& sampleBuffer,
                                       media::CaptureConnection& connection) = 0;
};

// The live camera of a camera screen: one capture session with one camera input and three outputs
// (frames, stills, metadata), its preview layer, the still photo, the switch between the front and
// the back camera with a flip, and the choice, when the camera is not authorised, between asking
// the system and guiding the user to the settings.
//
// One per screen, held by it through std::shared_ptr (the outputs call it back weakly); the delegate
// is held weakly. Every setup builds everything afresh; the session of an earlier setup is stopped
// before the new one starts. Main thread, except the frame callback on "sample".
class TakePhotoHelper : public media::CaptureVideoDataOutputSampleBufferDelegate,
                        public std::enable_shared_from_this<TakePhotoHelper> {
public:
    using Completion = std::function<void(bool authorised)>;

    static constexpr const char* kFirstTimeOpenCameraKey = "Is_First_Time_Open_Camera";
    // Shared by the camera screens: a refusal guided on one leaves the others quiet.
    static constexpr const char* kRefusalGuideShownKey = "is_show_alert_when_refuse";
    static constexpr double kFlipDuration = 0.5;

    [[nodiscard]] static std::shared_ptr<TakePhotoHelper> make(std::weak_ptr<TakePhotoProtocol> delegate);
    explicit TakePhotoHelper(std::weak_ptr<TakePhotoProtocol> delegate);

    void setupCaptureSession();
    void capturePhoto();
    void switchCamera();

    void captureOutput(media::CaptureVideoDataOutput& output,
                       const media::SampleBuffer& sampleBuffer,
                       media::CaptureConnection& connection) override;

    // The first time: the system prompt (the key is set at once); later: the go-to-settings alert
    // after `delay` seconds.
    static void openCamera(double delay, Completion completion);
    static void onCameraAuthorization(const std::weak_ptr<TakePhotoHelper>& helper, bool granted);
    // The "f000_sys_guide" event and the go-to-settings alert on the top screen; false, and
    // nothing done, when there is no top screen.
    static bool showCameraGuide(Completion completion);
    // A screen's answer to a refused camera: `guide` runs on the first refusal only; `shownKey` in
    // the user defaults remembers that it ran.
    static void guideOnceAfterRefusal(const std::string& shownKey, const std::function<void()>& guide);
    [[nodiscard]] static bool isCameraAuthorised();
    // The camera area shows the new preview layer alone (a switch of camera brings a new one).
    static void showPreviewLayer(ui::View& area,
                                 const std::shared_ptr<media::CaptureVideoPreviewLayer>& layer);
    static void checkCameraAuthorization(bool openSettings, const Completion& completion);

    std::weak_ptr<TakePhotoProtocol> delegate;
    std::optional<media::CaptureDevice> captureDevice;
    std::shared_ptr<media::CaptureDeviceInput> input;
    std::shared_ptr<media::CaptureVideoDataOutput> output;
    std::shared_ptr<media::CaptureMetadataOutput> metaDataOutput;
    std::shared_ptr<media::CaptureStillImageOutput> imageOutPut;
    std::shared_ptr<media::CaptureVideoPreviewLayer> previewLayer;
    std::shared_ptr<media::CaptureSession> captureSession;
    std::shared_ptr<foundation::DispatchQueue> sample;
    std::shared_ptr<foundation::DispatchQueue> faceQueue;
    media::CaptureDevicePosition defaultDevicePosition = media::CaptureDevicePosition::front;
    gfx::Rect defaultPreviewFrame;
};
