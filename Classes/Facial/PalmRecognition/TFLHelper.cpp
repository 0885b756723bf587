/*
 * Runs the palm line model on one frame and turns its output into three lists of line points. A
 * run gives output only after setup has decrypted the model and checked its tensors. Camera frames
 * also need setCropTop, which sets the area to cut out and the transform that leads back from grid
 * to frame. The frame is averaged down to a kSide by kSide grid, normalized and run; then come
 * counting, denoising, the direction and the split. Only the decrypted model is shared and locked,
 * so callers must keep runs on one helper from overlapping.
 */
#include "Classes/Facial/PalmRecognition/TFLHelper.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "core/AppSettings.h"
#include "core/EncryptionModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/tflite/Interpreter.h"

namespace {

constexpr const char* kLogTag = "🤚PalmLineDrawingView🤚";
constexpr int kSide = TFLHelper::kSide;
// Four bytes a pixel, in BGRA order.
constexpr std::size_t kFrameBytes = TFLHelper::kPlaneSize * 4;

// The decrypted model, once per process.
struct ModelStore {
    // Held through the decryption as well, so two helpers set up at the same time decrypt the
    // model once.
    std::mutex mutex;
    std::optional<Bytes> bytes;
};

ModelStore& modelStore() {
    static ModelStore store;
    return store;
}

// The data pointer is checked too, so this gives a true answer only after the tensors are
// allocated.
bool hasShape(const tflite::Tensor* tensor, const std::vector<int>& dims) {
    return tensor && tensor->type == tflite::TensorType::float32 && tensor->dims == dims && tensor->data;
}

}  // namespace

// The planes get their full size here because validPointCount writes them by index and does not
// resize them.
PalmLinePlanes makePalmLinePlanes() {
    PalmLinePlanes planes;
    for (auto& plane : planes) {
        plane.assign(TFLHelper::kPlaneSize, 0.0f);
    }
    return planes;
}

TFLHelper::TFLHelper() : frameBytes_(kFrameBytes) {}
TFLHelper::~TFLHelper() = default;

// An empty result from decryption becomes nullopt, which leaves the store unset, so a later setup
// tries again.
std::optional<Bytes> TFLHelper::decrpyModel(const std::filesystem::path& path,
                                            std::optional<std::string_view> bundleId) {
    std::string key;
    if (bundleId) {
        key = std::string(*bundleId);
    } else {
        key = foundation::Bundle::main()->bundleIdentifier().value_or("");
    }
    Bytes model = EncryptionModel::decryptModel(path, key);
    if (model.empty()) {
        return std::nullopt;
    }
    return model;
}

// Once one call has decrypted the model, later calls use the stored bytes and ignore their path
// and key.
bool TFLHelper::setup(const std::filesystem::path& path, std::optional<std::string_view> bundleId) {
    Bytes model;
    {
        auto& store = modelStore();
        std::lock_guard lock(store.mutex);
        if (!store.bytes) {
            store.bytes = decrpyModel(path, bundleId);
        }
        if (!store.bytes) {
            printLog("[ERROR] [", kLogTag, "] --- Fail to decrypt model, check the file path.");
            return false;
        }
        // The copy lets the interpreter be built after the lock is released.
        model = *store.bytes;
    }
    return setupWithModelData(model);
}

bool TFLHelper::setupWithModelData(const Bytes& bytes) {
    // The old interpreter goes before the model it was built on. If a later step fails, the helper
    // is left without an interpreter and its runs return null.
    interpreter_.reset();
    model_ = tflite::FlatBufferModel::buildFromBuffer(bytes);
    if (!model_) {
        return false;
    }
    const tflite::ops::builtin::BuiltinOpResolver resolver;
    std::unique_ptr<tflite::Interpreter> interpreter;
    if (tflite::InterpreterBuilder(model_, resolver)(&interpreter) != tflite::TfLiteStatus::ok ||
        interpreter->allocateTensors() != tflite::TfLiteStatus::ok) {
        return false;
    }
    // Anything else would be written past or read short of.
    if (!hasShape(interpreter->inputTensor(0), {1, kSide, kSide, 3}) ||
        !hasShape(interpreter->outputTensor(0), {1, kSide, kSide, kOutputChannels})) {
        return false;
    }
    // Stored only after the shape checks, so an interpreter in this field has tensors that fit the
    // loops below.
    interpreter_ = std::move(interpreter);
    return true;
}

