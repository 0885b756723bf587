#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Image.h"

namespace videowriter {

// Checks a writer's options before libav sees them: 4:2:0 pictures want an even size.
[[nodiscard]] bool isEvenPositiveSize(int width, int height);

// A video file being written: libavformat's muxer, one libavcodec encoder a stream and the packet
// they share. Every encoder and the muxer are flagged bit-exact, so the same input gives the same
// bytes. Owned by the one writing function that makes it, on its thread; frees all it holds.
class VideoFile {
public:
    struct Stream {
        AVCodecContext* codec = nullptr;
        AVStream* stream = nullptr;
    };

    VideoFile() = default;
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // The muxer for `container` (libavformat's short name: "matroska", "mp4") writing `path`.
    [[nodiscard]] bool open(const std::filesystem::path& path, const char* container);

    // A new stream encoded by `codec`; `configure` sets what the encoder needs before it opens (its
    // size or sample rate, time base, quality). Null when the encoder does not open.
    [[nodiscard]] Stream* addStream(const AVCodec* codec,
                                    const std::function<void(AVCodecContext&)>& configure);

    // Opens the file itself, after the streams are added.
    [[nodiscard]] bool openFile();
    // The container's header, with the muxer's own options (for MP4, "movflags").
    [[nodiscard]] bool writeHeader(AVDictionary** options = nullptr);

    // Encodes `frame` into `stream` and writes what the encoder gives back; a null frame flushes it.
    [[nodiscard]] bool encode(Stream& stream, const AVFrame* frame);

    // The container's trailer (its index).
    [[nodiscard]] bool finish();

private:
    std::string file_;
    AVFormatContext* format_ = nullptr;
    std::vector<std::unique_ptr<Stream>> streams_;
    AVPacket* packet_ = nullptr;
};

// The canvas's pictures (Cairo's ARGB32) converted into an encoder's picture format, in one frame
// that each conversion reuses. Owned by the writing function, on its thread.
class PictureConverter {
public:
    PictureConverter() = default;
    ~PictureConverter();
    PictureConverter(const PictureConverter&) = delete;
    PictureConverter& operator=(const PictureConverter&) = delete;

    // Pictures of `width` × `height` into `format`, scaled with swscale's `scaleFlags`.
    [[nodiscard]] bool open(int width, int height, AVPixelFormat format, int scaleFlags);

    // `image` converted and stamped `pts`; null when it is not of the opened size.
    [[nodiscard]] const AVFrame* convert(const gfx::Image& image, std::int64_t pts);

private:
    int width_ = 0;
    int height_ = 0;
    SwsContext* sws_ = nullptr;
    AVFrame* frame_ = nullptr;
};

}  // namespace videowriter
