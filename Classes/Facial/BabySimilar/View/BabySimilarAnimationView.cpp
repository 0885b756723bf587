/*
 * Hosts one looping vector player that fills the view, and feeds it an animation and its pictures
 * through two separate calls. play() picks the composition: a bundled name starts within the call,
 * while a file is read within the call but started on a later main-queue turn. The picture source
 * belongs to the same player and is set both by play(), when it gets a folder, and by
 * setParentImages(), so the later of the two decides which pictures are used.
 */
#include "Classes/Facial/BabySimilar/View/BabySimilarAnimationView.h"

#include <filesystem>
#include <system_error>

#include "Classes/Common/UI/Widget/LocalImageProvider.h"
#include "Classes/Facial/BabySimilar/View/DataImageProvider.h"
#include "Extensions/ImageDrawingExtension.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Make.h"
#include "platform/ui/layout/ConstraintMaker.h"

using ui::layout::ConstraintMaker;

BabySimilarAnimationView::BabySimilarAnimationView(const gfx::Rect& frame) : View(frame) {
    const auto& player = animationView();
    addSubview(player);
    player->makeConstraints([&](ConstraintMaker& make) { make.edges().equalTo(*this); });
}

// The constructor already makes the first call, so the player exists from then on and later calls
// return the same one with its loop settings.
const std::shared_ptr<ui::LottieAnimationView>& BabySimilarAnimationView::animationView() {
    ZENTROVA_ASSERT_MAIN_THREAD();
    if (!animationView_) {
        animationView_ = ui::make<ui::LottieAnimationView>();
        animationView_->setLoopMode(ui::LottieLoopMode::loop);
        animationView_->setAnimationSpeed(1);
        animationView_->setBackgroundBehavior(ui::LottieBackgroundBehavior::pauseAndRestore);
    }
    return animationView_;
}

void BabySimilarAnimationView::play(std::string_view name, const std::optional<std::string>& imageFolder) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    const auto& player = animationView();
    player->stop();
    player->setAnimation(nullptr);
    if (imageFolder && !imageFolder->empty()) {
        player->setImageProvider(std::make_shared<LocalImageProvider>(std::filesystem::path(*imageFolder)));
    }
    if (auto animation = ui::LottieComposition::named(name)) {
        player->setAnimation(std::move(animation));
        player->play();
        return;
    }
    // With an error_code, is_regular_file() returns false for a path it cannot examine instead of
    // throwing. A missing file or a directory therefore ends here, with the player already stopped
    // and cleared.
    std::error_code error;
    const std::filesystem::path path(name);
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return;
    }
    auto animation = ui::LottieComposition::filepath(path);
    if (!animation) {
        return;
    }
    // The queued block holds the player weakly, so it does not prolong its life. The composition
    // is cached even when the player is gone by then.
    std::weak_ptr<ui::LottieAnimationView> weak = player;
    foundation::DispatchQueue::main().async([weak, animation, key = path.string()] {
        ui::LottieComposition::setCached(key, animation);
        if (auto view = weak.lock()) {
            view->setAnimation(animation);
            view->play();
        }
    });
}

void BabySimilarAnimationView::setParentImages(const std::optional<gfx::Image>& fatherImage,
                                               const std::optional<gfx::Image>& motherImage) {
    ZENTROVA_ASSERT_MAIN_THREAD();
    DataImageProvider::ImageList images;
    // A missing photo adds no entry: with only the father given, the list holds kFatherAsset
    // alone.
    if (fatherImage) {
        images.emplace(kFatherAsset,
                       std::make_shared<const gfx::Image>(ImageDrawingExtension::circleImage(*fatherImage)));
    }
    if (motherImage) {
        images.emplace(kMotherAsset,
                       std::make_shared<const gfx::Image>(ImageDrawingExtension::circleImage(*motherImage)));
    }
    animationView()->setImageProvider(
        std::make_shared<DataImageProvider>(std::move(images), gfx::ContentMode::scaleToFill));
}
