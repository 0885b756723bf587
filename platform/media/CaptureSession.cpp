/*
 * Turns a photo folder or a looping video file into a live camera feed. While a session runs, a
 * timer tick takes the picture due from its input, shows it in the preview layers, and passes it
 * to a serial capture queue. There it is scaled to the preset size, stored as the latest sample
 * under the session's mutex, and sent to each video output's delegate on that delegate's queue.
 * Still capture uses the latest sample or makes one on the spot. Layers hold their session, while
 * the session keeps bare pointers to layers, and outputs a bare pointer to the session, so the
 * destructors undo these links.
 */
#include "platform/media/CaptureSession.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"
#include "platform/media/internal/VideoDecoder.h"
#include "platform/media/internal/VideoGravityMode.h"

namespace media {

namespace internal {

// Where an input's pictures come from.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;
    // The picture due at this many seconds after the session's start, or nothing while none is
    // ready.
    [[nodiscard]] virtual std::optional<gfx::Image> frameAt(double seconds) = 0;
};

namespace {

class PhotoFolderSource final : public CaptureSource {
public:
    // The list must not be empty, since frameAt takes a remainder by its size; openSource refuses
    // a folder without a loadable photo.
    explicit PhotoFolderSource(std::vector<gfx::Image> photos) : photos_(std::move(photos)) {}
    std::optional<gfx::Image> frameAt(double seconds) override {
        // Times below zero count as zero, and the index wraps: with three photos, 4.5 hold times
        // give index 4, which shows photo 1.
        const auto index =
            static_cast<std::size_t>(std::max(0.0, seconds) / CaptureDeviceInput::kPhotoHoldSeconds);
        return photos_[index % photos_.size()];
    }

private:
    std::vector<gfx::Image> photos_;
};

// A looped clip: the decoder runs a few frames ahead on its own queue; at the clip's end it seeks
// back to the start and the clip's time starts again.
class VideoFileSource final : public CaptureSource {
public:
    explicit VideoFileSource(std::shared_ptr<VideoDecoder> decoder) : decoder_(std::move(decoder)) {
        // Starts decoding now, ahead of the first frameAt.
        decoder_->requestMore();
    }
    ~VideoFileSource() override { decoder_->cancel(); }
    std::optional<gfx::Image> frameAt(double seconds) override {
        const double duration = decoder_->duration();
        double local = seconds - loopStart_;
        // A duration of zero never loops, which also avoids dividing by it.
        if (duration > 0 && local >= duration) {
            // Advances by whole loops, however late the call is: for a 10-second clip first asked
            // at 25 seconds, loopStart_ becomes 20 and local 5.
            loopStart_ += std::floor(local / duration) * duration;
            local = seconds - loopStart_;
            decoder_->seek(0);
        }
        // When no new frame is due, the last one is repeated, so a slow decoder or a seek does not
        // blank the picture. Nothing is returned only until the first frame arrives.
        if (auto frame = decoder_->takeFrameDueAt(local)) {
            last_ = frame->image;
        }
        decoder_->requestMore();
        return last_;
    }

private:
    std::shared_ptr<VideoDecoder> decoder_;
    std::optional<gfx::Image> last_;
    double loopStart_ = 0;
};

bool isPhotoFile(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can give for non-ASCII names.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// Opens a directory as a photo folder and anything else as a video. On failure it returns null and
// puts the reason in error when the caller gave one.
std::unique_ptr<CaptureSource> openSource(const CaptureDevice& device, std::string* error) {
    const auto fail = [&](std::string reason) -> std::unique_ptr<CaptureSource> {
        if (error) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    if (device.isV4L2) {
        return fail("camera nodes are not opened: " + device.source);
    }
    std::error_code ec;
    const std::filesystem::path path = device.source;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
            if (entry.is_regular_file() && isPhotoFile(entry.path())) {
                files.push_back(entry.path());
            }
        }
        // Photos play in path order, not in the unspecified order of the directory.
        std::sort(files.begin(), files.end());
        std::vector<gfx::Image> photos;
        for (const auto& file : files) {
            // A file that does not load is skipped; only a folder left with no photo at all is an
            // error.
            if (auto image = gfx::Image::fromFile(file, 1.0)) {
                photos.push_back(image->normalized());
            }
        }
        if (photos.empty()) {
            return fail("no photo in " + device.source);
        }
        return std::make_unique<PhotoFolderSource>(std::move(photos));
    }
    std::string reason;
    auto decoder = VideoDecoder::open(device.source, &reason);
    if (!decoder) {
        return fail(reason);
    }
    return std::make_unique<VideoFileSource>(std::move(decoder));
}

// Sessions running now in the whole process, raised and lowered once per start and stop.
std::atomic<int> gRunning{0};

// The picture scaled to fill size, centred (the overflow cut evenly from both sides).
std::shared_ptr<const gfx::PixelBuffer> fill(const gfx::Image& picture, gfx::Size size) {
    auto pixels = gfx::PixelBuffer::fromImage(picture, gfx::PixelFormat::bgra32);
    if (!pixels) {
        return nullptr;
    }
    const double sw = pixels->width();
    const double sh = pixels->height();
    // The larger ratio makes the picture cover the whole target. A 4000x3000 picture for 1080x1440
    // has ratios 0.27 and 0.48; at 0.48 the part used is 2250x3000, starting 875 pixels from the
    // left.
    const double scale = std::max(size.width / sw, size.height / sh);
    const double cw = size.width / scale;
    const double ch = size.height / scale;
    const gfx::Rect source((sw - cw) / 2, (sh - ch) / 2, cw, ch);
    auto scaled = pixels->scaled(source, static_cast<int>(size.width), static_cast<int>(size.height));
    if (!scaled) {
        return nullptr;
    }
    return std::make_shared<const gfx::PixelBuffer>(std::move(*scaled));
}

}  // namespace
}  // namespace internal

