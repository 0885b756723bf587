#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/lottie/LottieComposition.h"

namespace gfx {
class Canvas;
}

namespace ui {

class DisplayLink;

// What a player does when it reaches the end of the timeline.
enum class LottieLoopMode {
    playOnce,     // stops on the last frame and reports that it finished
    loop,         // starts again from the first frame, until paused or stopped
    autoReverse,  // plays back to the first frame, then forward again, until paused or stopped
};

// Plays a LottieComposition on the run loop's clock: the state behind an animation view.
//
// Time, not ticks, decides the frame: while playing, progress is computed from the clock (seconds
// since play started, times the speed, over the composition's duration), and a display link only
// asks for redraws and notices the end. On the manual clock a test therefore reads exact progress
// values at chosen times.
//
// Completion follows the platform's animation player: a play() ends exactly once, with true when a
// playOnce run reached its end, and with false when it was paused, stopped, replaced by another
// play() or given another composition. Looping runs complete only in those ways.
//
// Owned by the object that shows it (its display link goes with it); main thread only. Callbacks may
// destroy the player.
class LottiePlayer {
public:
    using Completion = std::function<void(bool finished)>;

    explicit LottiePlayer(std::shared_ptr<const LottieComposition> composition = nullptr,
                          foundation::RunLoop& loop = foundation::RunLoop::main());
    ~LottiePlayer();
    LottiePlayer(const LottiePlayer&) = delete;
    LottiePlayer& operator=(const LottiePlayer&) = delete;

    // Stops the current run (completing it with false) and shows the new composition's first frame.
    void setComposition(std::shared_ptr<const LottieComposition> composition);
    // Shows another rendering of the same timeline (the animation with other pictures) without
    // touching the run: progress, playing state and completion stay. A composition with another
    // timeline is set as setComposition() does.
    void replaceRendering(std::shared_ptr<const LottieComposition> composition);
    [[nodiscard]] const std::shared_ptr<const LottieComposition>& composition() const { return composition_; }

    // Plays from the current progress; a playOnce run that already stands at the end starts over.
    // Without a composition nothing plays and the completion runs at once with false.
    void play(Completion completion = nullptr);
    // Keeps the current frame.
    void pause();
    // Goes back to the first frame.
    void stop();
    [[nodiscard]] bool isPlaying() const { return playing_; }
    // Hands over the completion of the current run, which then ends without calling it: a view
    // that pauses for the background takes it and gives it to play() when it comes back.
    [[nodiscard]] Completion takeCompletion();

    void setLoopMode(LottieLoopMode mode);
    [[nodiscard]] LottieLoopMode loopMode() const { return loopMode_; }
    // A multiplier of the composition's own speed; negative values are taken as 0 (frozen).
    void setAnimationSpeed(double speed);
    [[nodiscard]] double animationSpeed() const { return speed_; }

    // 0 at the first frame, 1 at the last. Setting it shows that frame; a playing run goes on from
    // there.
    [[nodiscard]] double progress() const;
    void setProgress(double progress);
    [[nodiscard]] std::size_t currentFrame() const;
    // Passes through the end of the timeline made so far by the current run (for loop and
    // autoReverse: how many times it started over or turned).
    [[nodiscard]] long long loopsCompleted() const;

    // Called on every frame while playing, and whenever the shown frame changes otherwise, so the
    // view showing the player can redraw.
    void setFrameCallback(std::function<void()> callback) { frameCallback_ = std::move(callback); }

    // The current frame at a size (points) and scale; the last image is reused while neither the
    // frame nor the size changes. None without a composition or for an empty size.
    [[nodiscard]] std::optional<gfx::Image> currentImage(gfx::Size size, double scale = 1);
    [[nodiscard]] std::optional<gfx::Image> currentImage(gfx::Size size,
                                                         double scale,
                                                         LottieComposition::Fit fit);
    // Draws the current frame into rect, fitted with the animation's aspect ratio kept (centred)
    // unless told to stretch it.
    void draw(gfx::Canvas& canvas,
              const gfx::Rect& rect,
              LottieComposition::Fit fit = LottieComposition::Fit::aspect);

private:
    // Position on the unfolded timeline: whole units are passes through it.
    [[nodiscard]] double position() const;
    [[nodiscard]] static double progressAt(double position, LottieLoopMode mode);
    void startTicking();
    void tick();
    void endRun(bool finished);
    void notifyFrame();

    foundation::RunLoop* loop_;
    std::shared_ptr<const LottieComposition> composition_;
    LottieLoopMode loopMode_ = LottieLoopMode::playOnce;
    double speed_ = 1;
    bool playing_ = false;
    // While playing: the clock time and position the run (re)started from; else the position held.
    double startTime_ = 0;
    double startPosition_ = 0;
    Completion completion_;
    std::unique_ptr<DisplayLink> displayLink_;
    std::function<void()> frameCallback_;

    struct CachedImage {
        std::size_t frame;
        gfx::Size size;
        double scale;
        LottieComposition::Fit fit;
        gfx::Image image;
    };
    std::optional<CachedImage> cachedImage_;
};

}  // namespace ui
