#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/lottie/LottieAnimationView.h"

// The host of the parents animation of the similarity loading view: a looping vector animation
// filling the view, whose two image assets show the father's and the mother's photo cropped to a
// circle. The photos may be given before or after the animation starts; the player shows them
// from the next frame on. The animation pauses in the background and plays on when the app comes
// back. Its owner sizes it by constraints. Made in code with ui::make<BabySimilarAnimationView>();
// main thread.
class BabySimilarAnimationView : public ui::View {
public:
    static constexpr const char* kFatherAsset = "babySimilar_img_0.png";
    static constexpr const char* kMotherAsset = "babySimilar_img_1.png";

    explicit BabySimilarAnimationView(const gfx::Rect& frame = {});

    // Stops and clears the player, then plays the animation `name` of the main bundle, or else
    // the file at that path (handed over on a later main-queue turn, and kept in the shared cache
    // under its path); neither leaves the view empty. An image folder that forms a path makes a
    // LocalImageProvider of it the source of the pictures.
    void play(std::string_view name, const std::optional<std::string>& imageFolder = std::nullopt);
    // A DataImageProvider with both circle crops (a missing photo leaves its asset empty).
    void setParentImages(const std::optional<gfx::Image>& fatherImage,
                         const std::optional<gfx::Image>& motherImage);

    // Nothing reads or changes these two; kept as the view's state.
    std::string fileName;
    bool isPause = false;

    [[nodiscard]] const std::shared_ptr<ui::LottieAnimationView>& animationView();

private:
    std::shared_ptr<ui::LottieAnimationView> animationView_;
};
