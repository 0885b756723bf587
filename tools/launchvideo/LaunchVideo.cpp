#include "tools/launchvideo/LaunchVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"

namespace launchvideo {

namespace {

constexpr int kSampleRate = 44100;

// The loop: a dusk gradient whose hue drifts and comes back, a palm-like ring that breathes, and
// small stars that circle it once per loop, so the last frame leads into the first.
gfx::Image drawFrame(const Options& options, double phase) {
    const gfx::Size size{static_cast<double>(options.width), static_cast<double>(options.height)};
    auto image = gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        const double wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
        const gfx::Color top =
            gfx::Color::lerp(gfx::Color::rgb(0.16, 0.10, 0.36), gfx::Color::rgb(0.30, 0.12, 0.42), wave);
        const gfx::Color bottom =
            gfx::Color::lerp(gfx::Color::rgb(0.05, 0.04, 0.14), gfx::Color::rgb(0.10, 0.05, 0.22), wave);
        canvas.fillLinearGradient({{0, 0}, size}, gfx::Gradient({top, bottom}));
        const gfx::Point centre{size.width / 2, size.height * 0.42};
        const double radius = size.width * (0.22 + 0.03 * wave);
        canvas.fillRadialGradient(
            {{centre.x - radius * 1.6, centre.y - radius * 1.6}, {radius * 3.2, radius * 3.2}},
            gfx::Gradient({gfx::Color::rgb(1, 0.78, 0.45, 0.45), gfx::Color::rgb(1, 0.78, 0.45, 0)}));
        canvas.strokeEllipse({{centre.x - radius, centre.y - radius}, {radius * 2, radius * 2}},
                             gfx::Color::rgb(1, 0.86, 0.60), {.lineWidth = size.width * 0.02});
        for (int star = 0; star < 6; ++star) {
            const double angle = 2 * std::numbers::pi * (phase + star / 6.0);
            const double orbit = radius * 1.5;
            const gfx::Point at{centre.x + orbit * std::cos(angle), centre.y + orbit * std::sin(angle)};
            const double r = size.width * 0.012;
            canvas.fillEllipse({{at.x - r, at.y - r}, {r * 2, r * 2}}, gfx::Color::rgb(1, 0.95, 0.85, 0.9));
        }
    });
    return *image;
}

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* sws = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;

    ~Output() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        sws_freeContext(sws);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format) {
            if (format->pb) {
                avio_closep(&format->pb);
            }
            avformat_free_context(format);
        }
    }
};

bool drain(Output& out, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) {
        return false;
    }
    for (;;) {
        int code = avcodec_receive_packet(codec, out.packet);
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
            return true;
        }
        if (code < 0) {
            return false;
        }
        if (out.packet->duration == 0 && codec == out.video) {
            // Without its length the muxer's edit list would cut the last picture off.
            out.packet->duration = 1;
        }
        av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out.format, out.packet) < 0) {
            return false;
        }
    }
}

}  // namespace

