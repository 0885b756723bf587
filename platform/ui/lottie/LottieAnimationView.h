#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"
#include "platform/ui/lottie/LottieComposition.h"
#include "platform/ui/lottie/LottieImageProvider.h"
#include "platform/ui/lottie/LottiePlayer.h"

namespace foundation {
class Bundle;
}

namespace ui {

// What an animation view does when the app leaves the foreground.
enum class LottieBackgroundBehavior {
    stop,             // back to the first frame; the run completes with false
    pause,            // keeps the frame; the run completes with false (the owner plays it again)
    pauseAndRestore,  // keeps the frame and the run, and plays on when the app comes back
};

// A view that plays a vector animation (LottieComposition) at its own size.
//
// The frame on screen is the player's (LottiePlayer.h): it follows the clock while playing, and
// the view redraws itself whenever the shown frame changes, through its layer like any other
// drawing view. The animation is fitted into the bounds by the content mode (aspect fit unless
// set otherwise) at the screen's scale, and its own canvas size is the intrinsic size.
//
// Pictures come from the files beside the animation unless an image provider is set; a provider
// may be set or replaced at any time, also while the animation plays (LottieImageProvider.h).
//
// The view listens for the application's background and foreground notifications and reacts as
// backgroundBehavior says (pause by default, as the system player does), so the owner plays the
// animation again when the app becomes active.
//
// Created with ui::make<LottieAnimationView>(...) or named(); main thread only.
class LottieAnimationView : public View {
public:
    LottieAnimationView();
    explicit LottieAnimationView(const gfx::Rect& frame);
    explicit LottieAnimationView(std::shared_ptr<const LottieComposition> animation,
                                 std::shared_ptr<LottieImageProvider> imageProvider = nullptr);
    ~LottieAnimationView() override;

    // The animation "<name>" of the bundle (main bundle by default) through the shared cache; a
    // view without animation when there is none, so the screen still builds.
    [[nodiscard]] static std::shared_ptr<LottieAnimationView> named(
        std::string_view name,
        const foundation::Bundle* bundle = nullptr,
        std::shared_ptr<LottieImageProvider> imageProvider = nullptr);
    // The animation in a file, through the shared cache under its path.
    [[nodiscard]] static std::shared_ptr<LottieAnimationView> fromFile(
        const std::filesystem::path& path,
        std::shared_ptr<LottieImageProvider> imageProvider = nullptr);

    // Setting an animation ends the current run (its completion hears false) and shows the new
    // one's first frame; nullptr clears the view.
    [[nodiscard]] const std::shared_ptr<const LottieComposition>& animation() const { return animation_; }
    void setAnimation(std::shared_ptr<const LottieComposition> animation);

    [[nodiscard]] const std::shared_ptr<LottieImageProvider>& imageProvider() const { return imageProvider_; }
    void setImageProvider(std::shared_ptr<LottieImageProvider> provider);
    // Asks the provider for its pictures again (they changed behind it).
    void reloadImages();

    void play(LottiePlayer::Completion completion = nullptr) { player_.play(std::move(completion)); }
    void pause() { player_.pause(); }
    void stop() { player_.stop(); }
    [[nodiscard]] bool isAnimationPlaying() const { return player_.isPlaying(); }

    [[nodiscard]] LottieLoopMode loopMode() const { return player_.loopMode(); }
    void setLoopMode(LottieLoopMode mode) { player_.setLoopMode(mode); }
    [[nodiscard]] double animationSpeed() const { return player_.animationSpeed(); }
    void setAnimationSpeed(double speed) { player_.setAnimationSpeed(speed); }
    // 0 at the first frame, 1 at the last.
    [[nodiscard]] double currentProgress() const { return player_.progress(); }
    void setCurrentProgress(double progress) { player_.setProgress(progress); }
    [[nodiscard]] std::size_t currentFrame() const { return player_.currentFrame(); }
    // Seconds the animation lasts at speed 1; 0 without one.
    [[nodiscard]] double duration() const { return animation_ ? animation_->duration() : 0; }

    [[nodiscard]] LottieBackgroundBehavior backgroundBehavior() const { return backgroundBehavior_; }
    void setBackgroundBehavior(LottieBackgroundBehavior behavior) { backgroundBehavior_ = behavior; }

    // View
    [[nodiscard]] bool drawsContent() const override { return static_cast<bool>(animation_); }
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    [[nodiscard]] layout::IntrinsicSize intrinsicContentSize() const override;

private:
    void observeApplication();
    void applyImageProvider(bool keepRun);
    void frameChanged();
    void didEnterBackground();
    void willEnterForeground();

    std::shared_ptr<const LottieComposition> animation_;
    std::shared_ptr<LottieImageProvider> imageProvider_;
    LottiePlayer player_;
    LottieBackgroundBehavior backgroundBehavior_ = LottieBackgroundBehavior::pause;
    std::optional<std::size_t> drawnFrame_;
    // A pauseAndRestore run put aside while the app is in the background.
    struct SuspendedRun {
        LottiePlayer::Completion completion;
    };
    std::optional<SuspendedRun> suspended_;
    foundation::ObserverToken backgroundObserver_;
    foundation::ObserverToken foregroundObserver_;
};

}  // namespace ui
