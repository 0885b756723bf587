#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "Classes/Common/UI/Widget/CustomNavView.h"
#include "Classes/Common/UI/Widget/ProgressButton.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarAnimationView.h"
#include "Classes/Facial/BabySimilar/View/BabySimilarProgressButton.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/View.h"
#include "platform/ui/lottie/LottieAnimationView.h"

// The full-screen cover of the similarity result screen while its pictures are being made: the
// background picture, the feature's title bar without a way back, a looping scroll animation
// ("autoScrollData"), the parents' animation ("parents.json", the two photos as circles) on its
// lower edge, and the progress bar in request mode above it.
//
// It never talks to the network. show() puts it over the key window and starts the bar, which
// stops at 80 %; the result screen then starts the bar's second phase and takes the view out of
// the window at once; the bar runs on in the removed view, and at full the view runs
// requestFinishBlock (nothing without one). Neither the title bar nor the bar reacts to taps. Made
// by show() (or make(), which does not show it); main thread.
class BabySimilarLoadingView : public ui::View, public ProgressButtonDelegate, public CustomNavDelegate {
    struct Key {};

public:
    static constexpr const char* kScrollAnimationName = "autoScrollData";
    static constexpr const char* kParentsAnimationName = "parents.json";
    static constexpr double kFadeInSeconds = 0.3;
    static constexpr double kScrollAspect = 256.0 / 375;
    static constexpr double kParentsAspect = 100.0 / 375;
    static constexpr double kBarAboveScroll = 0.168;
    static constexpr int kBarWidth = 252;
    static constexpr double kRequestNormalStep = 1.0 / 2200;

    // A new view over the main screen, in the key window (when there is one), with both photos in
    // the parents' animation, fading in over 0.3 s when animated, the bar started. The caller keeps
    // the returned view.
    [[nodiscard]] static std::shared_ptr<BabySimilarLoadingView> show(
        const std::optional<gfx::Image>& fatherImage,
        const std::optional<gfx::Image>& motherImage,
        bool animated,
        std::function<void()> requestFinish);

    // The view with its parts laid out and playing, not yet in a window.
    [[nodiscard]] static std::shared_ptr<BabySimilarLoadingView> make(const gfx::Rect& frame);
    BabySimilarLoadingView(Key, const gfx::Rect& frame);

    std::function<void()> requestFinishBlock;
    // Nothing reads or changes it; kept as the view's state.
    double navViewMaxY = 0;

    [[nodiscard]] const std::shared_ptr<BabySimilarAnimationView>& parentsAnimationView() const {
        return parentsAnimationView_;
    }
    [[nodiscard]] const std::shared_ptr<ui::LottieAnimationView>& scrollAnimationView() const {
        return scrollAnimationView_;
    }
    [[nodiscard]] const std::shared_ptr<ui::ImageView>& bgView();
    [[nodiscard]] const std::shared_ptr<CustomNavView>& navView();
    [[nodiscard]] const std::shared_ptr<BabySimilarProgressButton>& progressView();

    // ProgressButtonDelegate: only the request run's end counts.
    void progressButtonDidClick() override {}
    void progressButtonDidFinish() override {}
    void progressButtonRequestDidFinish() override;
    // Out of a window nothing shows the animations, so they pause (the bar runs on); back in one
    // they play again.
    void didMoveToWindow() override;

    // CustomNavDelegate: the bar offers no way out.
    void clickNavLeft() override {}
    void clickNavRight() override {}

private:
    void setupSubviews();

    std::shared_ptr<BabySimilarAnimationView> parentsAnimationView_;
    std::shared_ptr<ui::LottieAnimationView> scrollAnimationView_;
    std::shared_ptr<ui::ImageView> bgView_;
    std::shared_ptr<CustomNavView> navView_;
    std::shared_ptr<BabySimilarProgressButton> progressView_;
};
