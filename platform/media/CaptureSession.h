#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/PlayerLayer.h"
#include "platform/ui/Layer.h"

namespace media {

namespace internal {
class CaptureSource;
}

class CaptureSession;
class CaptureOutput;

// The picture sizes a session can deliver, always portrait.
enum class CaptureSessionPreset { photo, high };
// photo 1080 × 1440 (3:4), high 1080 × 1920 (9:16).
[[nodiscard]] gfx::Size captureSessionPresetSize(CaptureSessionPreset preset);

// The one pixel format frames come in: 32-bit BGRA ('BGRA').
inline constexpr std::uint32_t kCVPixelFormatType_32BGRA = 0x42475241;

enum class CaptureVideoOrientation {
    portrait = 1,
    portraitUpsideDown = 2,
    landscapeRight = 3,
    landscapeLeft = 4
};

// One frame of the camera (CMSampleBuffer): the picture and the session time it was taken at. The
// picture is shared and never written again, so a consumer may keep it past the callback.
struct SampleBuffer {
    std::shared_ptr<const gfx::PixelBuffer> imageBuffer;
    double presentationTimeStamp = 0;
};

// Opens a device's source (CaptureDeviceInput): a folder of photos (each held kPhotoHoldSeconds, in
// name order, looped) or a video file (looped), decoded with the media layer's video decoder. A V4L2
// camera node is not opened by this layer yet: its input cannot be created. Main thread only.
class CaptureDeviceInput {
public:
    static constexpr double kPhotoHoldSeconds = 2;

    // None, with the reason, when the source does not open or holds no picture.
    [[nodiscard]] static std::shared_ptr<CaptureDeviceInput> make(const CaptureDevice& device,
                                                                  std::string* error = nullptr);
    ~CaptureDeviceInput();

    [[nodiscard]] const CaptureDevice& device() const { return device_; }
    // The source's picture at `seconds` since the session started running (main thread).
    [[nodiscard]] std::optional<gfx::Image> frameAt(double seconds);

private:
    CaptureDeviceInput() = default;
    CaptureDevice device_;
    std::unique_ptr<internal::CaptureSource> source_;
};

// The link between the session's input and one output (AVCaptureConnection). Enabled unless told
// otherwise; active while its session runs with an input. Main thread only.
class CaptureConnection {
public:
    explicit CaptureConnection(CaptureOutput& output) : output_(&output) {}

    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool isVideoMirrored() const { return mirrored_; }
    void setVideoMirrored(bool mirrored) { mirrored_ = mirrored; }
    [[nodiscard]] CaptureVideoOrientation videoOrientation() const { return orientation_; }
    void setVideoOrientation(CaptureVideoOrientation orientation) { orientation_ = orientation; }

private:
    CaptureOutput* output_;
    bool enabled_ = true;
    bool mirrored_ = false;
    CaptureVideoOrientation orientation_ = CaptureVideoOrientation::portrait;
};

// What every output shares: its session (set while attached) and its video connection, which
// exists only while it is attached to a session. Main thread only.
class CaptureOutput {
public:
    virtual ~CaptureOutput() = default;
    [[nodiscard]] CaptureConnection* connectionWithMediaType() { return session_ ? &connection_ : nullptr; }
    [[nodiscard]] CaptureSession* session() const { return session_; }

protected:
    CaptureOutput() : connection_(*this) {}

private:
    friend class CaptureSession;
    CaptureSession* session_ = nullptr;
    CaptureConnection connection_;
};

class CaptureVideoDataOutput;
// The receiver of video frames; called on the queue the output was given, one frame at a time.
class CaptureVideoDataOutputSampleBufferDelegate {
public:
    virtual ~CaptureVideoDataOutputSampleBufferDelegate() = default;
    virtual void captureOutput(CaptureVideoDataOutput& output,
                               const SampleBuffer& sampleBuffer,
                               CaptureConnection& connection) = 0;
};

// Every frame of the running session, scaled to the preset's size (AVCaptureVideoDataOutput).
class CaptureVideoDataOutput : public CaptureOutput {
public:
    [[nodiscard]] static std::shared_ptr<CaptureVideoDataOutput> make() {
        return std::shared_ptr<CaptureVideoDataOutput>(new CaptureVideoDataOutput());
    }
    void setSampleBufferDelegate(std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate,
                                 std::shared_ptr<foundation::DispatchQueue> queue);
    // Only kCVPixelFormatType_32BGRA is delivered, whatever is asked.
    void setVideoSettingsPixelFormat(std::uint32_t format) { pixelFormat_ = format; }
    [[nodiscard]] std::uint32_t videoSettingsPixelFormat() const { return pixelFormat_; }

private:
    friend class CaptureSession;
    CaptureVideoDataOutput() = default;
    std::mutex mutex_;
    std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate_;
    std::shared_ptr<foundation::DispatchQueue> queue_;
    std::uint32_t pixelFormat_ = kCVPixelFormatType_32BGRA;
};

// Still photos of the current frame (AVCaptureStillImageOutput). The completion runs on the global
// queue; a mirrored connection gives a mirrored photo.
class CaptureStillImageOutput : public CaptureOutput {
public:
    using Completion = std::function<void(std::optional<SampleBuffer> sample, std::string error)>;

