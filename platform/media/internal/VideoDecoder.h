#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"

struct AVFormatContext;
struct AVCodecContext;
struct SwsContext;
struct SwrContext;
struct AVPacket;
struct AVFrame;

namespace media {
class AudioOutput;
}

namespace media::internal {

// The libav side of a PlayerItem: demuxing, decoding and conversion on a serial queue of its own,
// a few frames ahead of what the main thread takes. Decoded pictures wait in a small buffer; each
// decoding pass tops the buffer up and then tells the main queue. A seek drops the buffer and
// starts again from the key frame before the target.
class VideoDecoder : public std::enable_shared_from_this<VideoDecoder> {
public:
    struct Frame {
        double time = 0;
        gfx::Image image;
    };
    // Called on the main queue after a pass: whether it found the data broken (and why).
    using PassDone = std::function<void(bool failed, const std::string& reason)>;

    static constexpr std::size_t kBufferedFrames = 6;

    // Opens the file and its streams; none (with the reason) when it has no decodable video.
    [[nodiscard]] static std::shared_ptr<VideoDecoder> open(const std::string& path, std::string* error);
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    [[nodiscard]] double duration() const { return duration_; }
    [[nodiscard]] gfx::Size size() const { return size_; }
    [[nodiscard]] bool hasAudio() const { return audioCodec_ != nullptr; }

    // ---- main thread
    void setPassDone(PassDone done) { passDone_ = std::move(done); }
    // The latest buffered frame due at `time` (earlier ones are dropped), if any.
    [[nodiscard]] std::optional<Frame> takeFrameDueAt(double time);
    // Starts a pass unless one is queued or running, the buffer is full or the file is done.
    void requestMore();
    void seek(double time);
    // Sound goes to the audio output only while active.
    void setAudioActive(bool active);
    // Stops decoding for good (the item goes).
    void cancel();

private:
    VideoDecoder() = default;
    void pass();
    bool decodePacket(AVCodecContext* codec, AVPacket* packet, bool video);
    void takeVideo(AVFrame* frame);
    void takeAudio(AVFrame* frame);

    std::shared_ptr<foundation::DispatchQueue> queue_;
    std::shared_ptr<foundation::DispatchQueue> mainQueue_;
    // The environment's speaker, looked up on the main thread and fed from the decoding queue.
    AudioOutput* audio_ = nullptr;
    PassDone passDone_;

    // Decoding queue only.
    AVFormatContext* format_ = nullptr;
    AVCodecContext* videoCodec_ = nullptr;
    AVCodecContext* audioCodec_ = nullptr;
    SwsContext* sws_ = nullptr;
    SwrContext* swr_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int videoStream_ = -1;
    int audioStream_ = -1;
    double videoTimeBase_ = 0;
    double lastVideoTime_ = 0;
    bool inputEnded_ = false;
    std::uint64_t passGeneration_ = 0;

    double duration_ = 0;
    gfx::Size size_;

    std::mutex mutex_;
    std::deque<Frame> buffer_;
    // Sound decoded while paused (the pictures decoded ahead come with theirs), played on resume.
    std::vector<std::int16_t> pendingAudio_;
    bool passQueued_ = false;
    bool finished_ = false;
    std::optional<double> seekTo_;
    std::uint64_t generation_ = 0;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> audioActive_{false};
};

}  // namespace media::internal
