#pragma once

#include <memory>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/View.h"
#include "platform/ui/lottie/LottieAnimationView.h"

// The shared loading panel that screens show while a request runs: a clear view over the whole
// container, tagged 99999, with a 105-point dark panel (corner radius 14, clipped) in its centre
// and the looping animation "clear" on top of the panel.
//
// One instance for the process (shared(), made on first use). Showing it in a container removes
// any view tagged 99999 from that container first (an indicator shown there before, this one
// included), so a container never holds two; showing it elsewhere moves it. While shown it
// observes the application becoming active and restarts its animation then, since the system
// stops animations in the background; hide() ends that observation, stops the animation and takes
// the indicator out of its superview. The container is held weakly.
//
// The panel stands in for a dark blur of what lies behind (the layer has no blur effect view):
// a translucent near-black fill. Main thread only.
class LoadingIndicator : public ui::View {
public:
    static constexpr int kTag = 99999;
    static constexpr double kPanelSide = 105;
    static constexpr double kPanelCornerRadius = 14;
    static constexpr const char* kAnimationName = "clear";

    // Use shared(); public for ui::make.
    LoadingIndicator();
    [[nodiscard]] static const std::shared_ptr<LoadingIndicator>& shared();

    [[nodiscard]] const std::shared_ptr<ui::View>& effectView() const { return effectView_; }
    [[nodiscard]] const std::shared_ptr<ui::LottieAnimationView>& animationView();
    // The view the indicator was last shown in by showInView, while it exists.
    [[nodiscard]] std::shared_ptr<ui::View> contaier() const { return contaier_.lock(); }

    void showInView(const std::shared_ptr<ui::View>& container);
    // Over the application's key window, at the main screen's bounds; nothing is shown when there
    // is no key window (the animation still plays and the observation is made; hide() undoes both).
    void showInKeyWindow();
    void hide();
    // Plays the animation of the indicator found in the key window and of the one in the last
    // container, when they are there.
    void didBecomeActive();

    void layoutSubviews() override;

private:
    void assemble();
    void observeDidBecomeActive();

    std::shared_ptr<ui::View> effectView_;
    std::shared_ptr<ui::LottieAnimationView> animationView_;
    std::weak_ptr<ui::View> contaier_;
    foundation::ObserverToken didBecomeActiveObserver_;
};
