/*
 * Muxes encoded streams into one container file and turns Cairo pictures into frames for an
 * encoder. The calls build on each other: open, addStream for each stream, openFile, writeHeader,
 * encode for each frame and once with null for each stream, then finish. The encoders share one
 * packet, which writeHeader allocates, so encode depends on it.
 */
#include "tools/videowriter/VideoFile.h"

#include <cairo.h>

namespace videowriter {

bool isEvenPositiveSize(int width, int height) {
    return width > 0 && height > 0 && width % 2 == 0 && height % 2 == 0;
}

// Also cleans up after a step that failed partway: the packet and codec calls accept null, and the
// file is closed while the context holding it still exists.
VideoFile::~VideoFile() {
    av_packet_free(&packet_);
    for (auto& stream : streams_) {
        avcodec_free_context(&stream->codec);
    }
    if (format_) {
        if (format_->pb) {
            avio_closep(&format_->pb);
        }
        avformat_free_context(format_);
    }
}

bool VideoFile::open(const std::filesystem::path& path, const char* container) {
    av_log_set_level(AV_LOG_ERROR);
    file_ = path.string();
    return avformat_alloc_output_context2(&format_, nullptr, container, file_.c_str()) >= 0;
}

VideoFile::Stream* VideoFile::addStream(const AVCodec* codec,
                                        const std::function<void(AVCodecContext&)>& configure) {
    // Held by pointer, so a Stream handed out earlier stays valid when the vector grows.
    auto& added = streams_.emplace_back(std::make_unique<Stream>());
    added->stream = avformat_new_stream(format_, nullptr);
    added->codec = avcodec_alloc_context3(codec);
    if (!added->stream || !added->codec) {
        return nullptr;
    }
    configure(*added->codec);
    // The same bytes for the same input: the bundle does not change from one build to the next.
    added->codec->flags |= AV_CODEC_FLAG_BITEXACT;
    // Such containers keep the codec's setup data in their header, and the encoder must know this
    // before it opens.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) {
        added->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(added->codec, codec, nullptr) < 0) {
        return nullptr;
    }
    avcodec_parameters_from_context(added->stream->codecpar, added->codec);
    // Only a request: writing the header may choose another time base, so encode rescales every
    // packet.
    added->stream->time_base = added->codec->time_base;
    return added.get();
}

bool VideoFile::openFile() {
    format_->flags |= AVFMT_FLAG_BITEXACT;
    return avio_open(&format_->pb, file_.c_str(), AVIO_FLAG_WRITE) >= 0;
}

bool VideoFile::writeHeader(AVDictionary** options) {
    if (avformat_write_header(format_, options) < 0) {
        return false;
    }
    packet_ = av_packet_alloc();
    return packet_ != nullptr;
}

bool VideoFile::encode(Stream& stream, const AVFrame* frame) {
    if (avcodec_send_frame(stream.codec, frame) < 0) {
        return false;
    }
    // One frame may yield no packet or several. EAGAIN means the encoder wants more input, EOF
    // that a flush is complete.
    for (;;) {
        const int code = avcodec_receive_packet(stream.codec, packet_);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
            return true;
        }
        if (code < 0) {
            return false;
        }
        if (packet_->duration == 0 && stream.codec->codec_type == AVMEDIA_TYPE_VIDEO) {
            // Without its length the muxer's edit list would cut the last picture off.
            packet_->duration = 1;
        }
        // With a codec time base of 1/30 and a stream time base of 1/15360, pts 3 becomes 1536 and
        // duration 1 becomes 512.
        av_packet_rescale_ts(packet_, stream.codec->time_base, stream.stream->time_base);
        packet_->stream_index = stream.stream->index;
        if (av_interleaved_write_frame(format_, packet_) < 0) {
            return false;
        }
    }
}

bool VideoFile::finish() {
    return av_write_trailer(format_) >= 0;
}

PictureConverter::~PictureConverter() {
    av_frame_free(&frame_);
    sws_freeContext(sws_);
}

bool PictureConverter::open(int width, int height, AVPixelFormat format, int scaleFlags) {
    width_ = width;
    height_ = height;
    frame_ = av_frame_alloc();
    if (!frame_) {
        return false;
    }
    frame_->format = format;
    frame_->width = width;
    frame_->height = height;
    // Sizes the buffers from the format, width and height set just above.
    if (av_frame_get_buffer(frame_, 0) < 0) {
        return false;
    }
    // Cairo's ARGB32 is B, G, R, A in memory on this little-endian machine.
    sws_ = sws_getContext(width, height, AV_PIX_FMT_BGRA, width, height, format, scaleFlags, nullptr, nullptr,
                          nullptr);
    return sws_ != nullptr;
}

const AVFrame* PictureConverter::convert(const gfx::Image& image, std::int64_t pts) {
    if (image.pixelWidth() != width_ || image.pixelHeight() != height_) {
        return nullptr;
    }
    cairo_surface_t* surface = image.cairoSurface();
    cairo_surface_flush(surface);
    const std::uint8_t* src[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
    const int srcStride[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
    // The encoder may still hold the previous picture's buffers; this gives the frame fresh ones
    // then, so that picture is not overwritten.
    if (av_frame_make_writable(frame_) < 0) {
        return nullptr;
    }
    sws_scale(sws_, src, srcStride, 0, height_, frame_->data, frame_->linesize);
    frame_->pts = pts;
    return frame_;
}

}  // namespace videowriter