gfx::Size captureSessionPresetSize(CaptureSessionPreset preset) {
    return preset == CaptureSessionPreset::photo ? gfx::Size{1080, 1440} : gfx::Size{1080, 1920};
}

// ---- input

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::make(const CaptureDevice& device,
                                                             std::string* error) {
    // Opened before the input is created, so an input returned from here has a source, which
    // frameAt uses without a check.
    auto source = internal::openSource(device, error);
    if (!source) {
        return nullptr;
    }
    auto input = std::shared_ptr<CaptureDeviceInput>(new CaptureDeviceInput());
    input->device_ = device;
    input->source_ = std::move(source);
    return input;
}

CaptureDeviceInput::~CaptureDeviceInput() = default;

std::optional<gfx::Image> CaptureDeviceInput::frameAt(double seconds) {
    return source_->frameAt(seconds);
}

// ---- connection and outputs

bool CaptureConnection::isActive() const {
    const CaptureSession* session = output_->session();
    return session && session->isRunning() && !session->inputs().empty();
}

void CaptureVideoDataOutput::setSampleBufferDelegate(
    std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate,
    std::shared_ptr<foundation::DispatchQueue> queue) {
    // Delegate and queue change together under the lock the capture queue takes to copy them, so a
    // frame never goes to a new delegate on the old queue.
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

void CaptureStillImageOutput::captureStillImageAsynchronously(CaptureConnection& connection,
                                                              Completion completion) {
    CaptureSession* session = this->session();
    std::optional<SampleBuffer> sample;
    if (session && connection.isActive()) {
        sample = session->latestSample();
        if (!sample) {
            // Covers a shot taken after the start but before the first frame has been scaled. This
            // one is scaled on the caller's thread.
            sample = session->sampleNow();
        }
    }
    // Read now, so that a later change of the connection does not affect this shot and the block
    // needs no reference to it.
    const bool mirrored = connection.isVideoMirrored();
    // The completion runs on the global queue in every case, failures included, never inside this
    // call.
    foundation::DispatchQueue::global().async([sample = std::move(sample), mirrored, completion] {
        if (!sample || !sample->imageBuffer) {
            completion(std::nullopt, "no frame");
            return;
        }
        if (!mirrored) {
            completion(sample, "");
            return;
        }
        // The sample's pixels are shared with the session and other receivers, so the flip works
        // on a copy.
        gfx::PixelBuffer flipped = *sample->imageBuffer;
        const int w = flipped.width();
        for (int y = 0; y < flipped.height(); ++y) {
            // A bgra32 pixel is four bytes, so reversing 32-bit words mirrors the row and keeps
            // each pixel's channel order.
            auto* row = reinterpret_cast<std::uint32_t*>(flipped.row(y));
            std::reverse(row, row + w);
        }
        completion(SampleBuffer{std::make_shared<const gfx::PixelBuffer>(std::move(flipped)),
                                sample->presentationTimeStamp},
                   "");
    });
}

std::optional<foundation::Bytes> CaptureStillImageOutput::jpegStillImageNSDataRepresentation(
    const SampleBuffer& sample) {
    if (!sample.imageBuffer) {
        return std::nullopt;
    }
    auto image = sample.imageBuffer->toImage();
    if (!image) {
        return std::nullopt;
    }
    return image->encodeJPEG(0.9);
}

std::vector<std::string> CaptureMetadataOutput::availableMetadataObjectTypes() const {
    // Faces are offered only once the output is in a session that has an input, so add both before
    // asking.
    if (!session() || session()->inputs().empty()) {
        return {};
    }
    return {kMetadataObjectTypeFace};
}

// ---- session

std::shared_ptr<CaptureSession> CaptureSession::make() {
    auto session = std::shared_ptr<CaptureSession>(new CaptureSession());
    session->captureQueue_ = foundation::DispatchQueue::makeSerial("capture");
    return session;
}

CaptureSession::~CaptureSession() {
    // Stopping comes first because the timer's block holds a bare pointer to this session. Outputs
    // may outlive it, so their back pointers are then cleared, and their connections read as
    // inactive.
    stopRunning();
    for (auto& output : outputs_) {
        output->session_ = nullptr;
    }
}

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
    // A session takes one input at a time; to switch cameras, remove the old input before adding
    // the new one.
    return input && inputs_.empty();
}

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
    if (canAddInput(input)) {
        inputs_.push_back(std::move(input));
    }
}