// Finds the scan area in buffer pixels. The screen is scaled to the largest size that fits the
// buffer and placed against its right and bottom edges. With a 400 x 800 screen and a 1200 x 1600
// buffer, s = min(3, 2) = 2 and x = 1200 - 800 = 400; a top of 100 gives y = 200, and a ratio of
// 1.5 gives an area of 800 x 1200.
void TFLHelper::setCropTop(double top, double outHWRatio, gfx::Size bufferSize) {
    const auto& device = foundation::DeviceInfo::current();
    const double c = device.screenWidth();
    const double d = device.screenHeight();
    const double W = bufferSize.width;
    const double H = bufferSize.height;
    const double s = std::min(W / c, H / d);
    const double x = W - c * s;
    const double y = top * s + H - d * s;
    cropRect_ = gfx::Rect(x, y, c * s, c * s * outHWRatio);
    // Leads from grid cells back to buffer pixels: in an area 800 wide, one column stands for 800
    // / kSide pixels. It must change together with cropRect_, or the points would land beside the
    // lines.
    reverseTransform_ =
        gfx::AffineTransform::translation(x, y).scaled(c * s / kSide, c * s * outHWRatio / kSide);
}

// The grid is cleared first because the scaling can return without writing; the model then sees
// black and not the previous frame. The returned pointer leads into the interpreter's own output,
// which the next run overwrites, so read it before then.
const float* TFLHelper::inferreceBuffer(const gfx::PixelBuffer& buffer) {
    std::fill(frameBytes_.begin(), frameBytes_.end(), 0);
    kcxfScalePixelBuffer(buffer, frameBytes_.data());
    return inferrence_internal(frameBytes_.data());
}

// Squeezes the whole image into the square grid and ignores the crop area. An image that gives no
// buffer is run as black.
const float* TFLHelper::inferrece(const gfx::Image& image) {
    std::fill(frameBytes_.begin(), frameBytes_.end(), 0);
    if (auto buffer = gfx::PixelBuffer::fromImage(image, gfx::PixelFormat::bgra32)) {
        scalePixelBuffer(*buffer, frameBytes_.data());
    }
    return inferrence_internal(frameBytes_.data());
}

const float* TFLHelper::inferrence_internal(const std::uint8_t* bgra) {
    if (!interpreter_) {
        return nullptr;
    }
    normalizeBuffer(bgra, interpreter_->typedInputTensor<float>(0));
    if (interpreter_->invoke() != tflite::TfLiteStatus::ok) {
        // The output still holds the previous frame's lines; they are not this frame's.
        printLog("[ERROR] [", kLogTag, "] --- Frame process failed");
        return nullptr;
    }
    return interpreter_->typedOutputTensor<float>(0);
}

