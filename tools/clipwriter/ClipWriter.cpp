/*
 * Turns pictures drawn by a callback into an MJPEG stream in a Matroska file, and draws the
 * drifting palm that can serve as such a callback. The writer sets up container, stream, file,
 * header and colour converter in that order, then pulls one picture at a time through the
 * converter into the encoder. A refusal at one of these steps ends the call with its own reason.
 */
#include "tools/clipwriter/ClipWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/graphics/Canvas.h"
#include "tools/palmmodel/SyntheticPalm.h"
#include "tools/videowriter/VideoFile.h"

namespace clipwriter {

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
    if (!videowriter::isEvenPositiveSize(options.width, options.height) || options.framesPerSecond <= 0 ||
        options.frames <= 0) {
        return fail("the size must be even and positive, the rate and the frame count positive");
    }
    videowriter::VideoFile out;
    if (!out.open(path, "matroska")) {
        return fail("no Matroska muxer");
    }
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!codec) {
        return fail("no MJPEG encoder");
    }
    // Full-range 4:2:0, the MJPEG encoder's own picture format.
    constexpr AVPixelFormat pixelFormat = AV_PIX_FMT_YUVJ420P;
    auto* video = out.addStream(codec, [&](AVCodecContext& context) {
        context.width = options.width;
        context.height = options.height;
        context.pix_fmt = pixelFormat;
        // One tick is one frame, so a frame's index is also its time: at 30 frames a second, index
        // 45 stands for 1.5 s.
        context.time_base = {1, options.framesPerSecond};
        context.framerate = {options.framesPerSecond, 1};
        context.flags |= AV_CODEC_FLAG_QSCALE;
        // The quantiser 4 is given in lambda units, and the encoder heeds it only with the QSCALE
        // flag set above.
        context.global_quality = FF_QP2LAMBDA * 4;
    });
    if (!video) {
        return fail("the MJPEG encoder does not open");
    }
    if (!out.openFile()) {
        return fail("the file cannot be written");
    }
    if (!out.writeHeader()) {
        return fail("the Matroska header cannot be written");
    }
    videowriter::PictureConverter pictures;
    if (!pictures.open(options.width, options.height, pixelFormat, SWS_BICUBIC | SWS_BITEXACT)) {
        return fail("no colour conversion");
    }
    for (int index = 0; index < options.frames; ++index) {
        const auto picture = draw(index);
        // A picture that was not drawn and one that does not convert both end as null, so one test
        // covers the two.
        const AVFrame* frame = picture ? pictures.convert(*picture, index) : nullptr;
        if (!frame) {
            return fail("a frame is missing or of another size");
        }
        if (!out.encode(*video, frame)) {
            return fail("a frame does not encode");
        }
    }
    // A null frame drains the encoder; packets it still holds must reach the file before finish().
    if (!out.encode(*video, nullptr)) {
        return fail("the clip does not finish");
    }
    if (!out.finish()) {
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
    // One full turn over the clip: with 60 frames, index 30 gives pi, and index 60 would equal
    // index 0, so a looping reader sees no jump.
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
