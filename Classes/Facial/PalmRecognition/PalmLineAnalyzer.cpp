/*
 * Scores camera frames by their count of line pixels, keeps the frame with the highest score, and
 * on a fetch turns its planes into points and a direction. One mutex guards the helper, the planes
 * and the best frame, while an atomic flag turns frames away for the length of a fetch. The
 * delegate and the fetch block are called with the mutex released, so both may call back into the
 * analyzer.
 */
#include "Classes/Facial/PalmRecognition/PalmLineAnalyzer.h"

#include "core/AppSettings.h"
#include "platform/foundation/Bundle.h"

namespace {

constexpr const char* kLogTag = "🤚PalmLineDrawingView🤚";

std::unique_ptr<TFLHelper> bundledHelper() {
    auto tfl = std::make_unique<TFLHelper>();
    const auto bundle = foundation::Bundle::main();
    const auto path = bundle->pathForResource(PalmLineAnalyzer::kModelResource);
    // Has to live until setup returns, because setup is given only a view of this text.
    std::optional<std::string> key;
    const auto& settings = bundle->settings();
    if (const auto palm = settings.find("palm"); palm != settings.end() && palm->is_object()) {
        if (const auto text = palm->find("modelKey"); text != palm->end() && text->is_string()) {
            key = text->get<std::string>();
        }
    }
    (void)tfl->setup(path.value_or(std::filesystem::path{}),
                     key ? std::optional<std::string_view>(*key) : std::nullopt);
    return tfl;
}

}  // namespace

PalmLineAnalyzer::PalmLineAnalyzer() : PalmLineAnalyzer(bundledHelper()) {}

// A null helper is replaced by one without a model, so the other methods can use tfl_ unchecked.
PalmLineAnalyzer::PalmLineAnalyzer(std::unique_ptr<TFLHelper> tfl)
    : tfl_(tfl ? std::move(tfl) : std::make_unique<TFLHelper>()),
      tmpBuf_(makePalmLinePlanes()),
      bestData_(makePalmLinePlanes()) {
    resetBestDataLocked();
}

PalmLineAnalyzer::~PalmLineAnalyzer() {
    printLog("[INFO] [", kLogTag, "] --- Analyzer dealloc.");
}

void PalmLineAnalyzer::setDelegate(std::weak_ptr<PalmLineAnalyzerDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

void PalmLineAnalyzer::setCropTop(double top, double outHWRatio, gfx::Size bufferSize) {
    std::lock_guard lock(mutex_);
    tfl_->setCropTop(top, outHWRatio, bufferSize);
}

void PalmLineAnalyzer::feed(std::shared_ptr<const gfx::PixelBuffer> buffer) {
    // Checked before the lock so that the frame queue does not wait behind a running fetch.
    if (isFetching_ || !buffer) {
        return;
    }
    std::unique_lock lock(mutex_);
    // A fetch may have begun while this call waited for the mutex, so the flag is read again.
    if (isFetching_) {
        return;
    }
    const float* output = tfl_->inferreceBuffer(*buffer);
    const int count = TFLHelper::validPointCount(output, tmpBuf_);
    const auto delegate = delegate_.lock();
    // The best count starts at -1, so a first frame with 0 points is still kept. A failed run also
    // counts 0 and would pass that test, hence the check of output. Equal counts keep the earlier
    // frame.
    if (output && count > maxPointCount_) {
        printLog("[INFO] [", kLogTag, "] --- Feed max point change from ", maxPointCount_, " to ", count);
        maxPointCount_ = count;
        bestBuffer_ = std::move(buffer);
        for (int line = 0; line < 3; ++line) {
            // Copied, because the next frame overwrites tmpBuf_.
            bestData_[line] = tmpBuf_[line];
        }
    }
    lock.unlock();
    if (delegate) {
        delegate->onFeedResult(count);
    }
}

void PalmLineAnalyzer::fetchBestResult(const FetchBlock& block) {
    // Set before taking the mutex, so new frames are turned away while this waits for a running
    // feed.
    isFetching_ = true;
    std::shared_ptr<const gfx::PixelBuffer> buffer;
    PalmLinePoints points;
    int direction = 1;
    {
        std::lock_guard lock(mutex_);
        printLog("[INFO] [", kLogTag, "] --- Fetching best result, with point count: ", maxPointCount_);
        // A reset keeps the old buffer, so the buffer alone does not show that a frame was taken
        // since; the count does.
        if (maxPointCount_ >= 0 && bestBuffer_) {
            // Denoising changes the planes in place and must come first: a stray spot would
            // otherwise shift the direction and add points.
            TFLHelper::denoiseResult(bestData_);
            direction = TFLHelper::judgePalmDirection(bestData_[1]);
            printLog("[INFO] [", kLogTag, "] --- Fetching best result, with directin: ", direction);
            points = tfl_->split(bestData_,
                                 gfx::Size{static_cast<double>(bestBuffer_->width()),
                                           static_cast<double>(bestBuffer_->height())},
                                 direction);
            buffer = bestBuffer_;
        }
        resetBestDataLocked();
    }
    // Outside the lock, so the block may set the crop or start over; frames stay out until it returns.
    if (block) {
        block(std::move(buffer), points, direction);
    }
    isFetching_ = false;
}

void PalmLineAnalyzer::resetBestData() {
    std::lock_guard lock(mutex_);
    resetBestDataLocked();
}

// The caller holds mutex_, except in the constructor. Taking it here would deadlock, as std::mutex
// is not recursive.
void PalmLineAnalyzer::resetBestDataLocked() {
    maxPointCount_ = -1;
}

int PalmLineAnalyzer::maxPointCountForTesting() {
    std::lock_guard lock(mutex_);
    return maxPointCount_;
}
