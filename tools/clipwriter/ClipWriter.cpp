#include "tools/clipwriter/ClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/PixelBuffer.h"
#include "tools/palmmodel/SyntheticPalm.h"

namespace clipwriter {
namespace {

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVStream* stream = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Output() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(sws);
        avcodec_free_context(&video);
        if (format) {
            if (format->pb) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

bool drain(Output& out, AVFrame* frame) {
    if (avcodec_send_frame(out.video, frame) < 0) {
        return false;
    }
    for (;;) {
        const int code = avcodec_receive_packet(out.video, out.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
            return true;
        }
        if (code < 0) {
            return false;
        }
        if (out.packet->duration == 0) {
            out.packet->duration = 1;
        }
        av_packet_rescale_ts(out.packet, out.video->time_base, out.stream->time_base);
        out.packet->stream_index = out.stream->index;
        if (av_interleaved_write_frame(out.format, out.packet) < 0) {
            return false;
        }
    }
}

}  // namespace

bool writeClip(const std::filesystem::path& path,
               const Options& options,
               const DrawFrame& draw,
               std::string* error) {
    const auto fail = [&](const char* reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2 ||
        options.framesPerSecond <= 0 || options.frames <= 0) {
        return fail("the size must be even and positive, the rate and the frame count positive");
    }
    av_log_set_level(AV_LOG_ERROR);
    Output out;
    const std::string file = path.string();
    if (avformat_alloc_output_context2(&out.format, nullptr, "matroska", file.c_str()) < 0) {
        return fail("no Matroska muxer");
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        return fail("no MJPEG encoder");
    }
    out.stream = avformat_new_stream(out.format, nullptr);
    out.video = avcodec_alloc_context3(codec);
    out.video->width = options.width;
    out.video->height = options.height;
    // Full-range 4:2:0, the MJPEG encoder's own picture format.
    out.video->pix_fmt = AV_PIX_FMT_YUVJ420P;
    out.video->time_base = {1, options.framesPerSecond};
    out.video->framerate = {options.framesPerSecond, 1};
    out.video->flags |= AV_CODEC_FLAG_BITEXACT | AV_CODEC_FLAG_QSCALE;
    out.video->global_quality = FF_QP2LAMBDA * 4;
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) {
        out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(out.video, codec, nullptr) < 0) {
        return fail("the MJPEG encoder does not open");
    }
    avcodec_parameters_from_context(out.stream->codecpar, out.video);
    out.stream->time_base = out.video->time_base;
    if (avio_open(&out.format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) {
        return fail("the file cannot be written");
    }
    out.format->flags |= AVFMT_FLAG_BITEXACT;
    if (avformat_write_header(out.format, nullptr) < 0) {
        return fail("the Matroska header cannot be written");
    }
    out.packet = av_packet_alloc();
    out.frame = av_frame_alloc();
    out.frame->format = out.video->pix_fmt;
    out.frame->width = options.width;
    out.frame->height = options.height;
    if (av_frame_get_buffer(out.frame, 0) < 0) {
        return fail("no picture buffer");
    }
    // Cairo's ARGB32 is B, G, R, A in memory on this little-endian machine.
    out.sws = sws_getContext(options.width, options.height, AV_PIX_FMT_BGRA, options.width, options.height,
                             out.video->pix_fmt, SWS_BICUBIC | SWS_BITEXACT, nullptr, nullptr, nullptr);
    if (!out.sws) {
        return fail("no colour conversion");
    }
    for (int index = 0; index < options.frames; ++index) {
        const auto picture = draw(index);
        if (!picture || picture->pixelWidth() != options.width || picture->pixelHeight() != options.height) {
            return fail("a frame is missing or of another size");
        }
        cairo_surface_t* surface = picture->cairoSurface();
        cairo_surface_flush(surface);
        const std::uint8_t* src[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
        const int srcStride[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
        av_frame_make_writable(out.frame);
        sws_scale(out.sws, src, srcStride, 0, options.height, out.frame->data, out.frame->linesize);
        out.frame->pts = index;
        if (!drain(out, out.frame)) {
            return fail("a frame does not encode");
        }
    }
    if (!drain(out, nullptr)) {
        return fail("the clip does not finish");
    }
    if (av_write_trailer(out.format) < 0) {
        return fail("the Matroska index cannot be written");
    }
    return true;
}

std::optional<gfx::Image> drawPalmFrame(const Options& options, int index) {
    // One palm for the whole clip, drawn once: the same seed gives the same picture.
    static const auto palm = palmmodel::drawSyntheticPalm(7, 480).image.toImage();
    if (!palm) {
        return std::nullopt;
    }
    const gfx::Size size{static_cast<double>(options.width), static_cast<double>(options.height)};
    const double phase = 2 * std::numbers::pi * index / std::max(1, options.frames);
    return gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        canvas.fillRect({{0, 0}, size}, gfx::Color::rgb(0.42, 0.40, 0.38));
        const double side = size.width * 0.92;
        const gfx::Point at{(size.width - side) / 2 + 6 * std::sin(phase),
                            (size.height - side) / 2 + 8 * std::cos(phase)};
        canvas.drawImage(*palm, {at, {side, side}});
    });
}

}  // namespace clipwriter
