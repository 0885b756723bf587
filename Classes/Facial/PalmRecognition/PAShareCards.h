#pragma once

#include <memory>
#include <optional>

#include "Classes/Common/UI/Widget/ShareTail.h"
#include "Classes/Facial/PalmRecognition/PalmInfoModel.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

// The share image of a palm report: the title, the palm photo, the reading, and the app's share
// tail along the bottom. Laid out at 375 points wide and rendered off screen. Main thread.
class PAShareCard : public ui::View {
public:
    static constexpr double kWidth = 375;

    PAShareCard(const gfx::Image& handImage, const PalmInfoList& infos, bool pending);
    // Lays the card out at its own height and renders it at the screen's scale.
    [[nodiscard]] std::optional<gfx::Image> renderImage();

    // The page the card is made for (weak); it saves or shares the image.
    std::weak_ptr<ui::ViewController> owner;
    const std::shared_ptr<ui::Label> titleLabel;
    const std::shared_ptr<ui::ImageView> imageView;
    const std::shared_ptr<ui::Label> readingLabel;
    const std::shared_ptr<ShareTail> tail;
};

// The full report: each line's text.
class PAShareForPlanA : public PAShareCard {
public:
    PAShareForPlanA(const gfx::Image& handImage, const PalmInfoList& infos)
        : PAShareCard(handImage, infos, false) {}
};

// While the pending report waits for its countdown: the summary and a note that the expert's report
// is on its way.
class PAShareForPlanAS : public PAShareCard {
public:
    PAShareForPlanAS(const gfx::Image& handImage, const PalmInfoList& infos)
        : PAShareCard(handImage, infos, true) {}
};
