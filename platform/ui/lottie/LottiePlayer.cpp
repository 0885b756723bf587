/*
 * Derives the frame to show from the clock: position() adds the elapsed time to a start point,
 * progressAt() folds the result into 0 to 1, and the composition turns that into a frame. Changing
 * mode, speed or progress moves the start point and start time together, so a run continues from
 * the right place. The display link only drives tick(), which asks for a redraw or ends a playOnce
 * run. Completions are moved out of the player and called last, when its state is settled.
 */
#include "platform/ui/lottie/LottiePlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/Clock.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/DisplayLink.h"

namespace ui {

namespace {

double clampProgress(double progress) {
    // std::clamp would let NaN through.
    if (!std::isfinite(progress)) {
        return 0;
    }
    return std::clamp(progress, 0.0, 1.0);
}

// Length of one cycle of the unfolded timeline.
double periodOf(LottieLoopMode mode) {
    return mode == LottieLoopMode::autoReverse ? 2.0 : 1.0;
}

}  // namespace

LottiePlayer::LottiePlayer(std::shared_ptr<const LottieComposition> composition, foundation::RunLoop& loop)
    : loop_(&loop), composition_(std::move(composition)) {}

LottiePlayer::~LottiePlayer() = default;

double LottiePlayer::position() const {
    if (!playing_ || !composition_) {
        return startPosition_;
    }
    const double duration = composition_->duration();
    // Without a duration time cannot advance the position, so it stays put; tick() ends a playOnce
    // run in this case.
    if (duration <= 0) {
        return startPosition_;
    }
    const double elapsed = std::max(0.0, foundation::nowSeconds() - startTime_);
    // Starting at 0.25 with speed 2 and a duration of 4 s, one second later this is 0.25 + 1 × 2 /
    // 4 = 0.75. The looping modes grow past 1.
    const double position = startPosition_ + elapsed * speed_ / duration;
    return loopMode_ == LottieLoopMode::playOnce ? std::min(position, 1.0) : position;
}

double LottiePlayer::progressAt(double position, LottieLoopMode mode) {
    switch (mode) {
        case LottieLoopMode::playOnce:
            return clampProgress(position);
        case LottieLoopMode::loop:
            // 2.25 gives 0.25; a whole number gives 0, the first frame.
            return position - std::floor(position);
        case LottieLoopMode::autoReverse: {
            // Positions are never negative, so fmod() stays within 0 to 2: 0.75 runs forward,
            // while 1.25 is on the way back and shows 0.75.
            const double phase = std::fmod(position, 2.0);
            return phase <= 1 ? phase : 2 - phase;
        }
    }
    return 0;
}

double LottiePlayer::progress() const {
    return progressAt(position(), loopMode_);
}

std::size_t LottiePlayer::currentFrame() const {
    return composition_ ? composition_->frameAtProgress(progress()) : 0;
}

long long LottiePlayer::loopsCompleted() const {
    if (!playing_) {
        return 0;
    }
    // A run from 0.5 that has reached 2.25 has passed the end twice: 2 - 0.
    return static_cast<long long>(std::floor(position()) - std::floor(startPosition_));
}

void LottiePlayer::setComposition(std::shared_ptr<const LottieComposition> composition) {
    Completion previous = std::move(completion_);
    // A moved-from std::function has an unspecified value, so it is cleared explicitly.
    completion_ = nullptr;
    playing_ = false;
    displayLink_.reset();
    startPosition_ = 0;
    composition_ = std::move(composition);
    cachedImage_.reset();
    notifyFrame();
    // Only a local is used from here on, as the frame callback may have destroyed the player.
    if (previous) {
        previous(false);
    }
}

void LottiePlayer::replaceRendering(std::shared_ptr<const LottieComposition> composition) {
    if (!composition_ || !composition || composition->frameCount() != composition_->frameCount() ||
        composition->duration() != composition_->duration()) {
        setComposition(std::move(composition));
        return;
    }
    composition_ = std::move(composition);
    // The cached image is matched by frame, size, scale and fit, not by composition, so without
    // this the old pictures would stay on screen.
    cachedImage_.reset();
    notifyFrame();
}

LottiePlayer::Completion LottiePlayer::takeCompletion() {
    Completion taken = std::move(completion_);
    completion_ = nullptr;
    return taken;
}

void LottiePlayer::play(Completion completion) {
    Completion previous = std::move(completion_);
    completion_ = nullptr;
    if (!composition_) {
        playing_ = false;
        displayLink_.reset();
        if (previous) {
            previous(false);
        }
        if (completion) {
            completion(false);
        }
        return;
    }
    double from = playing_ ? position() : startPosition_;
    if (loopMode_ == LottieLoopMode::playOnce && from >= 1) {
        from = 0;
    }
    if (loopMode_ != LottieLoopMode::playOnce) {
        // Drops whole cycles but keeps the direction: in autoReverse 3.25 becomes 1.25, still
        // running backwards.
        from = std::fmod(from, periodOf(loopMode_));
    }
    startPosition_ = from;
    startTime_ = foundation::nowSeconds();
    playing_ = true;
    completion_ = std::move(completion);
    startTicking();
    // Told last, when the new run is already in place, so it may itself call play() or destroy the
    // player.
    if (previous) {
        previous(false);
    }
}

void LottiePlayer::pause() {
    if (!playing_) {
        return;
    }
    // Read before endRun() clears playing_; after that position() returns only startPosition_.
    const double reached = position();
    startPosition_ =
        loopMode_ == LottieLoopMode::playOnce ? reached : std::fmod(reached, periodOf(loopMode_));
    endRun(false);
}

void LottiePlayer::stop() {
    const bool wasPlaying = playing_;
    startPosition_ = 0;
    // endRun() reports the frame itself, so the callback runs once either way.
    if (wasPlaying) {
        endRun(false);
    } else {
        notifyFrame();
    }
}

void LottiePlayer::setLoopMode(LottieLoopMode mode) {
    if (mode == loopMode_) {
        return;
    }
    // The frame on screen stays put; the run goes on from it under the new rule.
    const double shown = progress();
    // Changed only after progress() was read, since that folds the position by the old mode. A
    // reverse pass at 1.75 shows 0.25 and goes on forward from there.
    loopMode_ = mode;
    startPosition_ = shown;
    startTime_ = foundation::nowSeconds();
}

void LottiePlayer::setAnimationSpeed(double speed) {
    if (!std::isfinite(speed) || speed < 0) {
        speed = 0;
    }
    // Must come before speed_ changes, or the time already played would count at the new speed: 2
    // s of a 4 s animation at speed 1 is 0.5, but would jump to 1 at speed 2.
    startPosition_ = position();
    startTime_ = foundation::nowSeconds();
    speed_ = speed;
}

void LottiePlayer::setProgress(double progress) {
    startPosition_ = clampProgress(progress);
    startTime_ = foundation::nowSeconds();
    notifyFrame();
}

void LottiePlayer::startTicking() {
    // A link that is still valid is kept when play() is called during a run.
    if (!displayLink_ || !displayLink_->isValid()) {
        displayLink_ = DisplayLink::create([this](DisplayLink&) { tick(); }, *loop_);
    }
}

void LottiePlayer::tick() {
    if (!playing_) {
        return;
    }
    // composition_ is not null while playing: play() refuses to start without one, and setting
    // another ends the run.
    const bool reachedEnd =
        loopMode_ == LottieLoopMode::playOnce && (position() >= 1 || composition_->duration() <= 0);
    if (reachedEnd) {
        // Once playing_ is false this is the position held, so the last frame stays on screen.
        startPosition_ = 1;
        endRun(true);
        return;
    }
    notifyFrame();
}

void LottiePlayer::endRun(bool finished) {
    playing_ = false;
    displayLink_.reset();
    Completion completion = std::move(completion_);
    completion_ = nullptr;
    notifyFrame();
    // Last, since the completion may destroy the player.
    if (completion) {
        completion(finished);
    }
}

void LottiePlayer::notifyFrame() {
    if (frameCallback_) {
        // Called through a copy, because the callback may replace frameCallback_ or destroy the
        // player while it runs.
        auto callback = frameCallback_;
        callback();
    }
}

std::optional<gfx::Image> LottiePlayer::currentImage(gfx::Size size, double scale) {
    return currentImage(size, scale, LottieComposition::Fit::aspect);
}

std::optional<gfx::Image> LottiePlayer::currentImage(gfx::Size size,
                                                     double scale,
                                                     LottieComposition::Fit fit) {
    if (!composition_) {
        return std::nullopt;
    }
    // Read once, so that the cache key and the rendered image agree although the clock moves on.
    const std::size_t frame = currentFrame();
    if (cachedImage_ && cachedImage_->frame == frame && cachedImage_->size == size &&
        cachedImage_->scale == scale && cachedImage_->fit == fit) {
        return cachedImage_->image;
    }
    std::optional<gfx::Image> image = composition_->renderFrame(frame, size, scale, fit);
    // A failed rendering is not stored, so the next call tries again.
    if (image) {
        cachedImage_ = CachedImage{frame, size, scale, fit, *image};
    }
    return image;
}

void LottiePlayer::draw(gfx::Canvas& canvas, const gfx::Rect& rect, LottieComposition::Fit fit) {
    if (std::optional<gfx::Image> image = currentImage(rect.size, canvas.scale(), fit)) {
        canvas.drawImage(*image, rect);
    }
}

}  // namespace ui
