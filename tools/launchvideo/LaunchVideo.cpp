/*
 * Draws a looping animation frame by frame, encodes it as MPEG-4 video and, if asked, adds a
 * synthesised AAC chord, all in one MP4 file. Both streams are declared before the file is opened
 * and the header written, since the header describes them. The pictures are then encoded and
 * drained, followed by the sound, and finish() closes the container last. Pictures depend only on
 * the options and a phase from 0 up to 1, so no state passes from one frame to the next.
 */
#include "tools/launchvideo/LaunchVideo.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <numbers>

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Gradient.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Path.h"
#include "tools/videowriter/VideoFile.h"

namespace launchvideo {

namespace {

// The encoder's rate, its time base and the synthesis below all use this one value; if they
// differed, pitch and length would be wrong.
constexpr int kSampleRate = 44100;

// The loop: a dusk gradient whose hue drifts and comes back, a palm-like ring that breathes, and
// small stars that circle it once per loop, so the last frame leads into the first.
gfx::Image drawFrame(const Options& options, double phase) {
    const gfx::Size size{static_cast<double>(options.width), static_cast<double>(options.height)};
    auto image = gfx::Image::render(size, 1, [&](gfx::Canvas& canvas) {
        // Rises from 0 at phase 0 to 1 at phase 0.5 and falls back to 0 at phase 1, so colours and
        // radius meet again where the loop closes.
        const double wave = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
        const gfx::Color top =
            gfx::Color::lerp(gfx::Color::rgb(0.16, 0.10, 0.36), gfx::Color::rgb(0.30, 0.12, 0.42), wave);
        const gfx::Color bottom =
            gfx::Color::lerp(gfx::Color::rgb(0.05, 0.04, 0.14), gfx::Color::rgb(0.10, 0.05, 0.22), wave);
        canvas.fillLinearGradient({{0, 0}, size}, gfx::Gradient({top, bottom}));
        const gfx::Point centre{size.width / 2, size.height * 0.42};
        // At a width of 360 the ring breathes between 79.2 and 90 units.
        const double radius = size.width * (0.22 + 0.03 * wave);
        // The glow reaches 1.6 radii from the centre and ends at alpha 0, so the edge of its box
        // does not show.
        canvas.fillRadialGradient(
            {{centre.x - radius * 1.6, centre.y - radius * 1.6}, {radius * 3.2, radius * 3.2}},
            gfx::Gradient({gfx::Color::rgb(1, 0.78, 0.45, 0.45), gfx::Color::rgb(1, 0.78, 0.45, 0)}));
        canvas.strokeEllipse({{centre.x - radius, centre.y - radius}, {radius * 2, radius * 2}},
                             gfx::Color::rgb(1, 0.86, 0.60), {.lineWidth = size.width * 0.02});
        for (int star = 0; star < 6; ++star) {
            // The stars sit a sixth of a turn apart, and each makes one whole turn as the phase
            // goes from 0 to 1.
            const double angle = 2 * std::numbers::pi * (phase + star / 6.0);
            const double orbit = radius * 1.5;
            const gfx::Point at{centre.x + orbit * std::cos(angle), centre.y + orbit * std::sin(angle)};
            const double r = size.width * 0.012;
            canvas.fillEllipse({{at.x - r, at.y - r}, {r * 2, r * 2}}, gfx::Color::rgb(1, 0.95, 0.85, 0.9));
        }
    });
    return *image;
}

}  // namespace

bool writeLaunchVideo(const std::filesystem::path& path, const Options& options, std::string* error) {
    auto fail = [&](const char* reason) {
        if (error) {
            *error = reason;
        }
        return false;
    };
    // The negated comparison for the length also refuses NaN, which a plain "<= 0" would let
    // through.
    if (!videowriter::isEvenPositiveSize(options.width, options.height) || options.framesPerSecond <= 0 ||
        !(options.seconds > 0)) {
        return fail("the size must be even and positive, the rate and length positive");
    }
    videowriter::VideoFile out;
    if (!out.open(path, "mp4")) {
        return fail("no MP4 muxer");
    }

    const AVCodec* videoCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!videoCodec) {
        return fail("no MPEG-4 encoder");
    }
    auto* video = out.addStream(videoCodec, [&](AVCodecContext& context) {
        context.width = options.width;
        context.height = options.height;
        context.pix_fmt = AV_PIX_FMT_YUV420P;
        context.time_base = {1, options.framesPerSecond};
        context.framerate = {options.framesPerSecond, 1};
        // A key frame at least once a second.
        context.gop_size = options.framesPerSecond;
        // Four bits per pixel for each second, whatever the frame rate: 360 x 780 gives 1,123,200
        // bit/s. The cast comes first so that the product is formed in 64 bits.
        context.bit_rate = static_cast<std::int64_t>(options.width) * options.height * 4;
    });
    if (!video) {
        return fail("the MPEG-4 encoder does not open");
    }