bool writeLaunchVideo(const std::filesystem::path& path, const Options& options, std::string* error) {
    auto fail = [&](const char* reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    if (options.width <= 0 || options.height <= 0 || options.width % 2 || options.height % 2 ||
        options.framesPerSecond <= 0 || !(options.seconds > 0)) {
        return fail("the size must be even and positive, the rate and length positive");
    }
    av_log_set_level(AV_LOG_ERROR);
    Output out;
    const std::string file = path.string();
    if (avformat_alloc_output_context2(&out.format, nullptr, "mp4", file.c_str()) < 0) {
        return fail("no MP4 muxer");
    }

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec) {
        return fail("no MPEG-4 encoder");
    }
    out.videoStream = avformat_new_stream(out.format, nullptr);
    out.video = avcodec_alloc_context3(videoCodec);
    out.video->width = options.width;
    out.video->height = options.height;
    out.video->pix_fmt = AV_PIX_FMT_YUV420P;
    out.video->time_base = {1, options.framesPerSecond};
    out.video->framerate = {options.framesPerSecond, 1};
    out.video->gop_size = options.framesPerSecond;
    out.video->bit_rate = static_cast<std::int64_t>(options.width) * options.height * 4;
    // The same bytes for the same input: the bundle does not change from one build to the next.
    out.video->flags |= AV_CODEC_FLAG_BITEXACT;
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) {
        out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    if (avcodec_open2(out.video, videoCodec, nullptr) < 0) {
        return fail("the MPEG-4 encoder does not open");
    }
    avcodec_parameters_from_context(out.videoStream->codecpar, out.video);
    out.videoStream->time_base = out.video->time_base;

    if (options.sound) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!audioCodec) {
            return fail("no AAC encoder");
        }
        out.audioStream = avformat_new_stream(out.format, nullptr);
        out.audio = avcodec_alloc_context3(audioCodec);
        out.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        out.audio->sample_rate = kSampleRate;
        out.audio->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        out.audio->bit_rate = 96000;
        out.audio->time_base = {1, kSampleRate};
        out.audio->flags |= AV_CODEC_FLAG_BITEXACT;
        if (out.format->oformat->flags & AVFMT_GLOBALHEADER) {
            out.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        if (avcodec_open2(out.audio, audioCodec, nullptr) < 0) {
            return fail("the AAC encoder does not open");
        }
        avcodec_parameters_from_context(out.audioStream->codecpar, out.audio);
        out.audioStream->time_base = out.audio->time_base;
    }

    out.format->flags |= AVFMT_FLAG_BITEXACT;
    if (avio_open(&out.format->pb, file.c_str(), AVIO_FLAG_WRITE) < 0) {
        return fail("the file cannot be written");
    }
    AVDictionary* muxOptions = nullptr;
    // The index first: the player reads the length before any picture.
    av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    const int header = avformat_write_header(out.format, &muxOptions);
    av_dict_free(&muxOptions);
    if (header < 0) {
        return fail("the MP4 header cannot be written");
    }

    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    const int frames = static_cast<int>(std::lround(options.seconds * options.framesPerSecond));
    out.sws = sws_getContext(options.width, options.height, AV_PIX_FMT_BGRA, options.width, options.height,
                             AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    AVFrame* picture = av_frame_alloc();
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = options.width;
    picture->height = options.height;
    av_frame_get_buffer(picture, 0);
    for (int index = 0; index < frames; ++index) {
        gfx::Image image = drawFrame(options, static_cast<double>(index) / frames);
        cairo_surface_t* surface = image.cairoSurface();
        cairo_surface_flush(surface);
        const std::uint8_t* src[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
        const int srcStride[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
        av_frame_make_writable(picture);
        sws_scale(out.sws, src, srcStride, 0, options.height, picture->data, picture->linesize);
        picture->pts = index;
        if (!drain(out, out.video, out.videoStream, picture)) {
            av_frame_free(&picture);
            return fail("a picture does not encode");
        }
    }
    av_frame_free(&picture);
    if (!drain(out, out.video, out.videoStream, nullptr)) {
        return fail("the video does not finish");
    }

    if (out.audio) {
        // A soft chord (A3, C#4, E4) that fades in and out within the loop.
        const int frameSize = out.audio->frame_size > 0 ? out.audio->frame_size : 1024;
        const std::int64_t total = static_cast<std::int64_t>(options.seconds * kSampleRate);
        AVFrame* sound = av_frame_alloc();
        sound->format = AV_SAMPLE_FMT_FLTP;
        sound->sample_rate = kSampleRate;
        av_channel_layout_copy(&sound->ch_layout, &out.audio->ch_layout);
        sound->nb_samples = frameSize;
        av_frame_get_buffer(sound, 0);
        for (std::int64_t start = 0; start < total; start += frameSize) {
            av_frame_make_writable(sound);
            for (int i = 0; i < frameSize; ++i) {
                const double t = static_cast<double>(start + i) / kSampleRate;
                const double envelope =
                    start + i < total ? std::sin(std::numbers::pi * t / options.seconds) : 0.0;
                double value = 0;
                for (double hz : {220.0, 277.18, 329.63}) {
                    value += std::sin(2 * std::numbers::pi * hz * t);
                }
                const auto sample = static_cast<float>(0.12 * envelope * value);
                for (int channel = 0; channel < 2; ++channel) {
                    reinterpret_cast<float*>(sound->data[channel])[i] = sample;
                }
            }
            sound->pts = start;
            if (!drain(out, out.audio, out.audioStream, sound)) {
                av_frame_free(&sound);
                return fail("the sound does not encode");
            }
        }
        av_frame_free(&sound);
        if (!drain(out, out.audio, out.audioStream, nullptr)) {
            return fail("the sound does not finish");
        }
    }
    if (av_write_trailer(out.format) < 0) {
        return fail("the MP4 index cannot be written");
    }
    return true;
}

}  // namespace launchvideo
