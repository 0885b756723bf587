#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "Classes/Facial/PalmRecognition/TFLHelper.h"

// Hears every frame's point count, on the thread that fed the frame (the camera's frame queue).
class PalmLineAnalyzerDelegate {
public:
    virtual ~PalmLineAnalyzerDelegate() = default;
    virtual void onFeedResult(int pointCount) {}
};

// Takes camera frames, keeps the one with the most line pixels, and on request hands over that
// frame, its three palm lines and the palm's direction.
//
// feed() runs on the camera's frame queue, fetchBestResult() on the caller's thread. They share the
// best frame under one mutex, so a fetch waits for a feed that is running; frames fed while a fetch
// runs are ignored. setCropTop() takes the same mutex. The delegate is held weakly.
class PalmLineAnalyzer {
public:
    using FetchBlock = std::function<void(std::shared_ptr<const gfx::PixelBuffer> bestBuffer,
                                          const PalmLinePoints& points,
                                          int palmDirection)>;

    // The bundle's model "palm_recog_5lines_192_input_1_output_0_v3_encrypt" under the
    // "palm"/"modelKey" setting (the bundle identifier when the setting is missing). Without a
    // working model the analyzer still takes frames, and counts each 0.
    PalmLineAnalyzer();
    // With a helper set up (or not) by the caller.
    explicit PalmLineAnalyzer(std::unique_ptr<TFLHelper> tfl);
    ~PalmLineAnalyzer();
    PalmLineAnalyzer(const PalmLineAnalyzer&) = delete;
    PalmLineAnalyzer& operator=(const PalmLineAnalyzer&) = delete;

    static constexpr const char* kModelResource = "palm_recog_5lines_192_input_1_output_0_v3_encrypt";

    void setDelegate(std::weak_ptr<PalmLineAnalyzerDelegate> delegate);
    void setCropTop(double top, double outHWRatio, gfx::Size bufferSize);

    // Ignored while a fetch runs. The frame becomes the best when its count beats the best so far (a
    // failed run counts 0 and is never kept).
    void feed(std::shared_ptr<const gfx::PixelBuffer> buffer);
    // Denoises the best frame's planes, judges the direction on the second plane, splits the lines,
    // calls the block synchronously, then starts over. With no frame since the last start, the block
    // gets no buffer and three empty lists.
    void fetchBestResult(const FetchBlock& block);
    // The next frame becomes the best whatever its count; the best buffer is kept until replaced.
    void resetBestData();

    [[nodiscard]] int maxPointCountForTesting();

private:
    void resetBestDataLocked();

    std::mutex mutex_;
    std::unique_ptr<TFLHelper> tfl_;
    std::weak_ptr<PalmLineAnalyzerDelegate> delegate_;
    PalmLinePlanes tmpBuf_;
    PalmLinePlanes bestData_;
    std::shared_ptr<const gfx::PixelBuffer> bestBuffer_;
    int maxPointCount_ = -1;
    std::atomic<bool> isFetching_{false};
};
