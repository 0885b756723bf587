/*
 * Shows one shared indicator over a container or the key window, and keeps its animation playing
 * when the application becomes active again. Both ways of showing centre the panel and animation,
 * start playback, observe activation and remove a view with the same tag before attaching. The tag
 * is also how didBecomeActive finds the indicator to restart, and hide() ends the observation and
 * playback.
 */
#include "Classes/Common/UI/Widget/LoadingIndicator.h"

#include "Extensions/ViewExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {

// The dark blur style's look over light and dark content alike.
constexpr gfx::Color kPanelColor = gfx::Color::rgb(0.09, 0.09, 0.11, 0.8);

// A view tagged `tag` below `root` (depth first), not root itself.
std::shared_ptr<ui::View> taggedBelow(const ui::View& root, int tag) {
    // Searches from the subviews because viewWithTag also considers the view it is called on, and
    // a container bearing the tag must not be taken for an indicator.
    for (const auto& sub : root.subviews()) {
        if (auto found = sub->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

void playIndicatorTaggedIn(const ui::View& root) {
    // Another view could carry the same tag; the cast then gives null and nothing is played.
    if (auto indicator =
            std::dynamic_pointer_cast<LoadingIndicator>(taggedBelow(root, LoadingIndicator::kTag))) {
        indicator->animationView()->play();
    }
}

}  // namespace

LoadingIndicator::LoadingIndicator() : ui::View(ui::Screen::bounds()) {
    setTag(kTag);
    setBackgroundColor(gfx::colors::clear);
    effectView_ = ui::make<ui::View>(gfx::Rect{0, 0, kPanelSide, kPanelSide});
    effectView_->setBackgroundColor(kPanelColor);
    ViewExtension::setCornerRadius(*effectView_, kPanelCornerRadius);
}

const std::shared_ptr<LoadingIndicator>& LoadingIndicator::shared() {
    return ui::sharedInstance<LoadingIndicator>();
}

const std::shared_ptr<ui::LottieAnimationView>& LoadingIndicator::animationView() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // Created on first use and kept, so later shows reuse the same animation view.
    if (!animationView_) {
        animationView_ = ui::LottieAnimationView::named(kAnimationName);
        animationView_->setFrame({0, 0, kPanelSide, kPanelSide});
        animationView_->setLoopMode(ui::LottieLoopMode::loop);
    }
    return animationView_;
}

// Needs the frame set beforehand, as both centres come from bounds(): in a 390 by 844 container
// the middle is (195, 422) and the panel spans 142.5 to 247.5 across.
void LoadingIndicator::assemble() {
    const gfx::Point middle = bounds().center();
    effectView_->setCenter(middle);
    if (effectView_->superview() != this) {
        addSubview(effectView_);
    }
    const auto& animation = animationView();
    animation->setCenter(middle);
    // Added after the panel so that it is drawn above it.
    addSubview(animation);
}

void LoadingIndicator::observeDidBecomeActive() {
    // One observation at a time: a new token replaces the last one.
    std::weak_ptr<ui::View> weak = sharedView();
    // The callback holds the indicator weakly, so the observation does not keep it alive.
    didBecomeActiveObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        foundation::UIApplicationDidBecomeActiveNotification, [weak](const foundation::Notification&) {
            if (auto indicator = std::static_pointer_cast<LoadingIndicator>(weak.lock())) {
                indicator->didBecomeActive();
            }
        });
}

void LoadingIndicator::showInView(const std::shared_ptr<ui::View>& container) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!container) {
        return;
    }
    setFrame(container->bounds());
    assemble();
    observeDidBecomeActive();
    animationView()->play();
    // This may be the indicator itself from an earlier show; it is attached again below.
    if (auto previous = taggedBelow(*container, kTag)) {
        previous->removeFromSuperview();
    }
    contaier_ = container;
    container->addSubview(sharedView());
    container->bringSubviewToFront(this);
}

void LoadingIndicator::showInKeyWindow() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // contaier_ is left alone on this path, so it can still name the container of an earlier
    // showInView.
    observeDidBecomeActive();
    animationView()->play();
    auto window = ui::Window::keyWindow();
    if (!window) {
        return;
    }
    if (auto previous = taggedBelow(*window, kTag)) {
        previous->removeFromSuperview();
    }
    // A frame left from a smaller container would put the panel off the screen's centre.
    setFrame(ui::Screen::bounds());
    assemble();
    window->addSubview(sharedView());
}

void LoadingIndicator::hide() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    didBecomeActiveObserver_.reset();
    animationView()->stop();
    removeFromSuperview();
}

void LoadingIndicator::didBecomeActive() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    // A container inside the key window leads both lookups to the same indicator, which is then
    // simply told to play twice.
    if (auto window = ui::Window::keyWindow()) {
        playIndicatorTaggedIn(*window);
    }
    if (auto container = contaier_.lock()) {
        playIndicatorTaggedIn(*container);
    }
}

void LoadingIndicator::layoutSubviews() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    ui::View::layoutSubviews();
    const auto& animation = animationView();
    // Keeps the animation above the panel, and the lines below recentre both after a change of
    // bounds.
    bringSubviewToFront(animation.get());
    const gfx::Point middle = bounds().center();
    effectView_->setCenter(middle);
    animation->setCenter(middle);
}
