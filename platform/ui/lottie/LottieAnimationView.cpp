/*
 * Connects a player, an image provider and the application's background notifications to a view.
 * The composition that was set stays in animation_, while the player gets either that one or a
 * copy with the provider's pictures. Player callbacks request a redraw only when the frame index
 * differs from drawnFrame_, and draw() records the index it paints. Entering the background may
 * put a run's completion aside in suspended_, which the return to the foreground consumes.
 */
#include "platform/ui/lottie/LottieAnimationView.h"

#include "platform/foundation/Bundle.h"
#include "platform/ui/Make.h"

namespace ui {

LottieAnimationView::LottieAnimationView() : LottieAnimationView(gfx::Rect{}) {}

LottieAnimationView::LottieAnimationView(const gfx::Rect& frame) : View(frame) {
    setContentMode(ContentMode::scaleAspectFit);
    // The callback captures a raw this, so the destructor has to clear it.
    player_.setFrameCallback([this] { frameChanged(); });
    observeApplication();
}

LottieAnimationView::LottieAnimationView(std::shared_ptr<const LottieComposition> animation,
                                         std::shared_ptr<LottieImageProvider> imageProvider)
    : LottieAnimationView(gfx::Rect{}) {
    // Stored before setAnimation(), which applies the provider; the pictures are then in place
    // from the first composition the player gets.
    imageProvider_ = std::move(imageProvider);
    setAnimation(std::move(animation));
    if (animation_) {
        setFrame(gfx::Rect({0, 0}, animation_->size()));
    }
}

LottieAnimationView::~LottieAnimationView() {
    // The player goes with the view; no redraw may reach a view being destroyed.
    player_.setFrameCallback(nullptr);
}

std::shared_ptr<LottieAnimationView> LottieAnimationView::named(
    std::string_view name,
    const foundation::Bundle* bundle,
    std::shared_ptr<LottieImageProvider> imageProvider) {
    return make<LottieAnimationView>(LottieComposition::named(name, bundle), std::move(imageProvider));
}

std::shared_ptr<LottieAnimationView> LottieAnimationView::fromFile(
    const std::filesystem::path& path,
    std::shared_ptr<LottieImageProvider> imageProvider) {
    return make<LottieAnimationView>(LottieComposition::filepath(path), std::move(imageProvider));
}

void LottieAnimationView::observeApplication() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    backgroundObserver_ =
        center.addObserver(foundation::UIApplicationDidEnterBackgroundNotification,
                           [this](const foundation::Notification&) { didEnterBackground(); });
    foregroundObserver_ =
        center.addObserver(foundation::UIApplicationWillEnterForegroundNotification,
                           [this](const foundation::Notification&) { willEnterForeground(); });
}

void LottieAnimationView::setAnimation(std::shared_ptr<const LottieComposition> animation) {
    animation_ = std::move(animation);
    suspended_.reset();
    drawnFrame_.reset();
    applyImageProvider(false);
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void LottieAnimationView::setImageProvider(std::shared_ptr<LottieImageProvider> provider) {
    imageProvider_ = std::move(provider);
    applyImageProvider(true);
}

void LottieAnimationView::reloadImages() {
    applyImageProvider(true);
}

// With keepRun the player swaps only what it renders; without it the player receives a new
// composition. Pictures are applied to animation_ each time, never to an earlier result, so
// replacing the provider starts from the original.
void LottieAnimationView::applyImageProvider(bool keepRun) {
    std::shared_ptr<const LottieComposition> shown = animation_;
    if (animation_ && imageProvider_ && !animation_->imageAssets().empty()) {
        shown = animation_->withImages(*imageProvider_);
        if (!shown) {
            // When withImages() yields nothing, the animation is shown with its own pictures.
            shown = animation_;
        }
    }
    if (keepRun) {
        player_.replaceRendering(std::move(shown));
    } else {
        player_.setComposition(std::move(shown));
    }
    // The same frame index may now look different, so the remembered one no longer counts as
    // drawn.
    drawnFrame_.reset();
    setNeedsDisplay();
}

void LottieAnimationView::frameChanged() {
    const std::size_t frame = player_.currentFrame();
    if (drawnFrame_ && *drawnFrame_ == frame) {
        return;
    }
    drawnFrame_ = frame;
    setNeedsDisplay();
}

void LottieAnimationView::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if (!animation_) {
        return;
    }
    // The content mode is resolved here, so the player just stretches into the result: with aspect
    // fit, a 100x50 canvas in 200x200 bounds gets a 200x100 target.
    const gfx::Rect target = gfx::contentModeRect(contentMode(), animation_->size(), bounds());
    drawnFrame_ = player_.currentFrame();
    player_.draw(canvas, target, LottieComposition::Fit::stretch);
}

layout::IntrinsicSize LottieAnimationView::intrinsicContentSize() const {
    if (!animation_) {
        return {};
    }
    return {animation_->size().width, animation_->size().height};
}

void LottieAnimationView::didEnterBackground() {
    // A paused or stopped animation leaves suspended_ empty, so returning to the foreground won't
    // start it.
    if (!player_.isPlaying()) {
        return;
    }
    switch (backgroundBehavior_) {
        case LottieBackgroundBehavior::stop:
            player_.stop();
            break;
        case LottieBackgroundBehavior::pause:
            player_.pause();
            break;
        case LottieBackgroundBehavior::pauseAndRestore:
            // Taken before pause(), which would otherwise complete the run with false.
            suspended_ = SuspendedRun{player_.takeCompletion()};
            player_.pause();
            break;
    }
}

void LottieAnimationView::willEnterForeground() {
    if (!suspended_) {
        return;
    }
    // Moved out and cleared before play(), so one suspension resumes at most once.
    LottiePlayer::Completion completion = std::move(suspended_->completion);
    suspended_.reset();
    player_.play(std::move(completion));
}

}  // namespace ui