void CaptureSession::removeInput(const std::shared_ptr<CaptureDeviceInput>& input) {
    std::erase(inputs_, input);
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureOutput>& output) const {
    // An output belongs to at most one session, because it has a single back pointer.
    return output && output->session_ == nullptr;
}

void CaptureSession::addOutput(std::shared_ptr<CaptureOutput> output) {
    if (canAddOutput(output)) {
        output->session_ = this;
        outputs_.push_back(std::move(output));
    }
}

void CaptureSession::commitConfiguration() {
    // Commits nest: from 2 the first leaves 1 and ticks stay held back, and the second reaches 0.
    // An extra commit stays at 0.
    configuring_ = std::max(0, configuring_ - 1);
    if (configuring_ == 0) {
        // A new input starts with a fresh picture: the last frame of the old one is not kept.
        std::lock_guard lock(mutex_);
        latest_.reset();
    }
}

void CaptureSession::startRunning() {
    // The timer doubles as the running flag. Without this check a second start would count the
    // session twice and restart its time.
    if (timer_) {
        return;
    }
    ++internal::gRunning;
    // Frame times and sample time stamps count from this moment.
    startTime_ = foundation::currentClock()->now();
    timer_ = foundation::Timer::scheduled(kFrameInterval, foundation::Repeats::Yes, [this] { tick(); });
}

void CaptureSession::stopRunning() {
    if (!timer_) {
        return;
    }
    --internal::gRunning;
    timer_.reset();
}

int CaptureSession::runningCount() {
    return internal::gRunning.load();
}

std::optional<SampleBuffer> CaptureSession::latestSample() const {
    std::lock_guard lock(mutex_);
    return latest_;
}

// Takes a picture from the input without storing it as the latest sample. The sources keep
// unlocked state, so this must run on the same thread as tick.
std::optional<SampleBuffer> CaptureSession::sampleNow() {
    if (inputs_.empty()) {
        return std::nullopt;
    }
    const double time = foundation::currentClock()->now() - startTime_;
    auto picture = inputs_.front()->frameAt(time);
    if (!picture) {
        return std::nullopt;
    }
    auto pixels = internal::fill(*picture, captureSessionPresetSize(preset_));
    if (!pixels) {
        return std::nullopt;
    }
    return SampleBuffer{std::move(pixels), time};
}