void TFLHelper::kcxfScalePixelBuffer(const gfx::PixelBuffer& buffer, std::uint8_t* outData) const {
    const auto converted = buffer.format() == gfx::PixelFormat::bgra32
                               ? std::optional<gfx::PixelBuffer>{}
                               : buffer.converted(gfx::PixelFormat::bgra32);
    const gfx::PixelBuffer& source = converted ? *converted : buffer;
    // Floor and not truncation, since the origin can be negative: -0.5 has to become -1, while
    // truncation would move it to 0.
    const double originX = std::floor(cropRect_.origin.x);
    const double originY = std::floor(cropRect_.origin.y);
    const double width = std::max(std::trunc(cropRect_.size.width), 0.0);
    const double height = std::max(std::trunc(cropRect_.size.height), 0.0);
    // Tested before the casts, because converting a double outside int's range is undefined. The
    // limit of 1e6 also keeps the later sums of origin and offset within int.
    if (!std::isfinite(originX) || !std::isfinite(originY) || width < 1 || height < 1 || width > 1e6 ||
        height > 1e6 || std::abs(originX) > 1e6 || std::abs(originY) > 1e6) {
        printLog(" error ", "the scan area is empty or out of reach");
        return;
    }
    const int x0 = static_cast<int>(originX);
    const int y0 = static_cast<int>(originY);
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Column spans of the crop under each output column, computed once.
    std::array<int, kSide + 1> columns{};
    std::array<int, kSide + 1> rows{};
    for (int i = 0; i <= kSide; ++i) {
        // Integer boundaries leave no gap and no overlap when the crop is at least as large as the
        // grid. A crop 2.5 times as wide starts its columns at 0, 2, 5, 7, so the spans take turns
        // at 2 and 3 pixels, and the last boundary is exactly w.
        columns[i] = static_cast<int>(static_cast<long long>(i) * w / kSide);
        rows[i] = static_cast<int>(static_cast<long long>(i) * h / kSide);
    }
    for (int oy = 0; oy < kSide; ++oy) {
        const int sy0 = rows[oy];
        // In a crop smaller than the grid, neighbouring boundaries can be equal. Taking at least
        // one row repeats source pixels and keeps the divisor below from being 0.
        const int sy1 = std::max(rows[oy + 1], sy0 + 1);
        for (int ox = 0; ox < kSide; ++ox) {
            const int sx0 = columns[ox];
            const int sx1 = std::max(columns[ox + 1], sx0 + 1);
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy) {
                const int by = y0 + sy;
                if (by < 0 || by >= source.height()) {
                    continue;
                }
                const std::uint8_t* row = source.row(by);
                // Clipping the span once replaces a test for each pixel; a span wholly outside
                // ends up with bx1 at or below bx0 and is skipped.
                const int bx0 = std::max(x0 + sx0, 0);
                const int bx1 = std::min(x0 + sx1, source.width());
                for (int bx = bx0; bx < bx1; ++bx) {
                    const std::uint8_t* p = row + static_cast<std::size_t>(bx) * 4;
                    sum[0] += p[0];
                    sum[1] += p[1];
                    sum[2] += p[2];
                    sum[3] += p[3];
                }
            }
            // Pixels outside the buffer count as black in the mean.
            const std::uint32_t count = static_cast<std::uint32_t>((sy1 - sy0) * (sx1 - sx0));
            std::uint8_t* out = outData + (static_cast<std::size_t>(oy) * kSide + ox) * 4;
            for (int k = 0; k < 4; ++k) {
                // Adding half the count rounds to the nearest value: a sum of 10 over 4 pixels
                // gives 12 / 4 = 3, where plain division would give 2.
                out[k] = static_cast<std::uint8_t>((sum[k] + count / 2) / count);
            }
        }
    }
}

void TFLHelper::scalePixelBuffer(const gfx::PixelBuffer& buffer, std::uint8_t* outData) {
    const auto source = buffer.format() == gfx::PixelFormat::bgra32
                            ? std::optional<gfx::PixelBuffer>(buffer)
                            : buffer.converted(gfx::PixelFormat::bgra32);
    if (!source) {
        return;
    }
    const auto scaled = source->scaled(gfx::Rect(0, 0, source->width(), source->height()), kSide, kSide,
                                       gfx::Interpolation::high);
    // Returning leaves outData as the caller cleared it.
    if (!scaled) {
        printLog(" error ", "the frame could not be scaled");
        return;
    }
    for (int y = 0; y < kSide; ++y) {
        // Copied row by row, so the scaled buffer's rows need not lie next to each other in
        // memory.
        std::memcpy(outData + static_cast<std::size_t>(y) * kSide * 4, scaled->row(y), kSide * 4);
    }
}