    [[nodiscard]] static std::shared_ptr<CaptureStillImageOutput> make() {
        return std::shared_ptr<CaptureStillImageOutput>(new CaptureStillImageOutput());
    }
    void captureStillImageAsynchronously(CaptureConnection& connection, Completion completion);
    // The sample's picture as JPEG (quality 0.9).
    [[nodiscard]] static std::optional<foundation::Bytes> jpegStillImageNSDataRepresentation(
        const SampleBuffer& sample);

private:
    CaptureStillImageOutput() = default;
};

// Metadata of the frames (AVCaptureMetadataOutput): offers the face type, as a phone camera does,
// once attached to a session with an input; it never finds an object, since faces are found
// elsewhere.
class CaptureMetadataOutput : public CaptureOutput {
public:
    static constexpr const char* kMetadataObjectTypeFace = "face";

    [[nodiscard]] static std::shared_ptr<CaptureMetadataOutput> make() {
        return std::shared_ptr<CaptureMetadataOutput>(new CaptureMetadataOutput());
    }
    [[nodiscard]] std::vector<std::string> availableMetadataObjectTypes() const;
    void setMetadataObjectTypes(std::vector<std::string> types) { types_ = std::move(types); }
    [[nodiscard]] const std::vector<std::string>& metadataObjectTypes() const { return types_; }
    // Kept only to mirror the phone's interface: nothing is ever delivered to it.
    void setMetadataObjectsDelegate(std::weak_ptr<void> delegate,
                                    std::shared_ptr<foundation::DispatchQueue> queue) {
        delegate_ = std::move(delegate);
        queue_ = std::move(queue);
    }

private:
    CaptureMetadataOutput() = default;
    std::vector<std::string> types_;
    std::weak_ptr<void> delegate_;
    std::shared_ptr<foundation::DispatchQueue> queue_;
};

class CaptureVideoPreviewLayer;

// One camera session (AVCaptureSession): at most one input, any number of outputs and preview
// layers. While running, the input's picture is taken every 1/30 s of the clock (a repeating timer
// on the main run loop, so the manual clock steps frames), scaled on the session's "capture" queue
// to fill the preset's size, centred, and handed to the video-data outputs' queues; the preview
// layers show the picture on the main thread. Destroying the session stops it.
//
// Configuration and start/stop on the main thread; the outputs' delegates run on their queues.
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static constexpr double kFrameInterval = 1.0 / 30;

    [[nodiscard]] static std::shared_ptr<CaptureSession> make();
    ~CaptureSession();
    CaptureSession(const CaptureSession&) = delete;
    CaptureSession& operator=(const CaptureSession&) = delete;

    [[nodiscard]] bool canSetSessionPreset(CaptureSessionPreset) const { return true; }
    void setSessionPreset(CaptureSessionPreset preset) { preset_ = preset; }
    [[nodiscard]] CaptureSessionPreset sessionPreset() const { return preset_; }

    [[nodiscard]] bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
    void addInput(std::shared_ptr<CaptureDeviceInput> input);
    void removeInput(const std::shared_ptr<CaptureDeviceInput>& input);
    [[nodiscard]] const std::vector<std::shared_ptr<CaptureDeviceInput>>& inputs() const { return inputs_; }

    [[nodiscard]] bool canAddOutput(const std::shared_ptr<CaptureOutput>& output) const;
    void addOutput(std::shared_ptr<CaptureOutput> output);
    [[nodiscard]] const std::vector<std::shared_ptr<CaptureOutput>>& outputs() const { return outputs_; }

    // Changes between these two apply together at the commit.
    void beginConfiguration() { ++configuring_; }
    void commitConfiguration();

    void startRunning();
    void stopRunning();
    [[nodiscard]] bool isRunning() const { return timer_ != nullptr; }

    // The latest scaled frame, for the still output; none before the first (any thread).
    [[nodiscard]] std::optional<SampleBuffer> latestSample() const;
    // The picture of the input now, scaled to the preset (main thread), for a still before any frame.
    [[nodiscard]] std::optional<SampleBuffer> sampleNow();

    // Sessions running in this process (each start counts until its stop), for tests and the host.
    [[nodiscard]] static int runningCount();

private:
    friend class CaptureVideoPreviewLayer;
    CaptureSession() = default;
    void tick();
    void addPreviewLayer(CaptureVideoPreviewLayer* layer) { previews_.push_back(layer); }
    void removePreviewLayer(CaptureVideoPreviewLayer* layer);

    CaptureSessionPreset preset_ = CaptureSessionPreset::high;
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<CaptureOutput>> outputs_;
    std::vector<CaptureVideoPreviewLayer*> previews_;
    int configuring_ = 0;
    std::unique_ptr<foundation::Timer> timer_;
    double startTime_ = 0;
    std::shared_ptr<foundation::DispatchQueue> captureQueue_;

    mutable std::mutex mutex_;
    std::optional<SampleBuffer> latest_;
};

// Shows its session's latest picture (AVCaptureVideoPreviewLayer), placed by the video gravity;
// a front camera's picture is shown mirrored, as a mirror would. Holds the session. Main thread.
class CaptureVideoPreviewLayer : public ui::Layer {
public:
    [[nodiscard]] static std::shared_ptr<CaptureVideoPreviewLayer> make(
        std::shared_ptr<CaptureSession> session);
    CaptureVideoPreviewLayer() = default;
    ~CaptureVideoPreviewLayer() override;

    [[nodiscard]] const std::shared_ptr<CaptureSession>& session() const { return session_; }
    [[nodiscard]] VideoGravity videoGravity() const { return gravity_; }
    void setVideoGravity(VideoGravity gravity);
    // Frames shown so far.
    [[nodiscard]] int framesShown() const { return framesShown_; }

private:
    friend class CaptureSession;
    void show(const gfx::Image& picture, bool mirrored);

    std::shared_ptr<CaptureSession> session_;
    VideoGravity gravity_ = VideoGravity::resizeAspect;
    int framesShown_ = 0;
};

}  // namespace media
