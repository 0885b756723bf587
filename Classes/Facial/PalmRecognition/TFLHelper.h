#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/graphics/AffineTransform.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/PixelBuffer.h"

namespace tflite {
class FlatBufferModel;
class Interpreter;
}  // namespace tflite

// Three line planes (heart, head, life), each 192 × 192 floats, row-major.
using PalmLinePlanes = std::array<std::vector<float>, 3>;
// Three planes of zeros.
[[nodiscard]] PalmLinePlanes makePalmLinePlanes();
// Per line, its points in camera-buffer pixels.
using PalmLinePoints = std::array<std::vector<gfx::Point>, 3>;

// Runs the palm-line model on camera frames and turns its output into three point lists.
//
// Owns the model and its interpreter; the decrypted model bytes are kept once per process and
// reused by every later setup. The model must have input float32 [1,192,192,3] (R, G, B, each
// 2 × byte / 255 − 1) and output float32 [1,192,192,6] (channel-last; channels 1, 2, 3 are the
// heart, head and life lines, a pixel belonging to a line above 0.5); setup refuses any other.
//
// Not thread-safe: PalmLineAnalyzer, its only user, serialises every call (frames come on the
// camera's queue, the fetch on the caller's thread).
class TFLHelper {
public:
    static constexpr int kSide = 192;
    static constexpr int kOutputChannels = 6;
    static constexpr std::size_t kPlaneSize = static_cast<std::size_t>(kSide) * kSide;

    TFLHelper();
    ~TFLHelper();
    TFLHelper(const TFLHelper&) = delete;
    TFLHelper& operator=(const TFLHelper&) = delete;

    // Decrypts the model at `path` under `bundleId` (the key text; the main bundle's identifier when
    // none), unless a model was decrypted before in this process, and readies the interpreter. False
    // when decryption gives nothing, the bytes are not a model this runtime runs, or its tensors
    // are not the ones above.
    [[nodiscard]] bool setup(const std::filesystem::path& path, std::optional<std::string_view> bundleId);
    // The step after decryption, on given bytes (the process-wide copy is left alone).
    [[nodiscard]] bool setupWithModelData(const Bytes& model);
    [[nodiscard]] bool isReady() const { return interpreter_ != nullptr; }

    // None when the file does not decrypt under the key.
    [[nodiscard]] static std::optional<Bytes> decrpyModel(const std::filesystem::path& path,
                                                          std::optional<std::string_view> bundleId);

    // The scan area: `top` in screen points, its height/width ratio, and the camera buffer's size.
    // With the main screen's width c and height d and s = min(W / c, H / d), the crop is
    // (W − c·s, top·s + H − d·s, c·s, c·s·ratio) and the reverse transform scales the model grid by
    // (c·s / 192, c·s·ratio / 192), then moves it to the crop's origin.
    void setCropTop(double top, double outHWRatio, gfx::Size bufferSize);
    [[nodiscard]] const gfx::Rect& cropRect() const { return cropRect_; }
    [[nodiscard]] const gfx::AffineTransform& reverseTransform() const { return reverseTransform_; }

    // The model's output for the crop of a BGRA frame (192 × 192 × 6 floats, valid until the next
    // run); null without a model or when the model failed on this frame.
    [[nodiscard]] const float* inferreceBuffer(const gfx::PixelBuffer& buffer);
    // The same for a picture drawn at 192 × 192.
    [[nodiscard]] const float* inferrece(const gfx::Image& image);
    // The same for 192 × 192 BGRA bytes (row stride 768).
    [[nodiscard]] const float* inferrence_internal(const std::uint8_t* bgra);

    // The crop (origin rounded down to whole pixels) scaled to 192 × 192 BGRA bytes, each output pixel
    // the mean of the buffer pixels under it. Crop pixels outside the buffer read as black, so the
    // crop may pass the buffer's edge without any read leaving it.
    void kcxfScalePixelBuffer(const gfx::PixelBuffer& buffer, std::uint8_t* outData) const;
    // The whole buffer scaled to 192 × 192 BGRA bytes with high-quality resampling.
    static void scalePixelBuffer(const gfx::PixelBuffer& buffer, std::uint8_t* outData);
    // 192 × 192 BGRA bytes into R, G, B floats in −1…1; the fourth byte is ignored.
    static void normalizeBuffer(const std::uint8_t* bgra, float* normalized);

    // Copies channels 1–3 of the output into the planes; the number of values above 0.5 in all
    // three. A null output counts 0 and leaves the planes as they were.
    static int validPointCount(const float* output, PalmLinePlanes& planes);
    // Per plane: only the largest 8-connected component of values above 0.2 keeps its values (the
    // first found in row-major order on a tie); values at or below 0.2 stay as they are.
    static void denoiseResult(PalmLinePlanes& planes);
    static void denoisePlane(std::span<float> plane);
    // 1 when, scanning columns left to right and each column top to bottom, the last value above
    // 0.5 met is no lower than the first (or there is none); else 0.
    [[nodiscard]] static int judgePalmDirection(std::span<const float> plane);
    // Per line, its points through the reverse transform (the image size is not used).
    [[nodiscard]] PalmLinePoints split(const PalmLinePlanes& planes,
                                       gfx::Size imageSize,
                                       int palmDirection) const;
    [[nodiscard]] static PalmLinePoints split(const PalmLinePlanes& planes,
                                              const gfx::AffineTransform& transform,
                                              int palmDirection);

private:
    std::shared_ptr<const tflite::FlatBufferModel> model_;
    std::unique_ptr<tflite::Interpreter> interpreter_;
    gfx::Rect cropRect_;
    gfx::AffineTransform reverseTransform_;
    std::vector<std::uint8_t> frameBytes_;
};