// Swaps BGRA to RGB, drops alpha and maps 0..255 to -1..1: 0 becomes -1, 51 becomes -0.6 and 255
// becomes 1. The output needs room for three floats a pixel.
void TFLHelper::normalizeBuffer(const std::uint8_t* bgra, float* normalized) {
    for (std::size_t i = 0; i < kPlaneSize; ++i) {
        const std::uint8_t* p = bgra + i * 4;
        normalized[i * 3 + 0] = 2.0f * p[2] / 255.0f - 1.0f;
        normalized[i * 3 + 1] = 2.0f * p[1] / 255.0f - 1.0f;
        normalized[i * 3 + 2] = 2.0f * p[0] / 255.0f - 1.0f;
    }
}

// Spreads the interleaved output over the planes, channels 1 to 3 going to planes 0 to 2, and
// counts values above 0.5 on the way. A pixel that belongs to two lines counts twice. A null
// output leaves the planes as they were.
int TFLHelper::validPointCount(const float* output, PalmLinePlanes& planes) {
    if (!output) {
        return 0;
    }
    int count = 0;
    for (std::size_t i = 0; i < kPlaneSize; ++i) {
        for (int line = 0; line < 3; ++line) {
            const float value = output[i * kOutputChannels + 1 + line];
            planes[line][i] = value;
            count += value > 0.5f;
        }
    }
    return count;
}

void TFLHelper::denoiseResult(PalmLinePlanes& planes) {
    for (auto& plane : planes) {
        denoisePlane(plane);
    }
}

// Keeps the largest connected spot of the plane and zeroes the others. Spots are found by a
// breadth-first fill over all eight neighbours, so diagonal steps hold a thin line together. The
// 0.2 threshold is below the 0.5 used for hits, which lets weak pixels bridge gaps between strong
// ones.
void TFLHelper::denoisePlane(std::span<float> plane) {
    if (plane.size() != kPlaneSize) {
        return;
    }
    constexpr float kThreshold = 0.2f;
    // 32-bit labels: a plane can hold far more than 255 components.
    std::vector<std::int32_t> labels(kPlaneSize, 0);
    // One slot for each cell is enough: a cell is queued at most once in the whole scan, and each
    // fill starts again at slot 0.
    std::vector<std::int32_t> queue(kPlaneSize);
    std::int32_t nextLabel = 0;
    std::int32_t bestLabel = 0;
    std::size_t bestSize = 0;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::size_t start = static_cast<std::size_t>(row) * kSide + column;
            if (labels[start] != 0 || !(plane[start] > kThreshold)) {
                continue;
            }
            const std::int32_t label = ++nextLabel;
            std::size_t head = 0;
            std::size_t tail = 0;
            // A cell is labelled when it is queued, not when it is taken out. Otherwise several
            // neighbours could queue it again and run past the end of the queue.
            labels[start] = label;
            queue[tail++] = static_cast<std::int32_t>(start);
            while (head < tail) {
                const std::int32_t cell = queue[head++];
                const int cy = cell / kSide;
                const int cx = cell % kSide;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int ny = cy + dy;
                        const int nx = cx + dx;
                        if (ny < 0 || ny >= kSide || nx < 0 || nx >= kSide) {
                            continue;
                        }
                        const std::size_t neighbour = static_cast<std::size_t>(ny) * kSide + nx;
                        if (labels[neighbour] == 0 && plane[neighbour] > kThreshold) {
                            labels[neighbour] = label;
                            queue[tail++] = static_cast<std::int32_t>(neighbour);
                        }
                    }
                }
            }
            // Nothing is removed from the array, so tail is the size of the spot. The strict
            // comparison keeps the first of equal spots: with sizes 7, 40 and 40 the second one
            // stays.
            if (tail > bestSize) {
                bestSize = tail;
                bestLabel = label;
            }
        }
    }
    for (std::size_t i = 0; i < kPlaneSize; ++i) {
        // Cells with label 0 keep their faint values, which are too low to count as hits later.
        if (labels[i] != 0 && labels[i] != bestLabel) {
            plane[i] = 0;
        }
    }
}

