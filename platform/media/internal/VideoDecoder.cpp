/*
 * Decodes a media file through libav into cairo-backed pictures and interleaved 16-bit stereo
 * sound. open() builds the whole chain or returns nothing, and requestMore() then queues pass(),
 * which reads packets and sends them through decodePacket() to takeVideo() or takeAudio(). mutex_
 * guards the picture buffer, the held-back sound and the pending seek, which the main thread and
 * the decoding queue share. A seek raises generation_, and a pass remembers the value it started
 * with, so output decoded for an old position is recognised and dropped.
 */
#include "platform/media/internal/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>

#include <cmath>
#include <vector>

#include "platform/foundation/Environment.h"
#include "platform/media/AudioOutput.h"

namespace media::internal {

namespace {

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The caller owns the returned context. Null covers an unknown codec as well as a failed setup,
// and avcodec_free_context accepts a null context, so one branch serves both the failed allocation
// and the failed parameter copy.
AVCodecContext* openCodec(AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) {
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    // One thread per decoder: several items may play at once, and the frames are small.
    context->thread_count = 1;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

// A stream that ends more than this before its stated duration was cut off.
constexpr double kEndTolerance = 0.25;

}  // namespace

std::shared_ptr<VideoDecoder> VideoDecoder::open(const std::string& path, std::string* error) {
    // Broken files are reported through the item; libav's own console chatter adds nothing.
    av_log_set_level(AV_LOG_QUIET);
    // The constructor is private, which rules out make_shared. From here on each early return
    // destroys the half-built decoder, and the destructor frees whatever was already opened.
    std::shared_ptr<VideoDecoder> decoder(new VideoDecoder());
    auto failWith = [&](std::string reason) -> std::shared_ptr<VideoDecoder> {
        if (error) {
            *error = std::move(reason);
        }
        return nullptr;
    };
    int code = avformat_open_input(&decoder->format_, path.c_str(), nullptr, nullptr);
    if (code < 0) {
        decoder->format_ = nullptr;
        return failWith("cannot open " + path + ": " + avError(code));
    }
    code = avformat_find_stream_info(decoder->format_, nullptr);
    if (code < 0) {
        return failWith("cannot read the streams of " + path + ": " + avError(code));
    }
    decoder->videoStream_ = av_find_best_stream(decoder->format_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (decoder->videoStream_ < 0) {
        return failWith(path + " has no video stream");
    }
    AVStream* video = decoder->format_->streams[decoder->videoStream_];
    decoder->videoCodec_ = openCodec(video);
    if (!decoder->videoCodec_ || decoder->videoCodec_->width <= 0 || decoder->videoCodec_->height <= 0) {
        return failWith(path + ": the video stream cannot be decoded");
    }
    decoder->videoTimeBase_ = av_q2d(video->time_base);
    decoder->size_ = {static_cast<double>(decoder->videoCodec_->width),
                      static_cast<double>(decoder->videoCodec_->height)};
    // The container's duration counts in AV_TIME_BASE units, so 12500000 gives 12.5 s. The video
    // stream's own duration counts in its time base and is used only when the container states
    // none.
    if (decoder->format_->duration > 0) {
        decoder->duration_ = static_cast<double>(decoder->format_->duration) / AV_TIME_BASE;
    } else if (video->duration > 0) {
        decoder->duration_ = static_cast<double>(video->duration) * decoder->videoTimeBase_;
    }
    // A positive duration is required because pass() compares the end of the pictures with it to
    // detect a file that was cut short. Written this way the test also rejects NaN.
    if (!(decoder->duration_ > 0)) {
        return failWith(path + " has no duration");
    }

    decoder->audioStream_ = av_find_best_stream(decoder->format_, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (decoder->audioStream_ >= 0) {
        decoder->audioCodec_ = openCodec(decoder->format_->streams[decoder->audioStream_]);
        if (decoder->audioCodec_) {
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            if (swr_alloc_set_opts2(&decoder->swr_, &stereo, AV_SAMPLE_FMT_S16, AudioOutput::kSampleRate,
                                    &decoder->audioCodec_->ch_layout, decoder->audioCodec_->sample_fmt,
                                    decoder->audioCodec_->sample_rate, 0, nullptr) < 0 ||
                swr_init(decoder->swr_) < 0) {
                // Sound that cannot be converted is given up without failing the open. Freeing the
                // codec context also nulls the pointer, which makes hasAudio() false.
                swr_free(&decoder->swr_);
                avcodec_free_context(&decoder->audioCodec_);
            }
        }
        if (!decoder->audioCodec_) {
            // With no usable codec the index must not match a packet, or pass() would hand a null
            // context to decodePacket().
            decoder->audioStream_ = -1;
        }
    }
    decoder->packet_ = av_packet_alloc();
    decoder->frame_ = av_frame_alloc();
    decoder->queue_ = foundation::DispatchQueue::makeSerial("media.player.decode");
    decoder->mainQueue_ = foundation::Environment::current().mainQueuePointer();
    decoder->audio_ = &AudioOutput::shared();
    return decoder;
}

// Members may still be null when open() failed early; these libav functions accept that. The codec
// contexts hold copies of the stream parameters, and the format context that owns the streams is
// closed last.
VideoDecoder::~VideoDecoder() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    sws_freeContext(sws_);
    swr_free(&swr_);
    avcodec_free_context(&videoCodec_);
    avcodec_free_context(&audioCodec_);
    avformat_close_input(&format_);
}

std::optional<VideoDecoder::Frame> VideoDecoder::takeFrameDueAt(double time) {
    std::lock_guard lock(mutex_);
    std::optional<Frame> due;
    // With frames at 0.00, 0.04 and 0.08 and a time of 0.05, the first is overwritten, the second
    // is returned and the third stays. The small margin keeps a rounding error from delaying a
    // frame by one call.
    while (!buffer_.empty() && buffer_.front().time <= time + 1e-6) {
        due = std::move(buffer_.front());
        buffer_.pop_front();
    }
    return due;
}

void VideoDecoder::requestMore() {
    {
        std::lock_guard lock(mutex_);
        // A pending seek overrides both the finished file and the full buffer, since the pass has
        // to run to carry it out. It does not override a pass already queued: the target then
        // waits in seekTo_ for a pass to pick it up.
        if (passQueued_ || cancelled_ || (finished_ && !seekTo_) ||
            (buffer_.size() >= kBufferedFrames && !seekTo_)) {
            return;
        }
        passQueued_ = true;
    }
    // The captured shared pointer keeps the decoder and its libav objects alive until the pass has
    // returned.
    queue_->async([self = shared_from_this()] { self->pass(); });
}

void VideoDecoder::seek(double time) {
    {
        // The buffers, the target and the generation change under one lock, so a running pass sees
        // either the old position or the new one, not a mixture. A second seek before the next
        // pass simply replaces the target.
        std::lock_guard lock(mutex_);
        buffer_.clear();
        pendingAudio_.clear();
        seekTo_ = time;
        ++generation_;
    }
    // This comes after the generation change: a pass from the old position can no longer queue
    // sound, so none of its samples follow the clear.
    if (audioActive_) {
        audio_->clear();
    }
    requestMore();
}

void VideoDecoder::setAudioActive(bool active) {
    // The lock spans both the switch and the hand-over. Otherwise takeAudio() could queue newer
    // samples ahead of the pending ones. The output is given a count of sample frames, hence the
    // division by the channel count.
    std::lock_guard lock(mutex_);
    audioActive_ = active && hasAudio();
    if (audioActive_ && !pendingAudio_.empty()) {
        audio_->queue(pendingAudio_.data(), pendingAudio_.size() / AudioOutput::kChannels);
        pendingAudio_.clear();
    }
}

void VideoDecoder::cancel() {
    // A running pass notices the flag between packets. Clearing the callback silences a completion
    // that is already waiting on the main queue, because the callback is looked up only when that
    // task runs.
    cancelled_ = true;
    passDone_ = nullptr;
}

void VideoDecoder::pass() {
    bool failed = false;
    std::string reason;
    std::optional<double> seekTo;
    {
        std::lock_guard lock(mutex_);
        // Taking the target and the generation together ties this pass to exactly that seek. A
        // later seek makes the two generations differ.
        seekTo = seekTo_;
        seekTo_.reset();
        passGeneration_ = generation_;
    }
    if (seekTo) {
        // Stream -1 means the target is in AV_TIME_BASE units, so 2.5 s becomes 2500000. The
        // backward flag lands on a key frame at or before the target, and the frames in between
        // are decoded and buffered with their own times.
        av_seek_frame(format_, -1, static_cast<std::int64_t>(*seekTo * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);
        // Flushing drops reference frames from the old position. It also lets a codec that was
        // drained at the end of the file accept packets again.
        avcodec_flush_buffers(videoCodec_);
        if (audioCodec_) {
            avcodec_flush_buffers(audioCodec_);
        }
        inputEnded_ = false;
        std::lock_guard lock(mutex_);
        finished_ = false;
    }
    for (;;) {
        if (cancelled_) {
            break;
        }
        {
            std::lock_guard lock(mutex_);
            // The limit is checked between packets, so a packet or the final drain that yields
            // several frames can take the buffer past it.
            if (buffer_.size() >= kBufferedFrames || seekTo_ || finished_) {
                break;
            }
        }
        // The flag outlives the pass. If the buffer was full when the input ended, a later pass
        // comes straight here and drains.
        if (inputEnded_) {
            // Drain what the decoder still holds, then the file is done.
            decodePacket(videoCodec_, nullptr, true);
            std::lock_guard lock(mutex_);
            finished_ = true;
            // For a duration of 10 s, pictures ending at 9.8 s pass as complete, while an end at
            // 9.7 s is below 9.75 and is reported as broken data.
            if (lastVideoTime_ < duration_ - kEndTolerance) {
                failed = true;
                reason = "the data ends at " + std::to_string(lastVideoTime_) + " s of " +
                         std::to_string(duration_) + " s";
            }
            break;
        }
        int code = av_read_frame(format_, packet_);
        // A read error ends the input just as a normal end of file does. Whether it counts as a
        // failure is decided above, by how far the pictures got.
        if (code < 0) {
            inputEnded_ = true;
            if (code != AVERROR_EOF) {
                reason = avError(code);
            }
            continue;
        }
        if (packet_->stream_index == videoStream_) {
            if (!decodePacket(videoCodec_, packet_, true)) {
                failed = true;
                reason = "a video packet does not decode";
            }
        } else if (packet_->stream_index == audioStream_) {
            // The result is ignored on purpose of the flow here: an undecodable sound packet is
            // skipped and the pictures go on.
            decodePacket(audioCodec_, packet_, false);
        }
        av_packet_unref(packet_);
        if (failed) {
            std::lock_guard lock(mutex_);
            finished_ = true;
            break;
        }
    }
    {
        // Cleared before the completion is posted, so that a requestMore() made from the callback
        // can queue the next pass.
        std::lock_guard lock(mutex_);
        passQueued_ = false;
    }
    if (cancelled_) {
        return;
    }
    mainQueue_->async([weak = weak_from_this(), failed, reason] {
        auto self = weak.lock();
        if (self && self->passDone_) {
            // The callback may release the item and with it this decoder.
            auto done = self->passDone_;
            done(failed, reason);
        }
    });
}

bool VideoDecoder::decodePacket(AVCodecContext* codec, AVPacket* packet, bool video) {
    // A null packet starts draining. An error from that send is tolerated, since the codec may
    // already be draining, and the loop below still collects its frames.
    if (avcodec_send_packet(codec, packet) < 0 && packet) {
        return false;
    }
    for (;;) {
        int code = avcodec_receive_frame(codec, frame_);
        // One packet may yield no frame or several. EAGAIN means the codec wants more input, and
        // EOF means a drain is complete.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
            return true;
        }
        if (code < 0) {
            return false;
        }
        if (video) {
            takeVideo(frame_);
        } else {
            takeAudio(frame_);
        }
        av_frame_unref(frame_);
    }
}

void VideoDecoder::takeVideo(AVFrame* frame) {
    std::int64_t pts = frame->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        pts = frame->pts;
    }
    AVStream* stream = format_->streams[videoStream_];
    double start = stream->start_time == AV_NOPTS_VALUE ? 0 : static_cast<double>(stream->start_time);
    // With a time base of 1/90000, a start of 3600 and a timestamp of 183600, the time is 2.0 s. A
    // packet duration of 3600 then moves lastVideoTime_ to 2.04, which also serves as the time of
    // a following frame without a timestamp.
    double time =
        pts == AV_NOPTS_VALUE ? lastVideoTime_ : (static_cast<double>(pts) - start) * videoTimeBase_;
    lastVideoTime_ =
        time + (frame->pkt_duration > 0 ? static_cast<double>(frame->pkt_duration) * videoTimeBase_ : 0);

    const int width = frame->width;
    const int height = frame->height;
    // The cached context is reused while size and pixel format stay the same and is rebuilt when a
    // frame changes them.
    sws_ = sws_getCachedContext(sws_, width, height, static_cast<AVPixelFormat>(frame->format), width, height,
                                AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_) {
        return;
    }
    // Cairo's ARGB32 is BGRA in memory on this little-endian machine, and an opaque picture is
    // already premultiplied: libswscale writes straight into the image's bitmap.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return;
    }
    // Cairo requires a flush before its pixels are written directly and a dirty mark afterwards,
    // so that it does not work from stale contents.
    cairo_surface_flush(surface);
    std::uint8_t* dst[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
    int dstStride[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
    sws_scale(sws_, frame->data, frame->linesize, 0, height, dst, dstStride);
    cairo_surface_mark_dirty(surface);
    auto image = gfx::Image::adoptCairoSurface(surface);
    if (!image) {
        return;
    }
    // The conversion ran without the lock, so a seek may have come in meanwhile. The frame then
    // belongs to the old position and is dropped.
    std::lock_guard lock(mutex_);
    if (generation_ == passGeneration_) {
        buffer_.push_back(Frame{time, std::move(*image)});
    }
}

void VideoDecoder::takeAudio(AVFrame* frame) {
    if (!swr_) {
        return;
    }
    // This is an upper bound per channel that includes samples the resampler still holds. The
    // vector is cut to the converted count afterwards, so no silent padding is played.
    const int capacity = swr_get_out_samples(swr_, frame->nb_samples);
    if (capacity <= 0) {
        return;
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(capacity) * AudioOutput::kChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data());
    const int converted = swr_convert(
        swr_, &out, capacity, const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted <= 0) {
        return;
    }
    samples.resize(static_cast<std::size_t>(converted) * AudioOutput::kChannels);
    // The generation test and the choice between playing and holding back share one lock with
    // seek() and setAudioActive(), which keeps the sound in order.
    std::lock_guard lock(mutex_);
    if (generation_ != passGeneration_) {
        return;
    }
    if (audioActive_) {
        audio_->queue(samples.data(), static_cast<std::size_t>(converted));
    } else {
        pendingAudio_.insert(pendingAudio_.end(), samples.begin(), samples.end());
    }
}

}  // namespace media::internal