void CaptureSession::removePreviewLayer(CaptureVideoPreviewLayer* layer) {
    std::erase(previews_, layer);
}

void CaptureSession::tick() {
    // No frames are taken during a configuration, when the inputs may be half changed.
    if (configuring_ > 0 || inputs_.empty()) {
        return;
    }
    const auto& input = inputs_.front();
    const double time = foundation::currentClock()->now() - startTime_;
    auto picture = input->frameAt(time);
    if (!picture) {
        return;
    }
    const bool front = input->device().position == CaptureDevicePosition::front;
    for (auto* preview : previews_) {
        // Previews get the unscaled picture directly, without waiting for the capture queue. The
        // front camera is shown mirrored, while the samples for outputs are not.
        preview->show(*picture, front);
    }
    // Shared pointers are copied here so that the queued block need not read outputs_, which may
    // change before it runs.
    std::vector<std::shared_ptr<CaptureVideoDataOutput>> videoOutputs;
    for (const auto& output : outputs_) {
        if (auto video = std::dynamic_pointer_cast<CaptureVideoDataOutput>(output)) {
            videoOutputs.push_back(std::move(video));
        }
    }
    // Scaling a frame takes a few milliseconds, so it happens off the main thread; the session
    // may be gone by then, the outputs and their delegates are held or checked on their own.
    captureQueue_->async([weak = weak_from_this(), picture = *picture,
                          size = captureSessionPresetSize(preset_), time,
                          videoOutputs = std::move(videoOutputs)] {
        auto pixels = internal::fill(picture, size);
        if (!pixels) {
            return;
        }
        SampleBuffer sample{std::move(pixels), time};
        if (auto self = weak.lock()) {
            std::lock_guard lock(self->mutex_);
            self->latest_ = sample;
        } else {
            // With the session gone, the frame is dropped for the outputs as well.
            return;
        }
        for (const auto& output : videoOutputs) {
            std::shared_ptr<foundation::DispatchQueue> queue;
            std::weak_ptr<CaptureVideoDataOutputSampleBufferDelegate> delegate;
            {
                // Copied out so that the lock is not held while the frame is handed on.
                std::lock_guard lock(output->mutex_);
                queue = output->queue_;
                delegate = output->delegate_;
            }
            // An output without a delegate queue gets no frames.
            if (!queue) {
                continue;
            }
            queue->async([output, delegate, sample] {
                // The delegate is checked only at delivery, so one destroyed while the frame
                // waited is skipped. The captured output keeps the connection passed along alive
                // during the call.
                if (auto receiver = delegate.lock()) {
                    receiver->captureOutput(*output, sample, output->connection_);
                }
            });
        }
    });
}

// ---- preview layer

std::shared_ptr<CaptureVideoPreviewLayer> CaptureVideoPreviewLayer::make(
    std::shared_ptr<CaptureSession> session) {
    auto layer = std::make_shared<CaptureVideoPreviewLayer>();
    layer->session_ = std::move(session);
    if (layer->session_) {
        // The session keeps only this bare pointer, which the layer's destructor takes out again.
        layer->session_->addPreviewLayer(layer.get());
    }
    return layer;
}

CaptureVideoPreviewLayer::~CaptureVideoPreviewLayer() {
    // The layer shares ownership of the session, so the session still exists here.
    if (session_) {
        session_->removePreviewLayer(this);
    }
}

void CaptureVideoPreviewLayer::setVideoGravity(VideoGravity gravity) {
    gravity_ = gravity;
    setContentsGravity(internal::contentModeFor(gravity));
    // Aspect fill makes the picture overflow the layer on one axis, so only that gravity needs
    // clipping.
    setMasksToBounds(gravity == VideoGravity::resizeAspectFill);
}

void CaptureVideoPreviewLayer::show(const gfx::Image& picture, bool mirrored) {
    // Mirroring is done by marking the orientation, not by flipping the pixels here.
    setContents(mirrored ? picture.withOrientation(gfx::ImageOrientation::upMirrored) : picture);
    ++framesShown_;
}

}  // namespace media