// Compares the line's height at its two ends. Going through the columns from the left, first is
// the top hit of the leftmost column with a hit, and last is the bottom hit of the rightmost one.
// A line from row 40 down to row 90 gives 0, and one from 90 up to 40 gives 1. Level ends, an
// empty plane and a plane of the wrong size give 1 as well.
int TFLHelper::judgePalmDirection(std::span<const float> plane) {
    int first = -1;
    int last = -1;
    if (plane.size() == kPlaneSize) {
        for (int column = 0; column < kSide; ++column) {
            for (int row = 0; row < kSide; ++row) {
                if (plane[static_cast<std::size_t>(row) * kSide + column] > 0.5f) {
                    if (first < 0) {
                        first = row;
                    }
                    last = row;
                }
            }
        }
    }
    return last <= first ? 1 : 0;
}

// The size is not used: points are placed by the transform of the latest setCropTop, so the crop
// must still be the one the frame was run with.
PalmLinePoints TFLHelper::split(const PalmLinePlanes& planes, gfx::Size, int palmDirection) const {
    return split(planes, reverseTransform_, palmDirection);
}

PalmLinePoints TFLHelper::split(const PalmLinePlanes& planes,
                                const gfx::AffineTransform& transform,
                                int palmDirection) {
    PalmLinePoints result;
    int deepest = -1;
    // The first hit at or below `fromRow` and the row right after it when that is a hit too (and
    // still inside the plane); the mean of the taken rows, or none.
    const auto columnHit = [](const std::vector<float>& plane, int column, int fromRow, int& lowest) {
        // Rows are searched from the top down. Hits at rows 40 and 41 give 40.5 and a lowest row
        // of 41; a single hit at 40 gives 40.
        for (int row = std::max(fromRow, 0); row < kSide; ++row) {
            if (plane[static_cast<std::size_t>(row) * kSide + column] > 0.5f) {
                if (row + 1 < kSide && plane[static_cast<std::size_t>(row + 1) * kSide + column] > 0.5f) {
                    lowest = row + 1;
                    return std::optional<double>(row + 0.5);
                }
                lowest = row;
                return std::optional<double>(row);
            }
        }
        return std::optional<double>();
    };
    for (int line = 0; line < 3; ++line) {
        const auto& plane = planes[line];
        auto& points = result[line];
        // A plane of the wrong size leaves its own list empty, and the other lines are still read.
        if (plane.size() != kPlaneSize) {
            continue;
        }
        const bool leftToRight = palmDirection == 0;
        for (int i = 0; i < kSide; ++i) {
            // Direction 0 walks the columns from left to right, any other value from right to
            // left, so the order of the points follows the palm. Columns without a hit add no
            // point.
            const int column = leftToRight ? i : kSide - 1 - i;
            int lowest = -1;
            if (const auto row = columnHit(plane, column, 0, lowest)) {
                points.push_back(transform.apply(gfx::Point{static_cast<double>(column), *row}));
                deepest = std::max(deepest, lowest);
            }
        }
        if (deepest < 0) {
            continue;
        }
        for (int i = 0; i < kSide; ++i) {
            // This pass takes the columns in the opposite order, beginning on the side where the
            // first pass ended.
            const int column = leftToRight ? kSide - 1 - i : i;
            int lowest = -1;
            if (const auto row = columnHit(plane, column, deepest, lowest)) {
                points.push_back(transform.apply(gfx::Point{static_cast<double>(column), *row}));
            }
        }
    }
    return result;
}