    // Stays null for a silent video; the sound block further down runs only when it is set.
    videowriter::VideoFile::Stream* audio = nullptr;
    if (options.sound) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!audioCodec) {
            return fail("no AAC encoder");
        }
        audio = out.addStream(audioCodec, [](AVCodecContext& context) {
            context.sample_fmt = AV_SAMPLE_FMT_FLTP;
            context.sample_rate = kSampleRate;
            context.ch_layout = AV_CHANNEL_LAYOUT_STEREO;
            context.bit_rate = 96000;
            context.time_base = {1, kSampleRate};
        });
        if (!audio) {
            return fail("the AAC encoder does not open");
        }
    }

    if (!out.openFile()) {
        return fail("the file cannot be written");
    }
    AVDictionary* muxOptions = nullptr;
    // The index first: the player reads the length before any picture.
    av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    const bool header = out.writeHeader(&muxOptions);
    // Freed before the result is tested, so that success and failure both release what is left of
    // the dictionary.
    av_dict_free(&muxOptions);
    if (!header) {
        return fail("the MP4 header cannot be written");
    }

    // Rounded to whole frames: 3 s at 30 a second gives 90.
    const int frames = static_cast<int>(std::lround(options.seconds * options.framesPerSecond));
    videowriter::PictureConverter pictures;
    if (!pictures.open(options.width, options.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR)) {
        return fail("no colour conversion");
    }
    // The phase is index / frames, so with 90 frames the last one is 89/90. Phase 1 is not drawn,
    // because it would repeat the first picture and make the loop stall for a frame.
    for (int index = 0; index < frames; ++index) {
        const AVFrame* picture =
            pictures.convert(drawFrame(options, static_cast<double>(index) / frames), index);
        if (!picture || !out.encode(*video, picture)) {
            return fail("a picture does not encode");
        }
    }
    // Drains the pictures the encoder still holds; without this the end of the video could be
    // lost.
    if (!out.encode(*video, nullptr)) {
        return fail("the video does not finish");
    }

    if (audio) {
        // A soft chord (A3, C#4, E4) that fades in and out within the loop.
        const int frameSize = audio->codec->frame_size > 0 ? audio->codec->frame_size : 1024;
        const std::int64_t total = static_cast<std::int64_t>(options.seconds * kSampleRate);
        AVFrame* sound = av_frame_alloc();
        sound->format = AV_SAMPLE_FMT_FLTP;
        sound->sample_rate = kSampleRate;
        av_channel_layout_copy(&sound->ch_layout, &audio->codec->ch_layout);
        sound->nb_samples = frameSize;
        av_frame_get_buffer(sound, 0);
        // The last frame is filled up with silence: 3 s is 132300 samples, so with frames of 1024
        // the 130th starts at 132096, carries 204 samples of sound and 820 zeros.
        for (std::int64_t start = 0; start < total; start += frameSize) {
            // The encoder may still hold a reference to the previous buffer; this gives the frame
            // a buffer of its own in that case, so that queued sound is not overwritten.
            av_frame_make_writable(sound);
            for (int i = 0; i < frameSize; ++i) {
                const double t = static_cast<double>(start + i) / kSampleRate;
                // Half a sine wave over the length: silent at 0 s, full at 1.5 s of 3, silent
                // again at the end, so the loop closes without a click.
                const double envelope =
                    start + i < total ? std::sin(std::numbers::pi * t / options.seconds) : 0.0;
                double value = 0;
                for (double hz : {220.0, 277.18, 329.63}) {
                    value += std::sin(2 * std::numbers::pi * hz * t);
                }
                // Three sines add up to at most 3, so the sample stays within 0.36 of a full scale
                // of 1.
                const auto sample = static_cast<float>(0.12 * envelope * value);
                // The format is planar: each channel has its own plane, and both get the same
                // sample.
                for (int channel = 0; channel < 2; ++channel) {
                    reinterpret_cast<float*>(sound->data[channel])[i] = sample;
                }
            }
            // Counted in samples, to match the stream's time base of 1 / kSampleRate.
            sound->pts = start;
            if (!out.encode(*audio, sound)) {
                av_frame_free(&sound);
                return fail("the sound does not encode");
            }
        }
        av_frame_free(&sound);
        if (!out.encode(*audio, nullptr)) {
            return fail("the sound does not finish");
        }
    }
    if (!out.finish()) {
        return fail("the MP4 index cannot be written");
    }
    return true;
}

}  // namespace launchvideo
